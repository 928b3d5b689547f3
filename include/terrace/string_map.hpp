#pragma once

#include <terrace/detail/slots.hpp>
#include <terrace/key.hpp>

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace terrace {

/// Read-only entries, borrowed from a `StringMap` or made from a host record.
template <class V>
class StringMapView {
 public:
  constexpr StringMapView() noexcept = default;
  constexpr StringMapView(std::span<const detail::Slot> slots, const V* values) noexcept
      : slots_(slots), values_(values) {}

  bool empty() const noexcept { return slots_.empty(); }

  /// The value under `key`, or null.
  [[gnu::always_inline]] const V* get(const Key& key) const noexcept {
    if (empty()) return nullptr;
    const detail::Slot& slot = slots_[detail::probe(slots_, key)];
    return slot.used() ? &values_[slot.valueIndex()] : nullptr;
  }

  /// Calls `visit(key, value)` for each entry in slot order. That order is the same on every
  /// platform, but it is neither sorted nor the order of insertion.
  template <class Visit>
  void forEach(Visit visit) const {
    for (const detail::Slot& slot : slots_) {
      if (slot.used()) visit(slot.key, values_[slot.valueIndex()]);
    }
  }

 private:
  std::span<const detail::Slot> slots_;  // none when there are no entries
  const V* values_ = nullptr;
};

/// A hash map from borrowed names to plain values. Growing, clearing or destroying it invalidates
/// its views and every reference to a value in it; moving it does not.
template <class V>
class StringMap {
 public:
  /// Allocates nothing until the first `put`.
  explicit StringMap(std::pmr::memory_resource* allocator) noexcept : allocator_(allocator) {}
  StringMap(StringMap&& other) noexcept
      : allocator_(other.allocator_), table_(std::exchange(other.table_, {})) {}
  StringMap& operator=(StringMap&&) = delete;
  ~StringMap() { release(); }

  /// Adds an entry or replaces the value of one, and returns the stored value. The key's text must
  /// outlive the map. Throws `std::bad_alloc`, changing nothing, if there is no room for a new key.
  V& put(const Key& key, const V& value) {
    return table_.available > 0 ? store(key, value) : growAndPut(key, value);
  }

  /// Grows a full table now, as the next `put` would, but lets no failure pass. A `put` that only
  /// replaces a value does without the growth if it must, and the entries' order then differs.
  void makeRoom() {
    if (table_.available > 0) return;
    const std::size_t grown = detail::grownCapacity(capacity());
    auto* slots = static_cast<detail::Slot*>(allocator_->allocate(bytesFor(grown), alignment));
    const Table table{{slots, grown},
                      reinterpret_cast<V*>(slots + grown),
                      count(),
                      detail::maxLoad(grown) - count()};
    std::uninitialized_fill_n(slots, grown, detail::Slot{});
    detail::reinsert(table_.slots, table.slots);
    std::uninitialized_copy_n(table_.values, count(), table.values);
    release();
    table_ = table;
  }

  /// Drops the entries and keeps the storage.
  void clear() noexcept {
    for (detail::Slot& slot : table_.slots) slot.ordinal = 0;
    table_.available += std::exchange(table_.size, 0);
  }

  const V* get(const Key& key) const noexcept {
    return StringMapView<V>(table_.slots, table_.values).get(key);
  }
  std::size_t count() const noexcept { return table_.size; }
  std::size_t capacity() const noexcept { return table_.slots.size(); }

  StringMapView<V> view() const noexcept {
    if (count() == 0) return {};
    return {table_.slots, table_.values};
  }

 private:
  static_assert(std::is_trivially_copyable_v<V> && alignof(V) <= alignof(detail::Slot));
  static constexpr std::size_t alignment = alignof(detail::Slot);

  /// One allocation: the slots, then the values.
  struct Table {
    std::span<detail::Slot> slots;
    V* values;
    std::size_t size;
    std::size_t available;
  };

  static constexpr std::size_t bytesFor(std::size_t capacity) noexcept {
    return capacity * sizeof(detail::Slot) + detail::maxLoad(capacity) * sizeof(V);
  }

  // `value` is a copy because it may be one of this map's own, which growing moves.
  V& growAndPut(const Key& key, V value) {
    try {
      makeRoom();
    } catch (const std::bad_alloc&) {
      if (!get(key)) throw;
    }
    return store(key, value);
  }

  V& store(const Key& key, const V& value) noexcept {
    detail::Slot& slot = table_.slots[detail::probe(table_.slots, key)];
    if (!slot.used()) {
      slot = {key, ++table_.size};
      --table_.available;
    }
    return *std::construct_at(table_.values + slot.valueIndex(), value);
  }

  void release() noexcept {
    if (capacity() > 0) {
      allocator_->deallocate(table_.slots.data(), bytesFor(capacity()), alignment);
    }
  }

  std::pmr::memory_resource* allocator_;
  Table table_{};
};

}  // namespace terrace
