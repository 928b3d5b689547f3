/*
 * Renders short templates with conditionals, loops and `case`, and compares the HTML. Each pair
 * holds a source and its expected output, rendered against the fixture's data, in which `count` is
 * 7, `tags` holds a, b and c, and `users` has two entries. Many rows pin down how odd input is
 * treated, so a change in the parser or the runtime can show up in either half of a pair.
 */
#include "site.hpp"

namespace terrace::test {
namespace {

using ControlFlow = Site;

TEST_F(ControlFlow, Conditionals) {
  // An `else if` without a condition counts as false. After a taken `if`, `else unless no` still
  // renders, and a second `else` renders along with the first, hence the two results of "ab".
  expectHtml({
      {"if no\n  | a\n\nelse if count\n  | b\nelse if yes\n  | c\nelse\n  | d", "b"},
      {"unless missing\n  | a\nelse\n  | b", "a"},
      {"unless yes\nelse if\n  | a\nelse\n  | b", "b"},
      {"if yes\n  | a\nelse unless no\n  | b", "ab"},
      {"if no\nelse\n  | a\nelse\n  | b", "ab"},
  });
}

TEST_F(ControlFlow, Loops) {
  data.custom = Value::object({});
  // When both loop names are the same, the index wins. Loop variables hide outer names only inside
  // the loop: after the nested loops `user.name + count` is "Ann7" again.
  expectHtml({
      {"each tag, i in tags\n  | #{i}#{tag}\nelse\n  | none", "0a1b2c"},
      {"for value, key in user\n  | #{key}=#{value};", "id=1;name=Ann;"},
      {"each x, x in tags\n  = x", "012"},
      {"each user in users\n  each count in tags\n    = user.id + count\n= user.name + count",
       "1a1b1c2a2b2cAnn7"},
      {"each x in tags\neach y in users\n  = x", ""},
  });
  // Null, an empty object, an unknown name, a number and a string all count as nothing to loop
  // over, so the `else` is taken.
  for (const std::string collection : {"none", "custom", "missing", "count", "title"}) {
    EXPECT_EQ(render("each x in " + collection + "\n  | item\nelse\n  | none"), "none")
        << collection;
  }
  // A condition that stays true is cut off after 10000 rounds, and the output so far is kept
  // without an error.
  EXPECT_EQ(render("while no\n  | a\nwhile yes\n  | b"), repeat("b", 10000));
}

TEST_F(ControlFlow, ABranchOfOnlyCommentsKeepsItsElse) {
  expectHtml({
      {"if yes\n  //- nothing to show\nelse\n  p Error", ""},
      {"if no\n  // a\nelse if yes\n  // b\nelse\n  p c", "<!--  b -->"},
      {"unless yes\n  // a\n\n  // b\nelse\n  | c", "c"},
      {"each x in users\n  //a\n  //-\nelse\n  | b", "<!-- a --><!-- a -->"},
      {"for x in none\n  // a\nelse\n  | b", "b"},
      {"if yes\n//a\n  p\n    if no\n    //-\n      b\n    else\n  i\nelse\n  | c", "<!-- a -->"},
      // Without an `else` of its own the branch stays empty.
      {"if no\n  //a\n| b\nelse\n  | c", "<!-- a -->bc"},
      {"p: if no\n//a\n  else", "<p></p><!-- a -->"},
      {"if yes\n  if no\n    //a\nelse\n  | b", "<!-- a -->"},
      {"if yes\nelse\n  //a\nelse\n  | b", "<!-- a -->b"},
      {"case 1\n  when 1\n    // a\n  when 2\n    | b", "b"},
  });
}

TEST_F(ControlFlow, Case) {
  // The string '7' matches the number 7, and the first match wins. An empty `when` falls through
  // to the next body, so `when 7` above `when 1` gives "a"; with no `when` left it goes on to the
  // defaults. `= break` writes nothing and stops the fall. A missing name does not match null.
  expectHtml({
      {"case count\n  when 1\n    | a\n  when '7'\n    | b\n  when 7\n    | c\n| z", "bz"},
      {"case count\n  when 7\n  when 1\n    | a\n  default\n    | b", "a"},
      {"case count\n  default: | a\n  default\n    | b\n  when 7", "ab"},
      {"case count\n  when 7\n  when 1\n    = break\n  default\n    | a", ""},
      {"case missing\n  when null\n    | a\n  when 7: | b\n  default\n    | c", "c"},
      {"case count\n| a", "a"},
  });
}

TEST_F(ControlFlow, LinesSkippedInACaseTakeTheirBodiesWithThem) {
  // The first `when 2` sits beneath the stray line and is skipped with it, so the result is b and
  // not a.
  expectHtml({
      {"p\n  case 2\n    stray\n      when 2\n        a\n    when 2\n      b\n  c",
       "<p><b></b><c></c></p>"},
      {"case 2\n  when 1\n    = break\n    a\n      b\n  when 2\n    c", "<c></c>"},
  });
}

}  // namespace
}  // namespace terrace::test
