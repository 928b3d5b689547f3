/*
 * Checks how tags, attributes, text, expressions and doctypes become HTML, both compact and
 * pretty. Most tests list template and result pairs and render them with the fixture's data, where
 * `count` is 7 and `markup` is `<b>`. Several expected results record lenient handling of
 * malformed input, such as unclosed or misplaced brackets, and are as much a part of the contract
 * as the ordinary ones. The escaping test drives an engine directly, parsing once and rendering
 * the same document many times.
 */
#include "site.hpp"

namespace terrace::test {
namespace {

using Elements = Site;

TEST_F(Elements, Structure) {
  // A later `#id` replaces an earlier one, while repeated classes are kept. A void element such as
  // `img` drops its text and children. The match is case-sensitive, so `BR` is an ordinary
  // element, and a trailing slash closes any tag.
  expectHtml({
      {"", ""},
      {"#a.b#c.b", R"(<div id="c" class="b b"></div>)"},
      {"a: b: c x\n  d\ne", "<a><b><c>x<d></d></c></b></a><e></e>"},
      {"a:\nb", "<a><b></b></a>"},
      {"img x\n  b\nBR\nfoo/", "<img /><BR></BR><foo />"},
      {"a(b).c(d)", R"(<a b="b"></a><div d="d" class="c"></div>)"},
      {"p= markup\np!= markup\np=", "<p>&lt;b&gt;</p><p><b></p><p></p>"},
      {"p= count #{x}", "<p>7</p>x"},
      {"div\n  | a\n    b\n      c\n  d\ne", "<div>a<b><c></c></b><d></d></div><e></e>"},
      {"div\n  // c\n  p x", "<div><!--  c --><p>x</p></div>"},
      {"a&attributes(x) Click me", "<a>Click me</a>"},
  });
  for (const std::string name : {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
                                 "meta", "param", "source", "track", "wbr"}) {
    EXPECT_EQ(render(name), std::string("<").append(name).append(" />"));
  }
}

TEST_F(Elements, Attributes) {
  // Classes from the shorthand and the attributes are merged and written last, but a second id is
  // simply written again. The bare word `false` drops its attribute, whereas the quoted 'false'
  // and a variable holding false are written as "false". A missing value gives an empty string,
  // and `g=` with nothing after it repeats the name.
  expectHtml({
      {"a#i.x(href='/y' class='z' b n=5 id='j')",
       R"(<a id="i" href="/y" b="b" n="5" id="j" class="x z"></a>)"},
      {"a(b=true c=false d='false' e=no f=missing g=)",
       R"(<a b="b" d="false" e="false" f="" g="g"></a>)"},
      {"a(b=markup c!=markup d=`<`)", R"(<a b="&lt;b&gt;" c="<b>" d="&lt;"></a>)"},
      {"a(b={c: 'd'} e=[count])", R"(<a b="{c: &#x27;d&#x27;}" e="[count]"></a>)"},
      {R"(a(href="/u/" + count b='c' + 'd' e=count + 'px' f='g+h' i=`j` + count))",
       R"(<a href="/u/7" b="cd" e="7px" f="g+h" i="`j` + count"></a>)"},
      {"a(class class=missing class='')", "<a></a>"},
      {"a(class=missing class!=markup class=count)", R"(<a class="&lt;b&gt; 7"></a>)"},
  });
}

TEST_F(Elements, ArrayAndObjectLiterals) {
  // Items in a class array are words and not expressions: `count` stays "count" instead of
  // becoming 7. Empty items vanish and nested arrays are flattened. Text after the closing
  // bracket, as in `[a]b`, makes the whole value plain text.
  expectHtml({
      {"a(class=['b c',,count , '', 'd'e])", R"(<a class="b c count d e"></a>)"},
      {"a(class=[['a'], 'b'])", R"(<a class="a b"></a>)"},
      {"a(class=[ ] class=[,])", "<a></a>"},
      {"a(class=[a]b)", R"(<a class="[a]b"></a>)"},
      {"a(style={'a-b' : 'c, d', e f: g ,\n h:, i})", R"(<a style="a-b:c, d;e:g;h:;"></a>)"},
      {"a(style='{a: 1}' style={} style='{a')", R"(<a style="a:1;" style="" style="{a"></a>)"},
      {"a&attributes( {'b': '<', '': 1, c: true, d} )", R"(<a b="&lt;" c="true"></a>)"},
      {"a&attributes(title)", "<a></a>"},
  });
}

TEST_F(Elements, SpreadSkipsKeysThatCouldInjectMarkup) {
  using namespace std::string_view_literals;
  StringMap<Value> map(std::pmr::new_delete_resource());
  // The `sv` suffix keeps the length, so the key with a NUL at its end really contains it. Keys
  // that are empty or hold a space, control character, quote, angle bracket, slash or equals sign
  // are left out, since escaping the value could not stop them from ending the attribute name.
  for (const auto key : {""sv, "x onload=alert(1) y"sv, "a b"sv, "a\0"sv, "\x1f"sv, "\x7f"sv, "'"sv,
                         "\""sv, "<"sv, ">"sv, "/"sv, "="sv, "@é:&"sv}) {
    map.put(key, Value::str("\""));
  }
  data.custom = Value::object(map.view());
  expectHtml({
      {"a&attributes(custom)", R"(<a @é:&="&quot;"></a>)"},
      {"a.b&attributes(user)", R"(<a class="b" id="1" name="Ann"></a>)"},
  });
}

TEST_F(Elements, TextAndInlineTags) {
  // Attributes of an inline tag are taken as text: `class=count` gives "count", is not merged with
  // the shorthand and appears as a second class attribute. An inline tag left open is closed at
  // the end of its line.
  expectHtml({
      {"p <#{markup}!{markup}", "<p>&lt;&lt;b&gt;<b></p>"},
      {"p #[em x] y", "<p><em>x</em> y</p>"},
      {"| #[.a.b#c(class=count d e!='<' f='<' g=false) #{h}]",
       R"(<span id="c" class="a b" class="count" d="d" e="<" f="&lt;" g="false">#{h}</span>)"},
      {"| #[br]#[b open\n| z", "<br></br><b>open</b>z"},
  });
}

TEST_F(Elements, EveryByteIsEscapedOrKeptAtEveryPositionAndLength) {
  Arena arena;
  const auto engine = ViewEngine::init(std::pmr::new_delete_resource(), {});
  const Document document = *engine->parse(&arena, "= title");
  for (int byte = 0; byte < 256; ++byte) {
    const std::string plain(1, static_cast<char>(byte));
    // The position found doubles as the index into `entities`, so both lists must keep the same
    // order. Other bytes give npos, which is beyond the array and selects the byte itself.
    const std::size_t special = std::string_view("&<>\"'").find(plain);
    constexpr std::array entities = {"&amp;", "&lt;", "&gt;", "&quot;", "&#x27;"};
    const std::string written = special < entities.size() ? entities[special] : plain;
    const std::string filler = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (std::size_t size = 1; size <= (special < entities.size() ? filler.size() : 2); ++size) {
      for (std::size_t at = 0; at < size; ++at) {
        // Puts the byte at position `at` of a text of `size` characters. With '<', size 3 and
        // position 1, the title is "0<2" and must come out as "0&lt;2". Special bytes go through
        // each position in lengths up to 36, the others in lengths 1 and 2.
        data.title = filler.substr(0, at).append(plain).append(filler, at + 1, size - at - 1);
        ASSERT_EQ(std::string_view(*engine->renderDoc(&arena, document, data)),
                  filler.substr(0, at).append(written).append(filler, at + 1, size - at - 1));
      }
    }
  }
}

TEST_F(Elements, Expressions) {
  // `+` joins text and never adds, so `1 + 2` is "12". It does not split inside brackets: the
  // first three bracketed lines are unknown expressions and write nothing, while `1) + 2` still
  // splits and leaves "2".
  expectHtml({
      {"= 1_000\n= -07\n= 1.5\n= true\n= null\n= True", "1000-7true"},
      {"= 1 + 2\n= +5\n= missing + ratio + no", "1250.5false"},
      {R"(!= "a" "b")", R"(a" "b)"},
      {R"(!= 'a\' + b' + '+')", R"(a\' + b+)"},
      {"= (1 + 2)\n= [1 + 2]\n= {1 + 2}\n= 1) + 2", "2"},
      {"| #{ user.name\t}#{user}#{tags}", "Ann[Object][Array]"},
      {"| #{user.name.x}#{tags.0}#{user..name}#{x.y}#{}#{count == 7}#{!no}#{nothing}", ""},
      {"if '' + ''\n  | a\nelse if 0 + ''\n  | b", "b"},
  });
}

TEST_F(Elements, Doctypes) {
  expectHtml({
      {"doctype\ndoctype HTML", "<!DOCTYPE html><!DOCTYPE HTML>"},
      {"doctype xml", R"(<?xml version="1.0" encoding="utf-8" ?>)"},
      {"doctype strict", R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" )"
                         R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">)"},
  });
  for (const std::string name : {"1.1", "basic", "transitional", "frameset", "mobile", "plist"}) {
    EXPECT_TRUE(render("doctype " + name).ends_with(".dtd\">")) << name;
  }
}

TEST_F(Elements, PrettyPrinting) {
  pretty = true;
  expectHtml({
      {"a\n  b\n    br\n    | t\n    = missing\n  c x",
       "<a>\n  <b>\n    <br />\n    t\n    \n  </b>\n  <c>x</c>\n</a>\n"},
      {"a\n  p x\n    b", "<a>\n  <p>x    <b></b>\n</p>\n</a>\n"},
      {"a\n  doctype\n  <i>\n  //\n  //<\n    b\n  //- c\n    d",
       "<a>\n<!DOCTYPE html>\n<i>\n  <!---->\n  <!-- < -->\n</a>\n"},
      {"script.\n  a();\n\n  b<c\n\np", "<script>\n  a();\n\n  b<c\n\n</script>\n<p></p>\n"},
  });

  std::string opening;
  std::string closing;
  // Builds the expected lines from the outside in: each opening tag is appended and each closing
  // tag is put in front, so the 40 pairs nest. The deepest is indented by 78 spaces.
  for (std::size_t depth = 0; depth < 40; ++depth) {
    opening.append(2 * depth, ' ').append("<a>\n");
    closing = std::string(2 * depth, ' ').append("</a>\n").append(closing);
  }
  EXPECT_EQ(render(repeat("a:", 40) + "//-"), opening + closing);
}

}  // namespace
}  // namespace terrace::test
