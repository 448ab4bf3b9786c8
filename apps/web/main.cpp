// The browser game: WebGL on the page's canvas, touch and mouse from the page, settings in
// the browser's IndexedDB (one tab plays at a time), and the automation protocol for tests and bug reports.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/haptics.hpp"
#include "platform/log/log.hpp"
#include "platform/text/text_file.hpp"
#include "platform/net/http_client.hpp"
#include "platform/net/service_addresses.hpp"
#include "platform/services/address_opener.hpp"
#include "platform/services/notification_presenter.hpp"
#include "platform/store/open_settings_store.hpp"
#include "render_gl/cut_text_finder.hpp"
#include "render_gl/font_atlas.hpp"
#include "render_gl/gl/gl_renderer.hpp"
#include "render_gl/mesh_library_bounds.hpp"
#include "scenes/shipped_services_config.hpp"
#include "render_gl/render_showcase.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/other_tab_scene_builder.hpp"
#include "core/progress_save.hpp"
#include "web_audio_mixer.hpp"
#include "web_haptics.hpp"
#include "web_storage_persistence.hpp"
#include "web_tab_handover.hpp"
#include "web_text_transfer.hpp"

using namespace kindling;

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr const char* kStoreKey = "kindling";
// Phones report up to 3 or 4; twice the CSS pixels is sharp enough and keeps the GPU cool.
constexpr double kMaxPixelRatio = 2.0;

// clang-format off
EM_JS(void, NotifyFirstFrame, (), {
  if (globalThis.kindling && globalThis.kindling.onFirstFrame) globalThis.kindling.onFirstFrame();
});
// A page point (CSS pixels from the viewport's top left) in the canvas's own pixels from its
// top left, wherever the page puts the canvas and however it scales it.
EM_JS(void, PageToCanvas, (double clientX, double clientY, float* out), {
  var canvas = Module.canvas;
  var r = canvas.getBoundingClientRect();
  HEAPF32[out >> 2] = r.width > 0 ? (clientX - r.left) * canvas.width / r.width : 0;
  HEAPF32[(out >> 2) + 1] = r.height > 0 ? (clientY - r.top) * canvas.height / r.height : 0;
});
// The page keeps the safe-area insets (CSS pixels over the canvas) in kindling.safeInsets.
EM_JS(double, SafeInsetFromPage, (int side), {
  var s = globalThis.kindling && globalThis.kindling.safeInsets;
  if (!s) return 0;
  var v = [s.top, s.right, s.bottom, s.left][side];
  return typeof v === "number" && isFinite(v) && v > 0 ? v : 0;
});
// The canvas's CSS size, measured again only when its box may have changed (measuring makes the
// browser lay the page out, which costs a slow phone milliseconds every frame).
EM_JS(void, CanvasCssSizeFromPage, (double* out), {
  if (!Module.kindlingCanvasBox) {
    var canvas = document.getElementById("canvas");
    var measure = function() {
      var r = canvas.getBoundingClientRect();
      Module.kindlingCanvasBox = [r.width, r.height];
    };
    measure();
    if (typeof ResizeObserver !== "undefined") new ResizeObserver(measure).observe(canvas);
    window.addEventListener("resize", measure);
  }
  HEAPF64[out >> 3] = Module.kindlingCanvasBox[0];
  HEAPF64[(out >> 3) + 1] = Module.kindlingCanvasBox[1];
});
// The page keeps the device's last tilt reading in kindling.acceleration; none until the
// device gave one (a desktop browser gives none).
EM_JS(int, AccelerationFromPage, (float* out), {
  var a = globalThis.kindling && globalThis.kindling.acceleration;
  if (!a || !isFinite(a.x) || !isFinite(a.y) || !isFinite(a.z)) return 0;
  HEAPF32[out >> 2] = a.x;
  HEAPF32[(out >> 2) + 1] = a.y;
  HEAPF32[(out >> 2) + 2] = a.z;
  return 1;
});
// A restored context comes back without the extensions the GL layer switched on at creation.
EM_JS(void, EnableContextExtensionsAgain, (), {
  if (!GL.currentContext) return;
  GL.currentContext.initExtensionsDone = false;
  GL.initExtensions(GL.currentContext);
});
EM_JS(int, StartSceneFromPage, (char* out, int size), {
  var scene = new URLSearchParams(location.search).get("scene") || "";
  stringToUTF8(scene, out, size);
  return scene.length;
});
// ?services=URL points this page at another server of the game's services; -1 when absent.
EM_JS(int, ServicesFromPage, (char* out, int size), {
  var url = new URLSearchParams(location.search).get("services");
  if (url === null) return -1;
  if (lengthBytesUTF8(url) >= size) return -2;
  stringToUTF8(url, out, size);
  return lengthBytesUTF8(url);
});
// The browser's languages, most wanted first, joined by commas; -1 when they do not fit.
EM_JS(int, PageLanguages, (char* out, int size), {
  var names = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""]).join(",");
  if (lengthBytesUTF8(names) >= size) return -1;
  stringToUTF8(names, out, size);
  return lengthBytesUTF8(names);
});
// The folder of this page's address, where the pages shipped with the game are.
EM_JS(int, PageFolder, (char* out, int size), {
  var url = new URL(".", location.href).href;
  if (lengthBytesUTF8(url) >= size) return -1;
  stringToUTF8(url, out, size);
  return lengthBytesUTF8(url);
});
// The page's own address when the server that sent it also serves the game's services
// (kindling-page.js asked it); -1 when not.
EM_JS(int, ServicesOfThisServer, (char* out, int size), {
  var url = window.kindling && window.kindling.servicesBase;
  if (!url || lengthBytesUTF8(url) >= size) return -1;
  stringToUTF8(url, out, size);
  return lengthBytesUTF8(url);
});
// clang-format on

