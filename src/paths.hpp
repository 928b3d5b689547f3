#pragma once

#include <array>
#include <climits>
#include <memory_resource>
#include <string>
#include <string_view>

namespace terrace::paths {

inline constexpr std::string_view templateSuffix = ".pug";

constexpr bool isAbsolute(std::string_view path) { return path.starts_with('/'); }

/// The system would take a NUL for the end of the path, and open some other file.
constexpr bool holdsNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

/// Joins with one "/" at the seam. An empty part is left out.
std::pmr::string join(std::pmr::memory_resource* allocator, std::string_view first,
                      std::string_view second);

/// A path as system calls want it, made without allocating.
class SystemPath {
 public:
  /// One that holds a NUL, or is too long, becomes the empty path, which names no file.
  explicit SystemPath(std::string_view path) noexcept;

  static constexpr bool fits(std::string_view path) { return path.size() < PATH_MAX; }
  const char* c_str() const noexcept { return text_.data(); }

 private:
  std::array<char, PATH_MAX> text_;
};

/// For the `errno` of a failed open, listing or read. Returns if the file is to blame, being
/// absent, forbidden, too large or of the wrong kind, and throws if the system is.
void throwIfSystemFailed(int code);

}  // namespace terrace::paths
