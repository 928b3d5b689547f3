/*
 * Converts C++ objects into template values and compares them in a short notation that names the
 * kind of each scalar. `converted` does the conversion and `show` walks the result, going into
 * arrays and objects. The tests move from scalars and strings to ranges and then to records, whose
 * entries must come in the order that a `StringMap` would give them. They also check which values
 * borrow from the host object and which must be copied.
 */
#include <terrace/arena.hpp>
#include <terrace/to_value.hpp>

#include <array>
#include <list>
#include <span>
#include <vector>

#include "support.hpp"

namespace terrace::test {
namespace {

std::string show(const Value& value) {
  Arena arena;
  std::string shown;
  if (const auto* array = value.getIf<Value::Array>()) {
    for (const Value& item : *array) shown.append(show(item)).append(",");
    return std::string("[").append(shown).append("]");
  }
  if (const auto* object = value.getIf<Value::Object>()) {
    object->forEach([&](const Key& key, const Value& entry) {
      shown.append(key.text()).append(":").append(show(entry)).append(",");
    });
    return std::string("{").append(shown).append("}");
  }
  // Indexed by the number of the kind, so the order must match the enumeration. Arrays and objects
  // have returned above and need no entry.
  constexpr std::array kinds = {"null", "b:", "i:", "f:", "s:"};
  return shown.append(kinds[static_cast<std::size_t>(value.kind())]).append(value.toString(&arena));
}

// Taking a reference keeps an array an array; by value it would decay to a pointer and lose its
// length.
template <class T>
std::string converted(const T& host) {
  // Must outlive the call to `show`, as the value may point into it.
  Arena arena;
  return show(runtime::toValue(&arena, host));
}

TEST(ToValue, Scalars) {
  EXPECT_EQ(converted(true), "b:true");
  EXPECT_EQ(converted(std::int8_t{-1}), "i:-1");
  EXPECT_EQ(converted(UINT32_MAX), "i:4294967295");
  // A plain char counts as unsigned, even on platforms where it is signed and this one would be
  // -1.
  EXPECT_EQ(converted('\xff'), "i:255");
  EXPECT_EQ(converted(0.5F), "f:0.5");
  EXPECT_EQ(converted(Value::integer(3)), "i:3");
  EXPECT_EQ(converted(std::optional<int>()), "null");
  EXPECT_EQ(converted(std::optional<int>(0)), "i:0");
}

TEST(ToValue, Strings) {
  // Has no terminating NUL, so the length must come from the array. The literal below has a third
  // byte, the NUL, which must not show up.
  const char full[2] = {'a', 'b'};
  EXPECT_EQ(converted(full), "s:ab");
  EXPECT_EQ(converted("ab"), "s:ab");
  EXPECT_EQ(converted<const char*>("ab"), "s:ab");
  EXPECT_EQ(converted<const char*>(nullptr), "null");

  const std::string text = "borrowed";
  // This resource throws on every allocation, so the string can only be borrowed. The value is
  // therefore valid no longer than `text`.
  const Value value = runtime::toValue(std::pmr::null_memory_resource(), text);
  EXPECT_EQ(value.getIf<std::string_view>()->data(), text.data());
}

/// A range whose items are gone as soon as they have been read.
struct Words {
  struct Iterator {
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    char letter;
    // Returns a temporary, so a value that merely viewed it would dangle; the conversion has to
    // copy the characters.
    std::string operator*() const { return repeat({&letter, 1}, 20); }
    Iterator& operator++() { return ++letter, *this; }
    // The standard iterator concepts require this form as well, even where a loop uses only the
    // other.
    [[maybe_unused]] Iterator operator++(int) { return {letter++}; }
    bool operator==(const Iterator&) const = default;
  };
  Iterator begin() const { return {'a'}; }
  Iterator end() const { return {'c'}; }
  // Must agree with the iterators: from `a` up to, but not including, `c`.
  std::size_t size() const { return 2; }
};

TEST(ToValue, Lists) {
  const int pair[] = {1, 2};
  EXPECT_EQ(converted(pair), "[i:1,i:2,]");
  EXPECT_EQ(converted(&pair), "[i:1,i:2,]");
  EXPECT_EQ(converted<const std::vector<int>*>(nullptr), "null");
  // `std::vector<bool>` yields proxy objects instead of bools, and they must still become
  // booleans.
  EXPECT_EQ(converted(std::list<std::vector<bool>>{{true}, {}}), "[[b:true,],[],]");
  // The optional is filled with an empty span, so the result is an empty list and not null.
  EXPECT_EQ(converted(std::optional<std::span<const int>>(std::in_place)), "[]");
  EXPECT_EQ(converted(Words()), "[s:aaaaaaaaaaaaaaaaaaaa,s:bbbbbbbbbbbbbbbbbbbb,]");
}

struct Nothing {};
TERRACE_RECORD(Nothing)

struct Borrower {
  const std::string& name;
  unsigned id : 4;
};
// No pointer to member can be formed for a reference or a bit-field, so the fields have to be read
// by name from the object.
TERRACE_RECORD(Borrower, id, name)

struct Heir : Borrower {};
// Lists an inherited field; `name` is not listed and so is missing from the result.
TERRACE_RECORD(Heir, id)

struct Person {
  int name, balance, age, address, picture, company, email, emailHref, about, tags, friends;
};
TERRACE_RECORD(Person, name, balance, age, address, picture, company, email, emailHref, about, tags,
               friends)

struct Wide {
  int a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z;
  int A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
};
TERRACE_RECORD(Wide, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
               A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z)

TEST(ToValue, Records) {
  EXPECT_EQ(converted(Nothing{}), "{}");
  EXPECT_EQ(converted(Borrower{"oak", 9}), "{id:i:9,name:s:oak,}");
  EXPECT_EQ(converted(Heir{{"oak", 9}}), "{id:i:9,}");
  // The order is that of the map's slots, not of the declaration. A change to the hash or to the
  // growth of the map changes this string.
  EXPECT_EQ(converted(Person{}),
            "{picture:i:0,tags:i:0,friends:i:0,address:i:0,email:i:0,emailHref:i:0,company:i:0,"
            "name:i:0,balance:i:0,age:i:0,about:i:0,}");
}

TEST(ToValue, ARecordHasTheOrderOfAMapFilledFieldByField) {
  constexpr std::string_view names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  StringMap<Value> map(std::pmr::new_delete_resource());
  // The fields go in as `TERRACE_RECORD` lists them, because collisions and growth make the order
  // depend on it; 52 keys reach the growth at the 52nd. Only `Y` is 1, which shows that a value
  // stays with its own key.
  for (const char& name : names) map.put(std::string_view(&name, 1), Value::integer(name == 'Y'));
  Wide wide{};
  wide.Y = 1;
  EXPECT_EQ(converted(wide), show(Value::object(map.view())));
}

}  // namespace
}  // namespace terrace::test
