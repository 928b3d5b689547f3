#pragma once

#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>
#include <variant>

namespace terrace {

/// Everything that can go wrong. An error carries no message, only its name.
enum class Error : std::uint8_t {
  OutOfMemory,
  NestingTooDeep,

  // From `Parser`. `ViewEngine::parse` reports every failure as `ParseError`.
  MissingIterator,
  MissingCollection,
  MissingMixinName,
  MissingBlockName,
  ParseError,

  // From a render: an included or extended file cannot be read or does not parse, or memory ran
  // out or the resolver threw while it was loaded.
  TemplateNotFound,

  // From `ViewEngine::init`: the views directory cannot be resolved.
  FileNotFound,
  AccessDenied,
  NotDir,
  NameTooLong,
  SymLinkLoop,

  // Any other failure of the system, or an exception thrown by the host's own code.
  Unexpected,
};

/// The enumerator's name, such as "TemplateNotFound".
std::string_view errorName(Error error) noexcept;

/// An `Error` on its way to a `Result`. A call that returns a `Result` never lets one out; the
/// others say so where they can throw it.
class Failure : public std::exception {
 public:
  explicit Failure(Error error) noexcept : error_(error) {}

  Error error() const noexcept { return error_; }
  const char* what() const noexcept override { return errorName(error_).data(); }

 private:
  Error error_;
};

/// A value or an `Error`: a small subset of `std::expected`. Asking for the one that is not there
/// throws `std::bad_variant_access`.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) noexcept : state_(std::in_place_index<1>, error) {}

  bool has_value() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }
  Error error() const { return std::get<1>(state_); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::move(value()); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(value()); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace terrace
