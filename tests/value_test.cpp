#include <terrace/arena.hpp>
#include <terrace/value.hpp>

#include <cmath>
#include <limits>
#include <utility>

#include "support.hpp"

namespace terrace::test {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Value, TextAndTruth) {
  struct Row {
    Value value;
    std::string text;
    bool truthy;
  };
  const Value item;
  const Row rows[] = {
      {Value(), "", false},
      {Value::boolean(true), "true", true},
      {Value::boolean(false), "false", false},
      {Value::integer(0), "0", false},
      {Value::integer(INT64_MIN), "-9223372036854775808", true},
      {Value::str(""), "", false},
      {Value::str("0"), "0", true},
      {Value::array({}), "[Array]", false},
      {Value::array({&item, 1}), "[Array]", true},
      {Value::object({}), "[Object]", true},
      {Value::floating(-0.0), "-0", false},
      {Value::floating(100), "100", true},
      {Value::floating(-123.456), "-123.456", true},
      {Value::floating(0.1 + 0.2), "0.30000000000000004", true},
      {Value::floating(1e-7), "0.0000001", true},
      {Value::floating(1e23), "100000000000000000000000", true},
      {Value::floating(5e-324), std::string("0.").append(323, '0').append("5"), true},
      {Value::floating(-infinity), "-inf", true},
      {Value::floating(std::copysign(nan, 1)), "nan", true},
      {Value::floating(std::copysign(nan, -1)), "-nan", true},
  };
  Arena arena;
  for (const auto& [value, text, truthy] : rows) {
    EXPECT_EQ(value.toString(&arena), text);
    EXPECT_EQ(value.isTruthy(), truthy) << text;
  }
}

TEST(Value, ParsingIntegers) {
  const std::pair<std::string_view, std::int64_t> good[] = {{"+007", 7},
                                                            {"-0", 0},
                                                            {"1__0", 10},
                                                            {"9223372036854775807", INT64_MAX},
                                                            {"-9223372036854775808", INT64_MIN}};
  for (const auto& [text, number] : good) EXPECT_EQ(parseInteger(text), number) << text;
  for (const char* text : {"", "-", "--1", "_1", "-_1", "1_", " 1", "1.0", "0x1",
                           "9223372036854775808", "-9223372036854775809", "18446744073709551617"}) {
    EXPECT_FALSE(parseInteger(text)) << text;
  }
}

}  // namespace
}  // namespace terrace::test
