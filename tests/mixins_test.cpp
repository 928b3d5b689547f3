/*
 * Renders templates that define and call mixins, and checks which definition a call finds, how its
 * arguments, attributes and body are bound, and what it writes. Definitions take effect as
 * rendering reaches them, so the order of the lines in an example matters. Only the last test uses
 * files, which serve names that the template has not defined itself.
 */
#include "site.hpp"

namespace terrace::test {
namespace {

using Mixins = Site;

TEST_F(Mixins, DefinitionsCountFromWhereTheyAreReached) {
  expectHtml({
      {"+m\nmixin m\n  | a\n+m\nif no\n  mixin m\n    | b\n+m", "aa"},
      {"mixin m\n  mixin m\n    | b\n  | a\n+m\n+m", "ab"},
  });
}

TEST_F(Mixins, Parameters) {
  // Arguments are evaluated in the caller's scope before any parameter is bound, so `+m(title,
  // count, count)` can swap the two names. Defaults see earlier parameters and the attributes: `a
  // + attributes.c` with 1 and 2 gives 12. A missing argument is empty even if the data has a
  // field of that name. The last parameter collects the rest, wherever the dots stand.
  expectHtml({
      {"mixin m(a, b=a + attributes.c, title)\n  | #{a},#{b},#{title};\n+m(1)(c=2)\n+m(1, 2, 3, "
       "4)\n= a",
       "1,12,;1,2,3;"},
      {"mixin m(a, b)\n  | #{a},#{b};\n+m(user.name, 'z')\n+m(count + '!')\n+m(-5)",
       "Ann,z;7!,;-5,;"},
      {"mixin m(count, title, ...rest)\n  | #{count},#{title}\n  each x in rest\n    | "
       ",#{x}\n+m(title, count, count)",
       "Tom &amp; Jerry,7,7"},
      {"mixin m(a, ...rest)\n  each x in rest\n  else\n    = rest\n+m", "[Array]"},
      {"mixin m(...a, b)\n  = a + b\n+m(1, 2)", "1[Array]"},
      {"mixin m(attributes)\n  = attributes\n+m(1)(a)", "1"},
      {"mixin inner(a)\n  = a.x\nmixin outer\n  +inner(attributes)(x='in')\n+outer()(x='out')",
       "out"},
  });
}

TEST_F(Mixins, Attributes) {
  // A repeated class is written twice, whereas a repeated `id` keeps its first place and takes its
  // last value.
  expectHtml({
      {"mixin m\n  a.b&attributes(attributes)\n+m()(class=`c`)", R"(<a class="b" class="c"></a>)"},
      {"mixin m\n  a&attributes(attributes)\n+m()(id='x' name id=count)",
       R"(<a id="count" name="true"></a>)"},
  });
}

TEST_F(Mixins, Blocks) {
  // A passed body sees the parameters of the mixin that it is given to. A `block` inside that body
  // means the body of the surrounding mixin, and a call without a body does not inherit one.
  expectHtml({
      {"mixin m(a)\n  block\n  block\n+m(1)\n  = a\n+m(2)\nblock", "11"},
      {"mixin inner\n  b\n    block\nmixin outer\n  +inner\n    block\n+outer\n  i x",
       "<b><i>x</i></b>"},
      {"mixin inner\n  block\nmixin outer\n  +inner\n  block\n+outer\n  | x\n  block", "x"},
  });
}

TEST_F(Mixins, TrailingBlanksDoNotDetachABody) {
  expectHtml({
      {"mixin m(a)   \n  b= a\n+m(1)", "<b>1</b>"},
      {"mixin m \t\r\n\r\n  b\n    block\n+m()   \n  | x\n+m()(a) \t\n  | y", "<b>x</b><b>y</b>"},
      // Any other text is written, and so are blanks with no body after them.
      {"mixin m\n  b\n    block\n+m()   \n+m()   #{count}\n  | x", "<b></b> <b></b> 7x"},
      {"mixin m\n  b\n    block\n+m() a\n  | x", "<b></b>ax"},
  });
}

TEST_F(Mixins, TheDirectoryIsSearchedForTheUndefined) {
  // `card.pug` is preferred to `all.pug` for `card`, and its first definition counts.
  views.write("mixins/card.pug", "mixin card\n  | first\nmixin card\n  | second");
  views.write(
      "mixins/all.pug",
      "| unseen\nmixin card\n  | other\nmixin badge\n  | badge\np\n  mixin nested\n    | x");
  // This file does not parse, so `badge` comes from `all.pug` instead.
  views.write("mixins/badge.pug", "mixin badge\n  | broken\neach");
  views.write("mixins/note.txt", "mixin note\n  | x");
  views.write("outside.pug", "mixin linked\n  | x\nmixin link\n  | link");
  // The link is followed for a mixin of its own name, but the other mixin in the same file,
  // `linked`, is not found.
  std::filesystem::create_symlink(views.path("outside.pug"), views.path("mixins/link.pug"));
  std::filesystem::create_symlink("loop.pug", views.path("mixins/loop.pug"));
  std::filesystem::create_directory(views.path("mixins/folder.pug"));
  views.write("mixins/large.pug", "mixin large\n  | x" + repeat("\n", 1 << 20));
  // What cannot be found or loaded writes nothing and is no error. Nor are nested definitions
  // found, and the loose text of a searched file is not written.
  expectHtml({
      {"+card\n+badge\n+link", "firstbadgelink"},
      {"+nested\n+note\n+linked\n+unknown\n  | x", ""},
      {"+loop\n+folder\n+large\n+" + repeat("long", 100), ""},
      {"mixin card\n  | own\n+card", "own"},
  });
}

}  // namespace
}  // namespace terrace::test
