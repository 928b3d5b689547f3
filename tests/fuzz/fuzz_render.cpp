// Takes arbitrary bytes through the lexer, the parser and the runtime.
#include <terrace/arena.hpp>
#include <terrace/lexer.hpp>
#include <terrace/parser.hpp>
#include <terrace/view_engine.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace terrace;

// A record that contains a vector of its own type, which lets a template walk a tree. The sample
// names include markup characters, text shaped like an object literal and an empty string.
struct Item {
  std::int32_t id;
  std::string name;
  std::vector<Item> items;
};
TERRACE_RECORD(Item, id, name, items)

struct Data {
  std::string_view text;
  // The smallest 64-bit value has no positive counterpart, so code that formats it by negating
  // first would overflow.
  std::int64_t n = INT64_MIN;
  double f = -1.5e-9;
  bool yes = true;
  std::optional<int> nothing = std::nullopt;
  Item item = {1, "<a & 'b'>", {{2, "c", {}}, {3, "{d: \"e\"}", {{4, "", {}}}}}};
  Value map = {};
};
TERRACE_RECORD(Data, text, n, f, yes, nothing, item, map)

/// Refuses once the work has had its share, which is what ends a long render.
struct Budget final : std::pmr::memory_resource {
  // Counts everything ever taken. Deallocation gives nothing back, so even a render that frees as
  // much as it takes comes to an end after 1 MiB.
  std::size_t left = 1 << 20;

  void* do_allocate(std::size_t size, std::size_t alignment) override {
    if (size > left) throw std::bad_alloc();
    left -= size;
    return std::pmr::new_delete_resource()->allocate(size, alignment);
  }
  void do_deallocate(void* block, std::size_t size, std::size_t alignment) override {
    std::pmr::new_delete_resource()->deallocate(block, size, alignment);
  }
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

/// Copies a tree so that each of its bodies writes something. Loops and calls could otherwise run
/// for years without drawing on the budget.
NodeList metered(Arena& arena, NodeList nodes, bool evenIfEmpty = false) {
  // Empty bodies stay empty because emptiness has a meaning: an empty `when`, for example, falls
  // through to the next. A `while` is the exception, since its empty body would spin without
  // spending any budget.
  if (nodes.empty() && !evenIfEmpty) return {};
  std::pmr::vector<Node> copy(nodes.begin(), nodes.end(), &arena);
  // The branches are a view of constant elements, so they are copied, changed and then replaced by
  // the copy. The parsed tree itself is left as it was.
  const auto meterEach = [&]<class T>(std::span<const T>& branches) {
    std::pmr::vector<T> changed(branches.begin(), branches.end(), &arena);
    for (T& branch : changed) branch.children = metered(arena, branch.children);
    branches = detail::keep(changed);
  };
  const auto meter = [&]<class T>(T& node) {
    if constexpr (requires { node.children; })
      node.children = metered(arena, node.children, std::same_as<T, While>);
    if constexpr (std::same_as<T, Each>) node.elseChildren = metered(arena, node.elseChildren);
    if constexpr (std::same_as<T, MixinCall>) node.block = metered(arena, node.block);
    if constexpr (std::same_as<T, Conditional>) meterEach(node.branches);
    if constexpr (std::same_as<T, Case>) {
      meterEach(node.whens);
      node.defaultChildren = metered(arena, node.defaultChildren);
    }
  };
  for (Node& node : copy) std::visit(meter, node.payload);
  // The text goes in front of the other nodes, so a round pays before it can enter a nested loop
  // or call.
  copy.insert(copy.begin(),
              {RawText{"................................................................"}});
  return detail::keep(copy);
}

std::string_view input;  // global because a resolver has no state

/// Serves the input as the file "self", and nothing else from outside the views directory.
std::optional<std::pmr::string> resolve(std::pmr::memory_resource* allocator,
                                        std::string_view path) {
  if (!path.starts_with(VIEWS_DIR "/")) return std::nullopt;
  if (!path.ends_with("/self.pug")) return ViewEngine::createFileResolver()(allocator, path);
  // The runtime parses this copy itself, so it cannot be metered and must not repeat anything.
  for (const char* word : {"while", "each", "for", "mixin"}) {
    // The words are searched for anywhere in the input, so even "before" hides the file because it
    // contains "for". That loses some inputs but leaves no loop or mixin in a copy that has no
    // metering.
    if (input.find(word) != std::string_view::npos) return std::nullopt;
  }
  return std::pmr::string(input, allocator);
}

void require(bool condition) {
  if (!condition) std::abort();
}

// Indents and dedents must balance without the depth ever going below zero, and the end token must
// be the last one and appear nowhere else.
void checkTokens(std::span<const Token> tokens) {
  std::ptrdiff_t depth = 0;
  for (const Token& token : tokens) {
    depth += (token.type == TokenType::indent) - (token.type == TokenType::dedent);
    require(depth >= 0 && (token.type == TokenType::eof) == (&token == &tokens.back()));
  }
  require(depth == 0);
}

}  // namespace

// Lexes and parses the input, then renders a metered copy of the tree with data that also contains
// the input. Text that does not parse ends the run early and is not a failure. Broken expectations
// abort the process, which is how the fuzzer notices them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  input = {reinterpret_cast<const char*>(bytes), size};
  Arena tree;
  Lexer lexer(&tree, input);
  const auto tokens = *lexer.tokenize();
  checkTokens(tokens);
  const auto document = Parser(&tree, tokens).parse();
  if (!document) return 0;

  StringMap<Value> map(&tree);
  // The second half of the input becomes a key and the whole of it the value: from 10 bytes, bytes
  // 5 to 9 form the key. This takes arbitrary names into attribute spreading.
  map.put(input.substr(size / 2), Value::str(input));
  Context context(&tree);
  const Data data{.text = input, .map = Value::object(map.view())};
  // The record is converted once and its fields are then set one by one, so that templates can use
  // `text` or `item` as top-level names.
  const Value record = runtime::toValue(&tree, data);
  record.getIf<Value::Object>()->forEach(
      [&](const Key& name, const Value& value) { context.set(name, value); });

  // Declared before the arena that draws on it, because the arena returns its blocks to the budget
  // when it is destroyed.
  Budget budget;
  Arena scratch(&budget);
  Runtime runtime(&scratch, &context,
                  {.baseDir = VIEWS_DIR,
                   .fileResolver = resolve,
                   .mixinsDir = VIEWS_DIR "/mixins",
                   .pretty = size % 2 == 0,
                   .selfClosing = size % 8 != 0});
  const auto html = runtime.renderOwned({metered(tree, document->nodes), document->extends});
  // Errors are allowed, running out of budget included, but not `Unexpected`. Whatever the
  // outcome, the scopes opened on the way must have been closed again, leaving the one that was
  // there at the start.
  require(html || html.error() != Error::Unexpected);
  require(context.scopeDepth() == 1);
  return 0;
}
