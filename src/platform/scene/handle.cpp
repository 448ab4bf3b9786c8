/*
 * Keeps the slot table that handles are checked against. A Tracked takes a freed slot or appends
 * one, and releasing it raises the slot's generation: after slot 4 goes from 1 to 2, a handle
 * holding 4 and 1 gives null, even once another object uses the slot.
 */
#include "platform/scene/handle.hpp"

#include <vector>

namespace kindling {
namespace {
struct Slot {
  Tracked* target = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

Tracked::Tracked() {
  SlotTable& t = Table();
  if (!t.free.empty()) {
    _slot = t.free.back();
    t.free.pop_back();
  } else {
    _slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[_slot].target = this;
  _generation = t.slots[_slot].generation;
}

Tracked::~Tracked() { Untrack(); }

void Tracked::Untrack() {
  // A zero generation marks an object already released, so the destructor does not free the slot
  // twice after an early Untrack.
  if (_generation == 0) return;
  SlotTable& t = Table();
  Slot& s = t.slots[_slot];
  s.target = nullptr;
  if (++s.generation == 0) s.generation = 1;  // zero stays the null handle
  t.free.push_back(_slot);
  _generation = 0;
}

namespace detail {
Tracked* ResolveTracked(std::uint32_t slot, std::uint32_t generation) {
  if (generation == 0) return nullptr;
  SlotTable& t = Table();
  if (slot >= t.slots.size() || t.slots[slot].generation != generation) return nullptr;
  return t.slots[slot].target;
}
}  // namespace detail

}  // namespace kindling
