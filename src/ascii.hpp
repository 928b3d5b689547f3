// Byte classes and trimming. Unlike <cctype>, these do not depend on the locale.
#pragma once

#include <string_view>

namespace terrace::ascii {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isLineBreak(char c) { return c == '\n' || c == '\r'; }
constexpr bool isSpace(char c) { return isBlank(c) || isLineBreak(c); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isQuote(char c) { return c == '"' || c == '\''; }

constexpr std::string_view trimEnd(std::string_view text, bool (*drop)(char) = isBlank) {
  while (!text.empty() && drop(text.back())) text.remove_suffix(1);
  return text;
}

constexpr std::string_view trim(std::string_view text, bool (*drop)(char) = isBlank) {
  while (!text.empty() && drop(text.front())) text.remove_prefix(1);
  return trimEnd(text, drop);
}

/// Whether the first and the last byte, being two bytes, are the given ones.
constexpr bool isEnclosed(std::string_view text, char open, char close) {
  return text.size() >= 2 && text.front() == open && text.back() == close;
}

/// An enclosed text without its first and last byte.
constexpr std::string_view inside(std::string_view text) { return text.substr(1, text.size() - 2); }

}  // namespace terrace::ascii
