// The store's pure rules at their edges: equipped ids, expiry, the garage's cell table, the shop's
// list over the real catalog, ownership against trial copies, tags and price lines, kart bars,
// pet steps and the pack table.
#include "store/store_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zv {
namespace {

// A file that cannot be opened gives empty text rather than an error here; the ASSERT on the karts
// list is what stops the test that reads it.
Json real_catalog() {
  std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/../../data/game_catalog.json");
  std::stringstream s;
  s << in.rdbuf();
  return json_parse(s.str());
}

// Reduces a list to its ids, so one comparison checks members, order and count together.
std::vector<int64_t> ids(const std::vector<Json>& items) {
  std::vector<int64_t> out;
  for (const Json& i : items) out.push_back(jint(i, "id"));
  return out;
}

// 0 marks an empty slot, so neither 0 nor a negative id may count as equipped, even when a slot
// holds that same 0.
TEST(StoreRules, AnEmptySlotNeverMatchesAnId) {
  // Any slot can match: 10038 is found in glassId just as 10020 is in kartId.
  const Json equipped = {{"kartId", 10020}, {"petId", 0}, {"glassId", 10038}};
  struct Case {
    int64_t id;
    bool on;
  } cases[] = {{10020, true}, {10038, true}, {0, false}, {-1, false}, {13710, false}};
  for (const Case& c : cases) EXPECT_EQ(is_equipped_id(equipped, c.id), c.on) << c.id;
  EXPECT_FALSE(is_equipped_id(Json::object(), 0));  // ten empty slots and an empty id
  EXPECT_FALSE(is_equipped_id(Json::array(), 10020));
}

// A positive expiresAt runs out once now reaches it. Zero, negative or non-numeric values set no
// end, and then only the expired mark can make the item expired.
TEST(StoreRules, ExpiryAtItsEdges) {
  const int64_t now = 1798675200000;
  struct Case {
    Json item;
    bool expired;
  } cases[] = {
      {{{"expiresAt", now}}, true},                          // the very moment it runs out
      {{{"expiresAt", now + 1}}, false},                     // a millisecond left
      {{{"expiresAt", now - 1}, {"expired", false}}, true},  // past, whatever the server's mark
      {{{"expiresAt", 0}}, false},                           // owned for good
      {{{"expiresAt", 0}, {"expired", true}}, true},         // only the mark counts then
      {{{"expiresAt", -5}}, false},
      {{{"expiresAt", "soon"}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(inventory_item_expired(c.item, now), c.expired) << c.item;
}

// Items of category "refit" show on no tab, neither "all" nor one named after them.
TEST(StoreRules, GarageTabsAndButtonTable) {
  EXPECT_TRUE(garage_tab_shows("all", "outfit"));
  EXPECT_TRUE(garage_tab_shows("all", "wing-thing"));  // an unknown category shows on "all" only
  EXPECT_FALSE(garage_tab_shows("outfit", "wing-thing"));
  EXPECT_TRUE(garage_tab_shows("kart", "kart"));
  EXPECT_FALSE(garage_tab_shows("kart", "pet"));
  for (const char* tab : {"all", "kart", "pet", "outfit", "refit"})
    EXPECT_FALSE(garage_tab_shows(tab, "refit")) << tab;

  // Expired is decided first and leads to the events, whatever the other two flags say. Then an
  // equipped item can be taken off only in a toggle slot; elsewhere it just reads as equipped.
  struct Case {
    bool equipped, expired, toggle;
    GarageAction action;
  } cases[] = {{true, true, true, GarageAction::open_events},
               {true, true, false, GarageAction::open_events},
               {false, true, false, GarageAction::open_events},
               {true, false, true, GarageAction::unequip},
               {true, false, false, GarageAction::equipped},
               {false, false, true, GarageAction::equip},
               {false, false, false, GarageAction::equip}};
  // A failure prints the three flags run together, such as truetruefalse.
  for (const Case& c : cases)
    EXPECT_EQ(garage_action(c.equipped, c.expired, c.toggle), c.action)
        << c.equipped << c.expired << c.toggle;
  // These slots may be left empty. The ones below are not toggles, so an equipped item there gets
  // no unequip action; an empty slot name is treated the same way.
  for (const char* s : {"glass", "tail", "wing", "drift", "underpan"})
    EXPECT_TRUE(is_toggle_slot(s));
  for (const char* s : {"kart", "pet", "top", "hair", "bottom", ""})
    EXPECT_FALSE(is_toggle_slot(s));
  // An expired item that is equipped still shows green; B has no colour of its own.
  EXPECT_EQ(garage_border(true, true, "T"), (Color{0.28f, 0.94f, 0.56f, 1}));
  // The same grade T is green above and red here, so the order is equipped, then expired, then
  // grade.
  EXPECT_EQ(garage_border(false, true, "T"), (Color{0.95f, 0.36f, 0.28f, 1}));
  EXPECT_EQ(garage_border(false, false, "B"), garage_border(false, false, ""));
}

// The expected ids are tied to game_catalog.json: a changed grade or price, or a new kart, can
// move them.
TEST(StoreRules, KartListOverTheRealCatalog) {
  const Json catalog = real_catalog();
  // Stops here when the catalog did not load, instead of reporting a mismatch for every list
  // below.
  ASSERT_FALSE(jarr(catalog, "karts").empty());
  // Grade first, then coupons × 100 + gold, higher first; the starter kart never.
  EXPECT_EQ(ids(shop_list(catalog, "karts", "ALL")),
            (std::vector<int64_t>{15456, 26144, 13703, 20761, 19298, 11376, 12258, 11371, 10900,
                                  11147, 10590, 10024}));
  // Same order as in the full list. 10024 is left out because it is grade D, which this filter
  // does not take in.
  EXPECT_EQ(ids(shop_list(catalog, "karts", "BC")), (std::vector<int64_t>{10900, 11147, 10590}));
  EXPECT_EQ(ids(shop_list(catalog, "karts", "T")), (std::vector<int64_t>{15456, 26144}));
  EXPECT_EQ(ids(shop_list(catalog, "karts", "A")), (std::vector<int64_t>{12258, 11371}));
  // Other tabs keep the catalog's order and ignore the filter.
  const std::vector<Json> pets = shop_list(catalog, "pets", "T");
  // "T" would cut a kart list down to two, yet every pet comes back.
  ASSERT_EQ(pets.size(), jarr(catalog, "pets").size());
  EXPECT_EQ(jint(pets.front(), "id"), 13710);
  EXPECT_EQ(shop_list(catalog, "outfits", "ALL").size(), jarr(catalog, "outfits").size());
}

// 5 and 6 tie at 101 (1 × 100 + 1 against 101) and keep their catalog order. 2 has no grade, so it
// joins 1 in C and leads with 500 against 100. 4 is worth 900 but its unknown grade puts it below
// C. 10020 is dropped as the starter kart, not for its D, since 3 stays; the bare string is
// skipped.
TEST(StoreRules, AKartWithoutGradeSortsAndFiltersAsC) {
  const Json catalog = {{"karts",
                         {{{"id", 10020}, {"grade", "D"}},
                          {{"id", 1}, {"grade", "C"}, {"priceGold", 100}},
                          {{"id", 2}, {"priceGold", 500}},
                          {{"id", 3}, {"grade", "D"}},
                          {{"id", 4}, {"grade", "Q"}, {"priceCoupons", 9}},
                          {{"id", 5}, {"grade", "B"}, {"priceCoupons", 1}, {"priceGold", 1}},
                          {{"id", 6}, {"grade", "B"}, {"priceGold", 101}},
                          "not a record"}}};
  EXPECT_EQ(ids(shop_list(catalog, "karts", "ALL")), (std::vector<int64_t>{5, 6, 2, 1, 4, 3}));
  // The unknown grade Q is not taken for C here either, so 4 drops out along with 3.
  EXPECT_EQ(ids(shop_list(catalog, "karts", "BC")), (std::vector<int64_t>{5, 6, 2, 1}));
  EXPECT_TRUE(shop_list(catalog, "karts", "S").empty());
  // The fourth argument limits how many items come back.
  EXPECT_EQ(shop_list(catalog, "karts", "ALL", 2).size(), 2u);  // capped
}

// A copy counts as owned when its expiresAt is missing or 0. shop_owned is given no time, so a
// copy with an end date is a trial whether or not it has run out.
TEST(StoreRules, OwnershipIgnoresTrialCopies) {
  const Json profile = {{"inventory",
                         {{{"itemId", 11371}, {"expiresAt", 1798675200000}},
                          {{"itemId", 10590}},
                          {{"itemId", 30001}, {"expiresAt", 0}}}}};
  EXPECT_FALSE(shop_owned(profile, "karts", 11371));  // trial only
  EXPECT_TRUE(shop_owned(profile, "karts", 10590));
  // The inventory holds this item with no end date, so it is the tab that decides here, not the
  // record.
  EXPECT_FALSE(shop_owned(profile, "refitItems", 30001));  // tuning is bought again and again
  EXPECT_FALSE(shop_owned(Json::object(), "karts", 10590));
  // The flag is honoured for pets but not for outfits, so the tab has to be passed along with the
  // item.
  EXPECT_TRUE(shop_exclusive({{"exclusive", true}}, "pets"));
  EXPECT_FALSE(shop_exclusive({{"exclusive", true}}, "outfits"));  // sold like any other
}

// A record with 0 remaining is sold out, which differs from having no record: only the latter
// means unlimited.
TEST(StoreRules, StockTagsAndPriceLines) {
  const Json profile = {{"globalShopStock",
                         {{"19298", {{"remaining", 0}, {"max", 5}}},
                          {"20761", {{"remaining", 3}}},
                          {"11", Json::object()},
                          {"12", 7}}}};
  ASSERT_TRUE(shop_stock(profile, 19298));
  EXPECT_EQ(shop_stock(profile, 20761)->max, 5);  // the default
  EXPECT_FALSE(shop_stock(profile, 11));          // an empty record is no limit
  EXPECT_FALSE(shop_stock(profile, 12));
  EXPECT_FALSE(shop_stock(Json::object(), 19298));

  const Color border{0.2f, 0.3f, 0.4f, 1};
  const Color red{1.0f, 0.42f, 0.36f, 1};
  const StockInfo zero{0, 5};
  // Each row drops the condition that won the row before: owned, exclusive, stock, grade, and last
  // the bare "♦" when there is no grade. The stock tag joins the grade to remaining/max, as in "S
  // 0/5".
  struct Case {
    bool owned, exclusive;
    std::optional<StockInfo> stock;
    std::string grade, text;
    Color color;
  } tags[] = {{true, true, zero, "S", "♦", border},
              {false, true, zero, "S", "VIP", red},
              {false, false, zero, "S", "S 0/5", red},
              {false, false, {}, "A", "A", border},
              {false, false, {}, "", "♦", border}};
  for (const Case& c : tags) {
    const TextLook t = shop_corner_tag(c.owned, c.exclusive, c.stock, c.grade, border);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.color, c.color) << c.text;
  }
  // The arguments are owned, exclusive, gold, coupons and English. Owned beats exclusive, and both
  // hide the price. A gold price wins over coupons, so 60000 and 180 show gold alone; with
  // neither, the line falls back to gold 0.
  EXPECT_EQ(shop_price_line(true, true, 1, 1, true).text, "♦ OWNED");
  EXPECT_EQ(shop_price_line(false, true, 1, 1, false).text, "VIP");
  EXPECT_EQ(shop_price_line(false, false, 0, 1480, false).text, "♦ 1,480 Xu");
  EXPECT_EQ(shop_price_line(false, false, 0, 1480, true).text, "♦ 1,480 CP");
  EXPECT_EQ(shop_price_line(false, false, 60000, 180, true).text, "Gold 60,000");
  EXPECT_EQ(shop_price_line(false, false, 0, 0, false).text, "Vàng 0");
}

// The second bar is base + (3 × id) mod 5. For 10024 that is 30072 mod 5 = 2, so 58 + 2 = 60. An
// empty grade uses 58 as well, the same base as D.
TEST(StoreRules, KartBarsReadTheProductModulo) {
  // Street Runner, grade D: base 58.
  EXPECT_EQ(kart_bar_values("D", 10024), (std::array<int64_t, 4>{62, 60, 57, 58}));
  // (3 × 4) mod 5 is 2, where 3 × (4 mod 5) would read 12.
  EXPECT_EQ(kart_bar_values("", 4)[1], 58 + 2);
  // With id 0 the second bar's remainder is 0, so it shows T's base, 96.
  EXPECT_EQ(kart_bar_values("T", 0), (std::array<int64_t, 4>{96, 96, 93, 94}));
  EXPECT_EQ(kart_bar_values("S", 7)[0], 92);
  // A huge or negative id stays in range.
  for (int64_t id : {int64_t{-7}, INT64_MAX, INT64_MIN}) {
    // 3 × INT64_MAX does not fit in an int64, and % on a negative number gives a negative
    // remainder (-7 % 5 is -2), so the id must be reduced with care to keep each bar within 79 to
    // 87 for grade A.
    for (int64_t v : kart_bar_values("A", id)) {
      EXPECT_GE(v, 82 - 3);
      EXPECT_LE(v, 82 + 5);
    }
  }
}

// A step costs 2500 + 1200 × level. With no record the level is 1, hence 3,700 written in full;
// the five-figure costs below are shortened to whole thousands.
TEST(StoreRules, PetSteps) {
  // Builds a profile whose only pet record is the given level for 13710.
  auto step = [](const Json& level) {
    return pet_level_step({{"petLevels", {{"13710", level}}}}, 13710);
  };
  EXPECT_EQ(pet_level_step(Json::object(), 13710).label, "▲ Lv.1 -> 2 (3,700G)");
  EXPECT_EQ(step(29).label, "▲ Lv.29 -> 30 (37KG)");  // 2500 + 1200 × 29 = 37,300
  EXPECT_TRUE(step(29).open);
  EXPECT_EQ(step(8).label, "▲ Lv.8 -> 9 (12KG)");  // 12,100
  // Level 30 is the cap: the label names no cost and the step is closed. A level far beyond it,
  // such as 999, is closed too.
  EXPECT_EQ(step(30).label, "MAX Lv.30");
  EXPECT_FALSE(step(30).open);
  EXPECT_FALSE(step(999).open);
}

// Order matters as well as content: the first and last packs are looked up by position.
TEST(StoreRules, PackTable) {
  const auto& packs = topup_packs();
  // Must be an ASSERT, since packs[5] would be read out of bounds in a shorter table.
  ASSERT_EQ(packs.size(), 6u);
  // The fields are C strings, so STREQ compares their text where EXPECT_EQ would compare pointers.
  EXPECT_STREQ(packs[0].id, "pack_20k");
  EXPECT_STREQ(packs[5].id, "pack_1m");
  EXPECT_STREQ(packs[5].price_en, "$49.99");
  EXPECT_STREQ(packs[5].price_vi, "1.000.000đ");
  int hot = 0;
  for (const TopupPack& p : packs) hot += p.hot;
  EXPECT_EQ(hot, 3);
}

}  // namespace
}  // namespace zv
