#pragma once

#include <terrace/result.hpp>
#include <terrace/token.hpp>

#include <cstddef>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

namespace terrace {

/// Cuts one template into tokens, in time linear in its length. No input is rejected.
class Lexer {
 public:
  /// `source` is borrowed, by the lexer and by its tokens.
  Lexer(std::pmr::memory_resource* allocator, std::string_view source) noexcept
      : source_(source), indentStack_(allocator), tokens_(allocator) {}

  /// Call it once. The tokens belong to the lexer; their indents and dedents are balanced and the
  /// last one is the only `eof`. Fails with `OutOfMemory`, which leaves the lexer as new.
  Result<std::span<const Token>> tokenize() noexcept;

 private:
  using ByteClass = bool (*)(char);

  /// A line's leading blanks: the offset where they end, and their width.
  struct Indentation {
    std::size_t end = 0;
    std::size_t width = 0;
  };

  void reset() noexcept;

  // The cursor. Past the end of the source every byte reads as NUL.
  bool atEnd() const { return pos_ >= source_.size(); }
  char byteAt(std::size_t offset) const { return offset < source_.size() ? source_[offset] : '\0'; }
  char peek() const { return byteAt(pos_); }
  char peekNext() const { return byteAt(pos_ + 1); }
  void advance() { pos_ += atEnd() ? 0U : 1U; }
  bool lookingAt(std::string_view text, std::size_t offset) const;
  bool skip(std::string_view text);
  std::size_t endOfRun(std::size_t offset, ByteClass belongs) const;
  std::string_view takeWhile(ByteClass belongs);
  std::string_view takeBalanced(char open, char close);
  std::string_view since(std::size_t start) const;
  void startLine();

  void addToken(TokenType type, std::string_view value = {});
  void addUnlessEmpty(TokenType type, std::string_view value);
  bool accept(TokenType type, std::string_view text);

  void scanToken();
  bool scanMarkup();
  void scanLineBreak();

  // Indentation and raw text blocks
  Indentation indentationAt(std::size_t offset) const;
  std::size_t measureIndent();
  std::size_t upcomingWidth(Indentation& found, bool skipComments);
  void processIndentation(std::size_t width);
  void openLevel(std::size_t width);
  void closeLevel();
  bool openRawBlock();
  void scanRawBlockLine();
  void scanRawLineFrom(std::size_t start);

  // Words, selectors and whole lines
  void scanTagOrKeyword();
  void scanExpressionText();
  void scanClass();
  void scanId();
  void scanShorthand(TokenType type);
  void tryInlineTextAfterSelector();
  void scanComment();
  void scanPipeText();
  void scanLiteralHtml();
  void scanMixinCall();
  void scanAmpersandAttrs();
  bool scanCode();

  // Inline text
  bool markerAt(std::size_t offset) const;
  bool acceptMarker();
  void scanInlineText();
  void scanInterpolationContent();
  void scanTagInterpolation();
  void scanInlineTagText();

  // Attribute lists
  template <class ScanEntry>
  bool scanGroup(ScanEntry scanEntry);
  void scanAttributes();
  bool atCompoundArgument() const;
  void scanAttribute();
  void scanInlineTagAttribute();
  bool acceptSign();
  void skipWhitespaceInAttrs();
  void scanAttrValue();
  void skipQuoted();
  void skipBracketed(char open, char close);

  std::string_view source_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;  // the offset that counts as column 1
  std::pmr::vector<std::size_t> indentStack_;
  std::pmr::vector<Token> tokens_;
  std::size_t currentIndent_ = 0;
  std::size_t rawBlockIndent_ = 0;
  bool atLineStart_ = true;
  bool inRawBlock_ = false;
  bool rawBlockIndentPushed_ = false;

  // What the two look-aheads last found, so that a run of blank or comment lines is read once.
  Indentation nextContent_;
  Indentation nextStatement_;
};

}  // namespace terrace
