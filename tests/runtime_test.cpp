// What can be reached through `Runtime` and `Context` but not through the engine.
#include <terrace/arena.hpp>
#include <terrace/parser.hpp>
#include <terrace/runtime.hpp>

#include <array>
#include <limits>

#include "support.hpp"

namespace terrace::test {
namespace {

class Rendering : public testing::Test {
 protected:
  // The HTML is copied into a string of its own, so a later render with the same runtime cannot
  // change what a test holds.
  std::string render(Runtime& runtime, std::string_view source) {
    const auto html = runtime.render(*parser::parseSource(&arena, source));
    return std::string(html ? *html : errorName(html.error()));
  }

  // Each call gets a new runtime but the same context, so variables that a test has set stay
  // visible.
  std::string render(const Runtime::Options& options, std::string_view source) {
    Runtime runtime(&arena, &context, options);
    return render(runtime, source);
  }

  // Declared before the context, which uses it and so must be destroyed first.
  Arena arena;
  Context context{&arena};
};

// Replaces the file system: every path resolves to a template that writes the path itself, inside
// a block `a` that a child can override.
std::optional<std::pmr::string> echoPath(std::pmr::memory_resource* allocator,
                                         std::string_view path) {
  // `append` returns an lvalue, and copying it would switch to the default memory resource. The
  // move keeps `allocator`.
  return std::move(std::pmr::string("block a\n  | ", allocator).append(path));
}

// The resolver receives the path with `.pug` added. `baseDir` is put before a relative path only,
// so the last result is `d/a.pug` followed by `/b.pug`.
TEST_F(Rendering, Options) {
  EXPECT_EQ(render({.indent = "\t.", .pretty = true}, "a: b: | c"),
            "<a>\n\t.<b>\n\t.\t.c\n\t.</b>\n</a>\n");
  EXPECT_EQ(render({.indent = "", .pretty = true}, "a: | c"), "<a>\nc\n</a>\n");
  EXPECT_EQ(render({.selfClosing = false}, "br x\na/"), "<br>x</br><a></a>");
  EXPECT_EQ(render({.mixinsDir = "."}, "+m\ninclude a"), "TemplateNotFound");
  EXPECT_EQ(render({.fileResolver = echoPath}, "include a"), "a.pug");
  EXPECT_EQ(render({.baseDir = "d/", .fileResolver = echoPath}, "include a\ninclude /b"),
            "d/a.pug/b.pug");
}

TEST_F(Rendering, ASecondRenderAppendsAndStartsFromACleanState) {
  Runtime runtime(&arena, &context, {.fileResolver = echoPath, .pretty = true});
  EXPECT_EQ(render(runtime, "extends p\nappend a\n  | x"), "p.pug\nx\n");
  EXPECT_EQ(render(runtime, "extends p\nappend a\n  | x"), "p.pug\nx\np.pug\nx\n");
  // The mixin calls itself until the depth limit stops it, which leaves open elements, scopes and
  // a passed body behind for the next render to cope with.
  EXPECT_EQ(render(runtime, "mixin m\n  a: +m\n+m\n  | stale"), "NestingTooDeep");
  EXPECT_EQ(context.scopeDepth(), 0U);
  // The `<a>` of the failed render is still in the output, but `<b>` starts without indentation
  // and `block` does not write the stale body.
  EXPECT_TRUE(render(runtime, "block\nb").ends_with("<a>\n<b></b>\n"));
}

TEST_F(Rendering, NodesThatOnlyHandMadeTreesHave) {
  // An `Extends` node inside a tree writes nothing, and the nodes around it are still rendered.
  const std::array inner = {Node{RawText{"a"}}, Node{Extends{}}, Node{RawText{"b"}}};
  const std::array nodes = {Node{NestedDocument{inner}}};
  EXPECT_EQ(*Runtime(&arena, &context, {}).renderOwned({nodes}), "ab");
}

TEST_F(Rendering, ScopesShadowAndAreForgotten) {
  // Popping with no scope open is allowed and changes nothing; `x` is then set at the outermost
  // level.
  context.popScope();
  EXPECT_EQ(context.get("x"), nullptr);
  context.set("x", Value::integer(1));
  context.pushScope();
  context.set("x", Value::integer(2));
  context.set("y", Value::integer(3));
  // `+` joins the text of two integers, so 2 and 3 give 23.
  EXPECT_EQ(render({}, "= x + y"), "23");
  context.popScope();
  context.pushScope();
  // The new scope must not bring back the old `x` and `y`: the outer 1 is seen again, and the
  // missing `y` adds nothing.
  EXPECT_EQ(render({}, "= x + y"), "1");
}

TEST(Equality, OnlyTheListedPairsAreEqual) {
  const std::array values = {Value::integer(1),
                             Value::str("+0_1"),
                             Value::floating(1),
                             Value::boolean(true),
                             Value::str("true"),
                             Value::boolean(false),
                             Value::integer(0),
                             Value(),
                             Value::array({}),
                             Value::object({}),
                             Value::floating(std::numeric_limits<double>::quiet_NaN())};
  for (std::size_t a = 0; a < values.size(); ++a) {
    for (std::size_t b = 0; b < values.size(); ++b) {
      // Indexes refer to `values`. The first part makes the seven scalars equal to themselves, but
      // not null, the array, the object or NaN. The second adds integer 1 with `+0_1` and with
      // 1.0, in both directions. As 1 * 2 is not 0, that string and 1.0 are unequal, so equality
      // is not transitive.
      const bool equal = (a == b && a < 7) || (a * b == 0 && a + b <= 2);
      EXPECT_EQ(Runtime::valuesEqual(values[a], values[b]), equal) << a << " and " << b;
    }
  }
}

}  // namespace
}  // namespace terrace::test
