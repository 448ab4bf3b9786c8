#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/money.hpp"
#include "core/save_code.hpp"
#include "platform/scene/component.hpp"
#include "platform/store/backup_shelf.hpp"

namespace kindling {

class Button;
class SceneObject;
class Text;

// The settings' "SAVES" panel: the progress as a save code to copy (and, in the browser, to
// download), a code to import from the clipboard or a file, and the rolling backups, each
// restored from its row. Both first ask, showing what will replace what (level, money and time
// of each); a yes goes through ProgressReplacement, which backs the game up first and reloads
// the scene; the panel then opens again and says what happened.
// It lives on an object that is always on, so an answer from the clipboard is taken even while
// the panel is closed. Public fields are set with the scene.
class SaveCodePanel : public Component {
 public:
  static constexpr const char* kFileName = "kindling-save.txt";
  // Characters of one message line at the panel's font size, on the narrowest phone.
  static constexpr std::size_t kLineChars = 34;

  struct Row {
    SceneObject* row = nullptr;
    Text* when = nullptr;
    Text* what = nullptr;
    Button* restore = nullptr;
  };

  SceneObject* panel = nullptr;
  std::array<Text*, 2> messageLines{};
  Button* fileButton = nullptr;  // shown where the device opens files
  std::array<Row, BackupShelf::kKept> rows{};
  Text* noBackupsText = nullptr;
  // The question before a replacement: over the panel's content until answered.
  SceneObject* question = nullptr;
  // The panel's X, which pokes out past the question's corner: hidden while the question is asked.
  SceneObject* closeButton = nullptr;
  Text* nowText = nullptr;
  Text* nowWhen = nullptr;
  Text* newText = nullptr;
  Text* newWhen = nullptr;

  // What the next gameplay scene's panel opens with (after an import or a restore).
  static void TellAfterReload(std::string message) { _afterReload = std::move(message); }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  void Open();
  void Export();
  void ImportFromClipboard();
  void ImportFromFile();
  void Import(std::string_view code);
  void Restore(std::size_t number);
  // The question shown (the panel's X hidden under it) or taken away.
  void ShowQuestion(bool on);
  // The answers to the question.
  void ConfirmReplace();
  void KeepCurrent();
  void ShowBackups();
  // One message in the panel's two lines, broken at a space.
  void Say(std::string_view message);

  const char* DescribedName() const override { return "SaveCodePanel"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Ask(bool file);
  struct Pending {
    SaveCode::Progress progress;
    std::string done;  // what the reloaded panel says
  };
  void AskBeforeReplacing(Pending pending, const std::string& what, int level, const Money& money, const std::string& when);
  std::optional<Pending> _pending;

  bool _waiting = false;
  std::string _message;
  static inline std::string _afterReload;
};

}  // namespace kindling
