#include <terrace/parser.hpp>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "failure.hpp"
#include "paths.hpp"
#include "runtime/expressions.hpp"
#include "runtime/walk.hpp"

namespace terrace {
namespace {

constexpr Key attributesName("attributes");

// Not inlined, so that the buffer for the path is off the stack again before any file is parsed.
[[gnu::noinline]] DIR* openDirectory(std::string_view path) {
  DIR* directory = ::opendir(paths::SystemPath(path).c_str());
  if (!directory) paths::throwIfSystemFailed(errno);
  return directory;
}

const dirent* nextEntry(DIR* directory) {
  errno = 0;  // nothing else tells a failure from the end
  const dirent* entry = ::readdir(directory);
  if (!entry && errno != 0) paths::throwIfSystemFailed(errno);
  return entry;
}

}  // namespace

void Runtime::visitMixinCall(const MixinCall& call) {
  // A copy, since the body may define mixins, this one among them.
  const std::optional<MixinDef> mixin = findMixin(call.name);
  if (!mixin) return;

  // No value outlives the scope that binds it, so these two can go when the call ends.
  const std::pmr::vector<Value> arguments = evaluateArguments(*mixin, call);
  const StringMap<Value> attributes = collectAttributes(call);

  const auto scope = openScope(context_);
  context_->set(attributesName, Value::object(attributes.view()));
  bindParameters(*mixin, arguments);

  const CallBlock block{call.block, mixinBlock_};
  mixinBlock_ = &block;
  const OnExit restore([&] { mixinBlock_ = block.outer; });
  visitNodes(mixin->children);
}

std::optional<MixinDef> Runtime::findMixin(const Key& name) {
  if (const MixinDef* defined = context_->getMixin(name)) return *defined;
  const std::optional<MixinDef> loaded = loadMixinFromDir(name.text());
  if (loaded) context_->defineMixin(*loaded);
  return loaded;
}

std::pmr::vector<Value> Runtime::evaluateArguments(const MixinDef& mixin,
                                                   const MixinCall& call) const {
  const std::size_t count =
      mixin.hasRest ? call.args.size() : std::min(call.args.size(), mixin.params.size());
  std::pmr::vector<Value> values(allocator_);
  values.reserve(count);
  for (const Expression& argument : call.args.first(count)) {
    values.push_back(evaluateExpression(argument));
  }
  return values;
}

StringMap<Value> Runtime::collectAttributes(const MixinCall& call) const {
  StringMap<Value> attributes(allocator_);
  for (const Attribute& attribute : call.attributes) {
    attributes.makeRoom();  // their order reaches the page, so it must not depend on free memory
    attributes.put(attribute.name, attribute.value
                                       ? Value::str(evaluateString(attribute.value->text))
                                       : Value::boolean(true));
  }
  return attributes;
}

// One at a time, because a default may name the parameters before it.
void Runtime::bindParameters(const MixinDef& mixin, std::span<const Value> arguments) {
  for (std::size_t i = 0; i < mixin.params.size(); ++i) {
    Value value;
    if (mixin.hasRest && i + 1 == mixin.params.size()) {
      value = Value::array(arguments.subspan(std::min(i, arguments.size())));
    } else if (i < arguments.size()) {
      value = arguments[i];
    } else if (i < mixin.defaults.size() && mixin.defaults[i]) {
      value = evaluateExpression(*mixin.defaults[i]);
    }
    context_->set(mixin.params[i], value);
  }
}

// A `block` line within the content means the block of the mixin that the call was written in.
void Runtime::visitMixinBlock() {
  if (!mixinBlock_ || mixinBlock_->nodes.empty()) return;
  const CallBlock* block = std::exchange(mixinBlock_, mixinBlock_->outer);
  const OnExit restore([&] { mixinBlock_ = block; });
  visitNodes(block->nodes);
}

std::optional<MixinDef> Runtime::loadMixinFromDir(std::string_view name) const {
  if (options_.mixinsDir.empty() || !options_.fileResolver) return std::nullopt;

  std::pmr::string namesake = paths::join(allocator_, options_.mixinsDir, name);
  namesake += paths::templateSuffix;
  if (auto mixin = loadMixinFromFile(namesake, name)) return mixin;

  DIR* directory = openDirectory(options_.mixinsDir);
  if (!directory) return std::nullopt;
  const OnExit close([directory] { ::closedir(directory); });
  while (const dirent* entry = nextEntry(directory)) {
    const std::string_view file = entry->d_name;
    if (entry->d_type != DT_REG || !file.ends_with(paths::templateSuffix)) continue;
    const std::pmr::string path = paths::join(allocator_, options_.mixinsDir, file);
    if (auto mixin = loadMixinFromFile(path, name)) return mixin;
  }
  return std::nullopt;
}

std::optional<MixinDef> Runtime::loadMixinFromFile(std::string_view path,
                                                   std::string_view name) const {
  std::pmr::string* source = readSource(path);
  if (!source) return std::nullopt;
  const std::optional<MixinDef> mixin = parseMixinFromSource(*source, name);
  if (!mixin) std::pmr::polymorphic_allocator<>(allocator_).delete_object(source);
  return mixin;
}

std::optional<MixinDef> Runtime::parseMixinFromSource(std::string_view source,
                                                      std::string_view name) const {
  const Result<Document> document = parser::parseSource(allocator_, source);
  if (!document) {
    // A broken file holds no mixin, but one that did not fit in memory might.
    if (document.error() == Error::OutOfMemory || document.error() == Error::Unexpected) {
      throw Failure{document.error()};
    }
    return std::nullopt;
  }
  for (const Node& node : document->nodes) {
    const auto* mixin = std::get_if<MixinDef>(&node.payload);
    if (mixin && mixin->name.text() == name) return *mixin;
  }
  return std::nullopt;
}

}  // namespace terrace
