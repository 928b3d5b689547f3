/*
 * Shared helpers for the tests: tables of examples, generated sources, a memory resource that
 * counts and refuses, and a directory that removes itself. `expectAll` runs a function over a
 * table and reports each mismatch with its source. The string helpers build inputs too long to
 * write out, and the two classes give a test control over memory and files.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory_resource>
#include <new>
#include <string>
#include <string_view>

namespace terrace::test {

// Holds views only. Strings built inside an example list live until the call that takes the list
// is over, which is long enough. A source with a NUL in it needs the `sv` suffix, or it ends
// there.
struct Example {
  std::string_view source;
  std::string_view expected;
};

template <class Run>
void expectAll(Run run, std::initializer_list<Example> examples) {
  for (const auto& [source, expected] : examples) {
    EXPECT_EQ(run(source), expected) << "for the template:\n" << source;
  }
}

inline std::string repeat(std::string_view text, std::size_t count) {
  std::string result;
  for (std::size_t i = 0; i < count; ++i) result += text;
  return result;
}

/// `count` copies of a line, each indented one space further than the last.
inline std::string ladder(std::string_view line, std::size_t count) {
  // Each line is nested in the one before, so `count` is also the depth: 3 copies of `a` have 0, 1
  // and 2 spaces.
  std::string result;
  for (std::size_t i = 0; i < count; ++i) result.append(i, ' ').append(line).append("\n");
  return result;
}

/// Counts what is asked of it, and refuses on demand.
struct MeteredResource final : std::pmr::memory_resource {
  std::pmr::memory_resource* upstream = std::pmr::new_delete_resource();
  std::size_t failingCall = SIZE_MAX;  // counted from 0
  std::size_t limit = SIZE_MAX;        // of the bytes in use
  std::size_t calls = 0;
  std::size_t bytesInUse = 0;

  void* do_allocate(std::size_t size, std::size_t alignment) override {
    // Refused calls are counted too. Subtracting avoids an overflow of the sum, but `limit` must
    // not be set below `bytesInUse`, or the difference wraps around.
    if (calls++ == failingCall || size > limit - bytesInUse) throw std::bad_alloc();
    bytesInUse += size;
    return upstream->allocate(size, alignment);
  }
  void do_deallocate(void* block, std::size_t size, std::size_t alignment) override {
    bytesInUse -= size;
    upstream->deallocate(block, size, alignment);
  }
  // Memory can be returned only to the object that counted it.
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

class TempDir {
 public:
  TempDir() {
    std::string pattern = std::filesystem::temp_directory_path() / "terrace-XXXXXX";
    // `mkdtemp` writes the final name over the X's, so it needs a buffer that it may change. The
    // canonical form has no symbolic links left in it.
    path_ = std::filesystem::canonical(::mkdtemp(pattern.data()));
  }
  // A copy would delete the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { std::filesystem::remove_all(path_); }

  // Joining an empty name would add a trailing separator.
  std::string path(std::string_view name = {}) const { return name.empty() ? path_ : path_ / name; }

  void write(std::string_view name, std::string_view text) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    // Binary mode keeps line ends as given. The temporary stream closes with this statement, so
    // the file is complete before anything reads it.
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace terrace::test
