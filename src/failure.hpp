// How errors travel inside the library: they unwind to the entry point and become values there.
#pragma once

#include <terrace/result.hpp>

#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

namespace terrace {

/// Runs the body of an entry point.
template <class T, class Work>
Result<T> catchFailures(Work work) noexcept {
  try {
    return work();
  } catch (const Failure& failure) {
    return failure.error();
  } catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
  } catch (const std::length_error&) {
    return Error::OutOfMemory;
  } catch (...) {
    return Error::Unexpected;
  }
}

/// Undoes a change of state when the scope ends, however it ends.
template <class Undo>
class OnExit {
 public:
  explicit OnExit(Undo undo) noexcept : undo_(std::move(undo)) {}
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  ~OnExit() { undo_(); }

 private:
  Undo undo_;
};

/// Counts one level of recursion for as long as the result lives.
[[nodiscard]] inline auto nest(std::size_t& nesting, std::size_t limit) {
  if (nesting == limit) [[unlikely]] {
    throw Failure{Error::NestingTooDeep};
  }
  ++nesting;
  return OnExit([&nesting] { --nesting; });
}

}  // namespace terrace
