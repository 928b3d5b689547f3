// Nothing is timed here. The inputs are so large that quadratic work would not end before CTest
// gives up on the test.
#include <pthread.h>

#include <functional>
#include <numeric>

#include "site.hpp"

namespace terrace::test {
namespace {

constexpr std::size_t mebibyte = 1 << 20;

// Repeats the unit as often as fits between head and tail, so the result is at most 1 MiB. A
// 3-byte unit such as "a:\n" with no head or tail is repeated 349525 times, which makes 1048575
// bytes.
std::string fill(std::string head, std::string_view unit, std::string_view tail = {}) {
  return head.append(repeat(unit, (mebibyte - head.size() - tail.size()) / unit.size()))
      .append(tail);
}

class Hostile : public Site {
 protected:
  void expectOutcome(const std::string& source, std::string_view expected) const {
    const std::string outcome = render(source);
    // Compares inside EXPECT_TRUE and prints only the beginnings, because EXPECT_EQ would put
    // megabytes of text into the log. A failed render yields the name of its error, so errors are
    // compared in the same way.
    EXPECT_TRUE(outcome == expected) << source.substr(0, 40) << "\ngave " << outcome.substr(0, 80);
  }
};

TEST_F(Hostile, DeepChainsFailTheParse) {
  for (const std::string& source : {fill("", "a:"), fill("a", "#["), fill("", "a:\n"),
                                    ladder("a", 1400), ladder("| a", 1400)}) {
    expectOutcome(source, "ParseError");
  }
}

TEST_F(Hostile, LongRunsTakeLinearTime) {
  // Blank lines after the last text of a block are dropped, while the next case shows that those
  // before it are kept.
  expectOutcome(fill("a.\n x", "\n", "b"), "<a> x\n</a><b></b>");
  expectOutcome(std::string("a.\n").append(500000, '\n').append(" x"),
                std::string("<a>").append(500000, '\n').append(" x\n</a>"));
  expectOutcome(fill("a\n", " //-\n", "b"), "<a></a><b></b>");
  expectOutcome(fill("a\n", " //-\n\n", " b"), "<a><b></b></a>");
  expectOutcome(fill("if yes\n", " //-\n", "else\n b"), "");
  expectOutcome(fill("", "if a\n//-\n b\n"), "");
  expectOutcome(fill("+m(a", " ", "b)"), "");
  expectOutcome(fill("a(b=c", " ", "d)"), R"(<a b="" d="d"></a>)");
  expectOutcome(fill("= a", "."), "");
  expectOutcome(fill("case a\n", " b\n  c\n"), "");
}

TEST_F(Hostile, ALongConcatenationTakesLinearMemory) {
  MeteredResource memory;
  // The result is about 200 KB. Copying the text so far at each of the 200000 joins would add up
  // to some 20 GB in an arena that frees nothing in between, far above this limit.
  memory.limit = 128 * mebibyte;
  Arena arena(&memory);
  const std::string source = std::string("a(b=").append(repeat("'x'+", 200000)).append("1)");
  EXPECT_TRUE(render(source, &arena) ==
              std::string("<a b=\"").append(200000, 'x').append("1\"></a>"));
}

TEST_F(Hostile, UnclosedAndRandomTextsStillRender) {
  std::string everyByte(256, '\0');
  // Gives each of the 256 byte values once, in order; the first source below repeats that run 4096
  // times.
  std::iota(everyByte.begin(), everyByte.end(), '\0');
  for (const std::string& source :
       {fill("", everyByte), fill("| ", "#["), fill("| ", "#{"), fill("| #[a", "("),
        fill("= ", "+"), fill("a(b='", "\\'"), fill("a(class=", "["), fill("a(class=[", "[]", "])"),
        fill("a(style={", "a:}"), fill("a&attributes", "(")}) {
    Arena arena;
    const auto engine = ViewEngine::init(&arena, {});
    const auto document = engine->parse(&arena, source);
    // Only success is checked. What such texts should look like as HTML is left open.
    EXPECT_TRUE(document && engine->renderDoc(&arena, *document, data)) << source.substr(0, 20);
  }
}

TEST_F(Hostile, EndlessRecursionIsAnError) {
  views.write("includes.pug", "include includes");
  views.write("extends.pug", "extends extends");
  // The override of `a` contains a block `a` of its own, which is filled by the same override
  // again and so never ends.
  views.write("layout.pug", "block a");
  expectHtml({
      {"mixin m\n  +m\n+m", "NestingTooDeep"},
      {"include includes", "NestingTooDeep"},
      {"extends extends", "NestingTooDeep"},
      {"extends layout\nblock a\n  block a", "NestingTooDeep"},
  });
}

// Every round of these takes more memory, so the allocator gives out before the bound is reached.
TEST_F(Hostile, RecursionThatGrowsEndsWithTheAllocator) {
  // Each level loads the file again, with close to 1 MiB of text, before it goes deeper. The limit
  // of 256 MiB is thus used up long before 1024 levels, and the failed load shows as a template
  // that was not found.
  views.write("large.pug", fill("include large\n", "p text\n"));
  MeteredResource memory;
  memory.limit = 256 * mebibyte;
  Arena arena(&memory);
  EXPECT_EQ(render("include large", &arena), "TemplateNotFound");
  arena.reset();
  // The argument doubles with each call, from "1" to "11" to "1111". After 28 calls it would be
  // 2^28 bytes long, which is the whole limit.
  EXPECT_EQ(render("mixin m(a)\n  +m(a + a)\n+m(1)", &arena), "OutOfMemory");
}

void onSmallStack(std::function<void()> work) {
#if defined(NDEBUG) && !defined(TERRACE_TEST_SANITIZED)
  // Optimised builds must manage with 1 MiB. Unoptimised or sanitized code has larger stack frames
  // and gets 16 MiB.
  constexpr std::size_t stackSize = mebibyte;
#else
  constexpr std::size_t stackSize = 16 * mebibyte;
#endif
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackSize), 0);
  pthread_t thread;
  const auto run = [](void* function) -> void* {
    (*static_cast<std::function<void()>*>(function))();
    return nullptr;
  };
  // The thread receives a pointer to the parameter `work`, which stays valid because the join
  // below comes before the function returns.
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST_F(Hostile, TheRenderBoundIsExactAndFitsASmallStack) {
  // The template's own list is the first level, and each link of a chain adds one.
  const auto mixinChain = [](std::size_t links) {
    std::string source = "mixin m0\n  +deep\n  | end\n";
    // Each mixin calls the one before it, down to `m0`, which writes "end". With 1023 links and
    // the template's own list the depth is exactly 1024 and passes; one more link is refused.
    for (std::size_t i = 1; i < links; ++i) {
      source.append("mixin m")
          .append(std::to_string(i))
          .append("\n  +m")
          .append(std::to_string(i - 1))
          .append("\n");
    }
    return source.append("+m").append(std::to_string(links - 1));
  };
  views.write("mixins/deep.pug", ladder("a", 256));
  for (const std::string keyword : {"include", "extends"}) {
    views.write(keyword + "1.pug", "+deep\n| end");
    for (int i = 2; i <= 1024; ++i) {
      // File N refers to file N - 1, so rendering `include1023` goes through 1023 files and
      // reaches the same bound as the mixin chain.
      views.write(keyword + std::to_string(i) + ".pug",
                  keyword + " " + keyword + std::to_string(i - 1));
    }
  }
  onSmallStack([&] {
    expectHtml({
        {mixinChain(1023), "end"},
        {mixinChain(1024), "NestingTooDeep"},
        {"include include1023", "end"},
        {"include include1024", "NestingTooDeep"},
        {"extends extends1023", "end"},
        {"extends extends1024", "NestingTooDeep"},
    });
  });
}

struct Post {
  std::vector<Post> replies;
  std::optional<User> author;
};
TERRACE_RECORD(Post, replies, author)

struct Ring {
  const std::vector<Ring>* next;
};
TERRACE_RECORD(Ring, next)

TEST_F(Hostile, DeepOrCyclicDataIsAnError) {
  Post thread;
  Post* last = &thread;
  // Adds 511 replies below the first post, each in the list of the previous one. No list gets a
  // second element here, so `last` is never invalidated by a reallocation.
  for (int i = 1; i < 512; ++i) last = &last->replies.emplace_back();
  std::vector<Ring> ring;
  ring.assign(2, Ring{&ring});  // it forks, so a conversion that went on would never end

  onSmallStack([&] {
    Arena arena;
    const auto engine = ViewEngine::init(&arena, {});
    // 512 posts and their lists make 1024 levels, and the last author stands beside the last list.
    last->author.emplace();
    // The document is empty, so this exercises just the conversion of the data.
    EXPECT_TRUE(engine->renderDoc(&arena, {}, thread));
    // The span adds a list around the 1024 levels and takes the data over the bound. Called
    // directly, the conversion throws; `renderDoc` reports the same condition as an error value.
    EXPECT_THROW(runtime::toValue(&arena, std::span(&thread, 1)), Failure);
    // One more post in the deepest list makes level 1025.
    last->replies.emplace_back();
    EXPECT_EQ(engine->renderDoc(&arena, {}, thread).error(), Error::NestingTooDeep);
    EXPECT_EQ(engine->renderDoc(&arena, {}, ring[0]).error(), Error::NestingTooDeep);
  });
}

}  // namespace
}  // namespace terrace::test
