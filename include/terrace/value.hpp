#pragma once

#include <terrace/slice.hpp>
#include <terrace/string_map.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <variant>

namespace terrace {

/// What a variable holds and an expression yields. Like `std::string_view` it is only a view, cheap
/// to copy, so keep whatever it points at alive while you use it.
class Value {
 public:
  using Array = Slice<Value>;
  using Object = StringMapView<Value>;

  enum class Kind : std::uint8_t { null, bool_, int_, float_, string, array, object };

  /// The null value, which stands for everything that is missing.
  constexpr Value() noexcept = default;

  static constexpr Value boolean(bool value) noexcept { return Value(value); }
  static constexpr Value integer(std::int64_t value) noexcept { return Value(value); }
  static constexpr Value floating(double value) noexcept { return Value(value); }
  static constexpr Value str(std::string_view text) noexcept { return Value(text); }
  static constexpr Value array(Array items) noexcept { return Value(items); }
  static constexpr Value object(Object entries) noexcept { return Value(entries); }

  constexpr Kind kind() const noexcept { return static_cast<Kind>(payload_.index()); }

  /// The payload if it is a `T`, or null. `T` is `bool`, `std::int64_t`, `double`,
  /// `std::string_view`, `Array` or `Object`.
  template <class T>
  constexpr const T* getIf() const noexcept {
    return std::get_if<T>(&payload_);
  }

  /// False for null, false, zero, the empty string and the empty array.
  bool isTruthy() const noexcept;

  /// The text that a template writes for this value. Only a number's text is allocated; it stays
  /// in `allocator`, which may throw `std::bad_alloc`.
  std::string_view toString(std::pmr::memory_resource* allocator) const;

 private:
  template <class T>
  constexpr explicit Value(T payload) noexcept : payload_(std::in_place_type<T>, payload) {}

  std::variant<std::monostate, bool, std::int64_t, double, std::string_view, Array, Object>
      payload_;
};

/// The length of the longest text of an int.
inline constexpr std::size_t maxIntegerText = 20;

/// Writes the text of an int where there is room for `maxIntegerText` bytes, and returns its end.
inline char* formatInteger(char* to, std::int64_t number) noexcept {
  return std::to_chars(to, to + maxIntegerText, number).ptr;
}

/// Reads an optional sign and decimal digits, which underscores may separate, and nothing else.
std::optional<std::int64_t> parseInteger(std::string_view text) noexcept;

}  // namespace terrace
