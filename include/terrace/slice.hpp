#pragma once

#include <concepts>
#include <cstddef>
#include <iterator>
#include <utility>

namespace terrace {
namespace detail {

/// An array, a vector, a span or the like.
template <class Items, class T>
concept ArrayOf = std::convertible_to<decltype(std::data(std::declval<const Items&>())), const T*>;

}  // namespace detail

/// A read-only view like `std::span<const T>`, for a `T` that holds lists of itself. A span needs
/// its type to be complete, and libc++ insists on it.
template <class T>
class Slice {
 public:
  constexpr Slice() noexcept = default;
  constexpr Slice(const T* data, std::size_t size) noexcept : data_(data), size_(size) {}

  template <detail::ArrayOf<T> Items>
  constexpr Slice(const Items& items) noexcept : Slice(std::data(items), std::size(items)) {}

  constexpr const T* begin() const noexcept { return data_; }
  constexpr const T* end() const noexcept { return data_ + size_; }
  constexpr std::size_t size() const noexcept { return size_; }
  constexpr bool empty() const noexcept { return size_ == 0; }
  constexpr const T& operator[](std::size_t index) const noexcept { return data_[index]; }

 private:
  const T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace terrace