struct WebGame {
  ScopedHttpClient http{OpenHttpClient()};
  App app;
  GlRenderer renderer;
  Automation automation{app, nullptr};
  web::WebHaptics haptics;
  web::WebAudioMixer mixer;
  double lastMs = 0;
  double pixelRatio = 1;
  bool firstFrameShown = false;
  std::string answer;
  // CPU time of our frames (game step and draw calls), since the page last asked to reset;
  // the last kKeptFrameTimes of them for the median and the 95th percentile.
  static constexpr std::size_t kKeptFrameTimes = 4096;
  int measuredFrames = 0;
  double measuredMs = 0;
  double worstMs = 0;
  std::array<float, kKeptFrameTimes> frameTimes{};
  std::array<float, kKeptFrameTimes> stepTimes{};  // the game's step alone, without drawing
  int contextLosses = 0;
  int contextRestores = 0;
};

WebGame* game = nullptr;

std::vector<unsigned char> ReadFile(const char* path) {
  std::string error;
  const std::optional<std::string> text = ReadTextFile(path, error);
  if (!text) return {};
  return {text->begin(), text->end()};
}

// The canvas fills its CSS box at the device's pixel density.
void FitCanvas() {
  double css[2] = {0, 0};
  CanvasCssSizeFromPage(css);
  const double cssWidth = css[0], cssHeight = css[1];
  game->pixelRatio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * game->pixelRatio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * game->pixelRatio)));
  int current[2] = {0, 0};
  emscripten_get_canvas_element_size(kCanvas, &current[0], &current[1]);
  if (current[0] != width || current[1] != height) emscripten_set_canvas_element_size(kCanvas, width, height);
  game->app.screenSize = {static_cast<float>(width), static_cast<float>(height)};
  const auto inset = [](int side) { return static_cast<float>(SafeInsetFromPage(side) * game->pixelRatio); };
  game->app.safeInsets = {inset(0), inset(1), inset(2), inset(3)};
}

