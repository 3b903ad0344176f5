// Names and descriptions of catalog and server records in the current language.
#include <gtest/gtest.h>

#include <string>

#include "core/i18n.h"

namespace zv {
namespace {

// The same record type drives both tables below; each row is read once in English and once in
// Vietnamese.
struct RecordCase {
  const char* name;
  const char* record;  // JSON text
  const char* want_en;
  const char* want_vi;
};

// gtest finds this by argument-dependent lookup and prints the row's name in failures instead of a
// dump of its pointers.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// Two empty fixtures over one parameter type keep the name table and the description table from
// running against each other's test.
class ItemName : public ::testing::TestWithParam<RecordCase> {};
class ItemDesc : public ::testing::TestWithParam<RecordCase> {};

// A fresh I18n per call keeps one language from leaking into the next. The parse result is passed
// on unchecked, so malformed text is a test input too.
std::string name_in(const char* lang, const char* record) {
  I18n i18n;
  i18n.set_lang(lang);
  return i18n.item_name(json_parse(record));
}
std::string desc_in(const char* lang, const char* record) {
  I18n i18n;
  i18n.set_lang(lang);
  return i18n.item_desc(json_parse(record));
}

TEST_P(ItemName, Fallbacks) {
  EXPECT_EQ(name_in("en", GetParam().record), GetParam().want_en);
  EXPECT_EQ(name_in("vi", GetParam().record), GetParam().want_vi);
}

TEST_P(ItemDesc, Fallbacks) {
  EXPECT_EQ(desc_in("en", GetParam().record), GetParam().want_en);
  EXPECT_EQ(desc_in("vi", GetParam().record), GetParam().want_vi);
}

// gtest builds the test name from this, so row names must be unique within a table and use only
// letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<RecordCase>& p) { return p.param.name; }

// English takes nameEn if it is non-empty text, else the Vietnamese answer. Vietnamese takes
// nameVi whenever the key exists, even empty or null, and name only when it is absent. So
// en_and_name gives "Ghost" and "Bóng", while empty_vi_hides_name gives an empty string in both.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemName,
    ::testing::Values(
        RecordCase{"both", R"({"nameEn":"Starter Kart","nameVi":"Xe Tân Thủ","name":"x"})",
                   "Starter Kart", "Xe Tân Thủ"},
        RecordCase{"empty_en_uses_vi", R"({"nameEn":"","nameVi":"Xe Tân Thủ"})", "Xe Tân Thủ",
                   "Xe Tân Thủ"},
        RecordCase{"empty_vi_hides_name", R"({"nameEn":"","nameVi":"","name":"raw"})", "", ""},
        RecordCase{"null_vi_counts_as_present", R"({"nameVi":null,"name":"raw"})", "", ""},
        RecordCase{"only_name", R"({"name":"Ghost"})", "Ghost", "Ghost"},
        RecordCase{"en_and_name", R"({"nameEn":"Ghost","name":"Bóng"})", "Ghost", "Bóng"},
        RecordCase{"non_text_en", R"({"nameEn":5,"nameVi":"Năm"})", "Năm", "Năm"},
        RecordCase{"nothing", R"({"id":10020})", "", ""},
        RecordCase{"not_a_record", R"([1,2])", "", ""},
        RecordCase{"not_json", R"({broken)", "", ""}),
    case_name);

// The same fallbacks with descEn, descVi and bonusVi as the last resort: en_and_bonus reads "Gold
// up" in English and "+5%" in Vietnamese. A name never stands in for a description.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemDesc,
    ::testing::Values(
        RecordCase{"both", R"({"descEn":"Fast","descVi":"Nhanh","bonusVi":"b"})", "Fast", "Nhanh"},
        RecordCase{"empty_en_uses_vi", R"({"descEn":"","descVi":"Nhanh"})", "Nhanh", "Nhanh"},
        RecordCase{"empty_vi_hides_bonus", R"({"descVi":"","bonusVi":"+5%"})", "", ""},
        RecordCase{"only_bonus", R"({"bonusVi":"+5% vàng"})", "+5% vàng", "+5% vàng"},
        RecordCase{"en_and_bonus", R"({"descEn":"Gold up","bonusVi":"+5%"})", "Gold up", "+5%"},
        RecordCase{"name_is_not_a_desc", R"({"name":"x","nameEn":"y"})", "", ""},
        RecordCase{"not_a_record", R"("text")", "", ""}),
    case_name);

}  // namespace
}  // namespace zv
