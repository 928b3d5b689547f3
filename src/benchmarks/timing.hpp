#pragma once

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

namespace terrace::benchmark {

using Nanoseconds = __int128_t;

/// The real-time clock, or 0 if it cannot be read.
inline Nanoseconds now() {
  timespec time{};
  if (::clock_gettime(CLOCK_REALTIME, &time) != 0) return 0;
  return Nanoseconds{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

/// 0 if the clock was set back in between.
constexpr std::uint64_t elapsed(Nanoseconds start, Nanoseconds end) {
  return end > start ? static_cast<std::uint64_t>(end - start) : 0;
}

/// The average in whole microseconds, with a half rounded up. `printf` would round it to even.
inline std::string reportLine(std::uint64_t totalNanoseconds, int renders) {
  const double average = static_cast<double>(totalNanoseconds) / renders / 1000.0;
  return std::string("Average render: ")
      .append(std::to_string(std::llround(average)))
      .append("us\n");
}

}  // namespace terrace::benchmark
