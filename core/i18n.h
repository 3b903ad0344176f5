// core/i18n.h: the language of the run ("vi" or "en") and the built-in key-to-text table.
//
// One I18n lives for the whole run, built before the main scene with what it reads injected: the
// host page on the web (null natively), the system locale and time zone natively, and the UI
// font measurement for fitting buttons. Tests build it with fakes and need no window.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/util/json.h"
#include "engine/util/signal.h"

namespace zv {

namespace platform {
class HostPage;
}
namespace text {
class Font;
}
namespace ui {
class Button;
}

// What the native start-up reads from the system; an empty member reads as unknown.
struct I18nSystem {
  std::function<std::string()> system_locale = {};   // "vi_VN", "en_US" ...; "" when unknown
  std::function<int()> utc_offset_minutes = {};      // local offset from UTC (420 for UTC+7)
  std::function<std::string()> time_zone_name = {};  // "Asia/Ho_Chi_Minh"; "" when unknown
};
// The platform's own locale and time-zone services (links the platform window module).
I18nSystem native_i18n_system();

// Width in UI pixels of a text laid out on one line at a font size.
using TextMeasure = std::function<float(std::string_view text, float font_size)>;
// Measures with a UI font face (its fallbacks included); empty for a null font.
TextMeasure font_text_measure(std::shared_ptr<const text::Font> font);

struct I18nDeps {
  platform::HostPage* host_page = nullptr;  // the web page; null natively
  I18nSystem system = {};                   // read only when there is no host page
  TextMeasure measure = {};                 // empty when no font: fitting then only sets the text
};

// One row of the text table; a null text means the entry lacks that language.
struct DictEntry {
  const char* key;
  const char* vi;
  const char* en;
};

// Language rules
std::string normalize_lang(std::string_view language);  // "en" stays "en"; all else is "vi"
// The native start language: "vi" for a Vietnamese locale, UTC+7 or an Indochina zone name.
std::string native_start_lang(std::string_view locale, std::optional<int> utc_offset_minutes,
                              std::string_view time_zone_name);
// An entry's text in a language, its Vietnamese text when the entry lacks that language.
const char* dict_entry_text(const DictEntry& entry, std::string_view lang);

// Button fitting
constexpr float FIT_BUTTON_MIN_WIDTH = 84.0f;  // narrowest fitted button, px
constexpr float FIT_BUTTON_DEFAULT_FONT_SIZE = 13.0f;
float fit_font_size(float theme_font_size);           // the theme size, 13 when 0 or less
float fit_min_width(float text_width, float margin);  // max(84, text width + margin)

class I18n {
 public:
  explicit I18n(I18nDeps deps = {});

  // Start-up: once, before the main scene. Sets the start language and, on the web, the lock.
  // Emits no event (nothing listens yet).
  void init_i18n();

  // Language
  // Normalises, stores a manual choice on the web (even when unchanged) and emits lang_changed
  // only when the language changes. Never consults the lock; a manual call sets it.
  void set_lang(std::string_view language, bool manual = false);
  // A profile's language: ignored once the player has chosen, else a non-manual set_lang.
  void sync_profile_lang(std::string_view language);
  const std::string& lang() const { return lang_; }  // always "en" or "vi"
  bool user_locked_lang() const { return user_locked_lang_; }
  // Fires with the new language after every change; the main scene is the one listener.
  Signal<const std::string&> lang_changed;

  // Texts
  std::string t(std::string_view key) const;  // the key's text now; the key itself when unknown
  // A record's name: non-empty nameEn in English, else nameVi when present, else name, else "".
  std::string item_name(const Json& record) const;
  // A record's description: non-empty descEn in English, else descVi, else bonusVi, else "".
  std::string item_desc(const Json& record) const;

  // Button fitting
  // Sets the text and widens the button to max(84, text width + margin), measured on one line in
  // its theme's regular font at its font size (13 when 0 or less); the height is left alone.
  // With no theme font the injected measurement is used; with neither only the text is set.
  void fit_button(ui::Button& button, const std::string& text, float margin = 20.0f) const;
  // The width fit_button gives for text at a font size with the injected measurement; nothing
  // when none was injected.
  std::optional<float> fit_button_min_width(std::string_view text, float theme_font_size,
                                            float margin = 20.0f) const;

  // The text table, in a fixed order; find_entry is null for a key not in it.
  static const std::span<const DictEntry> DICT;
  static const DictEntry* find_entry(std::string_view key);

 private:
  I18nDeps deps_;
  std::string lang_ = "en";        // "en" until the start-up runs; always "en" or "vi"
  bool user_locked_lang_ = false;  // the player chose (or the page said so at start); never unset
};

}  // namespace zv
