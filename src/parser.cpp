#include <terrace/parser.hpp>

#include <terrace/detail/memory.hpp>
#include <terrace/lexer.hpp>

#include <string>

#include "ascii.hpp"
#include "failure.hpp"

namespace terrace {

using detail::keep;

Result<Document> parser::parseSource(std::pmr::memory_resource* allocator,
                                     std::string_view source) noexcept {
  Lexer lexer(allocator, source);
  const auto tokens = lexer.tokenize();
  if (!tokens) return tokens.error();
  return Parser(allocator, *tokens).parse();
}

// document := extends? entry*
Result<Document> Parser::parse() noexcept {
  return catchFailures<Document>([this] {
    const auto extends = parseExtends();
    List<Node> nodes(allocator_);
    // Each round ends at a dedent that closes nothing, or at the end.
    while (!isAtEnd()) parseChildren(nodes);
    return Document{keep(nodes), extends};
  });
}

// ---- The cursor ----

const Token& Parser::peek(std::size_t ahead) const {
  static constexpr Token end;
  return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : end;
}

bool Parser::atLineEnd() const {
  return isAtEnd() || check(TokenType::newline) || check(TokenType::indent) ||
         check(TokenType::dedent);
}

const Token& Parser::advance() { return isAtEnd() ? peek() : tokens_[pos_++]; }

bool Parser::match(TokenType type) { return take(type).has_value(); }

std::optional<std::string_view> Parser::take(TokenType type) {
  if (!check(type)) return std::nullopt;
  return advance().value;
}

void Parser::skipNewlines() {
  while (check(TokenType::newline)) advance();
}

bool Parser::enterBlock() {
  skipNewlines();
  return match(TokenType::indent);
}

// Drops the block whose indent was just taken, with the blocks inside it.
void Parser::skipBlock() {
  if (blockEnds_.empty()) findBlockEnds();
  pos_ = blockEnds_[pos_ - 1];
}

void Parser::findBlockEnds() {
  blockEnds_.assign(tokens_.size(), tokens_.size());
  List<std::size_t> open(allocator_);
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    if (tokens_[i].type == TokenType::indent) {
      open.push_back(i);
    } else if (tokens_[i].type == TokenType::dedent && !open.empty()) {
      blockEnds_[open.back()] = i + 1;
      open.pop_back();
    }
  }
}

// ---- Blocks and lines ----

// node := newline* statement?
void Parser::parseNode(List<Node>& nodes) {
  skipNewlines();
  if (atLineEnd()) return;
  const auto level = nest(nesting_, maxNesting);
  if (const auto node = parseStatement()) nodes.push_back(*node);
}

std::optional<Node> Parser::parseStatement() {
  switch (peek().type) {
    case TokenType::tag:
    case TokenType::class_:
    case TokenType::id: return parseElement();
    case TokenType::text: return parseText();
    case TokenType::pipe: return parsePipeText();
    case TokenType::buffered_code: return parseBufferedCode(true);
    case TokenType::unescaped_code: return parseBufferedCode(false);
    case TokenType::literal_html: return parseLiteralHtml();
    case TokenType::kw_if:
    case TokenType::kw_unless: return parseConditional();
    case TokenType::kw_each:
    case TokenType::kw_for: return parseEach();
    case TokenType::kw_while: return parseWhile();
    case TokenType::kw_case: return parseCase();
    case TokenType::kw_doctype: return parseDoctype();
    case TokenType::kw_mixin: return parseMixinDef();
    case TokenType::mixin_call: return parseMixinCall();
    case TokenType::kw_block: return parseBlock();
    case TokenType::kw_append: return parseBlockShorthand(BlockMode::append);
    case TokenType::kw_prepend: return parseBlockShorthand(BlockMode::prepend);
    case TokenType::kw_include: return parseInclude();
    case TokenType::comment:
    case TokenType::comment_unbuffered: return parseComment();
    default: advance(); return std::nullopt;
  }
}

// entry := node | indent children
void Parser::parseBlockEntry(List<Node>& nodes) {
  if (!enterBlock()) return parseNode(nodes);
  // The statement above takes no body, so these lines become its siblings.
  const auto level = nest(nesting_, maxNesting);
  parseChildren(nodes);
}

// children := entry* dedent
void Parser::parseChildren(List<Node>& nodes) {
  while (!isAtEnd() && !match(TokenType::dedent)) parseBlockEntry(nodes);
}

// body := newline* (indent children)?
NodeList Parser::parseBody() {
  List<Node> nodes(allocator_);
  if (enterBlock()) parseChildren(nodes);
  return keep(nodes);
}

