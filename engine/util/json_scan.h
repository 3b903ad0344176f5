// A pull reader over JSON text, for the few payloads that arrive many times a second and are
// decoded straight into plain structs instead of a document (the race snapshot).
//
// It accepts only texts that json_parse accepts and reads the same values from them (numbers
// classed as the document classes them, the j* readers' defaults and truncation). A text it
// refuses may still be valid JSON it does not take (a byte-order mark, say): the caller then
// falls back to json_parse. Never throws, never allocates except for decoded strings.
//
//   JsonScan s(text);
//   if (!s.begin_object()) return false;
//   for (std::string_view k; s.next_key(k);)
//     if (k == "serverMs") ms = s.float_or(0); else s.skip_value();
//   return s.finish();
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/json.h"

namespace zv {

// A number as the document holds it: an unsigned or signed integer when written without a
// fraction or exponent and in range, else a double.
struct JsonNumber {
  enum class Kind { uint, sint, real } kind = Kind::uint;
  uint64_t u = 0;
  int64_t i = 0;
  double d = 0.0;
};
int64_t jint_n(const JsonNumber& n, int64_t def = 0);    // as jint_v reads that number
double jfloat_n(const JsonNumber& n, double def = 0.0);  // as jfloat_v reads that number

class JsonScan {
 public:
  enum class Kind { none, object, array, string, number, boolean, null };
  explicit JsonScan(std::string_view text) : s_(text) {}

  // The kind of the next value (whitespace skipped); none at the end or after an error.
  Kind peek();
  // Objects: '{' consumed; then next_key() before each member: the key decoded and its ':'
  // consumed, false at the closing '}' (consumed) or on an error. Every key's value must be
  // read or skipped before the next call.
  bool begin_object();
  bool next_key(std::string_view& key);
  // Arrays: '[' consumed; then next_element() before each element, false at ']' or an error.
  bool begin_array();
  bool next_element();
  // Scalars; false (and the reader failed) when the next value is not of that kind or is bad.
  bool read_string(std::string& out);
  bool read_number(JsonNumber& out);
  bool skip_value();  // any value, checked as fully as the reads check it
  // The next value read by the j* readers' rules: a value of another kind is skipped and reads
  // as the default.
  int64_t int_or(int64_t def);
  double float_or(double def);
  bool bool_or(bool def);
  std::string string_or(const std::string& def);

  // The offset of the next value's first byte (whitespace skipped).
  size_t value_start();
  size_t pos() const { return p_; }
  std::string_view text() const { return s_; }
  bool failed() const { return failed_; }
  // True when the whole text was one value: nothing failed and only whitespace is left.
  bool finish();

 private:
  bool fail();
  void skip_ws();
  bool open(char c);
  bool next_member(char close);
  bool scan_string(std::string* out, std::string_view* view);
  bool literal(std::string_view word);

  std::string_view s_;
  size_t p_ = 0;
  int depth_ = 0;
  bool failed_ = false;
  bool first_[MAX_JSON_DEPTH + 2] = {};  // per open container: no member read yet
  std::string key_buf_;                  // a key with escapes, decoded
};

}  // namespace zv
