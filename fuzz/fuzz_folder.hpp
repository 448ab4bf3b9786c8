#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A folder of the run's own for the files a target writes, removed when the run ends.
inline const std::filesystem::path& FuzzFolder() {
  static const std::filesystem::path folder = [] {
    // In memory where there is such a folder: every save waits for its disk otherwise.
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "kindling-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzFolder(), ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}
