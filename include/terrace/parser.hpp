#pragma once

#include <terrace/ast.hpp>
#include <terrace/result.hpp>
#include <terrace/token.hpp>

#include <cstddef>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace terrace {

/// Makes a `Document` of a lexer's output. It is forgiving: stray tokens are no error, and just
/// leave no trace in the tree.
class Parser {
 public:
  /// How deep statements and inline tags may nest.
  static constexpr std::size_t maxNesting = 256;

  /// `tokens` must outlive the parser. The tree does not refer to them, only to their texts.
  Parser(std::pmr::memory_resource* allocator, std::span<const Token> tokens) noexcept
      : tokens_(tokens), allocator_(allocator), blockEnds_(allocator) {}

  /// Call it once. Fails with `MissingIterator`, `MissingCollection`, `MissingMixinName`,
  /// `MissingBlockName`, `NestingTooDeep` or `OutOfMemory`; what was built by then stays in the
  /// allocator.
  Result<Document> parse() noexcept;

 private:
  template <class T>
  using List = std::pmr::vector<T>;

  // The cursor. It stops at `eof`, and reads as `eof` past the last token.
  const Token& peek(std::size_t ahead = 0) const;
  bool isAtEnd() const { return peek().type == TokenType::eof; }
  bool check(TokenType type) const { return !isAtEnd() && peek().type == type; }
  bool atLineEnd() const;
  const Token& advance();
  bool match(TokenType type);
  std::optional<std::string_view> take(TokenType type);
  void skipNewlines();
  bool enterBlock();
  void skipBlock();
  void findBlockEnds();

  // Blocks and lines
  void parseNode(List<Node>& nodes);
  std::optional<Node> parseStatement();
  void parseBlockEntry(List<Node>& nodes);
  void parseChildren(List<Node>& nodes);
  NodeList parseBody();
  NodeList parsePaddedBody();
  std::string_view parseRestOfLine();
  Expression toExpression(std::string_view text) const;
  std::optional<std::string_view> parseExtends();
  Node parseDoctype();
  Node parseBufferedCode(bool escaped);
  Node parseLiteralHtml();

  // Text
  Node parseText();
  Node parsePipeText();
  bool atTextSegment() const;
  SegmentList parseTextSegments();
  TagInterpolation parseTagInterpolation();

  // Elements
  Node parseElement();
  TagHead parseTagHead(std::string_view defaultName);
  std::span<const Attribute> parseAttributes();
  std::optional<Expression> parseAttributeValue();
  void parseInlineContent(Element& element);
  std::string_view parseRawTextBlock();

  // Control flow
  Node parseConditional();
  NodeList parseBranch();
  bool commentsLeadToElse();
  Node parseEach();
  Each parseLoopHead(std::string_view head) const;
  Each parseLoopHeadTokens();
  Node parseWhile();
  Node parseCase();
  Case::When parseWhen();
  bool atBreakLine() const;

  // Mixins, blocks, includes and comments
  Node parseMixinDef();
  void parseParameters(MixinDef& mixin);
  Node parseMixinCall();
  std::span<const Expression> parseArguments();
  Node parseBlock();
  Node parseBlockShorthand(BlockMode mode);
  Node parseNamedBlock(BlockMode mode);
  Node parseInclude();
  bool atComment() const;
  Node parseComment();

  std::span<const Token> tokens_;
  std::size_t pos_ = 0;
  std::size_t nesting_ = 0;
  std::pmr::memory_resource* allocator_;
  // For each indent, the position after its dedent. Filled when a block is first skipped, so that
  // look-aheads inside one another do not read the same tokens again.
  List<std::size_t> blockEnds_;
};

namespace parser {

/// Lexes and parses `source`, and releases the tokens. Fails as `Parser::parse` does.
Result<Document> parseSource(std::pmr::memory_resource* allocator,
                             std::string_view source) noexcept;

}  // namespace parser
}  // namespace terrace