// paddedBody := blanks newline* indent children | body
NodeList Parser::parsePaddedBody() {
  // The lexer takes blanks after a name or a ")" for a text, which would come before the body.
  if (check(TokenType::text) && ascii::trim(peek().value).empty()) {
    std::size_t ahead = 1;
    while (peek(ahead).type == TokenType::newline) ++ahead;
    if (peek(ahead).type == TokenType::indent) advance();
  }
  return parseBody();
}

// rest := token*, up to the end of the line and joined by spaces
std::string_view Parser::parseRestOfLine() {
  std::pmr::string joined(allocator_);
  while (!atLineEnd()) {
    const std::string_view text = advance().value;
    if (!text.empty() && !joined.empty()) joined += ' ';
    joined += text;
  }
  return keep(allocator_, joined);
}

Expression Parser::toExpression(std::string_view text) const {
  return expression::parse(allocator_, text);
}

// extends := "extends" rest
std::optional<std::string_view> Parser::parseExtends() {
  if (!match(TokenType::kw_extends)) return std::nullopt;
  return parseRestOfLine();
}

// doctype := "doctype" text?
Node Parser::parseDoctype() {
  advance();
  return {Doctype{take(TokenType::text).value_or("html")}};
}

// code := ("=" | "!=") rest
Node Parser::parseBufferedCode(bool escaped) {
  advance();
  return {Code{toExpression(parseRestOfLine()), escaped}};
}

// html := literal_html
Node Parser::parseLiteralHtml() { return {RawText{advance().value}}; }

// ---- Text ----

// textLine := segment+
Node Parser::parseText() { return {Text{parseTextSegments(), false}}; }

// pipeLine := "|" segment*
Node Parser::parsePipeText() {
  advance();
  return {Text{parseTextSegments(), true}};
}

bool Parser::atTextSegment() const {
  return check(TokenType::text) || check(TokenType::interp_start) ||
         check(TokenType::interp_unescaped_start) || check(TokenType::tag_interp_start);
}

// segment := text | inlineTag | ("#{" | "!{") text? "}"?
SegmentList Parser::parseTextSegments() {
  List<TextSegment> segments(allocator_);
  while (atTextSegment()) {
    if (check(TokenType::text)) {
      segments.push_back({Literal{advance().value}});
    } else if (check(TokenType::tag_interp_start)) {
      segments.push_back({parseTagInterpolation()});
    } else {
      const bool escaped = advance().type == TokenType::interp_start;
      if (const auto text = take(TokenType::text)) {
        const Expression expression = toExpression(*text);
        segments.push_back(escaped ? TextSegment{Interpolation{expression}}
                                   : TextSegment{UnescapedInterpolation{expression}});
      }
      match(TokenType::interp_end);
    }
  }
  return keep(segments);
}

// inlineTag := "#[" head segment* "]"?
TagInterpolation Parser::parseTagInterpolation() {
  const auto level = nest(nesting_, maxNesting);
  advance();
  const TagInterpolation tag{parseTagHead("span"), parseTextSegments()};
  match(TokenType::tag_interp_end);
  return tag;
}

// ---- Elements ----

// element := head ("&attributes" value?)? "/"? (":" node | inline? ("." rawBlock | body))
Node Parser::parseElement() {
  Element element{parseTagHead("div")};
  if (match(TokenType::ampersand_attrs)) element.spreadAttributes = parseAttributeValue();
  element.selfClosing = match(TokenType::slash);

  List<Node> children(allocator_);
  if (match(TokenType::colon)) {
    parseNode(children);
  } else {
    parseInlineContent(element);
    const bool raw = match(TokenType::dot);
    if (enterBlock()) {
      raw ? children.push_back({RawText{parseRawTextBlock()}}) : parseChildren(children);
    }
  }
  element.children = keep(children);
  return {element};
}

// head := tag? (class | id)* attributes?
TagHead Parser::parseTagHead(std::string_view defaultName) {
  TagHead head{take(TokenType::tag).value_or(defaultName)};
  List<std::string_view> classes(allocator_);
  while (check(TokenType::class_) || check(TokenType::id)) {
    if (check(TokenType::id)) {
      head.id = advance().value;
    } else {
      classes.push_back(advance().value);
    }
  }
  head.classes = keep(classes);
  head.attributes = parseAttributes();
  return head;
}

// attributes := "(" ("," | name (("=" | "!=") value?)?)* ")"?
std::span<const Attribute> Parser::parseAttributes() {
  if (!match(TokenType::lparen)) return {};
  List<Attribute> attributes(allocator_);
  while (check(TokenType::comma) || check(TokenType::attr_name)) {
    if (match(TokenType::comma)) continue;
    Attribute attribute{advance().value};
    if (const auto sign = take(TokenType::attr_eq)) {
      attribute.escaped = *sign != "!=";
      attribute.value = parseAttributeValue();
    }
    attributes.push_back(attribute);
  }
  match(TokenType::rparen);
  return keep(attributes);
}

