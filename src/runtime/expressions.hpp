// The common cases of evaluation, defined here to be inlined into the visitors.
#pragma once

#include <terrace/runtime.hpp>

#include "runtime/output.hpp"

namespace terrace {

[[gnu::always_inline]] inline const Value* Runtime::lookupVariable(
    std::span<const Key> path) const {
  const Value* value = context_->get(path.front());
  for (const Key& member : path.subspan(1)) {
    const auto* object = value ? value->getIf<Value::Object>() : nullptr;
    if (!object) return nullptr;
    value = object->get(member);
  }
  return value;
}

[[gnu::always_inline]] inline const Value& Runtime::evaluateTerm(
    const Expression::Term& term) const {
  static constexpr Value missing;
  if (term.path.empty()) return term.constant;
  const Value* value = lookupVariable(term.path);
  return value ? *value : missing;
}

inline Value Runtime::evaluateExpression(const Expression& expression) const {
  if (expression.isConcatenation()) return Value::str(concatenate(expression.terms));
  return evaluateTerm(expression.terms.front());
}

// Writes what `evaluateText` would give, without building it in the allocator first.
[[gnu::always_inline]] inline void Runtime::writeExpression(const Expression& expression,
                                                            bool escaped) {
  for (const Expression::Term& term : expression.terms) {
    const Value& value = evaluateTerm(term);
    if (const auto* text = value.getIf<std::string_view>()) {
      escaped ? writeEscaped(*text) : write(*text);
    } else if (const auto* number = value.getIf<std::int64_t>()) {
      output_.commit(formatInteger(output_.prepare(maxIntegerText), *number));
    } else {
      write(value.toString(allocator_));  // no other kind's text holds a special byte
    }
  }
}

}  // namespace terrace
