#pragma once

#include <terrace/ast.hpp>
#include <terrace/key.hpp>
#include <terrace/string_map.hpp>
#include <terrace/value.hpp>

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace terrace {

/// The variables and mixins of one render. Names, values and definitions are borrowed. Whatever
/// adds something may throw `std::bad_alloc`, and invalidates the pointers that lookups returned.
class Context {
 public:
  explicit Context(std::pmr::memory_resource* allocator) noexcept
      : scopes_(allocator), mixins_(allocator) {}

  void pushScope() {
    if (scopeDepth_ == scopes_.size()) scopes_.emplace_back(scopes_.get_allocator().resource());
    ++scopeDepth_;
  }

  /// Does nothing when no scope is open.
  void popScope() noexcept {
    if (scopeDepth_ > 0) scopes_[--scopeDepth_].clear();
  }

  std::size_t scopeDepth() const noexcept { return scopeDepth_; }

  /// Binds a name in the innermost scope, which it opens if there is none. Returns the variable.
  Value& set(const Key& name, const Value& value) {
    if (scopeDepth_ == 0) pushScope();
    return scopes_[scopeDepth_ - 1].put(name, value);
  }

  /// The innermost binding of a name, or null.
  const Value* get(const Key& name) const noexcept {
    for (std::size_t depth = scopeDepth_; depth > 0; --depth) {
      if (const Value* value = scopes_[depth - 1].get(name)) return value;
    }
    return nullptr;
  }

  /// Replaces any earlier definition of the same name.
  void defineMixin(const MixinDef& mixin) { mixins_.put(mixin.name, mixin); }
  const MixinDef* getMixin(const Key& name) const noexcept { return mixins_.get(name); }

 private:
  // Closed scopes stay, emptied, so that a loop or a call allocates only the first time round.
  std::pmr::vector<StringMap<Value>> scopes_;
  std::size_t scopeDepth_ = 0;
  StringMap<MixinDef> mixins_;
};

}  // namespace terrace
