// Must not compile, and must say why.
#include <terrace/to_value.hpp>

terrace::Value tooWide(std::uint64_t number) { return terrace::runtime::toValue(nullptr, number); }
