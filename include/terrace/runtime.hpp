#pragma once

#include <terrace/ast.hpp>
#include <terrace/context.hpp>
#include <terrace/detail/output_buffer.hpp>
#include <terrace/result.hpp>
#include <terrace/string_map.hpp>
#include <terrace/value.hpp>

#include <cstddef>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace terrace {

/// Reads a whole file into a string from `allocator`, or yields nothing when there is no such file
/// for it to read. A lack of memory is not a missing file: for that it throws `std::bad_alloc`, and
/// for any other failure of the system something else. Whatever it throws for an include or a
/// parent, the render fails with `TemplateNotFound`.
using FileResolver = std::optional<std::pmr::string> (*)(std::pmr::memory_resource* allocator,
                                                         std::string_view path);

/// The state of one render, on one thread. Most programs use `ViewEngine`, which sets one up.
///
/// Everything is allocated from the given allocator. The output is released with the runtime; the
/// texts that expressions make and the templates that are loaded stay until the allocator is
/// cleared.
class Runtime {
 public:
  /// The texts are borrowed.
  struct Options {
    /// One level of indentation, when `pretty` is on.
    std::string_view indent = "  ";
    /// What relative `include` and `extends` paths start from; empty for none.
    std::string_view baseDir = {};
    /// Without one, no file can be read.
    FileResolver fileResolver = nullptr;
    /// Where mixins that are not defined are looked for; empty for nowhere.
    std::string_view mixinsDir = {};
    bool pretty = false;
    /// Whether void elements, and those written with a slash, end in " />".
    bool selfClosing = true;
  };

  /// How deep a render may go, counting each list of nodes and each parent template.
  static constexpr std::size_t maxNesting = 1024;

  /// `context` must outlive the runtime.
  Runtime(std::pmr::memory_resource* allocator, Context* context, const Options& options) noexcept;

  /// Appends a document to the output and returns all of the output, which is valid until the next
  /// render or the runtime's end. Fails with `TemplateNotFound`, `NestingTooDeep`, `OutOfMemory` or
  /// `Unexpected`.
  Result<std::string_view> render(const Document& document) noexcept;

  /// The same, but the result is a copy from the allocator that outlives the runtime. Destroy it
  /// before the allocator is cleared.
  Result<std::pmr::string> renderOwned(const Document& document) noexcept;

  /// How `case` compares: like kinds by value, an int also with a float or a string of digits.
  /// Null, arrays and objects equal nothing.
  static bool valuesEqual(const Value& a, const Value& b) noexcept;

 private:
  /// A child template's override of a block.
  using BlockDef = Block;

  /// The content of a mixin call, and the content that was current where the call stands.
  struct CallBlock {
    NodeList nodes;
    const CallBlock* outer;
  };

  static constexpr std::size_t indentPadding = detail::OutputBuffer::slack;

  // runtime.cpp, walk.hpp
  void visitDocument(const Document& document);
  inline void visitNodes(NodeList nodes);
  void visitNode(const Node& node);

  // output.hpp, output.cpp
  template <class... Pieces>
  void write(Pieces... pieces);
  inline detail::Padded<1> newline() const;
  inline detail::Padded<indentPadding> indentation() const;
  inline void writeNewline();
  inline void writeIndent();
  void extendIndentation();
  inline void writeEscaped(std::string_view text);
  inline bool writeIfPlain(std::string_view text);
  void writeEntities(std::string_view text);

  // expressions.hpp, expressions.cpp
  inline Value evaluateExpression(const Expression& expression) const;
  inline const Value& evaluateTerm(const Expression::Term& term) const;
  inline const Value* lookupVariable(std::span<const Key> path) const;
  inline void writeExpression(const Expression& expression, bool escaped);
  std::string_view concatenate(std::span<const Expression::Term> terms) const;
  std::string_view evaluateText(const Expression& expression) const;
  static std::string_view evaluateString(std::string_view text);

  // elements.cpp
  void visitElement(const Element& element);
  inline void visitChildren(const Element& element);
  void writeAttributes(const Element& element);
  void writeAttribute(std::string_view name, std::string_view value, bool escaped = true);
  void writeElementAttribute(const Attribute& attribute);
  std::string_view attributeText(const Expression& value) const;
  void writeClasses(const Element& element);
  void writeSpread(const Expression& spread);
  void writeTextSegments(SegmentList segments);
  void writeInlineTag(const TagInterpolation& tag);

  // attribute_literals.cpp
  void writeSpreadAttributes(std::string_view text);

  // lines.cpp
  void visitText(const Text& text);
  void visitCode(const Code& code);
  void visitComment(const Comment& comment);
  void visitDoctype(const Doctype& doctype);
  void visitRawText(const RawText& raw);

  // control_flow.cpp
  void visitConditional(const Conditional& conditional);
  void visitEach(const Each& each);
  void visitWhile(const While& loop);
  void visitCase(const Case& statement);

  // mixins.cpp
  void visitMixinCall(const MixinCall& call);
  std::optional<MixinDef> findMixin(const Key& name);
  std::pmr::vector<Value> evaluateArguments(const MixinDef& mixin, const MixinCall& call) const;
  StringMap<Value> collectAttributes(const MixinCall& call) const;
  void bindParameters(const MixinDef& mixin, std::span<const Value> arguments);
  void visitMixinBlock();
  std::optional<MixinDef> loadMixinFromDir(std::string_view name) const;
  std::optional<MixinDef> loadMixinFromFile(std::string_view path, std::string_view name) const;
  std::optional<MixinDef> parseMixinFromSource(std::string_view source,
                                               std::string_view name) const;

  // inheritance.cpp
  std::pmr::string* readSource(std::string_view path) const;
  Document loadTemplate(std::string_view path) const;
  void visitInclude(const Include& include);
  void collectBlocks(NodeList nodes);
  void visitBlock(const Block& block);

  std::pmr::memory_resource* allocator_;
  Context* context_;
  Options options_;
  detail::OutputBuffer output_;
  std::size_t depth_ = 0;    // of the elements that are open
  std::size_t nesting_ = 0;  // of the walk
  // The indent, repeated for the deepest line so far and then padded. Every line's indentation is
  // a prefix of it.
  std::pmr::string indentation_;
  // One table for each template of the inheritance chain but its root, the child's first.
  std::pmr::vector<StringMap<BlockDef>> blocks_;
  const CallBlock* mixinBlock_ = nullptr;
};

namespace runtime {

/// Whether HTML gives this element no content and no closing tag. Case matters.
bool isVoidElement(std::string_view name) noexcept;

}  // namespace runtime
}  // namespace terrace
