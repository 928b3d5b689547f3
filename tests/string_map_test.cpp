/*
 * Checks the hash function, the keys and the map built on them, from the bottom up. The order of
 * iteration is part of what is tested: it follows the slots and so depends on the hash values, the
 * capacity and, when keys collide, the order of insertion. A metered memory resource shows when
 * the map allocates and lets it run out of memory.
 */
#include <terrace/string_map.hpp>

#include <vector>

#include "support.hpp"

namespace terrace::test {
namespace {

// Each key is followed by a blank, the last one too, so the expected strings end in one.
std::string order(const StringMap<int>& map) {
  std::string keys;
  map.view().forEach([&](const Key& key, int) { keys.append(key.text()).append(" "); });
  return keys;
}

StringMap<int> mapOf(std::initializer_list<std::string_view> keys,
                     std::pmr::memory_resource* allocator = std::pmr::new_delete_resource()) {
  StringMap<int> map(allocator);
  for (const std::string_view key : keys) map.put(key, 0);
  return map;
}

// Any change to the hash moves keys to other slots and so changes the order in which maps are
// iterated. The lengths 16 and 17, and 48 and 49, lie on both sides of the points where the
// algorithm changes its way of reading the input.
TEST(Wyhash, CheckValues) {
  using detail::wyhash;
  EXPECT_EQ(wyhash(0, ""), 0x0409638ee2bde459U);
  EXPECT_EQ(wyhash(1, "a"), 0xa8412d091b5fe0a9U);
  EXPECT_EQ(wyhash(2, "abc"), 0x32dd92e4b2915153U);
  EXPECT_EQ(wyhash(3, "message digest"), 0x8619124089a3a16bU);
  EXPECT_EQ(wyhash(4, "abcdefghijklmnopqrstuvwxyz"), 0x7a43afb61d7f5f40U);
  EXPECT_EQ(wyhash(5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
            0xff42329b90e50d58U);
  EXPECT_EQ(wyhash(6, repeat("1234567890", 8)), 0xc39cab13b115aad3U);
  EXPECT_EQ(wyhash(0, repeat("a", 16)), 0xdd28706f538dfa42U);
  EXPECT_EQ(wyhash(0, repeat("a", 17)), 0xdc2dc4eb06af8326U);
  EXPECT_EQ(wyhash(0, repeat("a", 48)), 0x504ade778b20083aU);
  EXPECT_EQ(wyhash(0, repeat("a", 49)), 0x88ad69679ba7c052U);
}

TEST(Key, EveryByteAndTheLengthCount) {
  const std::string text(24, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string other = text;
    EXPECT_TRUE(Key(text) == Key(other));
    // Differs in the top bit of one byte, so a comparison that skips byte i would still see equal
    // keys.
    other[i] = '\x80';
    EXPECT_FALSE(Key(text) == Key(other)) << i;
    // Both prefixes are all zeros and differ only in length, which must count as well.
    EXPECT_FALSE(Key(text.substr(0, i)) == Key(text.substr(0, i + 1))) << i;
  }
}

TEST(StringMap, IteratesInSlotOrder) {
  // These two keys collide, so the one that was put first comes first.
  EXPECT_EQ(order(mapOf({"id", "name"})), "id name ");
  EXPECT_EQ(order(mapOf({"name", "id"})), "name id ");

  auto map = mapOf({"name", "balance", "age", "address", "picture", "company"});
  EXPECT_EQ(order(map), "picture company address name balance age ");
  map.put("name", 1);  // a full table grows even for a key that it has
  EXPECT_EQ(order(map), "picture address company name balance age ");
  EXPECT_EQ(map.count(), 6U);
  EXPECT_EQ(*map.get("name"), 1);
}

TEST(StringMap, GrowsAtEightyPerCentAndKeepsItsStorageWhenCleared) {
  std::vector<std::string> keys;
  for (int i = 0; i < 60; ++i) keys.push_back(std::to_string(i));
  MeteredResource memory;
  {
    StringMap<std::size_t> map(&memory);
    std::vector<std::size_t> growths;
    // The second round adds no growth to the list, which shows that `clear` keeps the storage.
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t calls = memory.calls;
        EXPECT_EQ(map.get(keys[i]), nullptr);
        map.put(keys[i], i);
        // Read after the put, so the count includes the key that caused the allocation.
        if (memory.calls != calls) growths.push_back(map.count());
      }
      for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(*map.get(keys[i]), i);
      map.clear();
      EXPECT_TRUE(map.view().empty());
    }
    // The first key allocates. The others are the first keys beyond 80 per cent of 8, 16, 32 and
    // 64 slots, which is 6, 12, 25 and 51.
    EXPECT_EQ(growths, (std::vector<std::size_t>{1, 7, 13, 26, 52}));
  }
  EXPECT_EQ(memory.bytesInUse, 0U);
}

TEST(StringMap, WithoutMemoryOnlyANewKeyFails) {
  MeteredResource memory;
  // Six keys fill the table, so the next put wants to grow it.
  auto map = mapOf({"a", "b", "c", "d", "e", "f"}, &memory);
  memory.limit = memory.bytesInUse;
  EXPECT_THROW(map.put("g", 1), std::bad_alloc);
  // This put cannot grow the table either, but the key is present and its value can be replaced in
  // place.
  map.put("a", 2);
  EXPECT_EQ(*map.get("a"), 2);
  EXPECT_EQ(map.count(), 6U);
}

}  // namespace
}  // namespace terrace::test
