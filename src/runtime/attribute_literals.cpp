#include "runtime/attribute_literals.hpp"

#include <terrace/detail/memory.hpp>
#include <terrace/runtime.hpp>

#include <optional>
#include <string>

#include "ascii.hpp"

namespace terrace {
namespace {

/// A cursor over what stands between a literal's brackets.
class LiteralScanner {
 public:
  static std::optional<LiteralScanner> open(std::string_view text, char first, char last) {
    text = ascii::trim(text, ascii::isSpace);
    if (!ascii::isEnclosed(text, first, last)) return std::nullopt;
    return LiteralScanner(ascii::trim(ascii::inside(text), ascii::isSpace));
  }

  // items := (separator* item)*, where nested brackets count as separators
  template <class Visit>
  void forEachItem(Visit visit) {
    constexpr std::string_view separators = " \t\r\n,[]";
    for (skip(separators); !rest_.empty(); skip(separators)) visit(takeValue(",]"));
  }

  // entries := (key junk* ":" value separator*)*
  template <class Visit>
  void forEachEntry(Visit visit) {
    while (!rest_.empty()) {
      const std::string_view key = atQuote() ? takeQuoted() : takeUntil(": ");
      takeUntil(":");
      if (take(1).empty()) return;
      skip(" \t");
      visit(key, takeValue(",}"));
      skip(" \t\r\n,");
    }
  }

 private:
  explicit LiteralScanner(std::string_view content) : rest_(content) {}

  bool atQuote() const { return !rest_.empty() && ascii::isQuote(rest_.front()); }
  void skip(std::string_view bytes) { take(rest_.find_first_not_of(bytes)); }
  std::string_view takeUntil(std::string_view ends) { return take(rest_.find_first_of(ends)); }

  std::string_view take(std::size_t size) {
    const std::string_view taken = rest_.substr(0, size);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  std::string_view takeQuoted() {
    const std::string_view text = takeUntil(take(1));
    take(1);
    return text;
  }

  std::string_view takeValue(std::string_view ends) {
    return atQuote() ? takeQuoted() : ascii::trimEnd(takeUntil(ends));
  }

  std::string_view rest_;
};

}  // namespace

std::string_view runtime::parseArrayToSpaceSeparated(std::pmr::memory_resource* allocator,
                                                     std::string_view text) {
  auto array = LiteralScanner::open(text, '[', ']');
  if (!array) return text;
  std::pmr::string classes(allocator);
  array->forEachItem([&](std::string_view item) {
    if (!item.empty() && !classes.empty()) classes += ' ';
    classes += item;
  });
  return detail::keep(allocator, classes);
}

std::string_view runtime::parseObjectToCSS(std::pmr::memory_resource* allocator,
                                           std::string_view text) {
  auto object = LiteralScanner::open(text, '{', '}');
  if (!object) return text;
  std::pmr::string css(allocator);
  object->forEachEntry([&](std::string_view key, std::string_view value) {
    css.append(key).append(":").append(value).append(";");
  });
  return detail::keep(allocator, css);
}

void Runtime::writeSpreadAttributes(std::string_view text) {
  auto object = LiteralScanner::open(text, '{', '}');
  if (!object) return;
  object->forEachEntry([this](std::string_view key, std::string_view value) {
    if (!key.empty()) writeAttribute(key, value);
  });
}

}  // namespace terrace
