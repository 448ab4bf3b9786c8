#pragma once
#include <optional>
#include <string>

namespace kindling {

// Text in and out of the game through the device: the clipboard, and where files can be saved
// and opened (the browser), a download and a file picker. An answer may come later (the
// browser asks the player first); it waits in Take() for the main thread. The default keeps a
// clipboard of its own, for the headless driver and tests.
class TextTransfer {
 public:
  virtual ~TextTransfer() = default;

  // Copies `text`; where files can be saved it is also offered as the file `fileName`.
  // False when the device took none of it.
  bool Give(const std::string& text, const std::string& fileName);
  void AskPaste();
  void AskFile();
  virtual bool CanOpenFiles() const { return false; }

  // The answer to the last ask, once it came; empty text when the player gave nothing.
  std::optional<std::string> Take();
  // Where the device's answer comes in.
  void Arrive(std::string text) { _arrived = std::move(text); }

  // For automation: what the game last gave out, and the text the next ask is answered with.
  const std::string& LastGiven() const { return _given; }
  void Offer(std::string text) { _offered = std::move(text); }

 protected:
  virtual bool DeviceGive(const std::string& text, const std::string& fileName);
  virtual void DeviceAskPaste() { Arrive(_given); }
  virtual void DeviceAskFile() { Arrive(std::string()); }

 private:
  std::string _given;
  std::optional<std::string> _offered;
  std::optional<std::string> _arrived;
};

}  // namespace kindling
