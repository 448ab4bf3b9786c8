// A first visit over a slow phone link, on fresh profiles with Chromium's network emulation
// (1.6 Mbit/s both ways, 150 ms latency):
// - the time to the first drawn frame and the bytes the page took off the network before it
//   (headers included), with service workers kept out so both builds load the same way;
// - every byte the server sent for the whole first visit, the service worker's copies of the
//   bundle included, counted on a pass-through in front of the server.
//
// usage: node tests/browser/first_visit.mjs URL [RUNS]
import net from 'node:net';
import { chromium } from 'playwright-core';
import { chromiumPath, firstFrameShown } from './lib.mjs';

const target = new URL(process.argv[2] ?? '');
const runs = Number(process.argv[3] ?? 3);
const link = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };

let served = 0;
const proxy = net.createServer((socket) => {
  const upstream = net.connect(Number(target.port), target.hostname);
  upstream.on('data', (chunk) => { served += chunk.length; });
  for (const s of [socket, upstream]) s.on('error', () => { socket.destroy(); upstream.destroy(); });
  socket.pipe(upstream).pipe(socket);
});
await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${proxy.address().port}${target.pathname}`;

const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });

async function visit(serviceWorkers) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true, serviceWorkers });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', link);
  let pageBytes = 0;
  cdp.on('Network.loadingFinished', (e) => { pageBytes += e.encodedDataLength; });
  served = 0;
  await page.goto(url);
  await firstFrameShown(page);
  const firstFrameMs = Math.round(await page.evaluate(() => window.kindling.firstFrameMs));
  const bytesBeforeFrame = pageBytes;
  let offline = false;
  if (serviceWorkers === 'allow') {
    offline = await page.evaluate(() => window.kindling.offlineReady);
    await page.waitForTimeout(1000);
  }
  const wire = served;
  await context.close();
  return { firstFrameMs, bytesBeforeFrame, wire, offline };
}

try {
  for (let run = 1; run <= runs; ++run) {
    const blocked = await visit('block');
    const whole = await visit('allow');
    console.log(`run ${run}: first frame ${blocked.firstFrameMs} ms after ${blocked.bytesBeforeFrame} bytes; ` +
      `the whole first visit, service worker included: ${whole.wire} bytes from the server (offline ready: ${whole.offline})`);
  }
} finally {
  await browser.close();
  proxy.close();
}
