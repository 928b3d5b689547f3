#include "paths.hpp"

#include <terrace/result.hpp>

#include <cerrno>
#include <new>

namespace terrace::paths {

std::pmr::string join(std::pmr::memory_resource* allocator, std::string_view first,
                      std::string_view second) {
  std::pmr::string path(first, allocator);
  if (!first.empty() && !second.empty()) {
    if (!first.ends_with('/')) path += '/';
    if (second.starts_with('/')) second.remove_prefix(1);
  }
  path += second;
  return path;
}

SystemPath::SystemPath(std::string_view path) noexcept {
  const std::size_t size = fits(path) && !holdsNul(path) ? path.copy(text_.data(), path.size()) : 0;
  text_[size] = '\0';
}

void throwIfSystemFailed(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EACCES:
    case EPERM:
    case EOVERFLOW:
    case EISDIR:
    case ENXIO:  // this and the rest: a socket, a device or the like
    case ENODEV:
    case EOPNOTSUPP:
    case EINVAL: return;
    case ENOMEM: throw std::bad_alloc();
    default: throw Failure{Error::Unexpected};
  }
}

}  // namespace terrace::paths
