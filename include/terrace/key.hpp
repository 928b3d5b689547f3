#pragma once

#include <terrace/detail/wyhash.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace terrace {

/// A borrowed name with its hash. The names in a template and the fields of a record become keys
/// when they are parsed or compiled, so that looking a variable up hashes nothing.
class Key {
 public:
  constexpr Key() noexcept : Key(std::string_view()) {}

  template <std::convertible_to<std::string_view> Text>
  constexpr Key(const Text& text) noexcept : text_(text), hash_(detail::wyhash(0, text_)) {
    for (std::size_t i = 0; i < text_.size() && i < sizeof head_; ++i) {
      head_[i / 8] |= detail::readWord<1>(text_, i) << i % 8 * 8;
    }
  }

  constexpr std::string_view text() const noexcept { return text_; }
  constexpr std::uint64_t hash() const noexcept { return hash_; }

  constexpr bool operator==(const Key& other) const noexcept {
    // Written out, because comparing the arrays or the texts would call memcmp.
    if (head_[0] != other.head_[0] || head_[1] != other.head_[1]) return false;
    if (text_.size() != other.text_.size()) return false;
    for (std::size_t i = sizeof head_; i < text_.size(); ++i) {
      if (text_[i] != other.text_[i]) return false;
    }
    return true;
  }

 private:
  std::string_view text_;
  std::uint64_t hash_;
  // The first bytes, packed. For nearly every name they are all there is to compare.
  std::array<std::uint64_t, 2> head_{};
};

}  // namespace terrace
