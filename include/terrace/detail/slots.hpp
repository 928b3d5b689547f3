// Where keys go in a table: linear probing, doubling at 80 per cent. Objects are rendered in slot
// order, so these rules are visible in the output. They run both in `StringMap` and, for the
// fields of a record, in the compiler.
#pragma once

#include <terrace/key.hpp>

#include <cstddef>
#include <limits>
#include <span>

namespace terrace::detail {

/// Values are kept apart from the slots, in the order of their arrival, so that all records of one
/// type can share one table.
struct Slot {
  static constexpr std::size_t vacant = std::numeric_limits<std::size_t>::max();

  Key key;
  std::size_t valueIndex = vacant;

  constexpr bool used() const noexcept { return valueIndex != vacant; }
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
