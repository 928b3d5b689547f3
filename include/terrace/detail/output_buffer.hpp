#pragma once

#include <cstddef>
#include <memory_resource>
#include <string_view>

namespace terrace::detail {

/// A growing run of bytes. Unlike a string it lets the writer fill its spare room directly, and
/// appending to it costs no call.
class OutputBuffer {
 public:
  /// How far a writer may scribble beyond the room that it asked for.
  static constexpr std::size_t slack = 32;

  explicit OutputBuffer(std::pmr::memory_resource* allocator) noexcept : allocator_(allocator) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;
  ~OutputBuffer() { release(); }

  /// Where the next `size` bytes go. They count once they are committed.
  char* prepare(std::size_t size) {
    if (size > static_cast<std::size_t>(limit_ - end_)) [[unlikely]] {
      grow(size);
    }
    return end_;
  }

  void commit(char* end) noexcept { end_ = end; }

  std::string_view view() const noexcept { return {begin_, end_}; }

 private:
  std::size_t capacity() const noexcept { return static_cast<std::size_t>(limit_ - begin_); }
  void grow(std::size_t size);
  void release() noexcept;

  std::pmr::memory_resource* allocator_;
  char* begin_ = nullptr;
  char* end_ = nullptr;
  char* limit_ = nullptr;
};

/// A text whose storage has at least `Width` bytes, however short the text is. It is appended by
/// one move of that width, of which the excess falls into the buffer's slack.
template <std::size_t Width>
struct Padded : std::string_view {
  static_assert(Width <= OutputBuffer::slack);
};

}  // namespace terrace::detail
