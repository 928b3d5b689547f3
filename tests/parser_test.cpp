// What the HTML shows of the tree is tested by rendering; here is the rest.
#include <terrace/arena.hpp>
#include <terrace/parser.hpp>

#include <type_traits>
#include <vector>

#include "support.hpp"

namespace terrace::test {
namespace {

// A trivially copyable type has a trivial destructor, so nodes can live in an arena that frees
// memory without destroying them.
static_assert(std::is_trivially_copyable_v<Node> && std::is_trivially_copyable_v<TextSegment>);

// The arena is a member so that trees, and the payloads copied out of them, stay usable until the
// end of the test.
class Parsing : public testing::Test {
 protected:
  // Dereferences the result unchecked; sources that may fail go through `outcome`.
  Document parse(std::string_view source) { return *parser::parseSource(&arena, source); }

  template <class Payload>
  Payload first(std::string_view source) {
    // `std::get` throws if the first node is of another kind, so each call also checks the kind.
    return std::get<Payload>(parse(source).nodes[0].payload);
  }

  template <class Payload>
  Payload firstOfTokens(const std::vector<Token>& tokens) {
    return std::get<Payload>(Parser(&arena, tokens).parse()->nodes[0].payload);
  }

  Arena arena;
};

std::string_view outcome(std::string_view source) {
  Arena arena;
  const auto document = parser::parseSource(&arena, source);
  return document ? "ok" : errorName(document.error());
}

TEST_F(Parsing, EachStatementHasItsKind) {
  using enum Node::Kind;
  std::vector<Node::Kind> kinds;
  // Sixteen statements give fifteen nodes: a stray `in` leaves none. `block append` without a name
  // is the place for a mixin's body, not a named block.
  for (const Node& node : parse("doctype\na\n| b\n= c\n//\nif d\nfor e in f\nwhile g\ncase h\n"
                                "mixin i\n+j\nblock append\ninclude k\nprepend l\n<m>\nin")
                              .nodes) {
    kinds.push_back(node.kind());
  }
  EXPECT_EQ(kinds,
            (std::vector{doctype, element, text, code, comment, conditional, each, while_, case_,
                         mixin_def, mixin_call, mixin_block, include, block, raw_text}));
}

TEST_F(Parsing, ExtendsCountsOnlyAsTheFirstToken) {
  // The path keeps its trailing blank at this stage. A bare `extends` gives an empty path, which
  // differs from having none: rendering then looks for a parent.
  EXPECT_EQ(parse("extends a/b ").extends, "a/b ");
  EXPECT_EQ(parse("extends").extends, "");
  // One empty line before it is enough to turn `extends` into text.
  const Document late = parse("\nextends a");
  EXPECT_FALSE(late.extends);
  EXPECT_FALSE(std::get<Text>(late.nodes[0].payload).isPiped);
}

TEST_F(Parsing, LinesAreSplitAndJoined) {
  // The expression is put together from tokens with one blank between them, so the spacing differs
  // from the source.
  EXPECT_EQ(first<Code>("= a#{b}#{}").expression.text, "a #{ b } #{ }");
  EXPECT_EQ(first<Include>("include:f a").path, ":f a");
  EXPECT_EQ(first<Block>("block 2col ").name.text(), "2col");
  EXPECT_EQ(first<Comment>("//- a\n  b\n  c").children.size(), 2U);

  // The first comma ends the item name and the first ` in ` ends the index name; later ones belong
  // to what follows. A comma with nothing behind it gives an index name that is present but empty.
  const auto each = first<Each>("each a , b, c in d in e ");
  EXPECT_EQ(each.itemName.text(), "a");
  EXPECT_EQ(each.indexName->text(), "b, c");
  EXPECT_EQ(each.collection.text, "d in e");
  EXPECT_EQ(first<Each>("each a, in b").indexName->text(), "");
}

TEST_F(Parsing, ParametersAndTheirDefaultsRunInParallel) {
  // Entry i of `defaults` belongs to entry i of `params` and is empty without a value, as for
  // `d=`. The dots are not kept in the name; `hasRest` only tells that some parameter had them.
  const auto mixin = first<MixinDef>("mixin m(a, ...b, c='x', d=)");
  ASSERT_EQ(mixin.params.size(), 4U);
  ASSERT_EQ(mixin.defaults.size(), 4U);
  EXPECT_TRUE(mixin.hasRest);
  EXPECT_EQ(mixin.params[1].text(), "b");
  EXPECT_EQ(mixin.defaults[2]->text, "'x'");
  EXPECT_FALSE(mixin.defaults[0] || mixin.defaults[1] || mixin.defaults[3]);
}

// The lexer hands over the operands of `each`, `case`, `when` and `include` as one text token, so
// split operands have to be built by hand. The lists also lack the final eof and dedent tokens,
// and the parser must stop at their end.
TEST_F(Parsing, FormsThatOnlyHandMadeTokensHave) {
  using enum TokenType;
  EXPECT_TRUE(Parser(&arena, {}).parse()->nodes.empty());

  const auto each =
      firstOfTokens<Each>({{kw_each}, {tag, "a"}, {comma}, {tag, "b"}, {kw_in}, {tag, "c"}});
  EXPECT_EQ(each.indexName->text(), "b");
  EXPECT_EQ(each.collection.text, "c");

  const auto when =
      firstOfTokens<Case>({{kw_case}, {indent}, {kw_when}, {tag, "a"}, {colon}, {tag, "b"}})
          .whens[0];
  EXPECT_EQ(when.value.text, "a");
  EXPECT_EQ(when.children.size(), 1U);

  EXPECT_EQ(firstOfTokens<Include>({{kw_include}, {colon}, {tag, "f"}, {text, "a"}}).filter, "f");
  EXPECT_EQ(firstOfTokens<Block>({{kw_block}, {tag, "append"}, {tag, "a"}}).mode,
            BlockMode::append);
  EXPECT_EQ(firstOfTokens<Doctype>({{dedent}, {kw_doctype}}).name, "html");
}

TEST_F(Parsing, NamedErrors) {
  // `in` needs a space on both sides, so a tab before it does not count. A keyword is not accepted
  // as the name of a mixin.
  expectAll(outcome, {
                         {"each", "MissingIterator"},
                         {"a\n  for x of y", "MissingCollection"},
                         {"each x\tin y", "MissingCollection"},
                         {"mixin", "MissingMixinName"},
                         {"mixin if", "MissingMixinName"},
                         {"block .a", "MissingBlockName"},
                         {"append", "MissingBlockName"},
                     });
}

TEST_F(Parsing, NestingIsBoundedHoweverItComesAbout) {
  const auto nestings = [](std::size_t depth) {
    // Each form reaches exactly `depth` levels, hence the different subtractions: `a:` repeated
    // depth - 1 times needs a last `a`, and `case` with its `default` takes up one level. 256 is
    // the deepest that passes, for elements, conditions, text, colons and inline tags alike.
    return std::vector{ladder("a", depth),
                       ladder("if a", depth),
                       ladder("| a", depth),
                       repeat("a:", depth - 1) + "a",
                       std::string("case\n default:").append(repeat("a:", depth - 2)).append("a"),
                       std::string("a").append(repeat("#[", depth - 1))};
  };
  for (const std::string& source : nestings(256)) {
    EXPECT_EQ(outcome(source), "ok") << source.substr(0, 20);
  }
  for (const std::string& source : nestings(257)) {
    EXPECT_EQ(outcome(source), "NestingTooDeep") << source.substr(0, 20);
  }
}

}  // namespace
}  // namespace terrace::test
