#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <stdexcept>

#include "site.hpp"

namespace terrace::test {
namespace {

using namespace std::string_view_literals;
using Engine = Site;

Result<ViewEngine> start(const ViewEngine::Options& options) {
  return ViewEngine::init(std::pmr::new_delete_resource(), options);
}

TEST_F(Engine, ResolvesItsDirectories) {
  views.write("real/file", "");
  std::filesystem::create_directory_symlink("real", views.path("link"));
  EXPECT_EQ(start({})->viewsPath(), std::filesystem::current_path().native());
  EXPECT_EQ(start({views.path("link/../link/file")})->viewsPath(), views.path("real/file"));
  EXPECT_EQ(start({views.path()})->mixinsPath(), "");
  EXPECT_EQ(start({views.path(), ""})->mixinsPath(), views.path());
  EXPECT_EQ(start({views.path(), "/m"})->mixinsPath(), views.path("m"));
  EXPECT_EQ(start({"/", "m"})->mixinsPath(), "/m");
}

TEST_F(Engine, NamesWhatIsWrongWithThem) {
  views.write("file", "");
  std::filesystem::create_symlink("loop", views.path("loop"));
  EXPECT_EQ(start({views.path("missing")}).error(), Error::FileNotFound);
  EXPECT_EQ(start({views.path("file/x")}).error(), Error::NotDir);
  EXPECT_EQ(start({views.path("loop")}).error(), Error::SymLinkLoop);
  EXPECT_EQ(start({repeat("./", 5000)}).error(), Error::NameTooLong);
  EXPECT_EQ(start({".\0x"sv}).error(), Error::FileNotFound);
  EXPECT_EQ(start({".", "m\0x"sv}).error(), Error::FileNotFound);
  EXPECT_EQ(ViewEngine::init(std::pmr::null_memory_resource(), {".", repeat("m", 40)}).error(),
            Error::OutOfMemory);
}

TEST_F(Engine, TheResolverReadsUpToAMebibyte) {
  const auto read = [](std::string_view path) {
    return ViewEngine::createFileResolver()(std::pmr::new_delete_resource(), path);
  };
  const std::string most(1 << 20, 'x');
  views.write("empty", "");
  views.write("most", most);
  views.write("more", most + "x");
  EXPECT_EQ(read(views.path("empty")), "");
  EXPECT_TRUE(std::string_view(read(views.path("most")).value()) == most);
  EXPECT_FALSE(read(views.path("more")));
  EXPECT_FALSE(read(views.path()));
  EXPECT_FALSE(read("/dev/zero"));  // reports no size and never ends
}

TEST_F(Engine, NothingCarriesOverBetweenRenders) {
  Arena arena;
  const auto engine = start({views.path()});
  const Document document = *engine->parse(&arena, "+m\nmixin m\n  | m\ninclude part");
  for (const char* text : {"1", "2"}) {
    views.write("part.pug", text);
    EXPECT_EQ(*engine->renderDoc(&arena, document, data), text);
  }
  EXPECT_EQ(engine->parse(&arena, "each x").error(), Error::ParseError);
}

struct Throwing {
  operator std::string_view() const { throw std::runtime_error("from the host"); }
};
struct Hazard {
  Throwing text;
};
TERRACE_RECORD(Hazard, text)

TEST_F(Engine, LetsNoExceptionOut) {
  Arena arena;
  EXPECT_EQ(start({})->renderDoc(&arena, {}, Hazard{}).error(), Error::Unexpected);
}

TEST_F(Engine, ALackOfDescriptorsIsNoMissingMixin) {
  views.write("mixins/named.pug", "mixin named\n  | a");
  views.write("mixins/other.pug", "mixin listed\n  | b");
  const auto engine = start({views.path(), "mixins"});
  const auto renderWith = [&](rlim_t descriptors, std::string_view source) {
    Arena arena;
    const Document document = *engine->parse(&arena, source);
    const int lowestFree = ::open("/", O_RDONLY);
    ::close(lowestFree);
    rlimit usual{};
    ::getrlimit(RLIMIT_NOFILE, &usual);
    const rlimit tight{static_cast<rlim_t>(lowestFree) + descriptors, usual.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &tight);
    const auto html = engine->renderDoc(&arena, document, data);
    ::setrlimit(RLIMIT_NOFILE, &usual);
    return std::string(html ? *html : errorName(html.error()));
  };
  // First with enough, since the sanitizer needs descriptors to check a type that is new to it.
  EXPECT_EQ(renderWith(16, "+listed\ninclude missing"), "TemplateNotFound");
  EXPECT_EQ(renderWith(0, "+named"), "Unexpected");
  EXPECT_EQ(renderWith(1, "+named"), "a");
  EXPECT_EQ(renderWith(1, "+listed"), "Unexpected");  // the listing takes the one
  EXPECT_EQ(renderWith(0, "include mixins/named"), "TemplateNotFound");
}

TEST_F(Engine, AnInputOutputErrorIsNoMissingMixin) {
  const std::filesystem::path failing = "/proc/self/mem";  // it opens, but its first read fails
  if (!std::ifstream(failing)) GTEST_SKIP();
  std::filesystem::create_directory(views.path("mixins"));
  std::filesystem::create_symlink(failing, views.path("mixins/m.pug"));
  expectHtml({{"+m", "Unexpected"}, {"include mixins/m", "TemplateNotFound"}});
}

TEST_F(Engine, AFailedAllocationGivesAnErrorOrTheWholePage) {
  pretty = true;
  views.write("layout.pug", "html\n  block body\n    | base\n  include foot");
  views.write(
      "foot.pug",
      "footer(class=[a-rather-long, list-of-classes] style={color: 'a long value'})= ratio");
  views.write("mixins/named.pug", "mixin named(...rest)\n  each x in rest\n    i= x");
  views.write("mixins/other.pug", "mixin listed\n  a&attributes(attributes)\n    block");
  const std::string source =
      "extends layout\nappend body\n  each user, i in users\n    a(href='/a/long/path/to/' + "
      "user.id) #[b x]#{i}\n"
      "  +named(title + count, 2)\n  +listed()(name balance age address picture company name)\n"
      "    case count\n      when 7\n        pre.\n          " +
      repeat("long ", 500);
  const std::string page = render(source);
  ASSERT_NE(page.find("<i>Tom &amp; Jerry7</i>"), std::string::npos);
  ASSERT_NE(page.find("<pre>"), std::string::npos);

  // Whatever ignored the given allocator would now fail the render.
  Arena arena(std::pmr::new_delete_resource());
  auto* previous = std::pmr::set_default_resource(std::pmr::null_memory_resource());
  for (std::size_t call = 0;; ++call) {
    arena.reset();
    MeteredResource memory;
    memory.upstream = &arena;
    memory.failingCall = call;
    const std::string outcome = render(source, &memory);
    if (memory.calls <= call) {
      EXPECT_EQ(outcome, page);
      break;
    }
    EXPECT_TRUE(outcome == page || outcome == "OutOfMemory" || outcome == "ParseError" ||
                outcome == "TemplateNotFound")
        << "allocation " << call << " gave:\n"
        << outcome;
  }
  std::pmr::set_default_resource(previous);
}

}  // namespace
}  // namespace terrace::test