// value := attr_value
std::optional<Expression> Parser::parseAttributeValue() {
  if (!check(TokenType::attr_value)) return std::nullopt;
  return toExpression(advance().value);
}

// inline := ("=" | "!=") text? | segment+
void Parser::parseInlineContent(Element& element) {
  if (check(TokenType::buffered_code) || check(TokenType::unescaped_code)) {
    const bool escaped = advance().type == TokenType::buffered_code;
    element.code = InlineCode{toExpression(take(TokenType::text).value_or("")), escaped};
  } else if (atTextSegment()) {
    element.text = parseTextSegments();
  }
}

// rawBlock := newline* indent (text | newline)* dedent?
std::string_view Parser::parseRawTextBlock() {
  std::pmr::string content(allocator_);
  for (skipNewlines(); check(TokenType::text); skipNewlines()) {
    content.append(advance().value).push_back('\n');
  }
  match(TokenType::dedent);
  return keep(allocator_, content);
}

// ---- Control flow ----

// conditional := ("if" | "unless") rest branch ("else" "if" rest branch)* ("else" body)?
Node Parser::parseConditional() {
  List<Conditional::Branch> branches(allocator_);
  const bool isUnless = advance().type == TokenType::kw_unless;
  branches.push_back({toExpression(parseRestOfLine()), parseBranch(), isUnless});
  while (branches.back().condition && match(TokenType::kw_else)) {
    std::optional<Expression> condition;
    if (match(TokenType::kw_if)) condition = toExpression(parseRestOfLine());
    branches.push_back({condition, condition ? parseBranch() : parseBody(), false});
  }
  return {Conditional{keep(branches)}};
}

// branch := body | comment+, the latter only before an "else"
NodeList Parser::parseBranch() {
  List<Node> nodes(allocator_);
  if (enterBlock()) {
    parseChildren(nodes);
  } else if (commentsLeadToElse()) {
    // Comments alone open no level. Left outside, they would cut the `else` off from its branch.
    while (atComment()) parseNode(nodes);
  }
  return keep(nodes);
}

bool Parser::commentsLeadToElse() {
  const OnExit rewind([this, start = pos_] { pos_ = start; });
  while (atComment()) {
    advance();
    if (enterBlock()) skipBlock();
  }
  return check(TokenType::kw_else);
}

// each := ("each" | "for") loopHead branch ("else" body)?
Node Parser::parseEach() {
  advance();
  Each each = check(TokenType::text) ? parseLoopHead(advance().value) : parseLoopHeadTokens();
  each.children = parseBranch();
  if (match(TokenType::kw_else)) each.elseChildren = parseBody();
  return {each};
}

// loopHead := item ("," index)? " in " collection, all in one text
Each Parser::parseLoopHead(std::string_view head) const {
  constexpr std::string_view separator = " in ";
  const std::size_t split = head.find(separator);
  if (split == std::string_view::npos) throw Failure{Error::MissingCollection};

  const std::string_view names = head.substr(0, split);
  const std::size_t comma = names.find(',');
  Each each{.itemName = ascii::trim(names.substr(0, comma))};
  if (comma != std::string_view::npos) each.indexName = ascii::trim(names.substr(comma + 1));
  each.collection = toExpression(ascii::trim(head.substr(split + separator.size())));
  return each;
}

// loopHead := tag ("," tag?)? "in"? rest
Each Parser::parseLoopHeadTokens() {
  if (!check(TokenType::tag)) throw Failure{Error::MissingIterator};
  Each each{.itemName = advance().value};
  if (match(TokenType::comma)) each.indexName = take(TokenType::tag);
  match(TokenType::kw_in);
  each.collection = toExpression(parseRestOfLine());
  return each;
}

// while := "while" rest body
Node Parser::parseWhile() {
  advance();
  return {While{toExpression(parseRestOfLine()), parseBody()}};
}

// case := "case" rest newline* (indent (when | "default" (":" node | body))* dedent)?
Node Parser::parseCase() {
  advance();
  const Expression subject = toExpression(parseRestOfLine());
  List<Case::When> whens(allocator_);
  List<Node> defaults(allocator_);
  const bool hasBranches = enterBlock();
  while (hasBranches && !isAtEnd() && !match(TokenType::dedent)) {
    const TokenType type = advance().type;
    if (type == TokenType::kw_when) {
      whens.push_back(parseWhen());
    } else if (type == TokenType::kw_default) {
      if (match(TokenType::colon)) {
        parseNode(defaults);
      } else if (enterBlock()) {
        parseChildren(defaults);
      }
    } else if (type == TokenType::indent) {
      skipBlock();  // the body of a line that is no branch, and is dropped with it
    }
  }
  return {Case{subject, keep(whens), keep(defaults)}};
}

