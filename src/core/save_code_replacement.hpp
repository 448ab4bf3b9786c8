#pragma once
#include <string>

#include "core/save_code.hpp"

namespace kindling {

// Puts another progress (an imported code, a restored backup) in place of the running game's,
// so that the store only ever holds one moment: the running game is saved and kept as a
// backup, its holders stop saving, the new progress is saved, and the gameplay scene is loaded
// again from it. The new progress is written once more when the old scene has gone, over
// whatever the old scene wrote on its way out.
class ProgressReplacement {
 public:
  // False (nothing changed; `problem` says why in one line) when the store cannot save or the
  // backup could not be kept.
  static bool Replace(const SaveCode::Progress& progress, std::string& problem);
};

}  // namespace kindling
