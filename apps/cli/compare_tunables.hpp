#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/store/settings_store.hpp"

namespace kindling::cli {

struct ComparedTunables {
  std::string name;  // for the chart's legend and the table: the file, and the case for an A/B file
  std::vector<std::pair<std::string, StoredValue>> values;
};

// The tunables another run is to play with: those of a saved store (SQLite) that differ from the
// defaults, or those one test case of an A/B file sets, as the game applies a drawn case
// (`abCase`, a letter A to L; empty: the first case that sets one). Throws std::runtime_error saying why a
// file cannot serve.
ComparedTunables ReadComparedTunables(const std::string& path, const std::string& abCase);

}  // namespace kindling::cli
