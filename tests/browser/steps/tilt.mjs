// The tilt camera: a browser that gives no device motion leaves it off; once the page hears the
// device's motion, tipping it from the way it is held moves the camera.
import { command, ok, waitForState } from '../lib.mjs';

const motion = (page, x, y, z) =>
  page.evaluate(([ax, ay, az]) => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
    accelerationIncludingGravity: { x: ax, y: ay, z: az },
  })), [x, y, z]);

export async function tiltSteps(page) {
  const before = (await command(page, 'state CamControl')).CamControl;
  ok(before && before.hasAccelerometer === false && before.val === 0,
    `without device motion the tilt camera is off (${JSON.stringify(before)})`);
  // Held tipped toward the player: the rest position.
  await motion(page, 0, 6.9, 6.9);
  const held = await waitForState(page, 'CamControl', (s) => s.CamControl?.hasAccelerometer === true, 10);
  ok(held !== null && held.CamControl.val === 0, 'the page feeds the device motion in, and the way it is held moves nothing');
  // Tipped up from there.
  await motion(page, 0, 2.0, 9.6);
  const tipped = await waitForState(page, 'CamControl', (s) => s.CamControl?.val > 0.5, 10);
  ok(tipped !== null, 'tipping the device moves the tilt camera');
  await motion(page, 0, 6.9, 6.9);
}
