#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory_resource>
#include <mutex>

namespace terrace::benchmark {

/// A general-purpose allocator over the heap that remembers who asked for each block. It reports
/// double and mismatched frees as they happen and leaks when it ends, all on standard error, and
/// carries on regardless.
class LeakChecker final : public std::pmr::memory_resource {
 public:
  LeakChecker() = default;
  LeakChecker(const LeakChecker&) = delete;
  LeakChecker& operator=(const LeakChecker&) = delete;
  ~LeakChecker() override;

 private:
  struct StackTrace {
    static StackTrace capture();
    void print(const char* heading) const;

    std::array<void*, 6> frames{};
    int count = 0;
  };

  struct Block {
    std::size_t size;
    std::size_t alignment;
    StackTrace allocatedAt;
    StackTrace freedAt = {};
    bool live = true;
  };

  void* do_allocate(std::size_t size, std::size_t alignment) override;
  void do_deallocate(void* address, std::size_t size, std::size_t alignment) override;
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  std::mutex mutex_;
  // A freed block stays until its address is used again, so that a second free can be explained.
  std::map<void*, Block> blocks_;
};

}  // namespace terrace::benchmark
