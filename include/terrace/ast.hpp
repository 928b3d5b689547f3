// The syntax tree. Every type here is a trivially copyable view: its lists live in the allocator
// that the template was parsed into, its texts there or in the source. Nothing changes a finished
// tree, so any number of threads may render it at once.
#pragma once

#include <terrace/expression.hpp>
#include <terrace/key.hpp>
#include <terrace/slice.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace terrace {

struct Node;
struct TextSegment;
using NodeList = Slice<Node>;
using SegmentList = Slice<TextSegment>;

/// A parsed template. It is released by clearing its allocator; the source must outlive it.
struct Document {
  NodeList nodes = {};
  /// The parent template, when the very first word is `extends`.
  std::optional<std::string_view> extends = {};
};

// ---- Tags and text ----

struct Attribute {
  std::string_view name;
  /// Absent for a bare attribute. Its text keeps any quotes.
  std::optional<Expression> value = {};
  /// False when written with "!=".
  bool escaped = true;
};

/// `name.class#id(attributes)`: how both an element and an inline tag begin.
struct TagHead {
  std::string_view name;
  std::span<const std::string_view> classes = {};
  std::optional<std::string_view> id = {};
  std::span<const Attribute> attributes = {};
};

/// `#[em text]`
struct TagInterpolation : TagHead {
  SegmentList text = {};
};

struct Literal {
  std::string_view text;
};

/// `#{expression}`
struct Interpolation {
  Expression expression;
};

/// `!{expression}`
struct UnescapedInterpolation {
  Expression expression;
};

struct TextSegment {
  enum class Kind : std::uint8_t {
    literal,
    interpolation,
    unescaped_interpolation,
    tag_interpolation,
  };

  std::variant<Literal, Interpolation, UnescapedInterpolation, TagInterpolation> payload;

  Kind kind() const noexcept { return static_cast<Kind>(payload.index()); }
};

// ---- Statements ----

/// `= expression` or, not escaped, `!= expression`.
struct Code {
  Expression expression;
  bool escaped = true;
};

/// The same after a tag.
using InlineCode = Code;

struct Element : TagHead {
  /// `&attributes(expression)`
  std::optional<Expression> spreadAttributes = {};
  /// The indented body, the one statement after a colon, or the raw text under a dot.
  NodeList children = {};
  std::optional<SegmentList> text = {};
  std::optional<InlineCode> code = {};
  /// Written with a trailing slash.
  bool selfClosing = false;
};

struct Text {
  SegmentList segments;
  bool isPiped = false;
};

/// A line of literal HTML, or the lines under a dot.
struct RawText {
  std::string_view content;
};

struct Doctype {
  std::string_view name;
};

struct Comment {
  std::string_view text;
  NodeList children;
  /// False for "//-", which leaves no trace in the output.
  bool buffered = true;
};

struct Conditional {
  struct Branch {
    /// Absent for a plain `else`.
    std::optional<Expression> condition;
    NodeList children;
    bool isUnless = false;
  };

  std::span<const Branch> branches;
};

struct Each {
  Key itemName = {};
  std::optional<Key> indexName = {};
  Expression collection = {};
  NodeList children = {};
  NodeList elseChildren = {};
};

struct While {
  Expression condition;
  NodeList children;
};

struct Case {
  struct When {
    Expression value;
    /// Empty for a branch that falls through.
    NodeList children = {};
    bool isBreak = false;
  };

  Expression expression;
  std::span<const When> whens;
  NodeList defaultChildren;
};

struct MixinDef {
  Key name;
  std::span<const Key> params = {};
  /// One for each parameter.
  std::span<const std::optional<Expression>> defaults = {};
  NodeList children = {};
  /// Some parameter was written with three dots. The last one then collects the other arguments.
  bool hasRest = false;
};

struct MixinCall {
  Key name;
  std::span<const Expression> args;
  std::span<const Attribute> attributes;
  NodeList block;
};

/// A bare `block`, where a mixin places its caller's content.
struct MixinBlock {};

struct Include {
  std::string_view path;
  /// Recorded only; there are no filters.
  std::optional<std::string_view> filter;
};

/// How a child template's block combines with the block that it overrides.
enum class BlockMode : std::uint8_t { replace, append, prepend };

struct Block {
  Key name;
  NodeList children;
  BlockMode mode = BlockMode::replace;
};

/// A list rendered in place. Only trees built by hand hold one.
struct NestedDocument {
  NodeList nodes;
};

/// Renders nothing. The parser reports a parent in `Document::extends` instead.
struct Extends {};

struct Node {
  enum class Kind : std::uint8_t {
    document,
    doctype,
    element,
    text,
    code,
    comment,
    conditional,
    each,
    while_,
    case_,
    mixin_def,
    mixin_call,
    mixin_block,
    include,
    extends,
    block,
    raw_text,
  };

  std::variant<NestedDocument, Doctype, Element, Text, Code, Comment, Conditional, Each, While,
               Case, MixinDef, MixinCall, MixinBlock, Include, Extends, Block, RawText>
      payload;

  Kind kind() const noexcept { return static_cast<Kind>(payload.index()); }
};

}  // namespace terrace
