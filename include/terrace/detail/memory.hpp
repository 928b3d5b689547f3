// Storage that is never released piece by piece: it goes when its allocator is cleared.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace terrace::detail {

/// Uninitialised room for `count` items.
template <class T>
T* allocate(std::pmr::memory_resource* allocator, std::size_t count) {
  static_assert(std::is_trivially_copyable_v<T>, "no destructor will run");
  return count == 0 ? nullptr : std::pmr::polymorphic_allocator<T>(allocator).allocate(count);
}

/// A copy of a list that outlasts it, in the list's own allocator.
template <class T>
std::span<const T> keep(const std::pmr::vector<T>& list) {
  T* copy = allocate<T>(list.get_allocator().resource(), list.size());
  return {copy, std::uninitialized_copy(list.begin(), list.end(), copy)};
}

inline std::string_view keep(std::pmr::memory_resource* allocator, std::string_view text) {
  char* copy = allocate<char>(allocator, text.size());
  return {copy, text.copy(copy, text.size())};
}

}  // namespace terrace::detail
