/*
 * Moves whole files between disk and a string in binary mode, so line endings pass through
 * unchanged.
 */
#include "scenes/levels/text_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kindling {

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file sets the fail state on `text`, not on `in`, so it reads as an empty string and
  // not as an error.
  text << in.rdbuf();
  if (in.bad()) {
    error = "read failed";
    return std::nullopt;
  }
  return text.str();
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = std::string("cannot create: ") + std::strerror(errno);
    return false;
  }
  out << text;
  // Closing flushes the buffer, so a late write failure shows in the check below.
  out.close();
  if (!out) {
    error = "write failed";
    return false;
  }
  return true;
}

}  // namespace kindling
