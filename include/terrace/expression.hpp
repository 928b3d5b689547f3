#pragma once

#include <terrace/key.hpp>
#include <terrace/value.hpp>

#include <cstddef>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>

namespace terrace {

/// An expression as it was written, and beside it what that text means, worked out once.
struct Expression {
  /// A variable and the members that follow it, or a constant when `path` is empty.
  struct Term {
    std::span<const Key> path = {};
    Value constant = {};
  };

  std::string_view text;
  /// What the "+" signs separate. There is at least one.
  std::span<const Term> terms;

  bool isConcatenation() const noexcept { return terms.size() != 1; }
};

namespace expression {

/// Every text is an expression: what is neither a constant nor a concatenation names a variable.
/// The result borrows `text` and stays in `allocator`, which may throw `std::bad_alloc`.
Expression parse(std::pmr::memory_resource* allocator, std::string_view text);

/// The position of the first "+" outside quotes and brackets.
std::optional<std::size_t> findConcatOperator(std::string_view text) noexcept;

}  // namespace expression
}  // namespace terrace
