// Where keys go in a table: linear probing, doubling at 80 per cent. Objects are rendered in slot
// order, so these rules are visible in the output. They run both in `StringMap` and, for the
// fields of a record, in the compiler.
#pragma once

#include <terrace/key.hpp>

#include <cstddef>
#include <span>

namespace terrace::detail {

/// Values are kept apart from the slots, in the order of their arrival, so that all records of one
/// type can share one table.
struct Slot {
  Key key;
  /// Which value is this key's, counting from 1. A slot of zeros has to be vacant: GCC 12 can lose
  /// other initial values in a table that it lays out at compile time.
  std::size_t ordinal = 0;

  constexpr bool used() const noexcept { return ordinal != 0; }
  constexpr std::size_t valueIndex() const noexcept { return ordinal - 1; }
};

constexpr std::size_t maxLoad(std::size_t capacity) noexcept { return capacity * 80 / 100; }

constexpr std::size_t grownCapacity(std::size_t capacity) noexcept {
  return capacity == 0 ? 8 : capacity * 2;
}

/// The slot that holds `key`, or else the vacant one where it belongs. `slots` is not empty.
constexpr std::size_t probe(std::span<const Slot> slots, const Key& key) noexcept {
  const std::size_t mask = slots.size() - 1;
  std::size_t index = key.hash() & mask;
  while (slots[index].used() && slots[index].key != key) index = (index + 1) & mask;
  return index;
}

constexpr void reinsert(std::span<const Slot> from, std::span<Slot> to) noexcept {
  for (const Slot& slot : from) {
    if (slot.used()) to[probe(to, slot.key)] = slot;
  }
}

}  // namespace terrace::detail
