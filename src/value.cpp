/*
 * Gives dynamic values their truth and their text, and reads integers back from text. Numbers are
 * formatted into the caller's allocator, while strings and fixed words are returned as views
 * without a copy.
 */
#include <terrace/value.hpp>

#include <terrace/detail/memory.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "ascii.hpp"

namespace terrace {
namespace {

std::string_view integerText(std::pmr::memory_resource* allocator, std::int64_t number) {
  std::array<char, maxIntegerText> text;
  // The digits sit in a local array, so they must be kept in the allocator before this returns.
  return detail::keep(allocator, {text.data(), formatInteger(text.data(), number)});
}

// The shortest digits that read back as the number, laid out without an exponent.
std::string_view floatText(std::pmr::memory_resource* allocator, double number) {
  // A comparison with zero would miss negative zero, which is written as "-0".
  const bool negative = std::signbit(number);
  if (std::isnan(number)) return negative ? "-nan" : "nan";
  if (std::isinf(number)) return negative ? "-inf" : "inf";

  // Not the fixed format: that one spells out 1e23 as 99999999999999991611392.
  std::array<char, 32> buffer;
  // The shortest scientific form needs at most 17 digits, a point and an exponent such as e-308,
  // 23 characters, so it fits and the error code can be ignored.
  char* begin = buffer.data();
  char* end =
      std::to_chars(begin, begin + buffer.size(), std::fabs(number), std::chars_format::scientific)
          .ptr;
  char* marker = std::find(begin, end, 'e');
  const std::string_view digits(begin, std::remove(begin, marker, '.'));
  // Counts the digits before the decimal point. 1234.5 is 1.2345e+03, so the digits are 12345 and
  // point is 4; 0.05 is 5e-02, so point is -1 and one zero goes between "0." and the 5.
  const std::int64_t point = parseInteger({marker + 1, end}).value() + 1;
  const auto places = static_cast<std::size_t>(std::abs(point));

  std::pmr::string text(negative ? "-" : "", allocator);
  if (point <= 0) {
    text.append("0.").append(places, '0').append(digits);
  } else if (places >= digits.size()) {
    text.append(digits).append(places - digits.size(), '0');
  } else {
    text.append(digits.substr(0, places)).append(".").append(digits.substr(places));
  }
  return detail::keep(allocator, text);
}

}  // namespace

bool Value::isTruthy() const noexcept {
  switch (kind()) {
    case Kind::null: return false;
    case Kind::bool_: return std::get<bool>(payload_);
    case Kind::int_: return std::get<std::int64_t>(payload_) != 0;
    // NaN differs from zero and so counts as true.
    case Kind::float_: return std::get<double>(payload_) != 0.0;
    case Kind::string: return !std::get<std::string_view>(payload_).empty();
    case Kind::array: return !std::get<Array>(payload_).empty();
    case Kind::object: break;
  }
  // Only objects get here, and they are true even when empty.
  return true;
}

std::string_view Value::toString(std::pmr::memory_resource* allocator) const {
  switch (kind()) {
    case Kind::null: return "";
    case Kind::bool_: return std::get<bool>(payload_) ? "true" : "false";
    case Kind::int_: return integerText(allocator, std::get<std::int64_t>(payload_));
    case Kind::float_: return floatText(allocator, std::get<double>(payload_));
    case Kind::string: return std::get<std::string_view>(payload_);
    case Kind::array: return "[Array]";
    case Kind::object: break;
  }
  return "[Object]";
}

std::optional<std::int64_t> parseInteger(std::string_view text) noexcept {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  // Underscores may separate digits, as in 1_000, but not begin or end them. A sign alone is no
  // number.
  if (text.empty() || text.front() == '_' || text.back() == '_') return std::nullopt;

  // The negative range reaches one further than the positive.
  const std::uint64_t limit =
      std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c == '_') continue;
    if (!ascii::isDigit(c)) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so the magnitude cannot pass the limit. For a positive number,
    // 922337203685477580 may be followed by 7 but not by 8.
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // Negated while unsigned, because the magnitude of the smallest integer has no positive signed
  // counterpart.
  return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

}  // namespace terrace
