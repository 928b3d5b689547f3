// The primitives that every visitor writes with, defined here to be inlined into them.
#pragma once

#include <terrace/runtime.hpp>

#include <string_view>

#include "runtime/bytes.hpp"

namespace terrace {

/// Appends all the pieces or, when memory runs out, none.
template <class... Pieces>
[[gnu::always_inline]] inline void Runtime::write(Pieces... pieces) {
  char* to = output_.prepare((std::string_view(pieces).size() + ...));
  ((to = bytes::copy(to, pieces)), ...);
  output_.commit(to);
}

inline detail::Padded<1> Runtime::newline() const { return {{"\n", options_.pretty ? 1U : 0U}}; }

inline detail::Padded<Runtime::indentPadding> Runtime::indentation() const {
  return {{indentation_.data(), depth_ * options_.indent.size()}};
}

inline void Runtime::writeNewline() { write(newline()); }
inline void Runtime::writeIndent() { write(indentation()); }

// Most texts need no entity, so a text is copied while it is screened, and kept if it passes.
[[gnu::always_inline]] inline bool Runtime::writeIfPlain(std::string_view text) {
  char* to = output_.prepare(text.size());
  if (!bytes::copyIsPlain(to, text)) return false;
  output_.commit(to + text.size());
  return true;
}

[[gnu::always_inline]] inline void Runtime::writeEscaped(std::string_view text) {
  if (!writeIfPlain(text)) writeEntities(text);
}

}  // namespace terrace
