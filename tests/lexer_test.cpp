/*
 * Turns short sources into token lists and compares them with a compact one-line notation.
 * `joinTokens` runs the lexer and joins what a given function makes of each token; `show` prints
 * kind and value, while the test of positions prints line and column instead. The expected strings
 * therefore pin down the exact sequence, including the tokens for levels and line ends that have
 * no visible text. The last test makes allocations fail one after another to check the error and
 * the release of memory.
 */
#include <terrace/lexer.hpp>

#include <array>

#include "support.hpp"

namespace terrace::test {
namespace {

using namespace std::string_view_literals;

// Kinds with a fixed text are shown by that text, the others as kind<text>.
std::string show(const Token& token) {
  const auto labelled = [&](std::string label) {
    return label.append("<").append(token.value) + ">";
  };
  switch (token.type) {
    case TokenType::indent: return "IN";
    case TokenType::dedent: return "OUT";
    // A line end must carry `\n` whether the source had `\n`, `\r` or `\r\n`; anything else shows
    // as `?` and fails the comparison.
    case TokenType::newline: return token.value == "\n" ? "NL" : "?";
    case TokenType::eof: return "$";
    case TokenType::tag: return labelled("tag");
    case TokenType::class_: return labelled("class");
    case TokenType::id: return labelled("id");
    case TokenType::attr_name: return labelled("name");
    case TokenType::attr_value: return labelled("value");
    case TokenType::text: return labelled("text");
    case TokenType::literal_html: return labelled("html");
    case TokenType::mixin_call: return labelled("call");
    case TokenType::comment: return labelled("comment");
    case TokenType::comment_unbuffered: return labelled("hidden");
    default: return std::string(token.value);
  }
}

template <class Show>
std::string joinTokens(std::string_view source, Show showToken) {
  // The lexer and its tokens live until the text has been built, so `showToken` may read views
  // into either. The result is dereferenced unchecked, so this is for sources that must succeed.
  Lexer lexer(std::pmr::new_delete_resource(), source);
  const auto tokens = lexer.tokenize();
  std::string shown;
  for (const Token& token : *tokens) {
    shown.append(shown.empty() ? "" : " ").append(showToken(token));
  }
  return shown;
}

void expectTokens(std::initializer_list<Example> examples) {
  expectAll([](std::string_view source) { return joinTokens(source, show); }, examples);
}

TEST(Lexer, LinesAndLevels) {
  // A tab is as deep as two spaces, so `\tb` and `  c` share a level. A line that falls back to a
  // depth that was never opened only closes levels: after depth 4, `c` at depth 2 gives OUT, and
  // the next line at depth 2 gives IN.
  expectTokens({
      {"", "$"},
      {"a\r\nb\rc\n", "tag<a> NL tag<b> NL tag<c> NL $"},
      {"  a", "IN tag<a> OUT $"},
      {"a\n  b\n    c\nd", "tag<a> NL IN tag<b> NL IN tag<c> NL OUT OUT tag<d> $"},
      {"a\n\tb\n  c", "tag<a> NL IN tag<b> NL tag<c> OUT $"},
      {"a\n    b\n  c\n  d", "tag<a> NL IN tag<b> NL OUT tag<c> NL IN tag<d> OUT $"},
      {"a\n  b\n\n     \n  c", "tag<a> NL IN tag<b> NL NL NL tag<c> OUT $"},
      {"a\n  ", "tag<a> NL IN OUT $"},
  });
}

TEST(Lexer, CommentOpensOnlyALevelThatTheNextStatementWould) {
  // The depth of the next statement decides, not that of the comment. In the second example the
  // comment is 6 deep and `b` only 2, yet one IN comes before the comment and `b` needs none. In
  // the fourth, `b` is back at depth 0, so the indented comment opens nothing.
  expectTokens({
      {"a\n  //c\n  b", "tag<a> NL IN comment<c> NL tag<b> OUT $"},
      {"a\n      //c\n\n //d\n  b", "tag<a> NL IN comment<c> NL NL comment<d> NL tag<b> OUT $"},
      {"a\n  //c\n    b", "tag<a> NL IN comment<c> NL IN tag<b> OUT OUT $"},
      {"a\n  //c\nb", "tag<a> NL comment<c> NL tag<b> $"},
      {"a\n  //- c", "tag<a> NL hidden< c> $"},
      {"a\n  b\n//\n  c", "tag<a> NL IN tag<b> NL comment<> NL tag<c> OUT $"},
  });
}

TEST(Lexer, RawBlocks) {
  // Lines below a final dot keep their indentation and are not searched for comments or
  // interpolation. An empty line belongs to the block only if a deeper line with content follows;
  // otherwise it comes after the OUT. A blank behind the dot makes the dot plain text.
  expectTokens({
      {"a.\n    #{x}\r\n  //y\nb", "tag<a> . NL IN text<    #{x}> NL text<  //y> NL OUT tag<b> $"},
      {"a\n  b.\n  c", "tag<a> NL IN tag<b> . NL tag<c> OUT $"},
      {"a.\n  x\n\n  y", "tag<a> . NL IN text<  x> NL text<> NL text<  y> OUT $"},
      {"a.\r\n\r\n  y", "tag<a> . NL IN text<> NL text<  y> OUT $"},
      {"  a.\n \n    y", "IN tag<a> . NL IN text< > NL text<    y> OUT OUT $"},
      {"a.\n  x\n\nb", "tag<a> . NL IN text<  x> NL OUT NL tag<b> $"},
      {"a.\n  x\n\n   ", "tag<a> . NL IN text<  x> NL OUT NL IN OUT $"},
      {"a. ", "tag<a> text<. > $"},
      {"a.\0"sv, "tag<a> . text<\0> $"sv},
  });
}

TEST(Lexer, KeywordsHaveTheirKindsAndSomeTakeTheRestOfTheLine) {
  constexpr std::array words = {"if",    "else",    "unless",  "each",    "for",     "while",
                                "in",    "case",    "when",    "default", "doctype", "mixin",
                                "block", "extends", "include", "append",  "prepend"};
  // One digit for each entry of `words`, in the same order: 1 if the rest of the line becomes a
  // single text token, 0 if it is split into tokens as usual.
  constexpr std::string_view takesOperand = "10111101101001100";
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string source = std::string(words[i]) + " x";
    Lexer lexer(std::pmr::new_delete_resource(), source);
    const auto tokens = *lexer.tokenize();
    // The keywords must be consecutive in `TokenType` and in the order of `words`, starting at 25;
    // `unless`, at index 2, has to be 27. A kind inserted before or among them breaks this.
    EXPECT_EQ(static_cast<std::size_t>(tokens[0].type), 25 + i) << source;
    EXPECT_EQ(tokens[1].type, takesOperand[i] == '1' ? TokenType::text : TokenType::tag) << source;
  }
  // Blanks before an operand are dropped and those after it are kept. Keywords are case-sensitive
  // and must be whole words, so `If`, `iff` and `if-x` are tags.
  expectTokens({
      {"else if\t a // #{b}  \r\n", "else if text<a // #{b}  > NL $"},
      {"If\niff\nif-x", "tag<If> NL tag<iff> NL tag<if-x> $"},
      {"doctype ", "doctype $"},
  });
}

TEST(Lexer, WhatFollowsATag) {
  // `//` starts a comment only at the start of a line; after a tag it is text. The operand of
  // `&attributes` ends at the matching parenthesis, so `f(x)` stays whole, and without one it runs
  // across line ends to the end of the source.
  expectTokens({
      {"a.b#c.-d x", "tag<a> class<b> id<c> class<-d> text<x> $"},
      {"a .b #c (d) = e", "tag<a> class<b> id<c> ( name<d> ) = text<e> $"},
      {"a : b/", "tag<a> : tag<b> / $"},
      {"a   x ", "tag<a> text< x > $"},
      {"a\tb", "tag<a> tag<b> $"},
      {"a // x", "tag<a> text<// x> $"},
      {"a!= x", "tag<a> != text<x> $"},
      {"a #[b]", "tag<a> #[ tag<b> ] $"},
      {".a #[b]", "class<a> #[ tag<b> ] $"},
      {"a() #[b]", "tag<a> ( ) #[ tag<b> ] $"},
      {"a&attributes(f(x)) Go on", "tag<a> &attributes value<f(x)> text<Go on> $"},
      {"&attributes() !{y}", "&attributes value<> !{ text<y> } $"},
      {"&attributes(x) / ", "&attributes value<x> / $"},
      {"&attributes(x\ny", "&attributes value<x\ny> $"},
  });
}

TEST(Lexer, OtherLines) {
  // A line starting with `<` is taken whole, interpolation included. A line that starts with no
  // known form becomes text, where `#{` at the start of a line has its content split into tokens.
  expectTokens({
      {"|   x", "| text< x> $"},
      {"<b> #{x} ", "html<<b> #{x} > $"},
      {"+m\n+(", "call<m> NL call<> ( $"},
      {"&amp;", "text<&> tag<amp> text<;> $"},
      {"- x\n/x\n.5\n#1\n!x\n\xc3\xa9",
       "text<- x> NL text</x> NL text<.5> NL text<#1> NL text<!x> NL text<\xc3\xa9> $"},
      {"#{a.b}", "#{ tag<a> class<b> } $"},
  });
}

TEST(Lexer, Interpolation) {
  // Braces are counted but quotes are not: `{{d}}` yields `{d}`, while the brace inside `'}'`
  // already closes the interpolation. `#{` may span lines, but an unclosed `#[` ends with its
  // line. Further interpolations in the text of a `#[` stay unsplit in that text.
  expectTokens({
      {"| a #{b} c!{{d}}#{}#",
       "| text<a > #{ text<b> } text< c> !{ text<{d}> } #{ text<> } text<#> $"},
      {"| #{'}'}", "| #{ text<'> } text<'}> $"},
      {"| #{a\n  b} c\nd", "| #{ text<a\n  b> } text< c> NL tag<d> $"},
      {"| #{a", "| #{ text<a> $"},
      {"| #[ a.b#c(d = 'e', f)   g #[h] #{i}] j",
       "| #[ tag<a> class<b> id<c> ( name<d> = value<'e'> , name<f> ) text<g #[h] "
       "#{i}> ] text< j> $"},
      {"| #[.##{x}]", "| #[ class<> id<> text<#{x}> ] $"},
      {"| #[1 a\nb", "| #[ text<1 a> NL tag<b> $"},
      {"| #[a(=b c!=\nd '.e')]", "| #[ tag<a> ( = value<b> name<c> != name<d> name<e> ) ] $"},
  });
}

TEST(Lexer, AttributeLists) {
  // A value goes on across blanks while an operator joins its parts: `b + c -d` is one value, and
  // `e` then starts a new attribute. Quotes and brackets protect what they enclose, and an
  // unclosed quote takes the rest of the source. The first list after a call holds arguments, so
  // `a.b` is one value there but two names in the second list.
  expectTokens({
      {"(a, :b@ \n = \n c d!=e f=)",
       "( name<a> , name<:b@> = value<c> name<d> != value<e> name<f> = ) $"},
      {"(a=b + c -d e=f* \n)", "( name<a> = value<b + c -d> name<e> = value<f*> ) $"},
      {R"((a='b\', )'c d=`\`))", R"(( name<a> = value<'b\', )'c> name<d> = value<`\`> ) $)"},
      {"(a=f(b, (c)) d={e: {}} [g, h])",
       "( name<a> = value<f(b, (c))> name<d> = value<{e: {}}> value<[g, h]> ) $"},
      {"(-2 'a' 1 ...b ..c % =d)", "( name<-2> value<'a'> value<1> name<...b> name<c> name<d> ) $"},
      {"(a='b)\nc", "( name<a> = value<'b)\nc> $"},
      {"+m(a.b, c + 'd', e, ...f.g)",
       "call<m> ( value<a.b> , value<c + 'd'> , name<e> , name<...f> name<g> ) $"},
      {"+m()(a.b)", "call<m> ( ) ( name<a> name<b> ) $"},
  });
}

TEST(Lexer, Positions) {
  const auto positions = [](std::string_view source) {
    return joinTokens(source, [](const Token& token) {
      return std::to_string(token.line).append(":").append(std::to_string(token.column));
    });
  };
  // The column is the one just past the token, so `ab` is at 1:3. A tab counts as one column here,
  // unlike in the depth of a line. A line end inside an attribute list advances the line, one
  // inside `#{` does not.
  expectAll(positions, {
                           {"ab\n\t c", "1:3 1:3 2:3 2:4 2:4 2:4"},
                           {"a\r\nb\r", "1:2 1:4 2:2 2:3 3:1"},
                           {"(\r\n a\n)", "1:2 2:3 3:2 3:2"},
                           {"| #{a\nb}", "1:3 1:5 1:8 1:9 1:9"},
                       });
}

TEST(Lexer, ReportsALackOfMemoryAndReleasesItsLists) {
  const std::string source = ladder("a", 40);
  MeteredResource memory;
  // Each pass fails one allocation later than the last, until a pass needs no more than are
  // granted. The check at the top sees what the previous pass left behind.
  for (memory.failingCall = 0;; ++memory.failingCall) {
    EXPECT_EQ(memory.bytesInUse, 0U);
    // `failingCall` counts within a pass, so the counter has to start again with each new lexer.
    memory.calls = 0;
    Lexer lexer(&memory, source);
    const auto tokens = lexer.tokenize();
    if (tokens) break;
    EXPECT_EQ(tokens.error(), Error::OutOfMemory);
  }
  // Guards against a loop that proves nothing: calls 0, 1 and 2 at least must have failed and been
  // reported.
  EXPECT_GT(memory.failingCall, 2U);
}

}  // namespace
}  // namespace terrace::test
