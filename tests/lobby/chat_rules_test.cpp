// The chat's rules without a screen: trimming and scope, the buffer and ticker bounds, the
// history refill and its caps, the tab filters, the line forms, what outside text can and cannot
// do inside the log, rank colours, and the links' targets.
#include "lobby/chat_rules.h"

#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"

namespace zv {
namespace {

// Builds a record for the tests. The extra keys are written last, so one named "scope" or "text"
// would replace the argument.
Json msg(const std::string& scope, const std::string& text, Json extra = Json::object()) {
  Json m = {{"scope", scope}, {"text", text}};
  for (auto& [k, v] : extra.items()) m[k] = v;
  return m;
}

// The log's view of one line: what it shows and the links it carries (decoded).
struct Shown {
  std::string text;
  std::vector<std::string> links;
};
// Runs the record through the real markup and the real view, so the tests state what a reader sees
// instead of the markup's spelling. Link targets are encoded inside the markup, hence the decoding
// before they are compared.
Shown show(const Json& m) {
  ui::RichText view;
  view.set_text(chat_line_markup(m));
  Shown s{view.parsed_text(), {}};
  for (const std::string& meta : view.metas()) s.links.push_back(decode_link_target(meta));
  return s;
}

TEST(ChatRules, SendTextIsTrimmedAndScopedByScreen) {
  EXPECT_EQ(trim_chat_text("  hi there \t\n"), "hi there");
  EXPECT_EQ(trim_chat_text(" \t \n"), "");
  EXPECT_EQ(trim_chat_text("a"), "a");
  // The spaces phone keyboards type: a message of only them is blank, and inner ones stay.
  EXPECT_EQ(trim_chat_text("\u00A0\u00A0\u3000 "), "");
  EXPECT_EQ(trim_chat_text("\u3000 xin\u00A0chào\u00A0\u3000"), "xin\u00A0chào");
  EXPECT_EQ(trim_chat_text("\u00E0"), "\u00E0");  // "à" ends in the byte A0 yet is no space
  // Only the room screen talks to the room; every other state name tried here, even one that is no
  // known screen, falls to the world scope.
  EXPECT_EQ(chat_send_scope("room"), "room");
  for (const char* st : {"lobby", "login", "racing", "other"})
    EXPECT_EQ(chat_send_scope(st), "world");
}

TEST(ChatRules, BufferDropsOneOldRecordPerNewOne) {
  std::vector<Json> buf;
  // 43 pushes are one more than the live limit of 42, so "0" is dropped and "1" becomes the
  // oldest.
  for (int i = 0; i < 43; ++i) push_chat_record(buf, msg("world", std::to_string(i)));
  ASSERT_EQ(buf.size(), 42u);
  EXPECT_EQ(jstr(buf.front(), "text"), "1");
  EXPECT_EQ(jstr(buf.back(), "text"), "42");
  // After a history of 60 the buffer stays at 60.
  Json history = Json::array();
  for (int i = 0; i < 60; ++i) history.push_back(msg("world", "h" + std::to_string(i)));
  std::vector<std::string> queue;
  refill_from_history(history, buf, queue);
  EXPECT_EQ(buf.size(), 60u);
  // A push on a buffer already past 42 removes one record and does not trim it down to 42. Three
  // live lines therefore push out h0, h1 and h2 and leave h3 in front; trimming to the limit would
  // make a player lose a block of history at the first new message.
  for (int i = 0; i < 3; ++i) push_chat_record(buf, msg("world", "live"));
  EXPECT_EQ(buf.size(), 60u);
  EXPECT_EQ(jstr(buf.front(), "text"), "h3");
}

TEST(ChatRules, TickerDedupesAndKeepsSixteen) {
  std::vector<std::string> q;
  // Blank text is reported by an empty return value and leaves the queue as it was.
  EXPECT_EQ(marquee_push_front(q, "  "), "");
  EXPECT_TRUE(q.empty());
  for (int i = 1; i <= 3; ++i) marquee_push_front(q, "t" + std::to_string(i));
  // The queue is t3, t2, t1 at this point. Pushing a text that is already queued moves it to the
  // front instead of adding a second copy, and the match is made on the trimmed text.
  EXPECT_EQ(marquee_push_front(q, " t1 "), "t1");  // filtered and trimmed
  EXPECT_EQ(q, (std::vector<std::string>{"t1", "t3", "t2"}));
  // Fourteen new texts on top of three make 17, one above the limit of 16, so the text at the back
  // is dropped.
  for (int i = 4; i <= 17; ++i) marquee_push_front(q, "t" + std::to_string(i));
  ASSERT_EQ(q.size(), 16u);
  EXPECT_EQ(q.front(), "t17");
  EXPECT_EQ(q.back(), "t3");  // "t2", the oldest, went
}

TEST(ChatRules, HistoryRefillKeepsOrderSkipsNonRecordsAndCaps) {
  Json history =
      Json::array({msg("server", "a"), 7, "x", nullptr, msg("world", "w"), msg("achievement", "a"),
                   msg("world", "m", {{"marquee", true}}), msg("server", "   ")});
  // Both lists start with old content to prove that a refill replaces them and does not append.
  std::vector<Json> buf = {msg("world", "old")};
  std::vector<std::string> q = {"old"};
  refill_from_history(history, buf, q);
  // Eight elements less the three that are not objects leave five. The blank server line is among
  // them: it counts as a record but gives the ticker nothing.
  EXPECT_EQ(buf.size(), 5u);
  // The ticker follows the order of the history, oldest first, while live texts enter at the
  // front. "a" arrives twice, from the server and as an achievement, and is queued once.
  EXPECT_EQ(q, (std::vector<std::string>{"a", "m"}));

  // One huge record: the newest 200 records and 64 ticker texts are kept, in order.
  Json big = Json::array();
  for (int i = 0; i < 5000; ++i) {
    big.push_back(msg(i % 2 ? "server" : "world", "n" + std::to_string(i)));
    big.push_back(42);  // not records: not counted
  }
  refill_from_history(big, buf, q);
  ASSERT_EQ(buf.size(), 200u);
  // The last 200 of records 0 to 4999 start at 5000 - 200 = 4800. Had the interleaved numbers used
  // up places, only about half as many records would be left.
  EXPECT_EQ(jstr(buf.front(), "text"), "n4800");
  EXPECT_EQ(jstr(buf.back(), "text"), "n4999");
  ASSERT_EQ(q.size(), 64u);
  // Only the odd numbers are server lines, so 64 ticker texts ending at 4999 begin at 4999 - 2 *
  // 63 = 4873.
  EXPECT_EQ(q.front(), "n4873");
  EXPECT_EQ(q.back(), "n4999");

  // A history that is not an array counts as empty and still clears both lists.
  refill_from_history(Json::object(), buf, q);
  EXPECT_TRUE(buf.empty());
  EXPECT_TRUE(q.empty());
}

// Names and texts are cut to their caps (in code points, never inside a letter) as records arrive,
// live or from a history, so a huge sender or line costs no more than a long one; shorter ones and
// records without the keys stay as they are.
TEST(ChatRules, RecordsAreCutToTheShownCapsOnArrival) {
  // With a cap of 64 the cut falls inside the run of x, so the last letter goes too.
  const std::string long_name = std::string(70, 'x') + "Đ";  // 71 code points
  const std::string huge_text(100000, 'y');
  // Each of these letters takes several bytes, so the cap of 512 keeps 512 whole letters and far
  // more than 512 bytes. A cut counted in bytes would give a much shorter text.
  std::string viet_text;
  for (int i = 0; i < 600; ++i) viet_text += "ệ";
  struct Case {
    Json in;
    // An empty string here stands for a key that is absent or not a string, as with the numeric
    // sender, because jstr reads both as empty.
    std::string sender, rank, text;  // as kept
  };
  const Case cases[] = {
      {msg("world", huge_text, {{"sender", long_name}, {"rankName", long_name}}),
       std::string(64, 'x'), std::string(64, 'x'), std::string(512, 'y')},
      {msg("world", viet_text, {{"sender", "Bé Na"}}), "Bé Na", "",
       viet_text.substr(0, 512 * std::string("ệ").size())},
      {msg("world", "hi", {{"sender", 42}}), "", "", "hi"},
      {Json{{"scope", "world"}}, "", "", ""},
  };
  for (const Case& c : cases) {
    std::vector<Json> live;
    push_chat_record(live, c.in);
    std::vector<Json> history, ticker;
    std::vector<std::string> queue;
    refill_from_history(Json::array({c.in}), history, queue);
    // The live path and the history path must keep the same record, so each case is checked on
    // both copies.
    for (const Json& kept : {live.back(), history.back()}) {
      EXPECT_EQ(jstr(kept, "sender"), c.sender);
      EXPECT_EQ(jstr(kept, "rankName"), c.rank);
      EXPECT_EQ(jstr(kept, "text"), c.text);
    }
  }
  std::vector<std::string> queue;
  // The ticker applies the text cap by itself, since its text need not have come through a chat
  // record.
  EXPECT_EQ(marquee_push_front(queue, huge_text), std::string(512, 'y'));
}

TEST(ChatRules, TabsShowTheirScopes) {
  struct Row {
    const char* scope;
    // One column per tab, in the order all, world, achievement, recruit. A scope nobody knows
    // shows under "all" only, although its line is drawn with the world tag; only a record with no
    // scope at all counts as world in the tabs.
    bool all, world, feed, race;
  };
  const Row rows[] = {
      {"world", true, true, false, false},       {"room", true, true, false, false},
      {"achievement", true, false, true, false}, {"server", true, false, true, false},
      {"recruit", true, false, false, true},     {"odd", true, false, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scope);
    const Json m = msg(r.scope, "x");
    EXPECT_EQ(chat_filter_shows("all", m), r.all);
    EXPECT_EQ(chat_filter_shows("world", m), r.world);
    EXPECT_EQ(chat_filter_shows("achievement", m), r.feed);
    EXPECT_EQ(chat_filter_shows("recruit", m), r.race);
  }
  // A record without a scope is a world line.
  EXPECT_TRUE(chat_filter_shows("world", Json{{"text", "x"}}));
}

// The scope decides unless the record carries a true "marquee" key, which lets even a world line
// in. The history refill above expects the same choice.
TEST(ChatRules, OnlyServerAchievementAndMarkedRecordsReachTheTicker) {
  struct Row {
    const char* name;
    Json m;
    bool ticker;
  };
  const Row rows[] = {
      {"no scope is a world line", {{"text", "x"}}, false},
      {"world", msg("world", "x"), false},
      {"room", msg("room", "x"), false},
      {"recruit", msg("recruit", "x"), false},
      {"server", msg("server", "x"), true},
      {"achievement", msg("achievement", "x"), true},
      {"marked world", msg("world", "x", {{"marquee", true}}), true},
  };
  for (const Row& r : rows) EXPECT_EQ(is_ticker_record(r.m), r.ticker) << r.name;
}

TEST(ChatRules, LineForms) {
  struct Row {
    const char* name;
    Json m;
    const char* text;
    // Decoded targets in the order they stand in the line: the player's name first, then the room
    // to join.
    std::vector<std::string> links;
  };
  // The rows pin the conditions for each part. An achievement names its player only with a uid and
  // a sender other than SYSTEM, and a world or room name is a link only with a uid, while a
  // recruit line links its name even with uid 0. The streak tag starts at 3, and a streak sent as
  // 3.0 prints as x3.
  const Row rows[] = {
      {"server", msg("server", "Maintenance"), "[SERVER] Maintenance", {}},
      {"achievement naming a player",
       msg("achievement", "won", {{"sender", "Kim"}, {"uid", 5}}),
       "[LOA SV] Kim won",
       {"player:5:Kim"}},
      {"achievement from SYSTEM",
       msg("achievement", "won", {{"sender", "SYSTEM"}, {"uid", 5}}),
       "[LOA SV] won",
       {}},
      {"achievement without uid",
       msg("achievement", "won", {{"sender", "Kim"}}),
       "[LOA SV] won",
       {}},
      {"recruit links even with uid 0",
       msg("recruit", "join us", {{"sender", "Kim"}, {"roomId", 31}}),
       "[RỦ ĐUA] Kim join us   ► VÀO PHÒNG",
       {"player:0:Kim", "join:31"}},
      {"world without uid", msg("world", "hi", {{"sender", "Kim"}}), "[TG] Kim: hi", {}},
      {"room with uid",
       msg("room", "hi", {{"sender", "Kim"}, {"uid", 8}}),
       "[PHÒNG] Kim: hi",
       {"player:8:Kim"}},
      {"streak 2 no tag",
       msg("world", "hi", {{"sender", "K"}, {"duelStreak", 2}}),
       "[TG] K: hi",
       {}},
      {"streak 3, rank and VIP",
       msg("world", "hi",
           {{"sender", "K"}, {"duelStreak", 3.0}, {"rankName", "Vàng"}, {"vipTier", 2}}),
       "[TG] [TRÙM x3] [Vàng] [VIP2] K: hi",
       {}},
      {"unknown scope is a world line", msg("party", "hi", {{"sender", "K"}}), "[TG] K: hi", {}},
      {"missing keys", Json::object(), "[TG] : ", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shown s = show(r.m);
    EXPECT_EQ(s.text, r.text);
    EXPECT_EQ(s.links, r.links);
  }
}

// Each segment of each line form in its own colour, as the view draws it.
TEST(ChatRules, TagsAndSegmentsCarryTheirColours) {
  struct Row {
    const char* name;
    Json m;
    // Only the listed segments are checked, so a row may leave out separators. Each text must
    // equal a whole span: a segment split in two, or joined with a neighbouring space, would not
    // be found.
    std::vector<std::pair<std::string, std::string>> spans;  // shown text, colour
  };
  const Row rows[] = {
      {"server", msg("server", "Up"), {{"[SERVER]", "#ff9f1c"}, {"Up", "#fff3b0"}}},
      {"achievement",
       msg("achievement", "won", {{"sender", "Kim"}, {"uid", 5}}),
       {{"[LOA SV]", "#ffd700"}, {"Kim", "#00f5d4"}, {"won", "#ffe680"}}},
      {"recruit",
       msg("recruit", "go", {{"sender", "Kim"}, {"roomId", 3}}),
       {{"[RỦ ĐUA]", "#c77dff"},
        {"Kim", "#5ce1e6"},
        {"go", "#e2e8f0"},
        {"► VÀO PHÒNG", "#38f9a0"}}},
      {"room",
       msg("room", "hi", {{"sender", "K"}, {"uid", 2}}),
       {{"[PHÒNG]", "#38bdf8"}, {"K", "#7dd3fc"}, {": ", "#94a3b8"}, {"hi", "#ffffff"}}},
      {"world with every tag",
       msg("world", "hi",
           {{"sender", "K"},
            {"duelStreak", 4},
            {"rankName", "Vàng"},
            {"rankColor", "#123456"},
            {"vipTier", 1}}),
       {{"[TG]", "#22d3ee"},
        {"[TRÙM x4]", "#ff5c5c"},
        {"[Vàng]", "#123456"},
        {"[VIP1]", "#ffd166"},
        {"K", "#7dd3fc"},
        {"hi", "#ffffff"}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ui::RichText view;
    view.set_text(chat_line_markup(r.m));
    for (const auto& [text, hex] : r.spans) {
      Color want;
      // Both sides are compared as parsed colours, so the spelling of the hex string does not
      // matter. A typing error in a row stops the test here.
      ASSERT_TRUE(ui::parse_color(hex, want));
      bool found = false;
      for (const ui::RichSpan& sp : view.spans())
        if (sp.text == text) found = sp.has_color && sp.color == want;
      EXPECT_TRUE(found) << text << " in " << hex;
    }
  }
}

TEST(ChatRules, OutsideTextShowsLiterally) {
  // Far beyond the name cap of 64, yet expected whole: the markup does not shorten anything. The
  // cut is made when records are stored, so a line drawn from an unstored record keeps its full
  // length.
  const std::string long_name(2000, 'N');
  struct Row {
    const char* name;
    std::string sender, text;
    std::string shown;
    std::string link;  // the player link's target
  };
  // Brackets open and close tags in the view's markup, so they have to be escaped in names and
  // texts. The typed "[lb]" and "%5D" rows check that text which already looks like an escape is
  // shown as typed and not turned into a bracket.
  const Row rows[] = {
      {"tags", "[b]Kim[/b]", "[color=red]x[/color]", "[TG] [b]Kim[/b]: [color=red]x[/color]",
       "player:9:[b]Kim[/b]"},
      {"brackets", "]Kim[", "[[]]", "[TG] ]Kim[: [[]]", "player:9:]Kim["},
      {"url", "[url=join:5]Go[/url]", "[url]join:7[/url]",
       "[TG] [url=join:5]Go[/url]: [url]join:7[/url]", "player:9:[url=join:5]Go[/url]"},
      {"escapes typed", "[lb]", "%5D[rb]", "[TG] [lb]: %5D[rb]", "player:9:[lb]"},
      {"bidi and zero-width dropped", "\u202eKim\u200b", "a\u2066b", "[TG] Kim: ab",
       "player:9:Kim"},
      {"long name", long_name, "x", "[TG] " + long_name + ": x", "player:9:" + long_name},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The uid makes the sender a link, so the same name is tested twice, once as shown text and
    // once inside a link target, which is escaped differently.
    Shown s = show(msg("world", r.text, {{"sender", r.sender}, {"uid", 9}}));
    EXPECT_EQ(s.text, r.shown);
    // Exactly one link is expected, which also proves that a [url=join:5] typed by a player adds
    // none of its own.
    EXPECT_EQ(s.links, std::vector<std::string>{r.link});
  }
  // A local line (private message) is literal too.
  ui::RichText view;
  // This path does not go through chat_line_markup, so its escaping needs a check of its own.
  view.set_text(local_line_markup("#ff8ce6", "[MẬT] [b]a[/b] -> b: [url=join:1]x[/url]"));
  EXPECT_EQ(view.parsed_text(), "[MẬT] [b]a[/b] -> b: [url=join:1]x[/url]");
  EXPECT_TRUE(view.metas().empty());
}

TEST(ChatRules, RankColourIsUsedOnlyWhenItIsAHexColour) {
  const std::string fb = "#38f9d7";
  struct Row {
    const char* in;
    const char* out;
  };
  // Three, four, six or eight hex digits after the # are accepted. The four-digit form comes back
  // doubled, #aBcD as #aaBBccDD with its letter case kept, while the others return unchanged.
  // Trailing characters reject the whole value: a bracket let through, as in "#abc]x", would end
  // the colour tag early.
  const Row rows[] = {{"#abc", "#abc"},           {"#aBcD", "#aaBBccDD"}, {"#a1b2c3", "#a1b2c3"},
                      {"#a1b2c3d4", "#a1b2c3d4"}, {"red", "#38f9d7"},     {"#abcde", "#38f9d7"},
                      {"#ggg", "#38f9d7"},        {"", "#38f9d7"},        {"#", "#38f9d7"},
                      {"abc", "#38f9d7"},         {"#abc]x", "#38f9d7"}};
  for (const Row& r : rows) EXPECT_EQ(rich_color_or(r.in, fb), r.out) << r.in;
  // The tag's colour in the view: a colour word gives the default rank colour.
  ui::RichText view;
  view.set_text(chat_line_markup(msg("world", "x", {{"rankName", "R"}, {"rankColor", "purple"}})));
  Color want;
  ASSERT_TRUE(ui::parse_color("#38f9d7", want));
  bool found = false;
  for (const ui::RichSpan& sp : view.spans())
    if (sp.text == "[R]") found = sp.has_color && sp.color == want;
  EXPECT_TRUE(found);
}

TEST(ChatRules, LinkTargets) {
  using K = ChatLink::Kind;
  struct Row {
    const char* target;
    K kind;
    // The field that does not belong to the link's kind stays 0, and a rejected target leaves both
    // at 0 with an empty name.
    int64_t room, uid;
    const char* name;
  };
  // A room id must be plain digits, above zero and within 64 bits; a sign, space, fraction or
  // trailing letter rejects the link. A player target is split at its first two colons only, so
  // "player:7:Kim:the:Great" keeps the rest as the name. An unreadable uid becomes 0 and the link
  // survives, but without the second colon there is no link.
  const Row rows[] = {
      {"join:5", K::join, 5, 0, ""},
      {"join:0", K::none, 0, 0, ""},
      {"join:-3", K::none, 0, 0, ""},
      {"join:5x", K::none, 0, 0, ""},
      {"join: 5", K::none, 0, 0, ""},
      {"join:+5", K::none, 0, 0, ""},
      {"join:5.0", K::none, 0, 0, ""},
      {"join:99999999999999999999999", K::none, 0, 0, ""},
      {"join:", K::none, 0, 0, ""},
      {"player:7:Kim", K::player, 0, 7, "Kim"},
      {"player:7:Kim:the:Great", K::player, 0, 7, "Kim:the:Great"},
      {"player:0:", K::player, 0, 0, ""},
      {"player:x:Kim", K::player, 0, 0, "Kim"},
      {"player:7", K::none, 0, 0, ""},
      {"profile:7:Kim", K::none, 0, 0, ""},
      {"", K::none, 0, 0, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.target);
    ChatLink l = parse_chat_link(r.target);
    EXPECT_EQ(l.kind, r.kind);
    EXPECT_EQ(l.room_id, r.room);
    EXPECT_EQ(l.uid, r.uid);
    EXPECT_EQ(l.name, r.name);
  }
  // The percent sign has to be encoded along with the brackets. Otherwise a typed "%5D" would come
  // back from decoding as "]", and the name in the link would differ from the one shown.
  for (const char* t : {"player:1:[a]%5D%", "", "%%%", "]]"})
    EXPECT_EQ(decode_link_target(encode_link_target(t)), t);
  // Each bracket becomes a percent sign and its hex code, so the encoded target holds no bracket
  // that could end the link tag.
  EXPECT_EQ(encode_link_target("a]b[c%"), "a%5Db%5Bc%25");
}

}  // namespace
}  // namespace zv