// Touch and mouse points come in page coordinates: the up of a drag may land outside the
// canvas, and the canvas may sit anywhere on the page at any scale.
Vec2 ToScreen(long clientX, long clientY) {
  float canvas[2] = {0, 0};
  PageToCanvas(static_cast<double>(clientX), static_cast<double>(clientY), canvas);
  return {canvas[0], game->app.screenSize.y - canvas[1]};
}

void FirstGesture() {
  // Browsers keep sound off until the player touches the page.
  game->mixer.Resume();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  FirstGesture();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vec2 p = ToScreen(t.clientX, t.clientY);
    const int id = static_cast<int>(t.identifier & 0x7fffffff);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) game->app.input.QueueTouchDown(id, p);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) game->app.input.QueueTouchMove(id, p);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) game->app.input.QueueTouchUp(id, p);
  }
  return EM_TRUE;  // no emulated mouse events after a touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  const Vec2 p = ToScreen(e->clientX, e->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    game->app.input.QueueMouseMove(p);
    return EM_FALSE;
  }
  if (e->button >= Input::kMouseButtons) return EM_FALSE;
  FirstGesture();
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) game->app.input.QueueMouseDown(e->button, p);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) game->app.input.QueueMouseUp(e->button, p);
  return EM_TRUE;
}

const char* KeyName(const EmscriptenKeyboardEvent* e) {
  static char single[2] = {0, 0};
  const std::string_view key = e->key;
  if (key == "ArrowLeft") return "LeftArrow";
  if (key == "ArrowRight") return "RightArrow";
  if (key == "ArrowUp") return "UpArrow";
  if (key == "ArrowDown") return "DownArrow";
  if (key == " ") return "Space";
  if (key == "Escape") return "Escape";
  if (key == "Enter") return "Return";
  if (key == "Backspace") return "Backspace";
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
    single[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return single;
  }
  return nullptr;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  const char* name = KeyName(e);
  if (!name || e->repeat) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) game->app.input.QueueKeyDown(name);
  if (type == EMSCRIPTEN_EVENT_KEYUP) game->app.input.QueueKeyUp(name);
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  const bool hidden = e->hidden != 0;
  game->app.Focus(!hidden);
  game->app.Pause(hidden);
  if (hidden) game->app.Store().Save();
  // Coming back must not pay the hidden time out as one huge frame.
  game->lastMs = emscripten_get_now();
  return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
  game->app.Focus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
  ++game->contextLosses;
  game->renderer.ContextLost();
  return EM_TRUE;  // asks the browser to give the context back
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  EnableContextExtensionsAgain();
  if (game->renderer.ContextRestored()) ++game->contextRestores;
  return EM_TRUE;
}

void Frame() {
  const double now = emscripten_get_now();
  // A frame after a long stall (a hidden tab, a debugger) counts as a short one.
  const double seconds = std::min((now - game->lastMs) / 1000.0, 0.25);
  game->lastMs = now;
  FitCanvas();
  float tilt[3] = {0, 0, 0};
  if (AccelerationFromPage(tilt)) game->app.input.SetAcceleration({tilt[0], tilt[1], tilt[2]});
  game->app.Frame(seconds);
  const double stepped = emscripten_get_now() - now;
  game->renderer.Render(game->app.scenes, game->app.screenSize);
  const double spent = emscripten_get_now() - now;
  const std::size_t slot = static_cast<std::size_t>(game->measuredFrames) % WebGame::kKeptFrameTimes;
  game->frameTimes[slot] = static_cast<float>(spent);
  game->stepTimes[slot] = static_cast<float>(stepped);
  ++game->measuredFrames;
  game->measuredMs += spent;
  game->worstMs = std::max(game->worstMs, spent);
  if (!game->firstFrameShown) {
    game->firstFrameShown = true;
    NotifyFirstFrame();
  }
}

