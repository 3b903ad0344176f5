/*
 * Holds the language of the run and looks up texts in it. At start-up init_i18n reads the host
 * page's globals when there is a page, else the system's locale, offset and zone, and emits
 * nothing. Later changes go through set_lang, which sync_profile_lang also calls as long as the
 * lock is off. Lookups read the language when they are called, so a text already put on a widget
 * stays in the old language until its owner asks again.
 */
#include "core/i18n.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/platform/host_page.h"

namespace zv {
namespace {

constexpr std::string_view LANG_STORAGE_KEY = "zorvik_lang_v2";
constexpr std::string_view PAGE_INITIAL_LANG = "__KESTROM_INITIAL_LANG__";
constexpr std::string_view PAGE_EXPLICIT_LANG = "__KESTROM_EXPLICIT_LANG__";

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// "vi_VN.UTF-8" -> "vi": the language code ends at the region, encoding or modifier.
std::string_view locale_language(std::string_view locale) {
  // Without a separator find_first_of gives npos, and the min turns that into the full length, so
  // "vi" comes back whole.
  return locale.substr(0, std::min(locale.size(), locale.find_first_of("_-.@")));
}

}  // namespace

std::string normalize_lang(std::string_view language) { return language == "en" ? "en" : "vi"; }

std::string native_start_lang(std::string_view locale, std::optional<int> utc_offset_minutes,
                              std::string_view time_zone_name) {
  // A prefix test on the lowered code: "VI_VN.UTF-8" is cut to "VI", lowered to "vi" and accepted.
  if (ascii_lower(locale_language(locale)).rfind("vi", 0) == 0) return "vi";
  // One match is enough, so an "en_US" system at offset 420 still starts in Vietnamese.
  if (utc_offset_minutes && *utc_offset_minutes == 420) return "vi";
  const std::string zone = ascii_lower(time_zone_name);
  for (const char* marker : {"ho_chi_minh", "saigon", "indochina"})
    if (zone.find(marker) != std::string::npos) return "vi";
  return "en";
}

const char* dict_entry_text(const DictEntry& entry, std::string_view lang) {
  const char* text = lang == "en" ? entry.en : entry.vi;
  if (text) return text;
  // The fallback runs one way: a row without English shows its Vietnamese text, but a row without
  // Vietnamese gives "" and not the English one.
  return entry.vi ? entry.vi : "";
}

float fit_font_size(float theme_font_size) {
  return theme_font_size > 0 ? theme_font_size : FIT_BUTTON_DEFAULT_FONT_SIZE;
}

float fit_min_width(float text_width, float margin) {
  // With a margin of 20, a 50 px text gives 70 and is raised to 84, while a 90 px text gives 110.
  return std::max(FIT_BUTTON_MIN_WIDTH, text_width + margin);
}

I18n::I18n(I18nDeps deps) : deps_(std::move(deps)) {}

void I18n::init_i18n() {
  if (platform::HostPage* page = deps_.host_page) {
    // Only an exact "en" or "vi" is taken; anything else (missing, another type, "EN") leaves
    // English with the lock off, whatever the browser's own locale says.
    const Json initial = page->get_global(PAGE_INITIAL_LANG);
    if (initial.is_string()) {
      const std::string value = initial.get<std::string>();
      if (value == "en" || value == "vi") {
        lang_ = value;
        const Json explicit_choice = page->get_global(PAGE_EXPLICIT_LANG);
        // A value that is not a boolean counts as no choice, so a profile's language may still
        // replace this one.
        user_locked_lang_ = explicit_choice.is_boolean() && explicit_choice.get<bool>();
      }
    }
    return;
  }
  const I18nSystem& sys = deps_.system;
  std::optional<int> offset;
  if (sys.utc_offset_minutes) offset = sys.utc_offset_minutes();
  lang_ = native_start_lang(sys.system_locale ? sys.system_locale() : std::string(), offset,
                            sys.time_zone_name ? sys.time_zone_name() : std::string());
}

void I18n::set_lang(std::string_view language, bool manual) {
  // Set before the equality check below, so picking the language already in use still shuts out
  // later profile languages.
  if (manual) user_locked_lang_ = true;
  const std::string next = normalize_lang(language);
  // The page keeps the choice for the next visit; a failed write still changes the language.
  if (manual && deps_.host_page) (void)deps_.host_page->storage_set(LANG_STORAGE_KEY, next);
  if (next == lang_) return;
  // Stored before the signal fires, so a listener that calls t() already gets the new texts.
  lang_ = next;
  lang_changed.emit(next);
}

void I18n::sync_profile_lang(std::string_view language) {
  if (user_locked_lang_) return;
  set_lang(language, false);
}

std::string I18n::t(std::string_view key) const {
  const DictEntry* entry = find_entry(key);
  return entry ? std::string(dict_entry_text(*entry, lang_)) : std::string(key);
}

std::string I18n::item_name(const Json& record) const {
  if (lang_ == "en") {
    std::string en = jstr(record, "nameEn");
    if (!en.empty()) return en;
  }
  // A present nameVi wins even when it is empty.
  if (jhas(record, "nameVi")) return jstr(record, "nameVi");
  return jstr(record, "name");
}

std::string I18n::item_desc(const Json& record) const {
  if (lang_ == "en") {
    std::string en = jstr(record, "descEn");
    if (!en.empty()) return en;
  }
  if (jhas(record, "descVi")) return jstr(record, "descVi");
  return jstr(record, "bonusVi");
}

std::optional<float> I18n::fit_button_min_width(std::string_view text, float theme_font_size,
                                                float margin) const {
  if (!deps_.measure) return std::nullopt;
  return fit_min_width(deps_.measure(text, fit_font_size(theme_font_size)), margin);
}

const DictEntry* I18n::find_entry(std::string_view key) {
  // Built on the first lookup. The views point at the table's own keys, and emplace keeps the
  // first row when a key is repeated.
  static const std::unordered_map<std::string_view, const DictEntry*> index = [] {
    std::unordered_map<std::string_view, const DictEntry*> m;
    for (const DictEntry& e : DICT) m.emplace(e.key, &e);
    return m;
  }();
  auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace zv
