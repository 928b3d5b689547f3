#include <sstream>

#include "site.hpp"

namespace terrace::test {
namespace {

using Documentation = Site;

std::string read(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(SOURCE_DIR "/" + path).rdbuf();
  return text.str();
}

// In the guide a block marked "template" is rendered and compared with the "html" block after it.
// One marked "template NAME" is saved under that name in the views directory. The HTML is pretty
// unless it is marked "html compact".
TEST_F(Documentation, TheGuidesExamplesRenderAsShown) {
  std::istringstream guide(read("docs/language.md"));
  std::optional<std::string> source;
  int examples = 0;
  for (std::string fence; std::getline(guide, fence);) {
    if (!fence.starts_with("```")) continue;
    std::string body;
    for (std::string line; std::getline(guide, line) && line != "```";) {
      body.append(line).append("\n");
    }

    if (fence == "```template") {
      EXPECT_FALSE(source) << "no HTML is shown for:\n" << *source;
      source = body;
    } else if (const std::string_view file = "```template "; fence.starts_with(file)) {
      views.write(fence.substr(file.size()), body);
    } else if (fence.starts_with("```html")) {
      pretty = fence != "```html compact";
      if (!pretty) body.pop_back();
      EXPECT_EQ(render(source.value()), body) << *source;
      source.reset();
      ++examples;
    }
  }
  EXPECT_FALSE(source);
  EXPECT_GT(examples, 0);
}

TEST_F(Documentation, TheReadmeShowsTheExampleThatIsBuilt) {
  const std::string readme = read("README.md");
  for (const std::string type : {"cpp", "html"}) {
    const std::string block = std::string("```")
                                  .append(type)
                                  .append("\n")
                                  .append(read("examples/hello." + type))
                                  .append("```");
    EXPECT_NE(readme.find(block), std::string::npos) << type;
  }
}

}  // namespace
}  // namespace terrace::test
