/*
 * Renders one element of the template tree as HTML: an opening tag with its attributes, then text,
 * code and children, then a closing tag. Attributes come out in a fixed order, with the id first,
 * the merged classes after the ordinary ones and a spread object last. Children go back through
 * visitNodes, one level deeper in the shared depth_ that the indentation is computed from. Text
 * segments may hold inline tags, whose own text is again a list of segments, so writeTextSegments
 * and writeInlineTag call each other.
 */
#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "ascii.hpp"
#include "failure.hpp"
#include "runtime/attribute_literals.hpp"
#include "runtime/expressions.hpp"
#include "runtime/output.hpp"
#include "runtime/walk.hpp"

namespace terrace {
namespace {

// Compared exactly, so a name in capitals does not match.
constexpr auto void_elements =
    std::to_array<std::string_view>({"area", "base", "br", "col", "embed", "hr", "img", "input",
                                     "link", "meta", "param", "source", "track", "wbr"});

// Has to cover each source that writeAttributes draws on, because an element refused here never
// gets there.
bool hasAttributes(const Element& element) {
  return element.id || !element.classes.empty() || !element.attributes.empty() ||
         element.spreadAttributes;
}

// The keys of a spread object may come from outside, and a name cannot be escaped.
bool isSafeAttributeName(std::string_view name) {
  return !name.empty() && std::ranges::none_of(name, [](char c) {
    // Where char is signed, bytes above 127 would be negative without the cast, and the test
    // against a space would refuse names that are not ASCII.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 127 || ascii::isQuote(c) || c == '<' || c == '>' || c == '/' ||
           c == '=';
  });
}

}  // namespace

bool runtime::isVoidElement(std::string_view name) noexcept {
  // Spelled out name by name, the comparisons compile to a few tests of length and of whole words.
  return std::apply([name](auto... known) { return ((name == known) || ...); }, void_elements);
}

void Runtime::visitElement(const Element& element) {
  write(indentation(), "<", element.name);
  if (hasAttributes(element)) writeAttributes(element);
  const bool isVoid = element.selfClosing || runtime::isVoidElement(element.name);
  // Returns before text, code and children, so with the option set a void element drops whatever
  // it holds.
  if (isVoid && options_.selfClosing) [[unlikely]] {
    return write(" />", newline());
  }
  write(">");

  if (element.text) writeTextSegments(*element.text);
  if (element.code) writeExpression(element.code->expression, element.code->escaped);
  if (!element.children.empty()) visitChildren(element);
  write("</", element.name, ">", newline());
}

[[gnu::always_inline]] inline void Runtime::visitChildren(const Element& element) {
  // An empty list of segments does not count as inline content. With real text or code, the
  // children follow on the same line and the closing tag gets no indentation.
  const bool hasInlineContent = element.code || (element.text && !element.text->empty());
  if (!hasInlineContent) writeNewline();
  {
    ++depth_;
    // The guard ends with the inner block, before the closing tag is indented, so that tag lines
    // up with its opening one. It also restores the depth when a child throws.
    const OnExit outdent([this] { --depth_; });
    // One extension is enough, as the depth grows by one at a time. With a two-space indent, depth
    // 2 needs 4 characters plus the padding, where render prepared 2 plus the padding.
    if (indentation_.size() < indentation().size() + indentPadding) extendIndentation();
    visitNodes(element.children);
  }
  if (!hasInlineContent) writeIndent();
}

void Runtime::writeAttributes(const Element& element) {
  if (element.id) writeAttribute("id", *element.id);
  for (const Attribute& attribute : element.attributes) {
    // Left for writeClasses, since a second attribute of the same name would not be merged by a
    // browser.
    if (attribute.name != "class") writeElementAttribute(attribute);
  }
  writeClasses(element);
  if (element.spreadAttributes) writeSpread(*element.spreadAttributes);
}

// The name is written as given in either case; `escaped` concerns the value alone.
void Runtime::writeAttribute(std::string_view name, std::string_view value, bool escaped) {
  write(" ", name, "=\"");
  escaped ? writeEscaped(value) : write(value);
  write("\"");
}

// Only the words themselves switch an attribute on or off, not a variable that holds a bool.
void Runtime::writeElementAttribute(const Attribute& attribute) {
  // An attribute with no value and one set to the word true both get their name as value, as in
  // checked="checked".
  if (!attribute.value || attribute.value->text == "true") {
    return writeAttribute(attribute.name, attribute.name, false);
  }
  if (attribute.value->text == "false") return;

  std::string_view text = attributeText(*attribute.value);
  // The test is on the evaluated text, so a variable whose string starts with a brace is converted
  // just like an object literal.
  if (attribute.name == "style" && text.starts_with('{')) {
    text = runtime::parseObjectToCSS(allocator_, text);
  }
  writeAttribute(attribute.name, text, attribute.escaped);
}

std::string_view Runtime::attributeText(const Expression& value) const {
  const std::string_view text = value.text;
  // Object and array literals keep their source text, which lets the caller recognise a style
  // object by its brace.
  if (text.starts_with('{') || text.starts_with('[')) return text;
  // A leading quote does not prove a plain string: "a" + b starts with one too and must be
  // evaluated, while "a" just loses its quotes. The size test comes first so that text[0] exists.
  const bool quoted =
      text.size() >= 2 && (text[0] == '`' || (ascii::isQuote(text[0]) && !value.isConcatenation()));
  return quoted ? evaluateString(text) : evaluateText(value);
}

// Merges the shorthands and the `class` attributes into one attribute, unless they are all empty.
void Runtime::writeClasses(const Element& element) {
  bool opened = false;
  const auto append = [&](bool separated, std::string_view text) {
    if (!separated && text.empty()) return;
    // The attribute is opened by the first text that gets this far, so the shorthands a and b with
    // a `class` of c give class="a b c".
    if (!std::exchange(opened, true)) write(" class=\"");
    if (separated) write(" ");
    writeEscaped(text);
  };

  for (std::size_t i = 0; i < element.classes.size(); ++i) append(i > 0, element.classes[i]);
  for (const Attribute& attribute : element.attributes) {
    if (attribute.name != "class" || !attribute.value) continue;
    const Expression& value = *attribute.value;
    const std::string_view text = value.text.starts_with('[')
                                      ? runtime::parseArrayToSpaceSeparated(allocator_, value.text)
                                      : evaluateText(value);
    // `opened` is passed by value before append changes it, so the first text of all gets no space
    // in front.
    if (!text.empty()) append(opened, text);
  }
  if (opened) write("\"");
}

void Runtime::writeSpread(const Expression& spread) {
  const Value value = evaluateExpression(spread);
  const auto* object = value.getIf<Value::Object>();
  // Whatever is not an object, a missing variable included, is handled from the source text of the
  // expression.
  if (!object) return writeSpreadAttributes(spread.text);
  object->forEach([this](const Key& key, const Value& entry) {
    // The words true and false do not switch anything here: a false entry is written as "false",
    // and a null one as an empty value.
    if (isSafeAttributeName(key.text())) writeAttribute(key.text(), entry.toString(allocator_));
  });
}

void Runtime::writeTextSegments(SegmentList segments) {
  for (const TextSegment& segment : segments) {
    const auto& payload = segment.payload;
    switch (segment.kind()) {
      case TextSegment::Kind::literal: writeEscaped(std::get<Literal>(payload).text); break;
      case TextSegment::Kind::interpolation:
        writeExpression(std::get<Interpolation>(payload).expression, true);
        break;
      case TextSegment::Kind::unescaped_interpolation:
        writeExpression(std::get<UnescapedInterpolation>(payload).expression, false);
        break;
      case TextSegment::Kind::tag_interpolation:
        writeInlineTag(std::get<TagInterpolation>(payload));
        break;
    }
  }
}

// Unlike an element's, these attributes are written as they stand: none is evaluated or merged.
void Runtime::writeInlineTag(const TagInterpolation& tag) {
  write("<", tag.name);
  if (tag.id) writeAttribute("id", *tag.id);
  for (std::size_t i = 0; i < tag.classes.size(); ++i) {
    write(i == 0 ? " class=\"" : " ");
    writeEscaped(tag.classes[i]);
  }
  if (!tag.classes.empty()) write("\"");
  for (const auto& [name, value, escaped] : tag.attributes) {
    // evaluateString strips enclosing quotes and looks up no variable. Without a value the name
    // stands in for it, unescaped.
    writeAttribute(name, value ? evaluateString(value->text) : name, value && escaped);
  }
  write(">");
  writeTextSegments(tag.text);
  write("</", tag.name, ">");
}

}  // namespace terrace
