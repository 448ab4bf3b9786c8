#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/notification_presenter.hpp"
#include "platform/store/page_store.hpp"

// 0: not asked, 1: granted, 2: denied or no notification API. Asking the browser takes long
// (milliseconds on a slow phone), so the answer is kept and read again only when it may have
// changed: while our question is open, and when the site's settings change.
// clang-format off
EM_JS(int, kindling_notification_permission, (), {
  const read = () => {
    if (typeof Notification === "undefined") return 2;
    return Notification.permission === "granted" ? 1 : Notification.permission === "denied" ? 2 : 0;
  };
  if (Module.kindlingNotificationPermission === undefined) {
    try {
      navigator.permissions.query({name: "notifications"}).then((status) => {
        status.onchange = () => { Module.kindlingNotificationPermission = read(); };
      }).catch(() => {});
    } catch (e) {
    }
  }
  if (Module.kindlingNotificationPermission === undefined || Module.kindlingNotificationAsked) {
    Module.kindlingNotificationPermission = read();
    if (Module.kindlingNotificationPermission !== 0) Module.kindlingNotificationAsked = false;
  }
  return Module.kindlingNotificationPermission;
});

EM_JS(void, kindling_notification_request, (), {
  try {
    if (typeof Notification !== "undefined" && Notification.permission === "default") {
      Module.kindlingNotificationAsked = true;
      Notification.requestPermission();
    }
  } catch (e) {
  }
});

EM_JS(int, kindling_notification_show, (const char* title, const char* text), {
  try {
    new Notification(UTF8ToString(title), {body: UTF8ToString(text), icon: "icons/icon-192.png"});
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(int, kindling_reminds_while_closed, (), {
  return typeof ServiceWorkerRegistration !== "undefined" && "periodicSync" in ServiceWorkerRegistration.prototype ? 1 : 0;
});

// The service worker shows the kept reminders when the browser wakes it; the browser does so
// only for an installed game, and may refuse (then reminders show while the game is open).
EM_JS(void, kindling_reminders_wake, (), {
  if (!navigator.serviceWorker) return;
  navigator.serviceWorker.ready.then(function(r) {
    return r.periodicSync && r.periodicSync.register("kindling-reminders", {minInterval: 3600000});
  }).catch(function() {});
});
// clang-format on

namespace kindling {
namespace {

class BrowserNotificationPresenter : public NotificationPresenter {
 public:
  Permission GetPermission() const override {
    const int permission = kindling_notification_permission();
    return permission == 1 ? Permission::Granted : permission == 2 ? Permission::Denied : Permission::NotAsked;
  }
  void RequestPermission() override { kindling_notification_request(); }
  bool Show(std::string_view title, std::string_view text) override {
    if (GetPermission() != Permission::Granted) return false;
    return kindling_notification_show(std::string(title).c_str(), std::string(text).c_str()) == 1;
  }
  bool RemindsWhileClosed() const override { return kindling_reminds_while_closed() == 1; }
  // The service worker reads them from the item "kindling.reminders" (service-worker.js.in).
  void KeepForLater(const std::vector<Later>& reminders) override {
    nlohmann::json list = nlohmann::json::array();
    for (const Later& r : reminders) list.push_back({{"title", r.title}, {"text", r.text}, {"due", r.dueMs}});
    page_store::Put("kindling.reminders", list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!reminders.empty() && RemindsWhileClosed()) kindling_reminders_wake();
  }
};

}  // namespace

NotificationPresenter& SystemNotificationPresenter() {
  static BrowserNotificationPresenter presenter;
  return presenter;
}

}  // namespace kindling