// Share `share` of the first `count` kept times, sorted (0.5 the median).
double Percentile(const std::array<float, WebGame::kKeptFrameTimes>& kept, std::size_t count, double share) {
  if (count == 0) return 0.0;
  std::vector<float> times(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count));
  const auto at = times.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(count - 1));
  std::nth_element(times.begin(), at, times.end());
  return static_cast<double>(*at);
}
}  // namespace

extern "C" {

// One line of the automation protocol; the answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kindling_command(const char* line) {
  if (!game) return "{\"error\": \"the game has not started\"}";
  game->answer = game->automation.Execute(line ? line : "");
  return game->answer.c_str();
}

// A text the page read for the game (the clipboard, a picked file); empty when it got none.
EMSCRIPTEN_KEEPALIVE void kindling_text_arrived(const char* text) {
  if (game) game->app.Transfer().Arrive(text ? text : "");
}

// Another tab took play over: this one saves first when it still may (the page then writes
// nothing more) and waits with the notice.
EMSCRIPTEN_KEEPALIVE void kindling_other_tab(int saveFirst) {
  if (!game) return;
  if (saveFirst) ProgressSave::SaveProgress();
  game->app.scenes.Load(kOtherTabSceneName);
}

// The page is going away (closed, reloaded, navigated): the last chance to save.
EMSCRIPTEN_KEEPALIVE void kindling_page_hide() {
  if (!game) return;
  if (!game->app.HasQuit()) game->app.Quit();
  game->app.Store().Save();
}

EMSCRIPTEN_KEEPALIVE int kindling_has_scene(const char* name) {
  return game && name && game->app.scenes.IsRegistered(name) ? 1 : 0;
}

// {frames, averageMs, worstMs, medianMs, p95Ms, stepMedianMs, stepP95Ms} of our own frame
// work (step and draw calls; step alone) since the last call; resets. The percentiles cover
// the last WebGame::kKeptFrameTimes frames.
EMSCRIPTEN_KEEPALIVE const char* kindling_frame_stats() {
  if (!game) return "{}";
  const int frames = game->measuredFrames;
  const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(frames), WebGame::kKeptFrameTimes);
  const nlohmann::json out = {{"frames", frames},
                              {"averageMs", frames > 0 ? game->measuredMs / frames : 0.0},
                              {"worstMs", game->worstMs},
                              {"medianMs", Percentile(game->frameTimes, kept, 0.5)},
                              {"p95Ms", Percentile(game->frameTimes, kept, 0.95)},
                              {"stepMedianMs", Percentile(game->stepTimes, kept, 0.5)},
                              {"stepP95Ms", Percentile(game->stepTimes, kept, 0.95)}};
  game->measuredFrames = 0;
  game->measuredMs = 0;
  game->worstMs = 0;
  game->answer = out.dump();
  return game->answer.c_str();
}

// Every button a touch can reach, as JSON [{name, x, y, width, height}] in CSS pixels from the
// canvas's top left, so a test can check them all for size: the automation's `buttons`.
EMSCRIPTEN_KEEPALIVE const char* kindling_buttons() {
  if (!game) return "[]";
  game->answer = Automation::Buttons(game->app, 1.0 / game->pixelRatio).dump();
  return game->answer.c_str();
}

// The shown labels that do not fit their rectangles at the current size, as JSON ["name: text"].
EMSCRIPTEN_KEEPALIVE const char* kindling_cut_texts() {
  if (!game) return "[]";
  // Its own copy of the font's layout: the renderer's is on the GPU side and may be lost.
  static FontAtlas* font = [] {
    auto* atlas = new FontAtlas();
    atlas->Build(ReadFile("/assets/kindling-font.ttf"));
    return atlas;
  }();
  game->answer = nlohmann::json(FindCutTexts(*font, game->app.scenes, game->app.screenSize)).dump();
  return game->answer.c_str();
}

