#include "runtime/expressions.hpp"
#include "runtime/walk.hpp"

namespace terrace {

void Runtime::visitConditional(const Conditional& conditional) {
  for (const auto& [condition, children, isUnless] : conditional.branches) {
    if (!condition || evaluateExpression(*condition).isTruthy() != isUnless) {
      return visitNodes(children);
    }
  }
}

void Runtime::visitEach(const Each& each) {
  const Value collection = evaluateExpression(each.collection);
  const auto* array = collection.getIf<Value::Array>();
  const auto* object = collection.getIf<Value::Object>();
  if (array ? array->empty() : !object || object->empty()) return visitNodes(each.elseChildren);

  // Nothing else is ever bound in the loop's scope, so its two variables stay where they are.
  const auto scope = openScope(context_);
  Value unnamed;
  Value& item = context_->set(each.itemName, {});
  Value& index = each.indexName ? context_->set(*each.indexName, {}) : unnamed;

  if (array) {
    for (std::size_t i = 0; i < array->size(); ++i) {
      item = (*array)[i];
      index = Value::integer(static_cast<std::int64_t>(i));
      visitNodes(each.children);
    }
  } else {
    object->forEach([&](const Key& key, const Value& value) {
      item = value;
      index = Value::str(key.text());
      visitNodes(each.children);
    });
  }
}

// A template cannot change a variable, so a condition that holds once holds for ever.
void Runtime::visitWhile(const While& loop) {
  constexpr int maxIterations = 10000;
  if (!evaluateExpression(loop.condition).isTruthy()) return;
  for (int i = 0; i < maxIterations; ++i) visitNodes(loop.children);
}

void Runtime::visitCase(const Case& statement) {
  const Value subject = evaluateExpression(statement.expression);
  bool matched = false;
  for (const Case::When& when : statement.whens) {
    matched = matched || valuesEqual(subject, evaluateExpression(when.value));
    if (matched && when.isBreak) return;
    if (matched && !when.children.empty()) return visitNodes(when.children);
  }
  visitNodes(statement.defaultChildren);
}

}  // namespace terrace
