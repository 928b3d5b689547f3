/*
 * Parses a built-in template, renders it with one record and prints the HTML; a failed step prints
 * its error's name and exits with 1.
 */
#include <terrace/arena.hpp>
#include <terrace/view_engine.hpp>

#include <iostream>
#include <string>
#include <vector>

struct Item {
  std::string name;
  int id;
};
TERRACE_RECORD(Item, name, id)

struct Page {
  std::string title;
  std::vector<Item> items;
};
TERRACE_RECORD(Page, title, items)

constexpr std::string_view source = R"(
h1= title
ul.items
  each item in items
    li: a(href="/items/" + item.id) #{item.name}
)";

int fail(terrace::Error error) {
  std::cerr << terrace::errorName(error) << '\n';
  return 1;
}

int main() {
  auto engine = terrace::ViewEngine::init(std::pmr::get_default_resource(),
                                          {.viewsDir = ".", .mixinsDir = "mixins", .pretty = true});
  if (!engine) return fail(engine.error());

  terrace::Arena tree;  // parse once ...
  // The document borrows from both `source` and `tree`, so they must outlive every render of it.
  auto document = engine->parse(&tree, source);
  if (!document) return fail(document.error());

  terrace::Arena scratch;  // ... and render often, with scratch.reset() in between
  // Item 1 gets the href `/items/1`, joined by the template's `+`.
  const Page page{"Fish & chips", {{"Cod", 1}, {"<Plaice>", 2}}};
  // Declared after `scratch`, so destroyed before that arena.
  auto html = engine->renderDoc(&scratch, *document, page);
  if (!html) return fail(html.error());
  std::cout << *html;
}
