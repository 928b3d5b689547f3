/*
 * Drives a render from the whole document down to single nodes. visitDocument climbs from a
 * template to the parent it extends, gathering block overrides on the way, and renders the nodes
 * of the document that has no parent. visitNode then picks the visitor for each kind. Failures
 * travel as exceptions inside and become error results in render.
 */
#include <terrace/runtime.hpp>

#include "failure.hpp"
#include "runtime/walk.hpp"

namespace terrace {

Runtime::Runtime(std::pmr::memory_resource* allocator, Context* context,
                 const Options& options) noexcept
    : allocator_(allocator),
      context_(context),
      options_(options),
      output_(allocator),
      indentation_(allocator),
      blocks_(allocator) {
  // With an empty indent, the indentation has length zero at any depth, so the visitors need not
  // test the option.
  if (!options_.pretty) options_.indent = {};
}

// The view borrows from the output buffer: it ends with this Runtime, and a later write may move
// the buffer.
Result<std::string_view> Runtime::render(const Document& document) noexcept {
  // Runs after a failure too, so one render's overrides cannot reach the next.
  const OnExit forgetOverrides([this] { blocks_.clear(); });
  return catchFailures<std::string_view>([&] {
    output_.prepare(1);  // the first reservation, enough for a small page
    extendIndentation();
    visitDocument(document);
    return output_.view();
  });
}

Result<std::pmr::string> Runtime::renderOwned(const Document& document) noexcept {
  const auto html = render(document);
  if (!html) return html.error();
  // The copy can run out of memory as well, and needs its own catch because this method is
  // noexcept.
  return catchFailures<std::pmr::string>([&] { return std::pmr::string(*html, allocator_); });
}

void Runtime::visitDocument(const Document& document) {
  if (!document.extends) return visitNodes(document.nodes);
  // Bounds the chain of parents, which would be endless for a template that extends itself.
  const auto level = nest(nesting_, maxNesting);
  // Collected before the parent is loaded, so index 0 belongs to the template furthest from the
  // root, the order visitBlock relies on.
  collectBlocks(document.nodes);
  visitDocument(loadTemplate(*document.extends));
}

void Runtime::visitNode(const Node& node) {
  using std::get;
  const auto& payload = node.payload;
  switch (node.kind()) {
    case Node::Kind::document: return visitNodes(get<NestedDocument>(payload).nodes);
    case Node::Kind::doctype: return visitDoctype(get<Doctype>(payload));
    case Node::Kind::element: return visitElement(get<Element>(payload));
    case Node::Kind::text: return visitText(get<Text>(payload));
    case Node::Kind::code: return visitCode(get<Code>(payload));
    case Node::Kind::comment: return visitComment(get<Comment>(payload));
    case Node::Kind::conditional: return visitConditional(get<Conditional>(payload));
    case Node::Kind::each: return visitEach(get<Each>(payload));
    case Node::Kind::while_: return visitWhile(get<While>(payload));
    case Node::Kind::case_: return visitCase(get<Case>(payload));
    // Writes nothing; the definition waits in the context for a call.
    case Node::Kind::mixin_def: return context_->defineMixin(get<MixinDef>(payload));
    case Node::Kind::mixin_call: return visitMixinCall(get<MixinCall>(payload));
    case Node::Kind::mixin_block: return visitMixinBlock();
    case Node::Kind::include: return visitInclude(get<Include>(payload));
    // The parent was already dealt with through document.extends.
    case Node::Kind::extends: return;
    case Node::Kind::block: return visitBlock(get<Block>(payload));
    case Node::Kind::raw_text: return visitRawText(get<RawText>(payload));
  }
}

}  // namespace terrace
