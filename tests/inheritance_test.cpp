/*
 * Renders templates that refer to one another through `include` and `extends`, and compares the
 * HTML or the name of the error. Each test first writes its files into the fixture's own
 * directory, because the engine looks them up only while an example is rendered. The examples then
 * name the files by path, with or without `.pug`.
 */
#include "site.hpp"

namespace terrace::test {
namespace {

using namespace std::string_view_literals;
using Files = Site;

TEST_F(Files, IncludesShareTheStateOfTheirLine) {
  // The included file sees the loop variable `tag`, and the mixin it defines outlives the loop:
  // the first `+m` writes nothing, the last one `m`.
  views.write("parts/item.pug", "li= tag\nmixin m\n  | m");
  views.write("a.txt.pug", "extends missing\n| own");
  pretty = true;
  expectHtml({
      {"+m\nul\n  each tag in tags\n    include parts/item\n+m",
       "<ul>\n  <li>a</li>\n  <li>b</li>\n  <li>c</li>\n</ul>\nm\n"},
      {"include a.txt\ninclude parts/../a.txt.pug", "own\nown\n"},
      {"include " + views.path("a.txt"), "own\n"},
  });
}

TEST_F(Files, WhatCannotBeLoadedFailsTheRender) {
  views.write("broken.pug", "each");
  views.write("secret", "| secret");
  // `broken.pug` exists but does not parse, and the includer still gets TemplateNotFound. A path
  // cut at its NUL would find the file `secret`.
  expectHtml({
      {"p\ninclude missing", "TemplateNotFound"},
      {"extends", "TemplateNotFound"},
      {"include broken", "TemplateNotFound"},
      {"include secret\0"sv, "TemplateNotFound"},
      {"include " + repeat("a/", 5000), "TemplateNotFound"},
  });
}

TEST_F(Files, BlocksOverrideTheParents) {
  views.write("layout.pug", "p\n  append a\n    | A\ninclude foot\n+m");
  views.write("foot.pug", "block b\n  | B\nblock b");
  // Block `b` occurs twice in `foot.pug`, and an override applies at both places: prepending 2
  // gives `2B` and then `2`.
  expectHtml({
      {"extends layout\n| lost\nblock unused\n  | lost\nmixin m\n  | lost", "<p>A</p>B"},
      {"extends layout\nblock a\n  | 1\nblock a\n  | 2", "<p>2</p>B"},
      {"extends layout\nblock append a\n  | 1\nprepend b\n  | 2", "<p>A1</p>2B2"},
      {"extends layout\nblock a\n  block b\n    | 1\n  mixin m\n    | m", "<p>1</p>Bm"},
      {"extends layout\nblock a   \n  | 1\nappend b \t\n  | 2", "<p>1</p>B22"},
  });
}

TEST_F(Files, OverridesApplyFromTheRootTowardsTheChild) {
  views.write("root.pug", "block a\n  | R");
  views.write("appends.pug", "extends root\nappend a\n  | M");
  views.write("prepends.pug", "extends appends\nprepend a\n  | P");
  views.write("replaces.pug", "extends prepends\nblock a\n  | X");
  views.write("silent.pug", "extends replaces");
  // In the second example R becomes RM, then PRM, then CPRM. A replacing block drops all that its
  // ancestors built up, hence XC in the last.
  expectHtml({
      {"extends appends\nappend a\n  | C", "RMC"},
      {"extends prepends\nprepend a\n  | C", "CPRM"},
      {"extends prepends\nblock a\n  | C", "C"},
      {"extends silent\nappend a\n  | C", "XC"},
  });
}

}  // namespace
}  // namespace terrace::test
