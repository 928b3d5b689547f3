#pragma once

#include <cstddef>
#include <memory_resource>

namespace terrace {

/// A memory resource that hands out its blocks front to back and takes everything back at once.
/// Deallocating does nothing. One thread at a time may use an arena.
class Arena final : public std::pmr::memory_resource {
 public:
  /// Allocates nothing yet. `upstream` must outlive the arena.
  explicit Arena(std::pmr::memory_resource* upstream) noexcept : upstream_(upstream) {}
  Arena() noexcept : Arena(std::pmr::get_default_resource()) {}
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() override { release(); }

  /// Ends the life of everything allocated so far. The memory is kept, as one block of the same
  /// total size, so that the same work done again asks nothing of the upstream resource. If that
  /// block cannot be had, the arena starts afresh.
  ///
  /// Destroy whatever owns memory here first, such as the result of a render. The same holds before
  /// the arena's own end.
  void reset() noexcept;

  /// The bytes held from the upstream resource.
  std::size_t capacity() const noexcept { return capacity_; }

 private:
  struct Block;

  void* do_allocate(std::size_t size, std::size_t alignment) override;
  void do_deallocate(void* /*block*/, std::size_t /*size*/, std::size_t /*alignment*/) override {}
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  void* allocateFromNewBlock(std::size_t size, std::size_t alignment);
  void addBlock(std::size_t size);
  void rewind() noexcept;
  void release() noexcept;

  std::pmr::memory_resource* upstream_;
  Block* newest_ = nullptr;
  std::byte* cursor_ = nullptr;
  std::byte* limit_ = nullptr;
  std::size_t capacity_ = 0;
};

}  // namespace terrace
