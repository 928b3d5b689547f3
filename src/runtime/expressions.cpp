/*
 * Reduces expressions to text and decides when two values are equal. Joined or converted text is
 * left in the runtime's allocator, so callers get views and own nothing.
 */
#include "runtime/expressions.hpp"

#include <terrace/detail/memory.hpp>

#include "ascii.hpp"

namespace terrace {
namespace {

template <class T>
bool bothHoldEqual(const Value& a, const Value& b) {
  return a.getIf<T>() && b.getIf<T>() && *a.getIf<T>() == *b.getIf<T>();
}

bool equalsInteger(const Value& value, std::int64_t number) {
  // Text equals a number when it parses to it, so "042" equals 42. Text that does not parse yields
  // an empty optional, which equals no number.
  if (const auto* text = value.getIf<std::string_view>()) return parseInteger(*text) == number;
  if (const auto* real = value.getIf<double>()) return *real == static_cast<double>(number);
  return bothHoldEqual<std::int64_t>(value, Value::integer(number));
}

}  // namespace

std::string_view Runtime::evaluateText(const Expression& expression) const {
  return evaluateExpression(expression).toString(allocator_);
}

std::string_view Runtime::concatenate(std::span<const Expression::Term> terms) const {
  std::pmr::string joined(allocator_);
  for (const Expression::Term& term : terms) joined += evaluateTerm(term).toString(allocator_);
  return detail::keep(allocator_, joined);
}

// Quotes are removed only as a matching pair, and just one pair.
std::string_view Runtime::evaluateString(std::string_view text) {
  for (const char quote : {'"', '\'', '`'}) {
    if (ascii::isEnclosed(text, quote, quote)) return ascii::inside(text);
  }
  return text;
}

bool Runtime::valuesEqual(const Value& a, const Value& b) noexcept {
  // Integers come first because they alone compare across kinds: the string "1" equals the integer
  // 1, but not the double 1.0.
  if (const auto* number = a.getIf<std::int64_t>()) return equalsInteger(b, *number);
  if (const auto* number = b.getIf<std::int64_t>()) return equalsInteger(a, *number);
  return bothHoldEqual<std::string_view>(a, b) || bothHoldEqual<double>(a, b) ||
         bothHoldEqual<bool>(a, b);
}

}  // namespace terrace
