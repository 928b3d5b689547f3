// The statements that write one line and have no body to render.
#include <algorithm>
#include <iterator>

#include "runtime/expressions.hpp"
#include "runtime/output.hpp"

namespace terrace {
namespace {

// Holds the complete line to write, not just the part after the keyword, because the xml entry is
// no doctype at all.
struct DoctypeShortcut {
  std::string_view name;
  std::string_view declaration;
};

constexpr DoctypeShortcut doctype_shortcuts[] = {
    {"html", "<!DOCTYPE html>"},
    {"xml", R"(<?xml version="1.0" encoding="utf-8" ?>)"},
    {"1.1", R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1//EN" )"
            R"("http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd">)"},
    {"basic", R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML Basic 1.1//EN" )"
              R"("http://www.w3.org/TR/xhtml-basic/xhtml-basic11.dtd">)"},
    {"strict", R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" )"
               R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">)"},
    {"transitional", R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" )"
                     R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">)"},
    {"frameset", R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Frameset//EN" )"
                 R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd">)"},
    {"mobile", R"(<!DOCTYPE html PUBLIC "-//WAPFORUM//DTD XHTML Mobile 1.2//EN" )"
               R"("http://www.openmobilealliance.org/tech/DTD/xhtml-mobile12.dtd">)"},
    {"plist", R"(<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" )"
              R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)"},
};

}  // namespace

// Each segment settles its own escaping, so none is applied to the line as a whole.
void Runtime::visitText(const Text& text) {
  writeIndent();
  writeTextSegments(text.segments);
  writeNewline();
}

// The line is indented and ended even when the expression evaluates to nothing.
void Runtime::visitCode(const Code& code) {
  writeIndent();
  writeExpression(code.expression, code.escaped);
  writeNewline();
}

void Runtime::visitComment(const Comment& comment) {
  // Leaves before the indentation, so an unbuffered comment does not even cost an empty line.
  if (!comment.buffered) return;
  writeIndent();
  // Empty text has a form of its own, because the general one would leave two spaces between the
  // marks.
  comment.text.empty() ? write("<!---->") : write("<!-- ", comment.text, " -->");
  writeNewline();
}

// Written without indentation, whatever the current depth.
void Runtime::visitDoctype(const Doctype& doctype) {
  // The match is exact and case-sensitive. A name outside the table is not an error: it is put
  // into a plain declaration as it stands.
  const auto* shortcut = std::ranges::find(doctype_shortcuts, doctype.name, &DoctypeShortcut::name);
  if (shortcut != std::end(doctype_shortcuts)) {
    write(shortcut->declaration);
  } else {
    write("<!DOCTYPE ", doctype.name, ">");
  }
  writeNewline();
}

// The content goes out unescaped and unindented, so its own line breaks and spacing survive; only
// the final newline depends on the pretty option.
void Runtime::visitRawText(const RawText& raw) {
  write(raw.content);
  writeNewline();
}

}  // namespace terrace