// {ready, losses, restores}: whether the renderer draws, and how often the WebGL context went
// and came back.
EMSCRIPTEN_KEEPALIVE const char* kindling_renderer_state() {
  if (!game) return "{}";
  const nlohmann::json out = {{"ready", game->renderer.Ready()},
                              {"losses", game->contextLosses},
                              {"restores", game->contextRestores}};
  game->answer = out.dump();
  return game->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void kindling_set_reduced_motion(int reduce) {
  if (game) game->app.deviceReducesMotion = reduce != 0;
}

EMSCRIPTEN_KEEPALIVE void kindling_resume_audio() {
  if (game) FirstGesture();
}
}

int main() {
  Log::SetSink([](LogLevel level, std::string_view text) {
    std::fprintf(level == LogLevel::Info ? stdout : stderr, "%s: %.*s\n",
                 level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info",
                 static_cast<int>(text.size()), text.data());
  });
  game = new WebGame();
  game->app.SetStore(OpenSettingsStore(kStoreKey));
  // The browser's wish for less motion; the page tells of later changes.
  game->app.deviceReducesMotion =
      EM_ASM_INT({ return window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0; }) != 0;
  static char languages[512] = {};
  const int languagesLength = PageLanguages(languages, sizeof languages);
  if (languagesLength > 0) {
    std::string_view rest(languages, static_cast<std::size_t>(languagesLength));
    while (!rest.empty()) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      game->app.deviceLanguages.emplace_back(rest.substr(0, comma));
      rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
  }
  game->app.SetTransfer(std::make_unique<web::WebTextTransfer>());
  Haptics::SetCurrent(&game->haptics);
  Audio::SetMixer(&game->mixer);

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.depth = EM_TRUE;
  attributes.majorVersion = 1;
  attributes.preserveDrawingBuffer = EM_TRUE;  // screenshots read the canvas between frames
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    Log::Error("page: this browser gives no WebGL context");
  } else {
    emscripten_webgl_make_context_current(context);
    const std::vector<unsigned char> sheetIndex = ReadFile("/assets/ui-atlas.json");
    game->renderer.Init(ReadFile("/assets/kindling-font.ttf"), ReadFile("/assets/ui-atlas.png"),
                        std::string_view(reinterpret_cast<const char*>(sheetIndex.data()), sheetIndex.size()));
  }

  UseMeshLibraryBounds();
  UseShippedServicesConfig();
  static char services[2048] = {};
  const int servicesLength = ServicesFromPage(services, sizeof services);
  if (servicesLength >= 0) ServiceAddresses::baseUrlOverride = std::string(services, static_cast<std::size_t>(servicesLength));
  if (servicesLength == -2) {
    Log::Warning("page: the services address is too long, staying offline");
    ServiceAddresses::baseUrlOverride = std::string();
  }
  // No address given, by the page's address or the configuration: this server's, if it has them.
  if (servicesLength == -1 && ServiceAddresses::Current().Offline()) {
    const int hereLength = ServicesOfThisServer(services, sizeof services);
    if (hereLength >= 0) ServiceAddresses::baseUrlOverride = std::string(services, static_cast<std::size_t>(hereLength));
  }
  AddressOpener::Current = &SystemAddressOpener();
  if (PageFolder(services, sizeof services) >= 0) AddressOpener::shippedPages = services;
  NotificationPresenter::Current = &SystemNotificationPresenter();
  RegisterGameScenes(game->app.scenes);
  RegisterRenderShowcase(game->app.scenes);
  char requested[64] = {};
  const int length = StartSceneFromPage(requested, sizeof requested);
  static web::WebTabHandover handover;
  TabHandover::Current = &handover;
  static web::WebStoragePersistence persistence;
  StoragePersistence::Current = &persistence;
  std::string start = length > 0 && game->app.scenes.IsRegistered(requested) ? requested : kStartSceneName;
  if (!web::WebTabHandover::Playing()) start = kOtherTabSceneName;
  FitCanvas();
  game->app.scenes.LoadNow(start);

  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, OnContextRestored);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);

  game->lastMs = emscripten_get_now();
  emscripten_set_main_loop(Frame, 0, EM_FALSE);
  return 0;
}
