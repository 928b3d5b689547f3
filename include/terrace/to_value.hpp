#pragma once

#include <terrace/detail/memory.hpp>
#include <terrace/detail/record.hpp>
#include <terrace/result.hpp>
#include <terrace/value.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <memory_resource>
#include <optional>
#include <ranges>
#include <string_view>
#include <type_traits>

/// Makes a type's public fields visible to templates, under their own names:
///
///     struct Item { std::string name; std::int32_t id; };
///     TERRACE_RECORD(Item, name, id)
///
/// Write it in the type's namespace, after the type. It takes up to 256 fields, each the bare name
/// of a data member. A call such as `fullName()` does not compile: store its result in a member.
#define TERRACE_RECORD(Type, ...)                                                        \
  [[maybe_unused]] constexpr auto terraceFieldKeys(::std::type_identity<Type>) {         \
    using TerraceRecord [[maybe_unused]] = Type;                                         \
    TERRACE_DETAIL_EACH(TERRACE_DETAIL_FIELD_CHECK, __VA_ARGS__)                         \
    return ::std::array<::terrace::Key,                                                  \
                        TERRACE_DETAIL_EACH(TERRACE_DETAIL_FIELD_COUNT, __VA_ARGS__) 0>{ \
        TERRACE_DETAIL_EACH(TERRACE_DETAIL_FIELD_KEY, __VA_ARGS__)};                     \
  }                                                                                      \
  void terraceVisitFields([[maybe_unused]] const Type& terraceRecord,                    \
                          [[maybe_unused]] auto terraceVisit) {                          \
    TERRACE_DETAIL_EACH(TERRACE_DETAIL_FIELD_VISIT, __VA_ARGS__)                         \
  }

namespace terrace {

/// A type declared with `TERRACE_RECORD`.
template <class T>
concept Record = requires {
  terraceFieldKeys(std::type_identity<T>());
};

namespace detail {

template <class T>
concept ByteString = std::convertible_to<const T&, std::string_view>;

template <class T>
concept List = std::ranges::sized_range<const T> && !ByteString<T>;

template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;

template <class T>
concept SmallInteger = std::integral<T> && std::numeric_limits<T>::digits <= 63;

/// Texts are borrowed, except from the items that a range makes on the fly, which do not last.
enum class Texts : bool { borrowed, copied };

/// Data may nest as deep as a render may.
inline constexpr std::size_t maxDataNesting = 1024;

/// The depth inside a record or a list that stands at `depth`.
inline std::size_t descend(std::size_t depth) {
  if (depth == maxDataNesting) [[unlikely]] {
    throw Failure{Error::NestingTooDeep};
  }
  return depth + 1;
}

template <Texts texts, class T>
Value convert(std::pmr::memory_resource* allocator, const T& host, std::size_t depth);

template <Texts texts, class T>
Value convertString(std::pmr::memory_resource* allocator, const T& host) {
  std::string_view text;
  if constexpr (std::is_bounded_array_v<T>) {
    text = {host, std::size(host)};  // a full buffer has no terminator
    text = text.substr(0, text.find('\0'));
  } else if constexpr (std::is_pointer_v<T>) {
    if (!host) return {};
    text = host;
  } else {
    text = host;
  }
  return Value::str(texts == Texts::copied ? keep(allocator, text) : text);
}

template <Texts texts, class T>
Value convertRecord(std::pmr::memory_resource* allocator, const T& record, std::size_t depth) {
  auto* values = allocate<Value>(allocator, fieldKeys<T>.size());
  terraceVisitFields(record, [allocator, depth, next = values](const auto& field) mutable {
    std::construct_at(next++, convert<texts>(allocator, field, depth));
  });
  return Value::object({recordSlots<T>, values});
}

template <Texts texts, class T>
Value convertList(std::pmr::memory_resource* allocator, const T& list, std::size_t depth) {
  using Reference = std::ranges::range_reference_t<const T>;
  const auto count = static_cast<std::size_t>(std::ranges::size(list));
  auto* items = allocate<Value>(allocator, count);
  auto item = std::ranges::begin(list);
  for (std::size_t i = 0; i < count; ++i, ++item) {
    if constexpr (std::is_reference_v<Reference> && std::ranges::forward_range<const T>) {
      std::construct_at(items + i, convert<texts>(allocator, *item, depth));
    } else {
      using Item = std::ranges::range_value_t<const T>;
      std::construct_at(items + i, convert<Texts::copied, Item>(allocator, *item, depth));
    }
  }
  return Value::array({items, count});
}

template <Texts texts, class T>
Value convert([[maybe_unused]] std::pmr::memory_resource* allocator, const T& host,
              [[maybe_unused]] std::size_t depth) {
  if constexpr (std::same_as<T, Value>) {
    return host;
  } else if constexpr (std::is_null_pointer_v<T>) {
    return {};
  } else if constexpr (std::same_as<T, bool>) {
    return Value::boolean(host);
  } else if constexpr (std::same_as<T, char>) {
    return Value::integer(static_cast<unsigned char>(host));  // the same on every platform
  } else if constexpr (SmallInteger<T>) {
    return Value::integer(host);
  } else if constexpr (std::floating_point<T>) {
    return Value::floating(static_cast<double>(host));
  } else if constexpr (Record<T>) {
    return convertRecord<texts>(allocator, host, descend(depth));
  } else if constexpr (ByteString<T>) {
    return convertString<texts>(allocator, host);
  } else if constexpr (Optional<T> || (std::is_pointer_v<T> && List<std::remove_pointer_t<T>>)) {
    return host ? convert<texts>(allocator, *host, depth) : Value();
  } else if constexpr (List<T>) {
    return convertList<texts>(allocator, host, descend(depth));
  } else {
    static_assert(sizeof(T) == 0,
                  "Terrace cannot convert this type. Declare a struct with TERRACE_RECORD(Type, "
                  "field, ...) in its own namespace. Store anything else as a bool, an integer "
                  "that fits std::int64_t (std::size_t does not), a floating-point number, a "
                  "string, a terrace::Value, or a sized range or std::optional of these. A "
                  "std::map does not work: use a list of records.");
    return {};
  }
}

}  // namespace detail

namespace runtime {

/// Converts host data for a template to read:
///
///     a `Record`                                  object
///     a sized range, or a pointer to one          array
///     what converts to `std::string_view`         string
///     `bool`                                      bool
///     an integer type that fits `std::int64_t`    int
///     a floating-point number                     float
///     `std::optional`                             its content
///     `std::nullopt` in one, a null pointer       null
///     `Value`                                     itself
///
/// The items of a range must be of these kinds too, which the pairs of a `std::map` are not.
///
/// Strings are borrowed from `host`. Arrays and objects stay in `allocator`, which may throw
/// `std::bad_alloc`. Throws a `Failure` with `NestingTooDeep` when records and lists, `host` among
/// them, nest more than 1024 deep, as they do in data that leads back to itself.
template <class T>
Value toValue(std::pmr::memory_resource* allocator, const T& host) {
  return detail::convert<detail::Texts::borrowed>(allocator, host, 0);
}

}  // namespace runtime
}  // namespace terrace
