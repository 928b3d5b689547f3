#include "runtime/output.hpp"

#include <algorithm>

namespace terrace {
namespace {

// A byte added here must be added to the screen in `bytes::copyIsPlain` too, or it never gets here.
constexpr std::string_view entityFor(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#x27;";
    default: return {};
  }
}

}  // namespace

void detail::OutputBuffer::grow(std::size_t size) {
  constexpr std::size_t firstCapacity = 1024;
  const std::string_view written = view();
  const std::size_t grown = std::max({firstCapacity, capacity() * 2, written.size() + size});
  auto* bytes = static_cast<char*>(allocator_->allocate(grown + slack, 1));
  written.copy(bytes, written.size());
  release();
  begin_ = bytes;
  end_ = bytes + written.size();
  limit_ = bytes + grown;
}

void detail::OutputBuffer::release() noexcept {
  if (begin_) allocator_->deallocate(begin_, capacity() + slack, 1);
}

void Runtime::extendIndentation() {
  if (indentation_.empty()) indentation_.resize(indentPadding);
  indentation_.insert(indentation_.size() - indentPadding, options_.indent);
}

// Prose has its special bytes far apart, so only the chunks that hold one are read byte by byte.
void Runtime::writeEntities(std::string_view text) {
  for (std::size_t start = 0; start < text.size(); start += sizeof(bytes::Chunk)) {
    const std::string_view chunk = text.substr(start, sizeof(bytes::Chunk));
    if (writeIfPlain(chunk)) continue;
    for (const char& c : chunk) {
      const std::string_view entity = entityFor(c);
      entity.empty() ? write(std::string_view(&c, 1)) : write(entity);
    }
  }
}

}  // namespace terrace
