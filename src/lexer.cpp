#include <terrace/lexer.hpp>

#include <algorithm>
#include <iterator>
#include <utility>

#include "ascii.hpp"
#include "failure.hpp"

namespace terrace {
namespace {

using namespace ascii;

constexpr bool isWordStart(char c) { return isLetter(c) || c == '_'; }
constexpr bool isSelectorStart(char c) { return isWordStart(c) || c == '-'; }
constexpr bool isWordByte(char c) { return isSelectorStart(c) || isDigit(c); }
constexpr bool isNameByte(char c) { return isWordByte(c) || c == ':' || c == '@'; }
constexpr bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
constexpr bool isWithinLine(char c) { return !isLineBreak(c); }
constexpr bool endsLine(char c) { return isLineBreak(c) || c == '\0'; }
constexpr bool isValueStart(char c) {
  return isQuote(c) || c == '`' || c == '{' || c == '[' || isDigit(c);
}

struct Keyword {
  std::string_view word;
  TokenType type;
  bool takesOperand;
};

constexpr Keyword keywords[] = {
    {"if", TokenType::kw_if, true},
    {"else", TokenType::kw_else, false},
    {"unless", TokenType::kw_unless, true},
    {"each", TokenType::kw_each, true},
    {"for", TokenType::kw_for, true},
    {"while", TokenType::kw_while, true},
    {"in", TokenType::kw_in, false},
    {"case", TokenType::kw_case, true},
    {"when", TokenType::kw_when, true},
    {"default", TokenType::kw_default, false},
    {"doctype", TokenType::kw_doctype, true},
    {"mixin", TokenType::kw_mixin, false},
    {"block", TokenType::kw_block, false},
    {"extends", TokenType::kw_extends, true},
    {"include", TokenType::kw_include, true},
    {"append", TokenType::kw_append, false},
    {"prepend", TokenType::kw_prepend, false},
};

}  // namespace

Result<std::span<const Token>> Lexer::tokenize() noexcept {
  auto tokens = catchFailures<std::span<const Token>>([this] {
    tokens_.reserve(std::max<std::size_t>(16, source_.size() / 10));
    indentStack_.reserve(16);
    indentStack_.push_back(0);
    while (!atEnd()) scanToken();
    while (indentStack_.size() > 1) closeLevel();
    addToken(TokenType::eof);
    return std::span<const Token>(tokens_);
  });
  if (!tokens) reset();
  return tokens;
}

void Lexer::reset() noexcept { *this = Lexer(tokens_.get_allocator().resource(), source_); }

// ---- The cursor ----

bool Lexer::lookingAt(std::string_view text, std::size_t offset) const {
  return source_.substr(offset).starts_with(text);
}

bool Lexer::skip(std::string_view text) {
  if (!lookingAt(text, pos_)) return false;
  pos_ += text.size();
  return true;
}

std::size_t Lexer::endOfRun(std::size_t offset, ByteClass belongs) const {
  while (offset < source_.size() && belongs(source_[offset])) ++offset;
  return offset;
}

std::string_view Lexer::takeWhile(ByteClass belongs) {
  return since(std::exchange(pos_, endOfRun(pos_, belongs)));
}

// From just inside a bracket up to the one that closes it. Quotes and line breaks mean nothing.
std::string_view Lexer::takeBalanced(char open, char close) {
  const std::size_t start = pos_;
  for (std::size_t depth = 1; !atEnd(); advance()) {
    if (peek() == open) ++depth;
    if (peek() == close && --depth == 0) break;
  }
  return since(start);
}

std::string_view Lexer::since(std::size_t start) const {
  return source_.substr(start, pos_ - start);
}

void Lexer::startLine() {
  ++line_;
  lineStart_ = pos_;
}

void Lexer::addToken(TokenType type, std::string_view value) {
  tokens_.push_back({type, value, line_, pos_ - lineStart_ + 1});
}

void Lexer::addUnlessEmpty(TokenType type, std::string_view value) {
  if (!value.empty()) addToken(type, value);
}

bool Lexer::accept(TokenType type, std::string_view text) {
  if (!skip(text)) return false;
  addToken(type, text);
  return true;
}

// ---- The scanning loop ----

void Lexer::scanToken() {
  if (std::exchange(atLineStart_, false)) {
    inRawBlock_ ? scanRawBlockLine() : processIndentation(measureIndent());
  } else if (isBlank(peek())) {
    advance();
  } else if (isLineBreak(peek())) {
    scanLineBreak();
  } else if (!scanMarkup()) {
    scanInlineText();
  }
}

// Scans the construct that starts at the cursor. False when none does, which makes the rest text.
bool Lexer::scanMarkup() {
  const char next = peekNext();
  switch (peek()) {
    case '/':
      if (next != '/') return (next == ' ' || endsLine(next)) && accept(TokenType::slash, "/");
      scanComment();
      return true;
    case '.':
      if (!isSelectorStart(next)) return openRawBlock();
      scanClass();
      return true;
    case '#':
      if (!isSelectorStart(next)) return acceptMarker();
      scanId();
      return true;
    case '!':
    case '=': return acceptMarker() || scanCode();
    case ':': return accept(TokenType::colon, ":");
    case '}': return accept(TokenType::interp_end, "}");
    case '(': scanAttributes(); return true;
    case '|': scanPipeText(); return true;
    case '<': scanLiteralHtml(); return true;
    case '+': scanMixinCall(); return true;
    case '&': scanAmpersandAttrs(); return true;
    default:
      if (!isWordStart(peek())) return false;
      scanTagOrKeyword();
      return true;
  }
}

// The token stands on a lone line feed, but after a break that starts with a carriage return.
void Lexer::scanLineBreak() {
  const bool passed = skip("\r\n") || skip("\r");
  addToken(TokenType::newline, "\n");
  if (!passed) advance();
  startLine();
  atLineStart_ = true;
}

// ---- Indentation and raw text blocks ----

Lexer::Indentation Lexer::indentationAt(std::size_t offset) const {
  std::size_t width = 0;
  for (; isBlank(byteAt(offset)); ++offset) width += byteAt(offset) == '\t' ? 2U : 1U;
  return {offset, width};
}

std::size_t Lexer::measureIndent() {
  const Indentation indentation = indentationAt(pos_);
  pos_ = indentation.end;
  return indentation.width;
}

// The width of the next line that holds something, or 0 when there is none.
std::size_t Lexer::upcomingWidth(Indentation& found, bool skipComments) {
  if (found.end > pos_) return found.width;
  found.end = pos_;
  do {
    found = indentationAt(endOfRun(endOfRun(found.end, isWithinLine), isLineBreak));
    if (found.end == source_.size()) return found.width = 0;
  } while (isLineBreak(byteAt(found.end)) || (skipComments && lookingAt("//", found.end)));
  return found.width;
}

void Lexer::processIndentation(std::size_t width) {
  if (isLineBreak(peek())) return;
  currentIndent_ = width;
  const std::size_t top = indentStack_.back();

  // A comment may stand at any width, so it opens only a level that the next statement would open.
  // Left outside that level, it would take the statement for its own body and hide it.
  const bool isComment = lookingAt("//", pos_);
  if (isComment && width > top) width = std::min(width, upcomingWidth(nextStatement_, true));

  if (width > top) {
    openLevel(width);
  } else if (!isComment) {
    while (width < indentStack_.back()) closeLevel();
  }
}

void Lexer::openLevel(std::size_t width) {
  indentStack_.push_back(width);
  addToken(TokenType::indent);
}

void Lexer::closeLevel() {
  indentStack_.pop_back();
  addToken(TokenType::dedent);
}

bool Lexer::openRawBlock() {
  if (!endsLine(peekNext())) return false;
  inRawBlock_ = true;
  rawBlockIndent_ = currentIndent_;
  return accept(TokenType::dot, ".");
}

void Lexer::scanRawBlockLine() {
  const std::size_t start = pos_;
  const std::size_t width = measureIndent();
  // Editors strip the indentation of empty lines, so those go with the next line that has content.
  const bool undecided = width <= rawBlockIndent_ && isLineBreak(peek());
  const std::size_t effectiveWidth = undecided ? upcomingWidth(nextContent_, false) : width;

  if (effectiveWidth > rawBlockIndent_) {
    if (!std::exchange(rawBlockIndentPushed_, true)) openLevel(effectiveWidth);
    scanRawLineFrom(start);
  } else {
    inRawBlock_ = false;
    if (std::exchange(rawBlockIndentPushed_, false)) closeLevel();
    processIndentation(width);
  }
}

void Lexer::scanRawLineFrom(std::size_t start) {
  takeWhile(isWithinLine);
  addToken(TokenType::text, since(start));
}

// ---- Words, selectors and whole lines ----

void Lexer::scanTagOrKeyword() {
  const std::string_view word = takeWhile(isWordByte);
  const Keyword* keyword = std::ranges::find(keywords, word, &Keyword::word);
  if (keyword != std::end(keywords)) {
    addToken(keyword->type, word);
    if (keyword->takesOperand) scanExpressionText();
  } else {
    addToken(TokenType::tag, word);
    tryInlineTextAfterSelector();
  }
}

void Lexer::scanExpressionText() {
  takeWhile(isBlank);
  addUnlessEmpty(TokenType::text, takeWhile(isWithinLine));
}

void Lexer::scanClass() {
  scanShorthand(TokenType::class_);
  tryInlineTextAfterSelector();
}

void Lexer::scanId() {
  scanShorthand(TokenType::id);
  tryInlineTextAfterSelector();
}

void Lexer::scanShorthand(TokenType type) {
  advance();
  addToken(type, takeWhile(isWordByte));
}

// After a tag, a shorthand or an attribute list, a space starts text unless more markup follows it.
void Lexer::tryInlineTextAfterSelector() {
  if (peek() != ' ') return;
  const char next = peekNext();
  if (next == '.' || next == '(' || next == '=' || next == ':') return;
  if (next == '#' && !markerAt(pos_ + 1)) return;
  advance();
  scanInlineText();
}

void Lexer::scanComment() {
  skip("//");
  const TokenType type = skip("-") ? TokenType::comment_unbuffered : TokenType::comment;
  addToken(type, takeWhile(isWithinLine));
}

void Lexer::scanPipeText() {
  advance();
  skip(" ");
  addToken(TokenType::pipe, "|");
  scanInlineText();
}

void Lexer::scanLiteralHtml() { addToken(TokenType::literal_html, takeWhile(isWithinLine)); }

void Lexer::scanMixinCall() { scanShorthand(TokenType::mixin_call); }

void Lexer::scanAmpersandAttrs() {
  if (!accept(TokenType::ampersand_attrs, "&attributes")) {
    accept(TokenType::text, "&");
  } else if (skip("(")) {
    addToken(TokenType::attr_value, takeBalanced('(', ')'));
    skip(")");
    if (peek() == ' ' && (isWordStart(peekNext()) || markerAt(pos_ + 1))) scanInlineText();
  }
}

bool Lexer::scanCode() {
  if (!accept(TokenType::buffered_code, "=") && !accept(TokenType::unescaped_code, "!=")) {
    return false;
  }
  scanInlineText();
  return true;
}

// ---- Inline text ----

bool Lexer::markerAt(std::size_t offset) const {
  const char c = byteAt(offset);
  if (c != '#' && c != '!') return false;
  const char next = byteAt(offset + 1);
  return next == '{' || (c == '#' && next == '[');
}

bool Lexer::acceptMarker() {
  return accept(TokenType::interp_start, "#{") || accept(TokenType::interp_unescaped_start, "!{") ||
         accept(TokenType::tag_interp_start, "#[");
}

void Lexer::scanInlineText() {
  skip(" ");
  while (true) {
    const std::size_t start = pos_;
    while (!atEnd() && isWithinLine(peek()) && !markerAt(pos_)) advance();
    addUnlessEmpty(TokenType::text, since(start));
    if (!acceptMarker()) return;
    if (tokens_.back().type == TokenType::tag_interp_start) {
      scanTagInterpolation();
    } else {
      scanInterpolationContent();
    }
  }
}

void Lexer::scanInterpolationContent() {
  addToken(TokenType::text, takeBalanced('{', '}'));
  accept(TokenType::interp_end, "}");
}

void Lexer::scanTagInterpolation() {
  takeWhile(isBlank);
  if (isWordStart(peek())) addToken(TokenType::tag, takeWhile(isWordByte));
  while (peek() == '.' || (peek() == '#' && !markerAt(pos_))) {
    scanShorthand(peek() == '.' ? TokenType::class_ : TokenType::id);
  }
  scanGroup([this] { scanInlineTagAttribute(); });
  takeWhile(isBlank);
  scanInlineTagText();
  accept(TokenType::tag_interp_end, "]");
}

// Nested tags are counted only to find this one's end; they stay in the text as written.
void Lexer::scanInlineTagText() {
  const std::size_t start = pos_;
  for (std::size_t depth = 1; !atEnd() && isWithinLine(peek()); advance()) {
    if (lookingAt("#[", pos_)) ++depth;
    if (peek() == ']' && --depth == 0) break;
  }
  addUnlessEmpty(TokenType::text, since(start));
}

// ---- Attribute lists ----

// Scans "(", entries and commas, and ")", and tells whether it got as far as the ")".
template <class ScanEntry>
bool Lexer::scanGroup(ScanEntry scanEntry) {
  if (!accept(TokenType::lparen, "(")) return false;
  for (skipWhitespaceInAttrs(); !atEnd() && peek() != ')'; skipWhitespaceInAttrs()) {
    const std::size_t start = pos_;
    if (!accept(TokenType::comma, ",")) scanEntry();
    if (pos_ == start) advance();  // a byte that starts no entry is dropped
  }
  return accept(TokenType::rparen, ")");
}

void Lexer::scanAttributes() {
  const bool arguments = !tokens_.empty() && tokens_.back().type == TokenType::mixin_call;
  const bool closed = scanGroup([&] {
    if (isValueStart(peek()) || (arguments && atCompoundArgument())) {
      scanAttrValue();
    } else {
      scanAttribute();
    }
  });
  if (closed) tryInlineTextAfterSelector();
}

// `user.name` and `x + '!'` start like an attribute's name but are one argument each.
bool Lexer::atCompoundArgument() const {
  const std::size_t nameEnd = endOfRun(pos_, isNameByte);
  return nameEnd > pos_ && (byteAt(nameEnd) == '.' || byteAt(endOfRun(nameEnd, isBlank)) == '+');
}

void Lexer::scanAttribute() {
  const std::size_t start = pos_;
  skip("...");
  takeWhile(isNameByte);
  if (pos_ == start) return;
  addToken(TokenType::attr_name, since(start));
  skipWhitespaceInAttrs();
  if (!acceptSign()) return;
  skipWhitespaceInAttrs();
  scanAttrValue();
}

// Here the sign needs no name before it, and its value must start on the same line.
void Lexer::scanInlineTagAttribute() {
  addUnlessEmpty(TokenType::attr_name, takeWhile(isNameByte));
  takeWhile(isBlank);
  if (!acceptSign()) return;
  takeWhile(isBlank);
  scanAttrValue();
}

bool Lexer::acceptSign() {
  return accept(TokenType::attr_eq, "=") || accept(TokenType::attr_eq, "!=");
}

void Lexer::skipWhitespaceInAttrs() {
  takeWhile(isBlank);
  while (skip("\r\n") || skip("\r") || skip("\n")) {
    startLine();
    takeWhile(isBlank);
  }
}

// Blanks end a value unless they touch an operator, so `a + b` is one value and `a b` is two.
void Lexer::scanAttrValue() {
  const std::size_t start = pos_;
  bool afterOperator = false;
  while (!atEnd() && peek() != ')' && peek() != ',' && isWithinLine(peek())) {
    const char c = peek();
    if (isBlank(c)) {
      const std::size_t end = endOfRun(pos_, isBlank);
      if (!afterOperator && !isOperator(byteAt(end))) break;
      pos_ = end;
    } else if (isQuote(c) || c == '`') {
      skipQuoted();
    } else if (c == '(') {
      skipBracketed(c, ')');
    } else if (c == '[') {
      skipBracketed(c, ']');
    } else if (c == '{') {
      skipBracketed(c, '}');
    } else {
      advance();
    }
    afterOperator = isOperator(c);
  }
  addUnlessEmpty(TokenType::attr_value, trim(since(start)));
}

void Lexer::skipQuoted() {
  const char quote = peek();
  for (advance(); !atEnd() && peek() != quote; advance()) {
    if (quote != '`' && peek() == '\\' && peekNext() == quote) advance();
  }
  advance();
}

void Lexer::skipBracketed(char open, char close) {
  advance();
  takeBalanced(open, close);
  advance();
}

}  // namespace terrace
