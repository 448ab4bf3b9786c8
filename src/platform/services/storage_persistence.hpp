#pragma once

namespace kindling {

// Whether the browser promised to keep the game's saves (it may otherwise clear them under
// storage pressure or after weeks without a visit), and asking it to. The web app installs
// the page's; natively there is none, since a file stays where it is.
class StoragePersistence {
 public:
  static inline StoragePersistence* Current = nullptr;

  virtual bool Kept() const = 0;
  // The browser answers later, without asking the player or after asking; Kept() follows.
  virtual void Ask() = 0;

 protected:
  ~StoragePersistence() = default;
};

}  // namespace kindling
