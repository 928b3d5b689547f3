// What `TERRACE_RECORD` is made of.
#pragma once

#include <terrace/detail/slots.hpp>
#include <terrace/key.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

// Applies `macro` to each of up to 256 arguments. A macro cannot call itself, but it can leave a
// call behind for the next scan of its result to pick up.
#define TERRACE_DETAIL_EACH(macro, ...) \
  __VA_OPT__(TERRACE_DETAIL_SCAN_256(TERRACE_DETAIL_STEP(macro, __VA_ARGS__, )))
#define TERRACE_DETAIL_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(TERRACE_DETAIL_NEXT TERRACE_DETAIL_PARENS(macro, __VA_ARGS__))
#define TERRACE_DETAIL_NEXT() TERRACE_DETAIL_STEP
#define TERRACE_DETAIL_PARENS ()
#define TERRACE_DETAIL_SCAN_256(...) \
  TERRACE_DETAIL_SCAN_64(            \
      TERRACE_DETAIL_SCAN_64(TERRACE_DETAIL_SCAN_64(TERRACE_DETAIL_SCAN_64(__VA_ARGS__))))
#define TERRACE_DETAIL_SCAN_64(...) \
  TERRACE_DETAIL_SCAN_16(           \
      TERRACE_DETAIL_SCAN_16(TERRACE_DETAIL_SCAN_16(TERRACE_DETAIL_SCAN_16(__VA_ARGS__))))
#define TERRACE_DETAIL_SCAN_16(...) \
  TERRACE_DETAIL_SCAN_4(            \
      TERRACE_DETAIL_SCAN_4(TERRACE_DETAIL_SCAN_4(TERRACE_DETAIL_SCAN_4(__VA_ARGS__))))
#define TERRACE_DETAIL_SCAN_4(...) \
  TERRACE_DETAIL_SCAN(TERRACE_DETAIL_SCAN(TERRACE_DETAIL_SCAN(TERRACE_DETAIL_SCAN(__VA_ARGS__))))
#define TERRACE_DETAIL_SCAN(...) __VA_ARGS__

// A call would give a temporary, which is gone before the text borrowed from it is read.
#define TERRACE_DETAIL_FIELD_CHECK(field)                                                          \
  static_assert(::terrace::detail::isName(#field) &&                                               \
                    ::terrace::detail::Stored<decltype((::std::declval<TerraceRecord&>().field))>, \
                "TERRACE_RECORD takes only the names of data members, not " #field);
#define TERRACE_DETAIL_FIELD_KEY(field) ::terrace::Key(#field),
#define TERRACE_DETAIL_FIELD_COUNT(field) 1 +  // NOLINT(bugprone-macro-parentheses)
#define TERRACE_DETAIL_FIELD_VISIT(field) terraceVisit(terraceRecord.field);

namespace terrace::detail {

/// Whether an expression is a bare name: any other holds a space or punctuation.
constexpr bool isName(std::string_view text) noexcept {
  return text.find_first_of(" !%&()*+,-./:;<=>?[]^{|}~") == std::string_view::npos;
}

/// Whether the type of `(record.name)` shows a data member, not a function or an enumerator.
template <class Access>
concept Stored =
    std::is_lvalue_reference_v<Access> && std::is_object_v<std::remove_reference_t<Access>>;

template <class T>
inline constexpr auto fieldKeys = terraceFieldKeys(std::type_identity<T>());

constexpr std::size_t capacityFor(std::size_t count) noexcept {
  std::size_t capacity = 0;
  while (maxLoad(capacity) < count) capacity = grownCapacity(capacity);
  return capacity;
}

/// The slots of a `StringMap` that was given these keys in order. Each growth on the way is played
/// through, because it decides the order of keys that collide.
template <std::size_t Count>
constexpr auto layOut(const std::array<Key, Count>& keys) {
  std::array<Slot, capacityFor(Count)> slots{};
  std::size_t count = 0;
  for (const Key& key : keys) {
    const auto table = std::span<Slot>(slots).first(capacityFor(count + 1));
    if (table.size() > capacityFor(count)) {
      const auto old = slots;
      slots.fill(Slot{});
      reinsert(old, table);
    }
    table[probe(table, key)] = {key, ++count};
  }
  return slots;
}

template <class T>
inline constexpr auto recordSlots = layOut(fieldKeys<T>);

}  // namespace terrace::detail
