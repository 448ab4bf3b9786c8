#include <string>

#include "platform/services/detached_process.hpp"
#include "platform/services/notification_presenter.hpp"

namespace kindling {
namespace {

// The desktop notification service through its command-line client; the texts go as
// arguments after "--", so none is ever read as an option.
class DesktopNotificationPresenter : public NotificationPresenter {
 public:
  Permission GetPermission() const override { return Permission::Granted; }
  void RequestPermission() override {}
  bool Show(std::string_view title, std::string_view text) override {
    return StartDetached({"notify-send", "--app-name=Kindling", "--", std::string(title), std::string(text)});
  }
};

}  // namespace

NotificationPresenter& SystemNotificationPresenter() {
  static DesktopNotificationPresenter presenter;
  return presenter;
}

}  // namespace kindling
