/*
 * Joins the parser and the runtime into an engine that reports failures as results, and gives the
 * runtime its access to files. Creating an engine resolves the views directory once. Each render
 * then builds its own Context and Runtime, binds the converted data as variables, and passes
 * `resolve` along as the reader of further templates.
 */
#include <terrace/view_engine.hpp>

#include <terrace/context.hpp>
#include <terrace/parser.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "failure.hpp"
#include "paths.hpp"

namespace terrace {
namespace {

// A file of exactly this many bytes is still read; one byte more and readToEnd gives up.
constexpr std::size_t maxFileSize = 0x100000;

Error fileSystemError(int code) {
  switch (code) {
    case ENOENT: return Error::FileNotFound;
    case EACCES:
    case EPERM: return Error::AccessDenied;
    case ENOTDIR: return Error::NotDir;
    case ENAMETOOLONG: return Error::NameTooLong;
    case ELOOP: return Error::SymLinkLoop;
    case ENOMEM: return Error::OutOfMemory;
    default: return Error::Unexpected;
  }
}

std::pmr::string canonicalPath(std::pmr::memory_resource* allocator, std::string_view path) {
  if (!paths::SystemPath::fits(path)) throw Failure{Error::NameTooLong};
  const paths::SystemPath systemPath(path);
  // Opening the path shows that it can be read, which resolving it does not. O_NONBLOCK keeps the
  // call from waiting for a writer if the path names a FIFO.
  const int file = ::open(systemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) throw Failure{fileSystemError(errno)};
  ::close(file);

  // realpath requires room for PATH_MAX bytes when it is given a buffer.
  std::array<char, PATH_MAX> canonical;
  if (!::realpath(systemPath.c_str(), canonical.data())) throw Failure{fileSystemError(errno)};
  return {canonical.data(), allocator};
}

// Returns the empty optional's own type, so callers can pass it straight on as their result once a
// system failure has been ruled out.
std::nullopt_t unreadable(int code) {
  paths::throwIfSystemFailed(code);
  return std::nullopt;
}

// The reported size is only a hint: a file may grow, and some report none.
std::optional<std::pmr::string> readToEnd(std::pmr::memory_resource* allocator, int file) {
  struct stat status {};
  if (::fstat(file, &status) != 0) return unreadable(errno);
  // One byte more than expected, so that the read which finds the end needs no larger buffer.
  const std::size_t expected = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 1023;
  // A file of 5000 bytes gets a buffer of 5001: after the content is in, one byte is free for the
  // read that returns 0.
  std::pmr::string text(std::min(expected, maxFileSize) + 1, '\0', allocator);

  for (std::size_t size = 0; size <= maxFileSize;) {
    // A full buffer must grow first, since a read of zero bytes returns 0 and would pass for the
    // end of the file.
    if (size == text.size()) text.resize(std::min(size * 2, maxFileSize + 1));
    const ssize_t count = ::read(file, text.data() + size, text.size() - size);
    if (count > 0) {
      size += static_cast<std::size_t>(count);
    } else if (count == 0) {
      // Cuts off the unused rest of the buffer, which would otherwise reach the parser as NUL
      // characters.
      text.resize(size);
      // Only a read that reports the end leads here, so a short read never truncates the text.
      return text;
    } else if (errno != EINTR) {
      return unreadable(errno);
    }
  }
  // Reached when the file is over the limit; to the caller it looks like a file that is not there.
  return std::nullopt;
}

std::optional<std::pmr::string> resolve(std::pmr::memory_resource* allocator,
                                        std::string_view path) {
  const int file = ::open(paths::SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return unreadable(errno);
  // Closes the descriptor when reading throws, too, for instance when the buffer cannot be
  // allocated.
  const OnExit close([file] { ::close(file); });
  return readToEnd(allocator, file);
}

}  // namespace

Result<ViewEngine> ViewEngine::init(std::pmr::memory_resource* allocator,
                                    const Options& options) noexcept {
  // A C string would stop at the NUL and name a different directory.
  if (paths::holdsNul(options.mixinsDir.value_or(""))) return Error::FileNotFound;
  return catchFailures<ViewEngine>([&] { return ViewEngine(allocator, options); });
}

ViewEngine::ViewEngine(std::pmr::memory_resource* allocator, const Options& options)
    : viewsPath_(canonicalPath(allocator, options.viewsDir)),
      mixinsPath_(allocator),
      pretty_(options.pretty) {
  // Relies on viewsPath_ being initialized already. Without the option the path stays empty, which
  // tells the runtime not to look for mixins on disk.
  if (options.mixinsDir) mixinsPath_ = paths::join(allocator, viewsPath_, *options.mixinsDir);
}

Result<Document> ViewEngine::parse(std::pmr::memory_resource* allocator,
                                   std::string_view source) const noexcept {
  const Result<Document> document = parser::parseSource(allocator, source);
  // Callers see one error for any failure to parse, whatever the parser reported.
  return document ? document : Error::ParseError;
}

Result<std::pmr::string> ViewEngine::render(std::pmr::memory_resource* allocator,
                                            const Document& document, const void* data,
                                            Converter convert) const noexcept {
  return catchFailures<std::pmr::string>([&] {
    Context context(allocator);
    context.pushScope();
    const Value record = convert(allocator, data);
    // The converter has to return an object, whose fields become the template's variables.
    record.getIf<Value::Object>()->forEach(
        [&](const Key& name, const Value& value) { context.set(name, value); });

    Runtime runtime(allocator, &context,
                    {.indent = "  ",
                     .baseDir = viewsPath_,
                     .fileResolver = createFileResolver(),
                     .mixinsDir = mixinsPath_,
                     .pretty = pretty_,
                     .selfClosing = true});
    // The result must own its text, because the runtime and its output buffer are gone when this
    // lambda returns.
    return runtime.renderOwned(document);
  });
}

FileResolver ViewEngine::createFileResolver() noexcept { return resolve; }

}  // namespace terrace
