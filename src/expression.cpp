#include <terrace/expression.hpp>

#include <terrace/detail/memory.hpp>

#include <algorithm>
#include <memory>
#include <vector>

#include "ascii.hpp"

namespace terrace::expression {
namespace {

// path := name ("." name)*, where a name is any text, even none
std::span<const Key> parsePath(std::pmr::memory_resource* allocator, std::string_view text) {
  const auto count = static_cast<std::size_t>(std::ranges::count(text, '.')) + 1;
  Key* keys = detail::allocate<Key>(allocator, count);
  for (std::size_t i = 0, start = 0; i < count; ++i) {
    const std::size_t end = std::min(text.find('.', start), text.size());
    std::construct_at(&keys[i], text.substr(start, end - start));
    start = end + 1;
  }
  return {keys, count};
}

// term := quoted | integer | "true" | "false" | "null" | path
Expression::Term parseTerm(std::pmr::memory_resource* allocator, std::string_view text) {
  text = ascii::trim(text);
  if (ascii::isEnclosed(text, '"', '"') || ascii::isEnclosed(text, '\'', '\'')) {
    return {.constant = Value::str(ascii::inside(text))};
  }
  if (const auto number = parseInteger(text)) return {.constant = Value::integer(*number)};
  if (text == "true" || text == "false") return {.constant = Value::boolean(text == "true")};
  if (text == "null") return {};
  return {.path = parsePath(allocator, text)};
}

// The position of the quote that closes the one at `open`, or one at or past the end.
std::size_t findClosingQuote(std::string_view text, std::size_t open) {
  std::size_t i = open + 1;
  while (i < text.size() && text[i] != text[open]) i += text[i] == '\\' ? 2U : 1U;
  return i;
}

}  // namespace

// expression := term ("+" term)*
Expression parse(std::pmr::memory_resource* allocator, std::string_view text) {
  std::pmr::vector<Expression::Term> terms(allocator);
  std::string_view rest = text;
  while (const auto plus = findConcatOperator(rest)) {
    terms.push_back(parseTerm(allocator, rest.substr(0, *plus)));
    rest.remove_prefix(*plus + 1);
  }
  terms.push_back(parseTerm(allocator, rest));
  return {text, detail::keep(terms)};
}

std::optional<std::size_t> findConcatOperator(std::string_view text) noexcept {
  std::size_t round = 0;
  std::size_t square = 0;
  std::size_t curly = 0;
  const auto close = [](std::size_t& depth) { depth -= depth > 0 ? 1 : 0; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '"':
      case '\'': i = findClosingQuote(text, i); break;
      case '(': ++round; break;
      case '[': ++square; break;
      case '{': ++curly; break;
      case ')': close(round); break;
      case ']': close(square); break;
      case '}': close(curly); break;
      case '+':
        if (round + square + curly == 0) return i;
        break;
      default: break;
    }
  }
  return std::nullopt;
}

}  // namespace terrace::expression
