#pragma once
#include <optional>
#include <string>
#include <string_view>

// The page's save items (web build only): read from IndexedDB before the game started, each
// write one transaction that commits later. The page's script keeps them (kindling-store.js).
namespace kindling::page_store {

struct Status {
  bool available = false;  // the page has IndexedDB and opened it
  bool holding = true;     // this tab plays; false while another does, and writes are dropped
  bool lastOk = true;      // every item's newest write committed
  bool quotaFull = false;  // ... or the browser refused it for want of room
  int requested = 0;       // writes asked for
  int committed = 0;       // the number of the newest write that committed
  int failed = 0;
  int moved = 0;             // items moved over from local storage at this start
};

Status Read();
// When the newest committed write did, as UTC round-trip text; empty before the first.
std::string CommittedAt();
// The item's text; nullopt when there is none.
std::optional<std::string> Item(const std::string& key);
// Starts the write of one item: its number, 0 when nothing is written (no IndexedDB, or
// another tab plays), -1 when the browser would not begin the transaction.
int Put(const std::string& key, std::string_view text);

}  // namespace kindling::page_store
