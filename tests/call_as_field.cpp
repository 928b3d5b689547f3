// Must not compile, and must say why.
#include <terrace/to_value.hpp>

#include <string>

struct Person {
  std::string fullName() const;
  const std::string& nickname() const;
};
TERRACE_RECORD(Person, fullName(), nickname())
