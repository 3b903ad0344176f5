/*
 * Reads a player record into a name and a coloured title badge. The badge's text and tier are
 * settled first, from the server or from the player's standing, and the tier then selects the
 * colours.
 */
#include "core/racer_names.h"

#include "core/text_filter.h"
#include "core/text_pair.h"

namespace zv {

TitleColors title_tier_colors(const std::string& tier) {
  struct Row {
    const char* tier;
    TitleColors c;
  };
  static const Row rows[] = {
      {"duel", {{1.0f, 0.36f, 0.18f, 1}, {0.45f, 0.05f, 0.02f, 0.95f}}},
      {"zorvik", {{1.0f, 0.88f, 0.22f, 1}, {0.42f, 0.24f, 0.0f, 0.95f}}},
      {"vip_high", {{0.95f, 0.42f, 1.0f, 1}, {0.32f, 0.04f, 0.48f, 0.95f}}},
      {"vip", {{1.0f, 0.72f, 0.22f, 1}, {0.38f, 0.18f, 0.0f, 0.95f}}},
      {"speed", {{0.20f, 0.94f, 1.0f, 1}, {0.02f, 0.25f, 0.38f, 0.95f}}},
      {"pro", {{0.30f, 1.0f, 0.62f, 1}, {0.02f, 0.28f, 0.14f, 0.95f}}},
  };
  for (const Row& r : rows)
    if (tier == r.tier) return r.c;
  // "rookie" has no row above and gets its colours here, as does any tier the table lacks.
  return {{0.62f, 0.88f, 1.0f, 1}, {0.04f, 0.16f, 0.30f, 0.95f}};
}

std::string racer_display_name(const Json& record, bool en) {
  if (en) {
    std::string name_en = jstr(record, "nicknameEn");
    if (!name_en.empty()) return strip_unsupported_glyphs(name_en);
  }
  return strip_unsupported_glyphs(jstr(record, "nickname", "Racer"));
}

TitleInfo racer_title_info(const Json& record, bool en) {
  TitleInfo info;
  info.tier = jstr(record, "titleTier");
  info.text = jstr(record, en ? "titleEn" : "titleVi");
  // A server tier that comes without a text is overwritten below, so text and tier always match.
  // The order of the tests matters: with 700 points and VIP tier 4 the badge is "[VIP4]" in
  // "vip_high", as VIP is tested before the 600 points.
  if (info.text.empty()) {
    const int64_t rp = jint(record, "rankPoints", 0);
    const int64_t vip = jint(record, "vipTier", 0);
    if (jstr(record, "role") == "gm" || rp >= 1500) {
      info.text = en_vi(en, "[S-ZORVIK]", "[ZORVIK S]");
      info.tier = "zorvik";
    } else if (vip >= 1) {
      info.text = "[VIP" + std::to_string(vip) + "]";
      info.tier = vip >= 4 ? "vip_high" : "vip";
    } else if (rp >= 600) {
      info.text = en_vi(en, "[SPEED KING]", "[VUA TỐC ĐỘ]");
      info.tier = "speed";
    } else {
      info.text = en_vi(en, "[ZV ROOKIE]", "[TÂN BINH ZV]");
      info.tier = "rookie";
    }
  }
  info.text = strip_unsupported_glyphs(info.text);
  TitleColors c = title_tier_colors(info.tier);
  info.color = c.color;
  info.outline = c.outline;
  return info;
}

}  // namespace zv
