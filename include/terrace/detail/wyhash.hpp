// Wyhash, final version 4. The hash decides the order in which an object's entries are rendered,
// so it must give the same numbers on every platform and in every release.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace terrace::detail {

/// The `Size` bytes from `offset` on as a little-endian number. Compiles to one load.
template <std::size_t Size>
constexpr std::uint64_t readWord(std::string_view text, std::size_t offset) noexcept {
  if constexpr (Size == 1) {
    return static_cast<unsigned char>(text[offset]);
  } else {
    return readWord<Size / 2>(text, offset) | readWord<Size / 2>(text, offset + Size / 2)
                                                  << 4 * Size;
  }
}

/// The low and the high half of the full product.
constexpr std::pair<std::uint64_t, std::uint64_t> multiply(std::uint64_t a,
                                                           std::uint64_t b) noexcept {
  const __uint128_t product = static_cast<__uint128_t>(a) * b;
  return {static_cast<std::uint64_t>(product), static_cast<std::uint64_t>(product >> 64)};
}

constexpr std::uint64_t mix(std::uint64_t a, std::uint64_t b) noexcept {
  const auto [low, high] = multiply(a, b);
  return low ^ high;
}

constexpr std::uint64_t wyhash(std::uint64_t seed, std::string_view key) noexcept {
  constexpr std::array<std::uint64_t, 4> secret = {0xa0761d6478bd642f, 0xe7037ed1a0b428db,
                                                   0x8ebc6af09c88c6e3, 0x589965cc75374cc3};
  const auto absorb = [&](std::uint64_t state, std::size_t offset, std::uint64_t salt) {
    return mix(readWord<8>(key, offset) ^ salt, readWord<8>(key, offset + 8) ^ state);
  };

  const std::size_t size = key.size();
  seed ^= mix(seed ^ secret[0], secret[1]);
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (size > 16) {
    std::size_t offset = 0;
    std::uint64_t second = seed;
    std::uint64_t third = seed;
    for (; size - offset > 48; offset += 48) {
      seed = absorb(seed, offset, secret[1]);
      second = absorb(second, offset + 16, secret[2]);
      third = absorb(third, offset + 32, secret[3]);
    }
    seed ^= second ^ third;
    for (; size - offset > 16; offset += 16) seed = absorb(seed, offset, secret[1]);
    a = readWord<8>(key, size - 16);
    b = readWord<8>(key, size - 8);
  } else if (size >= 4) {
    const std::size_t step = size / 8 * 4;
    a = readWord<4>(key, 0) << 32 | readWord<4>(key, step);
    b = readWord<4>(key, size - 4) << 32 | readWord<4>(key, size - 4 - step);
  } else if (size > 0) {
    a = readWord<1>(key, 0) << 16 | readWord<1>(key, size / 2) << 8 | readWord<1>(key, size - 1);
  }
  const auto [low, high] = multiply(a ^ secret[1], b ^ seed);
  return mix(low ^ secret[0] ^ size, high ^ secret[1]);
}

}  // namespace terrace::detail
