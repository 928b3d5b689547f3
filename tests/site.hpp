// A views directory and a record to render templates with.
#pragma once

#include <terrace/arena.hpp>
#include <terrace/view_engine.hpp>

#include <optional>
#include <vector>

#include "support.hpp"

namespace terrace::test {

struct User {
  int id;
  std::string name;
};
TERRACE_RECORD(User, id, name)

struct Data {
  // The ampersand shows whether output was escaped: it appears as `&amp;` in the HTML.
  std::string title = "Tom & Jerry";
  std::string markup = "<b>";
  int count = 7;
  double ratio = 0.5;
  bool yes = true;
  bool no = false;
  // Reaches templates as null.
  std::optional<int> nothing = std::nullopt;
  User user = {1, "Ann"};
  std::vector<User> users = {{1, "Ann"}, {2, "Bo"}};
  std::vector<std::string> tags = {"a", "b", "c"};
  std::vector<int> none = {};
  // Takes any `Value` that a test wants to assign before it renders.
  Value custom = {};
};
// Templates can read only the fields that are listed here, so a new field must be added to the
// list too.
TERRACE_RECORD(Data, title, markup, count, ratio, yes, no, nothing, user, users, tags, none, custom)

class Site : public testing::Test {
 protected:
  /// The HTML, or the name of the error.
  std::string render(std::string_view source, std::pmr::memory_resource* allocator) const {
    // A new engine for each render, so changes to `pretty` and to the files count from the next
    // example on.
    const auto engine =
        ViewEngine::init(std::pmr::new_delete_resource(),
                         {.viewsDir = views.path(), .mixinsDir = "mixins", .pretty = pretty});
    const auto document = engine->parse(allocator, source);
    // Errors of parsing and of rendering both come back as a name, so an example need not tell
    // them apart.
    if (!document) return std::string(errorName(document.error()));
    const auto html = engine->renderDoc(allocator, *document, data);
    // Copied out of `allocator`, since the caller's arena may end right after this call.
    return std::string(html ? *html : errorName(html.error()));
  }

  std::string render(std::string_view source) const {
    Arena arena;
    return render(source, &arena);
  }

  void expectHtml(std::initializer_list<Example> examples) const {
    // The lambda picks one of the two `render` overloads, which cannot be passed by name alone.
    expectAll([this](std::string_view source) { return render(source); }, examples);
  }

  // Each test gets its own fixture, and so an empty directory that goes away with it.
  TempDir views;
  Data data;
  bool pretty = false;
};

}  // namespace terrace::test
