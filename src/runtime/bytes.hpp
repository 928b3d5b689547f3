// Copying and screening short texts. A page is mostly pieces of a few bytes, for which a call to
// the C library would cost more than the work. A text that is no multiple of the word size is
// covered by words that overlap, so that no byte outside it is read.
#pragma once

#include <terrace/detail/output_buffer.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace terrace::bytes {

/// Sixteen bytes in the compiler's own vector type, which it maps to SSE2, NEON or plain code.
using Chunk = std::uint64_t __attribute__((vector_size(16)));

template <class Word>
[[gnu::always_inline]] inline Word copyWord(char* to, std::string_view text, std::size_t offset) {
  Word word;
  std::memcpy(&word, text.data() + offset, sizeof word);
  std::memcpy(to + offset, &word, sizeof word);
  return word;
}

template <class Word>
[[gnu::always_inline]] inline Chunk copyEnds(char* to, std::string_view text) {
  return Chunk{copyWord<Word>(to, text, 0), copyWord<Word>(to, text, text.size() - sizeof(Word))};
}

/// Copies a text and shows every byte of it to `inspect`, in chunks that NUL bytes may fill up.
template <class Inspect>
[[gnu::always_inline]] inline void copyChunks(char* to, std::string_view text, Inspect inspect) {
  const std::size_t size = text.size();
  if (size < 4) {
    if (size >= 2) {
      inspect(copyEnds<std::uint16_t>(to, text));
    } else if (size == 1) {
      inspect(copyEnds<std::uint8_t>(to, text));
    }
  } else if (size < 8) {
    inspect(copyEnds<std::uint32_t>(to, text));
  } else if (size <= sizeof(Chunk)) {
    inspect(copyEnds<std::uint64_t>(to, text));
  } else {
    const std::size_t last = size - sizeof(Chunk);
    for (std::size_t i = 0; i < last; i += sizeof(Chunk)) inspect(copyWord<Chunk>(to, text, i));
    inspect(copyWord<Chunk>(to, text, last));
  }
}

/// Returns the end of the copy.
[[gnu::always_inline]] inline char* copy(char* to, std::string_view text) {
  copyChunks(to, text, [](Chunk) {});
  return to + text.size();
}

template <std::size_t Width>
[[gnu::always_inline]] inline char* copy(char* to, detail::Padded<Width> text) {
  if (text.size() <= Width) [[likely]] {
    std::memcpy(to, text.data(), Width);
  } else {
    std::memcpy(to, text.data(), text.size());
  }
  return to + text.size();
}

/// Copies a text and tells whether it is free of the five bytes that HTML needs escaped.
[[gnu::always_inline]] inline bool copyIsPlain(char* to, std::string_view text) {
  using Bytes = unsigned char __attribute__((vector_size(16)));
  Chunk special{};
  copyChunks(to, text, [&special](Chunk chunk) {
    const auto c = std::bit_cast<Bytes>(chunk);
    // & and ' differ in one bit, and so do < and >.
    special |= std::bit_cast<Chunk>(((c | 1) == '\'') | ((c | 2) == '>') | (c == '"'));
  });
  return (special[0] | special[1]) == 0;
}

}  // namespace terrace::bytes
