/*
 * Checks that an arena returns aligned, separate blocks, reuses its memory after a reset and goes
 * on working after a refused request. The tests share one workload that writes its blocks first
 * and reads them back afterwards, so a block overlapping another would show up as changed bytes. A
 * metered upstream resource counts what the arena asks of it.
 */
#include <terrace/arena.hpp>

#include <cstring>
#include <utility>
#include <vector>

#include "support.hpp"

namespace terrace::test {
namespace {

void fill(Arena& arena) {
  std::vector<std::pair<char*, std::size_t>> blocks;
  for (std::size_t i = 0; i < 200; ++i) {
    // Sizes grow from 0 to 39601 bytes and alignments cycle from 1 to 512: round 13 asks for 169
    // bytes aligned to 8.
    const std::size_t size = i * i;
    const std::size_t alignment = std::size_t{1} << i % 10;
    auto* block = static_cast<char*>(arena.allocate(size, alignment));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0U);
    std::memset(block, static_cast<char>(i), size);
    blocks.emplace_back(block, size);
  }
  for (std::size_t i = 0; const auto& [block, size] : blocks) {
    ASSERT_EQ(std::string_view(block, size), std::string(size, static_cast<char>(i++)));
  }
}

TEST(Arena, ResetKeepsItsMemoryAsOneBlock) {
  MeteredResource upstream;
  {
    Arena arena(&upstream);
    fill(arena);
    const std::size_t held = upstream.bytesInUse;
    upstream.calls = 0;
    for (int round = 0; round < 3; ++round) {
      arena.reset();
      fill(arena);
    }
    // Three resets and refills may reach upstream only once between them, so the rounds after the
    // merge must live off the merged block.
    EXPECT_EQ(upstream.calls, 1U);
    EXPECT_EQ(upstream.bytesInUse, held);
    EXPECT_EQ(arena.capacity(), held);
  }
  EXPECT_EQ(upstream.bytesInUse, 0U);
}

TEST(Arena, OutlivesFailures) {
  MeteredResource upstream;
  Arena arena(&upstream);
  fill(arena);
  // So close to SIZE_MAX that adding a header or padding would wrap round to a small size.
  const volatile std::size_t absurd = SIZE_MAX - 8;
  EXPECT_THROW((void)arena.allocate(absurd), std::bad_alloc);
  upstream.failingCall = upstream.calls;
  arena.reset();
  fill(arena);
}

#ifdef TERRACE_TEST_SANITIZED
TEST(ArenaDeathTest, TheSanitizerSeesOverrunsAndStaleUse) {
  Arena arena;
  auto* bytes = static_cast<volatile char*>(arena.allocate(8, 1));
  (void)arena.allocate(8, 1);
  EXPECT_DEATH(bytes[8] = 0, "use-after-poison");
  arena.reset();
  EXPECT_DEATH(bytes[0] = 0, "use-after-poison");
}
#endif

}  // namespace
}  // namespace terrace::test