// when := "when" (tag | text | rest) (":" node | newline* indent "=" "break" token* dedent | body)
Case::When Parser::parseWhen() {
  const bool oneToken = check(TokenType::tag) || check(TokenType::text);
  Case::When when{toExpression(oneToken ? advance().value : parseRestOfLine())};
  List<Node> children(allocator_);
  if (match(TokenType::colon)) {
    parseNode(children);
  } else if (enterBlock()) {
    when.isBreak = atBreakLine();
    when.isBreak ? skipBlock() : parseChildren(children);
  }
  when.children = keep(children);
  return when;
}

bool Parser::atBreakLine() const {
  return check(TokenType::buffered_code) && peek(1).type == TokenType::text &&
         ascii::trim(peek(1).value) == "break";
}

// ---- Mixins, blocks, includes and comments ----

// mixinDef := "mixin" tag parameters? paddedBody
Node Parser::parseMixinDef() {
  advance();
  if (!check(TokenType::tag)) throw Failure{Error::MissingMixinName};
  MixinDef mixin{advance().value};
  parseParameters(mixin);
  mixin.children = parsePaddedBody();
  return {mixin};
}

// parameters := "(" ("," | "..." name | name ("=" value?)?)* ")"?
void Parser::parseParameters(MixinDef& mixin) {
  if (!match(TokenType::lparen)) return;
  constexpr std::string_view dots = "...";
  List<Key> params(allocator_);
  List<std::optional<Expression>> defaults(allocator_);
  while (check(TokenType::comma) || check(TokenType::attr_name) || check(TokenType::tag)) {
    if (match(TokenType::comma)) continue;
    const std::string_view name = advance().value;
    const bool isRest = name.starts_with(dots);
    mixin.hasRest = mixin.hasRest || isRest;
    params.emplace_back(isRest ? name.substr(dots.size()) : name);
    defaults.push_back(!isRest && match(TokenType::attr_eq) ? parseAttributeValue() : std::nullopt);
  }
  match(TokenType::rparen);
  mixin.params = keep(params);
  mixin.defaults = keep(defaults);
}

// mixinCall := mixin_call arguments? attributes? paddedBody
Node Parser::parseMixinCall() {
  return {MixinCall{advance().value, parseArguments(), parseAttributes(), parsePaddedBody()}};
}

// arguments := "(" ("," | value | name)* ")"?
std::span<const Expression> Parser::parseArguments() {
  if (!match(TokenType::lparen)) return {};
  List<Expression> args(allocator_);
  while (check(TokenType::comma) || check(TokenType::attr_value) || check(TokenType::attr_name)) {
    if (!match(TokenType::comma)) args.push_back(toExpression(advance().value));
  }
  match(TokenType::rparen);
  return keep(args);
}

// block := "block" ("append" | "prepend")? namedBlock?
Node Parser::parseBlock() {
  advance();
  const auto matchMode = [this](TokenType keyword, std::string_view word) {
    return match(keyword) || (peek().value == word && match(TokenType::tag));
  };
  BlockMode mode = BlockMode::replace;
  if (matchMode(TokenType::kw_append, "append")) {
    mode = BlockMode::append;
  } else if (matchMode(TokenType::kw_prepend, "prepend")) {
    mode = BlockMode::prepend;
  }
  if (atLineEnd()) return {MixinBlock{}};
  return parseNamedBlock(mode);
}

// blockShorthand := ("append" | "prepend") namedBlock
Node Parser::parseBlockShorthand(BlockMode mode) {
  advance();
  return parseNamedBlock(mode);
}

// namedBlock := (tag | text) paddedBody
Node Parser::parseNamedBlock(BlockMode mode) {
  if (!check(TokenType::tag) && !check(TokenType::text)) throw Failure{Error::MissingBlockName};
  return {Block{ascii::trim(advance().value), parsePaddedBody(), mode}};
}

// include := "include" (":" tag?)? rest
Node Parser::parseInclude() {
  advance();
  const auto filter = match(TokenType::colon) ? take(TokenType::tag) : std::nullopt;
  return {Include{parseRestOfLine(), filter}};
}

bool Parser::atComment() const {
  return check(TokenType::comment) || check(TokenType::comment_unbuffered);
}

// comment := (comment | comment_unbuffered) body
Node Parser::parseComment() {
  const Token& token = advance();
  return {Comment{token.value, parseBody(), token.type == TokenType::comment}};
}

}  // namespace terrace
