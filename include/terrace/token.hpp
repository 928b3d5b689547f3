#pragma once

#include <cstdint>
#include <string_view>

namespace terrace {

enum class TokenType : std::uint8_t {
  // Structure
  indent,
  dedent,
  newline,
  eof,

  // Elements
  tag,
  class_,
  id,

  // Attribute, argument and parameter lists
  lparen,
  rparen,
  attr_name,
  attr_eq,
  attr_value,
  comma,

  // Content
  text,
  buffered_code,
  unescaped_code,
  pipe,
  dot,
  literal_html,
  slash,

  // Interpolation
  interp_start,
  interp_unescaped_start,
  interp_end,
  tag_interp_start,
  tag_interp_end,

  // Keywords
  kw_if,
  kw_else,
  kw_unless,
  kw_each,
  kw_for,
  kw_while,
  kw_in,
  kw_case,
  kw_when,
  kw_default,
  kw_doctype,
  kw_mixin,
  kw_block,
  kw_extends,
  kw_include,
  kw_append,
  kw_prepend,

  // The rest
  mixin_call,
  comment,
  comment_unbuffered,
  colon,
  ampersand_attrs,
};

struct Token {
  TokenType type = TokenType::eof;
  /// A slice of the source or a string literal.
  std::string_view value = {};
  /// Where the lexer stood when it made the token, which as a rule is just past its text. Both
  /// count from 1, and columns count bytes.
  std::uint64_t line = 0;
  std::uint64_t column = 0;
};

}  // namespace terrace
