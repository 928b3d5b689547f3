// What the visitors that have a body share.
#pragma once

#include <terrace/runtime.hpp>

#include "failure.hpp"

namespace terrace {

/// Keeps a new scope open for as long as the result lives.
[[nodiscard]] inline auto openScope(Context* context) {
  context->pushScope();
  return OnExit([context] { context->popScope(); });
}

// Every kind of recursion in a template passes through here, so this one bound covers them all.
[[gnu::always_inline]] inline void Runtime::visitNodes(NodeList nodes) {
  const auto level = nest(nesting_, maxNesting);
  for (const Node& node : nodes) {
    // Most nodes are elements, which are worth a way round the dispatch.
    const auto* element = std::get_if<Element>(&node.payload);
    element ? visitElement(*element) : visitNode(node);
  }
}

}  // namespace terrace
