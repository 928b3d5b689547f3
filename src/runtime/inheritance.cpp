// Includes, parent templates and their blocks.
#include <terrace/parser.hpp>
#include <terrace/runtime.hpp>

#include <utility>

#include "failure.hpp"
#include "paths.hpp"
#include "runtime/walk.hpp"

namespace terrace {

// A file's text, or null. It is left in the allocator, because the tree will borrow from it.
std::pmr::string* Runtime::readSource(std::string_view path) const {
  std::optional<std::pmr::string> text = options_.fileResolver(allocator_, path);
  if (!text) return nullptr;
  return std::pmr::polymorphic_allocator<>(allocator_)
      .new_object<std::pmr::string>(std::move(*text));
}

Document Runtime::loadTemplate(std::string_view path) const {
  if (!options_.fileResolver) throw Failure{Error::TemplateNotFound};

  std::pmr::string file(path, allocator_);
  if (!file.ends_with(paths::templateSuffix)) file += paths::templateSuffix;
  if (!paths::isAbsolute(file)) file = paths::join(allocator_, options_.baseDir, file);

  const auto document = catchFailures<Document>([&]() -> Result<Document> {
    const std::pmr::string* source = readSource(file);
    return source ? parser::parseSource(allocator_, *source) : Error::TemplateNotFound;
  });
  if (!document) throw Failure{Error::TemplateNotFound};
  return *document;
}

void Runtime::visitInclude(const Include& include) { visitNodes(loadTemplate(include.path).nodes); }

void Runtime::collectBlocks(NodeList nodes) {
  StringMap<BlockDef>& overrides = blocks_.emplace_back(allocator_);
  for (const Node& node : nodes) {
    if (const auto* block = std::get_if<Block>(&node.payload)) overrides.put(block->name, *block);
  }
}

// Each override wraps or replaces what the templates nearer the root have made of the block. So the
// prepends come on the way up the chain, as far as the first replacement, and the appends on the
// way back.
void Runtime::visitBlock(const Block& block) {
  NodeList core = block.children;
  std::size_t level = 0;
  for (; level < blocks_.size(); ++level) {
    const BlockDef* override = blocks_[level].get(block.name);
    if (!override) continue;
    if (override->mode == BlockMode::prepend) visitNodes(override->children);
    if (override->mode == BlockMode::replace) {
      core = override->children;
      break;
    }
  }
  visitNodes(core);
  while (level > 0) {
    const BlockDef* override = blocks_[--level].get(block.name);
    if (override && override->mode == BlockMode::append) visitNodes(override->children);
  }
}

}  // namespace terrace
