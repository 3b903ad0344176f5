// Never-throwing readers and writers for server and catalog records.
//
// Every read takes a default; a missing key, null or a value of the wrong type reads as the
// default. Numbers given as floats truncate toward zero when read as integers and are clamped to
// int64.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zv {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Deepest nesting of objects and arrays json_parse accepts; real records stay far below.
constexpr int MAX_JSON_DEPTH = 128;
// Parses without throwing; returns a discarded value (is_discarded()) on any error, and for text
// nested deeper than MAX_JSON_DEPTH.
Json json_parse(std::string_view text);
// True when no object or array in the JSON text nests deeper than max_depth (strings skipped).
bool json_nesting_within(std::string_view text, int max_depth);
// Serialises compactly; invalid UTF-8 in strings is replaced instead of throwing.
std::string json_dump(const Json& value);
std::string json_dump(const OrderedJson& value);

// Value readers (for array elements and already-fetched values).
int64_t jint_v(const Json& v, int64_t def = 0);
double jfloat_v(const Json& v, double def = 0.0);
std::string jstr_v(const Json& v, const std::string& def = "");
bool jbool_v(const Json& v, bool def = false);

// Key readers on an object; `d` may be anything (a non-object reads every key as missing).
int64_t jint(const Json& d, std::string_view key, int64_t def = 0);
double jfloat(const Json& d, std::string_view key, double def = 0.0);
std::string jstr(const Json& d, std::string_view key, const std::string& def = "");
bool jbool(const Json& d, std::string_view key, bool def = false);
// The array or object under key, or a shared empty one.
const Json& jarr(const Json& d, std::string_view key);
const Json& jobj(const Json& d, std::string_view key);
// True when d is an object holding key (any type, null included).
bool jhas(const Json& d, std::string_view key);
// Pointer to the value under key, or null; never inserts.
const Json* jfind(const Json& d, std::string_view key);

const Json& empty_json_array();
const Json& empty_json_object();

// An outgoing socket frame with its keys in wire order: {"op":..,"seq":..,"d":{..}}.
std::string encode_op_frame(std::string_view op, int64_t seq, const Json& d);

}  // namespace zv
