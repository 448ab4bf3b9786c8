#pragma once

namespace kindling {

class Strings;

// The texts in the player's language: the device setting "Language" when made, else the
// device's own, else English, read from the shipped tables (assets/strings). Loaded again when
// the choice differs from the loaded one, so each game built in a process reads its own.
const Strings& ShippedStrings();

}  // namespace kindling
