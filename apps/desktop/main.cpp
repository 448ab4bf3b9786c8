// The desktop window: the game in a resizable portrait window, drawn with OpenGL ES 2.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "desktop_options.hpp"
#include "glfw_input.hpp"
#include "glfw_text_transfer.hpp"
#include "openal_audio_mixer.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"
#include "platform/net/http_client.hpp"
#include "platform/net/service_addresses.hpp"
#include "platform/services/address_opener.hpp"
#include "platform/services/line_store.hpp"
#include "platform/services/notification_presenter.hpp"
#include "platform/store/open_settings_store.hpp"
#include "platform/store/store_lock.hpp"
#include "render_gl/gl/gl_renderer.hpp"
#include "render_gl/gl/screenshot.hpp"
#include "render_gl/mesh_library_bounds.hpp"
#include "scenes/shipped_services_config.hpp"
#include "render_gl/render_showcase.hpp"
#include "scenes/game_scenes.hpp"

namespace fs = std::filesystem;
using namespace kindling;

namespace {
// Runs the game in a desktop window, from arguments to exit code. Before any window opens, main
// parses the options and claims the settings store; it then creates the window with its GL context
// and, in an inner block, the mixer, app and renderer, which are therefore gone before the window
// is destroyed. Each pass of the loop polls events, steps the app by the measured time, draws, and
// swaps at the requested rate. With a screenshot path set, the loop also waits for the playable
// scene or a timeout, saves the picture and ends.
constexpr const char* kGameplayScene = "GamePlay";

std::vector<unsigned char> ReadFile(const fs::path& path) {
  // A file that cannot be opened gives an empty vector, the same result as an empty file.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path ExecutableFolder() {
  std::error_code error;
  // Linux links this path to the running binary, so the assets are found beside it whatever folder
  // the game was started from. If the link cannot be read, the current folder stands in.
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
}

// Settings live in the user data folder, like any desktop program's.
std::string DefaultStorePath() {
  fs::path base;
  // A variable that is set but empty counts as unset. With XDG_DATA_HOME at /data the result is
  // /data/kindling/settings.sqlite; with only HOME at /home/me it is
  // /home/me/.local/share/kindling/settings.sqlite.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::temp_directory_path();
  }
  const fs::path folder = base / "kindling";
  std::error_code error;
  // The error_code overload reports failure without throwing, so the path is returned even if the
  // folder could not be made.
  fs::create_directories(folder, error);
  return (folder / "settings.sqlite").string();
}

GLFWwindow* OpenWindow(int width, int height) {
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* window = glfwCreateWindow(width, height, "Kindling", nullptr, nullptr);
  if (!window) {
    // Some drivers only hand out ES contexts through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    // GLFW hints persist between calls, so this second try still asks for ES 2.0 and a 24-bit
    // depth buffer; only the way the context is created differs.
    window = glfwCreateWindow(width, height, "Kindling", nullptr, nullptr);
  }
  return window;
}

// The scene whose first frame is the first playable one.
std::string PlayableScene(const desktop::DesktopOptions& options, const SceneManager& scenes, const std::string& start) {
  // A name from the options is taken as it is, without checking that it is registered. The
  // fallback asks the scene manager, so the scenes must be registered before this is called.
  if (!options.playableScene.empty()) return options.playableScene;
  return scenes.IsRegistered(kGameplayScene) ? kGameplayScene : start;
}
}  // namespace

