#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace kindling::testing {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
 public:
  // `base`: where the folder goes; /dev/shm keeps a test that saves often off the disk.
  explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / "kindling-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::filesystem::filesystem_error("mkdtemp", std::error_code());
    _path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::string File(const std::string& name) const { return (_path / name).string(); }

 private:
  std::filesystem::path _path;
};

}  // namespace kindling::testing
