// The JSON readers on hostile values, and the outgoing frame writer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "engine/util/json.h"

namespace zv {
namespace {

// Feeds well-formed, ill-typed and broken values to typed JSON readers and checks that what cannot
// be read comes back as the caller's default. A table gives one value per case with the results
// expected from the readers, and one parameterised body stores it under "k" and runs them on it.
// Later cases cover texts that the parser must mark as discarded, and frames that are encoded and
// then parsed back.
constexpr int64_t I_MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t I_MIN = std::numeric_limits<int64_t>::min();
// The defaults differ from 0 and from the empty string, so a fallback can be told from a real
// zero: for a stored 0, a result of 7 would mean the number was ignored.
constexpr int64_t DEF_I = 7;
constexpr double DEF_F = 2.5;
const std::string DEF_S = "dflt";
constexpr bool DEF_B = true;

// One stored value with what the readers must make of it. A value fits some readers and leaves the
// others at their default: a quoted "42" is "42" to jstr but 7 to jint.
struct ReaderCase {
  const char* name;
  const char* value;  // JSON text stored under "k"; null pointer for a missing key
  int64_t as_int;
  double as_float;
  std::string as_str;
  bool as_bool;
  size_t arr_size = 0;  // jarr size (0: the shared empty array)
  size_t obj_size = 0;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

// Numbers are cut toward zero and clamped to the int64 range: -3.9 reads as -3,
// 18446744073709551615 as I_MAX. Names become part of the test names, so they must be unique and
// made of letters, digits and underscores.
const ReaderCase READER_CASES[] = {
    {"missing", nullptr, DEF_I, DEF_F, DEF_S, DEF_B},
    {"null", "null", DEF_I, DEF_F, DEF_S, DEF_B},
    {"int", "42", 42, 42.0, DEF_S, DEF_B},
    {"zero", "0", 0, 0.0, DEF_S, DEF_B},
    {"negative", "-17", -17, -17.0, DEF_S, DEF_B},
    {"float_truncates", "3.9", 3, 3.9, DEF_S, DEF_B},
    {"negative_float_truncates_toward_zero", "-3.9", -3, -3.9, DEF_S, DEF_B},
    {"small_float", "0.5", 0, 0.5, DEF_S, DEF_B},
    {"negative_zero", "-0.0", 0, -0.0, DEF_S, DEF_B},
    {"float_exponent_int", "1e3", 1000, 1000.0, DEF_S, DEF_B},
    {"huge_float_clamps", "1e300", I_MAX, 1e300, DEF_S, DEF_B},
    {"huge_negative_float_clamps", "-1e300", I_MIN, -1e300, DEF_S, DEF_B},
    {"beyond_uint64_is_float", "99999999999999999999", I_MAX, 1e20, DEF_S, DEF_B},
    {"uint64_max_clamps", "18446744073709551615", I_MAX, 18446744073709551615.0, DEF_S, DEF_B},
    {"just_above_int64_max", "9223372036854775808", I_MAX, 9223372036854775808.0, DEF_S, DEF_B},
    {"int64_max", "9223372036854775807", I_MAX, 9223372036854775807.0, DEF_S, DEF_B},
    {"int64_min", "-9223372036854775808", I_MIN, -9223372036854775808.0, DEF_S, DEF_B},
    {"below_int64_min", "-9223372036854775809", I_MIN, -9223372036854775809.0, DEF_S, DEF_B},
    {"numeric_string", "\"42\"", DEF_I, DEF_F, "42", DEF_B},
    {"empty_string", "\"\"", DEF_I, DEF_F, "", DEF_B},
    {"string_true", "\"true\"", DEF_I, DEF_F, "true", DEF_B},
    {"bool_true", "true", DEF_I, DEF_F, DEF_S, true},
    {"bool_false", "false", DEF_I, DEF_F, DEF_S, false},
    {"one_is_not_a_bool", "1", 1, 1.0, DEF_S, DEF_B},
    {"zero_float_is_not_false", "0.0", 0, 0.0, DEF_S, DEF_B},
    {"array", "[1,2,3]", DEF_I, DEF_F, DEF_S, DEF_B, 3, 0},
    {"nested_array", "[[1],[2,[3]]]", DEF_I, DEF_F, DEF_S, DEF_B, 2, 0},
    {"empty_array", "[]", DEF_I, DEF_F, DEF_S, DEF_B, 0, 0},
    {"object", "{\"a\":1,\"b\":{\"c\":[]}}", DEF_I, DEF_F, DEF_S, DEF_B, 0, 2},
    {"array_of_number", "[5]", DEF_I, DEF_F, DEF_S, DEF_B, 1, 0},
};

class JsonReaders : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(JsonReaders, ReadTheValueOrTheDefault) {
  const ReaderCase& c = GetParam();
  // A null pointer leaves the key out, while the text null stores it: {} against {"k":null}. The
  // two rows expect the same defaults, and jhas alone tells them apart.
  std::string text = c.value ? std::string("{\"k\":") + c.value + "}" : "{}";
  Json d = json_parse(text);
  // A discarded document reads as missing throughout, so rows that expect the defaults would pass
  // without testing their value.
  ASSERT_FALSE(d.is_discarded()) << text;
  EXPECT_EQ(jint(d, "k", DEF_I), c.as_int);
  EXPECT_DOUBLE_EQ(jfloat(d, "k", DEF_F), c.as_float);
  EXPECT_EQ(jstr(d, "k", DEF_S), c.as_str);
  EXPECT_EQ(jbool(d, "k", DEF_B), c.as_bool);
  EXPECT_EQ(jarr(d, "k").size(), c.arr_size);
  EXPECT_TRUE(jarr(d, "k").is_array());
  EXPECT_EQ(jobj(d, "k").size(), c.obj_size);
  EXPECT_TRUE(jobj(d, "k").is_object());
  EXPECT_EQ(jhas(d, "k"), c.value != nullptr);
  // The value readers agree with the key readers.
  const Json& v = c.value ? d["k"] : Json();
  // For a missing key v is a null value and must give the same defaults. The key is indexed just
  // when it was written, because operator[] on a non-const object would insert it.
  EXPECT_EQ(jint_v(v, DEF_I), c.as_int);
  EXPECT_EQ(jstr_v(v, DEF_S), c.as_str);
  EXPECT_EQ(jbool_v(v, DEF_B), c.as_bool);
}

INSTANTIATE_TEST_SUITE_P(HostileValues, JsonReaders, ::testing::ValuesIn(READER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The last two texts do not parse, so the readers run on a discarded value. The cut-off {"k":1
// must give the default for k, not the 1 that came before the end.
TEST(JsonReadersOnNonObjects, EveryKeyReadsAsMissing) {
  for (const char* text : {"[1,2]", "\"k\"", "5", "null", "true", "{\"k\":1", "garbage"}) {
    Json d = json_parse(text);
    SCOPED_TRACE(text);
    EXPECT_EQ(jint(d, "k", DEF_I), DEF_I);
    EXPECT_EQ(jfloat(d, "k", DEF_F), DEF_F);
    EXPECT_EQ(jstr(d, "k", DEF_S), DEF_S);
    EXPECT_EQ(jbool(d, "k", DEF_B), DEF_B);
    EXPECT_TRUE(jarr(d, "k").empty());
    EXPECT_TRUE(jobj(d, "k").empty());
    EXPECT_EQ(jfind(d, "k"), nullptr);
  }
  // The shared empty records stay empty whatever callers did before.
  EXPECT_TRUE(empty_json_array().is_array() && empty_json_array().empty());
  EXPECT_TRUE(empty_json_object().is_object() && empty_json_object().empty());
}

TEST(JsonParse, NeverThrows) {
  // A number beyond double range makes the whole frame unreadable; it must fail, not throw.
  for (const char* text :
       {"{\"k\":1e400}", "", "{", "[1,]", "{\"a\":\"\xff\"}", "nul", "{\"k\":01}", "\"\\ud800\""}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(json_parse(text).is_discarded());
  }
  // Deep nesting would overflow the parser's stack long before the socket's size limit; a
  // complete, balanced text past the depth limit is refused, one within it parses.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(json_parse(nested(200000)).is_discarded());
  // One level past the limit and the limit itself are both tried, so an off-by-one in the depth
  // count shows up.
  EXPECT_TRUE(json_parse(nested(MAX_JSON_DEPTH + 1)).is_discarded());
  EXPECT_FALSE(json_parse(nested(MAX_JSON_DEPTH)).is_discarded());
  EXPECT_FALSE(json_parse("{\"s\":\"[[[[[[[[[[\"}").is_discarded())
      << "brackets in strings do not count";
  EXPECT_EQ(jint(json_parse("{\"a\":{\"k\":5}}"), "k"), 0) << "keys are not searched in depth";
}

TEST(JsonParse, RefusesAnythingAfterTheValueANulByteIncluded) {
  using namespace std::string_literals;
  // The s suffix keeps the full length, NUL bytes included. As a plain const char* the text "5\0"
  // would end at the NUL and parse as a sound 5.
  for (const std::string& text :
       {"{\"serverMs\":5}\0{\"x\":1}"s, "{\"serverMs\":5}\0"s, "{\"serverMs\":5} \0 "s, "5\0"s,
        "{\"s\":\"a\0b\"}"s, "\0{\"serverMs\":5}"s, "{\"serverMs\":5}{\"x\":1}"s, "[1] x"s}) {
    SCOPED_TRACE(::testing::PrintToString(text));
    EXPECT_TRUE(json_parse(text).is_discarded());
  }
  // An escaped NUL inside a string is sound, and trailing white space is allowed.
  Json d = json_parse("{\"s\":\"a\\u0000b\"} \r\n\t");
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(jstr(d, "s"), "a\0b"s);
}

TEST(JsonReaders, NonFiniteValuesReadAsTheDefault) {
  // JSON text has no form for NaN or infinity, so the values are put into the object directly.
  Json d = {{"nan", std::nan("")}, {"inf", INFINITY}};
  EXPECT_EQ(jint(d, "nan", DEF_I), DEF_I);
  EXPECT_EQ(jfloat(d, "nan", DEF_F), DEF_F);
  EXPECT_EQ(jint(d, "inf", DEF_I), DEF_I);
  EXPECT_EQ(jfloat(d, "inf", DEF_F), DEF_F);
}

// The outer keys keep the order op, seq, d, while the payload's keys come out sorted: token, b, a
// is written as a, b, token. A payload that is not an object, such as null or [1], becomes {}.
TEST(EncodeOpFrame, KeepsWireOrderAndAlwaysEmitsValidJson) {
  EXPECT_EQ(encode_op_frame("C2S_HANDSHAKE", 3, Json{{"token", "t"}, {"b", 1}, {"a", {1, 2}}}),
            R"({"op":"C2S_HANDSHAKE","seq":3,"d":{"a":[1,2],"b":1,"token":"t"}})");
  EXPECT_EQ(encode_op_frame("C2S_PING", 0, Json()), R"({"op":"C2S_PING","seq":0,"d":{}})");
  EXPECT_EQ(encode_op_frame("C2S_X", -1, Json::array({1})), R"({"op":"C2S_X","seq":-1,"d":{}})");

  // Text from players may hold anything: quotes are escaped, invalid UTF-8 is replaced.
  std::string frame =
      encode_op_frame("C2S_CHAT\"", 9, Json{{"text", std::string("hi \"there\" \xC3\x28 \xFF")}});
  Json back = json_parse(frame);
  ASSERT_FALSE(back.is_discarded()) << frame;
  EXPECT_EQ(jstr(back, "op"), "C2S_CHAT\"");
  EXPECT_EQ(jint(back, "seq"), 9);
  // C3 needs a continuation byte and 28 is none, so C3 becomes U+FFFD (EF BF BD) and 28 stays as
  // the bracket. The lone FF is replaced in the same way.
  EXPECT_EQ(jstr(jobj(back, "d"), "text"), "hi \"there\" \xEF\xBF\xBD( \xEF\xBF\xBD");
  std::string bad_op = encode_op_frame("C2S_\xFF", 1, Json::object());
  EXPECT_FALSE(json_parse(bad_op).is_discarded()) << bad_op;
  EXPECT_EQ(bad_op.rfind("{\"op\":", 0), 0u);
}

}  // namespace
}  // namespace zv
