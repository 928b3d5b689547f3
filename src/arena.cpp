#include <terrace/arena.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define TERRACE_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERRACE_ADDRESS_SANITIZER
#endif
#endif

#ifdef TERRACE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace terrace {
namespace {

// To the address sanitizer a block is one allocation, so it has to be told which bytes are in use.
// A gap after each allocation lets it see an overrun into the next.
#ifdef TERRACE_ADDRESS_SANITIZER
constexpr std::size_t gap = 16;
void poison(void* bytes, std::size_t size) { __asan_poison_memory_region(bytes, size); }
void unpoison(void* bytes, std::size_t size) { __asan_unpoison_memory_region(bytes, size); }
#else
constexpr std::size_t gap = 0;
void poison(void* /*bytes*/, std::size_t /*size*/) {}
void unpoison(void* /*bytes*/, std::size_t /*size*/) {}
#endif

constexpr std::size_t smallestBlock = 4096;
// Small enough that no sum of sizes below can overflow.
constexpr std::size_t largestRequest = std::numeric_limits<std::size_t>::max() / 4;

}  // namespace

struct alignas(std::max_align_t) Arena::Block {
  Block* older;
  std::size_t size;  // with this header
};

void* Arena::do_allocate(std::size_t size, std::size_t alignment) {
  const std::size_t padding = -reinterpret_cast<std::uintptr_t>(cursor_) & (alignment - 1);
  const auto space = static_cast<std::size_t>(limit_ - cursor_);
  if (size >= space || padding + gap > space - size) [[unlikely]] {
    return allocateFromNewBlock(size, alignment);
  }
  std::byte* bytes = cursor_ + padding;
  cursor_ = bytes + size + gap;
  unpoison(bytes, size);
  return bytes;
}

// Out of line, so that the common path above has no registers to save.
[[gnu::noinline]] void* Arena::allocateFromNewBlock(std::size_t size, std::size_t alignment) {
  if (size > largestRequest) throw std::bad_alloc();
  addBlock(std::max({smallestBlock, capacity_ / 2, sizeof(Block) + alignment + size + gap}));
  return do_allocate(size, alignment);
}

void Arena::reset() noexcept {
  if (!newest_) return;
  if (!newest_->older) return rewind();
  const std::size_t total = capacity_;
  release();
  try {
    addBlock(total);
  } catch (...) {
    // Empty is a sound state too, and the next allocation reports the shortage if it lasts.
  }
}

void Arena::addBlock(std::size_t size) {
  newest_ = new (upstream_->allocate(size, alignof(Block))) Block{newest_, size};
  capacity_ += size;
  rewind();
}

void Arena::rewind() noexcept {
  const std::size_t space = newest_->size - sizeof(Block);
  cursor_ = reinterpret_cast<std::byte*>(newest_ + 1);
  limit_ = cursor_ + space;
  poison(cursor_, space);
}

void Arena::release() noexcept {
  while (newest_) {
    Block* block = std::exchange(newest_, newest_->older);
    unpoison(block, block->size);
    upstream_->deallocate(block, block->size, alignof(Block));
  }
  cursor_ = nullptr;
  limit_ = nullptr;
  capacity_ = 0;
}

}  // namespace terrace
