#pragma once

#include <terrace/ast.hpp>
#include <terrace/result.hpp>
#include <terrace/runtime.hpp>
#include <terrace/to_value.hpp>
#include <terrace/value.hpp>

#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

namespace terrace {

/// The class to start with: `parse` a template once, then call `renderDoc` for each page.
///
/// Renders are independent and only read the engine, so threads may share it and its documents,
/// each with an allocator of its own.
///
/// A parse and a render leave memory behind in the allocator that they are given, so give them one
/// that is cleared as a whole, such as an `Arena`.
class ViewEngine {
 public:
  /// The texts are needed only during `init`.
  struct Options {
    /// Where `include` and `extends` look. Absolute, or relative to the current directory.
    std::string_view viewsDir = ".";
    /// Where a mixin that is not defined is looked for, under `viewsDir`. It need not exist.
    std::optional<std::string_view> mixinsDir = std::nullopt;
    /// Whether to break lines and indent them by two spaces.
    bool pretty = false;
  };

  /// `allocator` holds the paths and must outlive the engine. Fails with `OutOfMemory` or with the
  /// reason why the views directory cannot be resolved, such as `FileNotFound`.
  static Result<ViewEngine> init(std::pmr::memory_resource* allocator,
                                 const Options& options) noexcept;

  /// The document lives in `allocator` until that is cleared, and borrows from `source`. Every
  /// failure is a `ParseError`; `parser::parseSource` tells them apart.
  Result<Document> parse(std::pmr::memory_resource* allocator,
                         std::string_view source) const noexcept;

  /// Renders with each field of `data`, a type declared with `TERRACE_RECORD`, as a variable. The
  /// HTML lives in `allocator` and refers to nothing else. Destroy the result before `allocator` is
  /// cleared: afterwards even an assignment to it can write to freed memory.
  ///
  /// Fails with `TemplateNotFound`, `NestingTooDeep` (for the data too, see `runtime::toValue`),
  /// `OutOfMemory` or `Unexpected`.
  template <class Data>
  Result<std::pmr::string> renderDoc(std::pmr::memory_resource* allocator, const Document& document,
                                     const Data& data) const noexcept {
    static_assert(Record<Data>,
                  "The data of a render must be a record. Declare its type with "
                  "TERRACE_RECORD(Type, field, ...) in the type's own namespace.");
    return render(allocator, document, &data, [](std::pmr::memory_resource* to, const void* from) {
      return runtime::toValue(to, *static_cast<const Data*>(from));
    });
  }

  /// The resolver that renders use. It reads files of up to 1 MiB, and takes a relative path from
  /// the current directory. When the system fails, as with no descriptor left or an input/output
  /// error, it throws a `Failure` with `Unexpected`.
  static FileResolver createFileResolver() noexcept;

  /// Absolute, with no symbolic link in it.
  std::string_view viewsPath() const noexcept { return viewsPath_; }
  /// Empty when there is no mixins directory.
  std::string_view mixinsPath() const noexcept { return mixinsPath_; }

 private:
  using Converter = Value (*)(std::pmr::memory_resource* allocator, const void* data);

  ViewEngine(std::pmr::memory_resource* allocator, const Options& options);

  Result<std::pmr::string> render(std::pmr::memory_resource* allocator, const Document& document,
                                  const void* data, Converter convert) const noexcept;

  std::pmr::string viewsPath_;
  std::pmr::string mixinsPath_;
  bool pretty_;
};

}  // namespace terrace