// Exit codes: 2 for bad arguments or an unknown start scene; 1 for a store in use, no display, no
// window or a failed screenshot run; otherwise 0.
int main(int argc, char** argv) {
  desktop::DesktopOptions options;
  try {
    options = desktop::ParseDesktopOptions(std::span<char*>(argv + 1, static_cast<std::size_t>(argc - 1)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kindling: %s\n%s", e.what(), desktop::DesktopUsage());
    return 2;
  }
  Log::SetSink([](LogLevel level, std::string_view text) {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info",
                 static_cast<int>(text.size()), text.data());
  });

  // One game per store: a second window on it would overwrite the first one's progress.
  const std::string storePath = options.storePath.empty() ? DefaultStorePath() : options.storePath;
  // Declared in main's outer scope, so it outlives the app and the final save. It is taken before
  // the store is opened further down.
  StoreLock storeLock(storePath);
  const StoreLock::Outcome locked = storeLock.Take();
  if (locked == StoreLock::Outcome::Busy) {
    std::fprintf(stderr, "kindling: %s\n", storeLock.BusyMessage().c_str());
    return 1;
  }
  // Without a lock file the game still starts, with only this warning.
  if (locked == StoreLock::Outcome::Unavailable) Log::Warning("no lock file can be made at " + storeLock.LockPath());

  glfwSetErrorCallback([](int code, const char* text) { std::fprintf(stderr, "window: error %d: %s\n", code, text); });
  if (!glfwInit()) {
    std::fprintf(stderr, "kindling: no display to open a window on\n");
    return 1;
  }
  GLFWwindow* window = OpenWindow(options.width, options.height);
  if (!window) {
    std::fprintf(stderr, "kindling: could not open an OpenGL ES 2 window\n");
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  // Applies to the current context, so it has to follow glfwMakeContextCurrent.
  glfwSwapInterval(1);

  int result = 0;
  {
    // Made before the app, so the scenes' sources stop their voices on it as they go.
    desktop::OpenAlAudioMixer mixer;
    Audio::SetMixer(&mixer);
    ScopedHttpClient http(OpenHttpClient());
    App app;
    app.SetStore(OpenSettingsStore(storePath));
    if (const char* language = std::getenv("LANG"); language && *language) app.deviceLanguages.emplace_back(language);
    // The event log and the events still to send live beside the settings.
    LineStore::folder = fs::absolute(fs::path(storePath)).parent_path().string();
    AddressOpener::Current = &SystemAddressOpener();
    AddressOpener::shippedPages = FileAddress(ExecutableFolder() / "assets") + "/";
    NotificationPresenter::Current = &SystemNotificationPresenter();
    app.SetTransfer(std::make_unique<desktop::GlfwTextTransfer>(window));
    UseMeshLibraryBounds();
    UseShippedServicesConfig();
    ServiceAddresses::baseUrlOverride = options.services;
    // Registration comes before LoadNow and PlayableScene, which both look scenes up by name.
    RegisterGameScenes(app.scenes);
    RegisterRenderShowcase(app.scenes);
    const std::string start = options.startScene.empty() ? kStartSceneName : options.startScene;
    if (!app.scenes.LoadNow(start)) {
      std::fprintf(stderr, "kindling: no scene named %s\n", start.c_str());
      Audio::SetMixer(nullptr);
      glfwDestroyWindow(window);
      glfwTerminate();
      return 2;
    }
    const std::string playable = PlayableScene(options, app.scenes, start);

    GlRenderer renderer;
    const fs::path assets = ExecutableFolder() / "assets";
    const std::vector<unsigned char> sheetIndex = ReadFile(assets / "ui-atlas.json");
    // The string_view does not own its bytes, so the index sits in a named vector that outlives
    // the call.
    renderer.Init(ReadFile(assets / "kindling-font.ttf"), ReadFile(assets / "ui-atlas.png"),
                  std::string_view(reinterpret_cast<const char*>(sheetIndex.data()), sheetIndex.size()));
    desktop::ConnectWindow(window, app);

    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration<double>(1.0 / options.fps);
    const auto started = Clock::now();
    auto last = started;
    auto nextFrame = started;
    std::optional<std::uint64_t> doneAtFrame;
    while (!glfwWindowShouldClose(window) && !app.HasQuit()) {
      glfwPollEvents();
      const auto now = Clock::now();
      const double seconds = std::chrono::duration<double>(now - last).count();
      last = now;
      int fw = 0, fh = 0;
      glfwGetFramebufferSize(window, &fw, &fh);
      // A minimised window can report a 0 by 0 framebuffer; the app then keeps its last real size.
      if (fw > 0 && fh > 0) app.screenSize = {static_cast<float>(fw), static_cast<float>(fh)};
      app.Frame(seconds);
      renderer.Render(app.scenes, app.screenSize);

      if (!options.screenshot.empty()) {
        bool ready = app.scenes.ActiveName() == playable && app.scenes.ActiveSceneFrames() >= 1;
        // Lines that set the scene up (open a panel) run once; the shot waits a second for them.
        if (ready && !options.doLines.empty()) {
          if (!doneAtFrame) {
            Automation automation(app, nullptr);
            for (const std::string& line : options.doLines) std::printf("%s\n", automation.Execute(line).c_str());
            doneAtFrame = app.scenes.ActiveSceneFrames();
          }
          // The wait is counted in scene frames, not time: at 60 fps, lines run at frame 1 allow
          // the shot from frame 61.
          ready = app.scenes.ActiveSceneFrames() >= *doneAtFrame + static_cast<std::uint64_t>(options.fps);
        }
        const double waited = std::chrono::duration<double>(Clock::now() - started).count();
        // The timeout runs from the start of the loop and includes the wait after the setup lines.
        // When it passes, whatever is showing is still saved, but the run ends with code 1.
        if (ready || waited > options.timeoutSeconds) {
          // Read before the swap, because the back buffer's contents are undefined after it.
          const bool saved = SaveFramebufferPng(options.screenshot, fw, fh);
          // What the shot shows, measured the way a test script asks (`locate figure`).
          Automation automation(app, nullptr);
          for (const std::string& line : options.printLines) std::printf("%s\n", automation.Execute(line).c_str());
          if (ready && saved) {
            std::printf("kindling: screenshot of %s written to %s\n", playable.c_str(), options.screenshot.c_str());
          } else {
            std::fprintf(stderr, "kindling: %s was not reached in %.0f s (showing %s)\n", playable.c_str(),
                         options.timeoutSeconds, app.scenes.ActiveName().c_str());
            result = 1;
          }
          break;
        }
      }
      glfwSwapBuffers(window);
      // Xvfb and some drivers do not wait for vsync: keep to the frame rate ourselves.
      nextFrame += std::chrono::duration_cast<Clock::duration>(frameTime);
      const auto after = Clock::now();
      if (nextFrame > after) {
        std::this_thread::sleep_until(nextFrame);
      } else if (after - nextFrame > std::chrono::milliseconds(250)) {
        nextFrame = after;  // after a stall, do not race to catch up
      }
    }
    // Closing the window or finishing a screenshot leaves the loop without the app having quit.
    // Saving comes after quitting, so store changes made while quitting are included.
    if (!app.HasQuit()) app.Quit();
    app.Store().Save();
    std::printf("kindling: sound: %llu one-shots played on %s\n", static_cast<unsigned long long>(mixer.OneShotsStarted()),
                mixer.DeviceName().empty() ? "no device" : mixer.DeviceName().c_str());
  }
  Audio::SetMixer(nullptr);
  glfwDestroyWindow(window);
  glfwTerminate();
  return result;
}
