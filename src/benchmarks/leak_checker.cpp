#include "leak_checker.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace terrace::benchmark {
namespace {

std::pmr::memory_resource& heap() { return *std::pmr::new_delete_resource(); }

void beginReport(const void* address) {
  std::fprintf(stderr, "error(gpa): memory address 0x%" PRIxPTR " ",
               reinterpret_cast<std::uintptr_t>(address));
}

}  // namespace

[[gnu::noinline]] LeakChecker::StackTrace LeakChecker::StackTrace::capture() {
  constexpr int ownFrames = 2;  // this function and the allocator's
  StackTrace trace;
  std::array<void*, ownFrames + std::tuple_size_v<decltype(frames)>> all{};
  trace.count = std::max(::backtrace(all.data(), all.size()) - ownFrames, 0);
  std::copy(all.begin() + ownFrames, all.end(), trace.frames.begin());
  return trace;
}

void LeakChecker::StackTrace::print(const char* heading) const {
  std::fprintf(stderr, "%s: \n", heading);
  ::backtrace_symbols_fd(frames.data(), count, STDERR_FILENO);
}

LeakChecker::~LeakChecker() {
  for (const auto& [address, block] : blocks_) {
    if (!block.live) continue;
    beginReport(address);
    block.allocatedAt.print("leaked");
    heap().deallocate(address, block.size, block.alignment);
  }
}

void* LeakChecker::do_allocate(std::size_t size, std::size_t alignment) {
  const Block block{size, alignment, StackTrace::capture()};
  const std::scoped_lock lock(mutex_);
  void* address = heap().allocate(size, alignment);
  try {
    blocks_.insert_or_assign(address, block);
  } catch (...) {
    heap().deallocate(address, size, alignment);
    throw;
  }
  return address;
}

void LeakChecker::do_deallocate(void* address, std::size_t size, std::size_t alignment) {
  const StackTrace here = StackTrace::capture();
  const std::scoped_lock lock(mutex_);
  const auto found = blocks_.find(address);
  if (found == blocks_.end()) {
    beginReport(address);
    return here.print("was not allocated here. Free");
  }

  Block& block = found->second;
  if (!block.live) {
    beginReport(address);
    block.allocatedAt.print("was freed twice. Allocation");
    block.freedAt.print("First free");
    return here.print("Second free");
  }
  if (size != block.size || alignment != block.alignment) {
    beginReport(address);
    std::fprintf(stderr, "has size %zu and alignment %zu but was freed with %zu and %zu. ",
                 block.size, block.alignment, size, alignment);
    block.allocatedAt.print("Allocation");
    here.print("Free");
  }
  block.live = false;
  block.freedAt = here;
  heap().deallocate(address, block.size, block.alignment);
}

}  // namespace terrace::benchmark
