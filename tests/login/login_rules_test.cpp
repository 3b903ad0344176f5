// The login layout at the sizes the screen is made for, the entry debounce and what the login
// and register attempts send.
#include "core/login_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct LayoutCase {
  const char* name;
  float w, h, safe_bot;
  bool reg;
  bool compact;
  float dock_w, dock_h, dock_bottom, card_w, card_h;
};

class LoginLayoutSizes : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LoginLayoutSizes, DockAndCard) {
  const LayoutCase& c = GetParam();
  LoginLayout l = compute_login_layout({c.w, c.h, c.safe_bot, c.reg});
  EXPECT_EQ(l.compact, c.compact);
  EXPECT_FLOAT_EQ(l.dock_w, c.dock_w);
  EXPECT_FLOAT_EQ(l.dock_h, c.dock_h);
  EXPECT_FLOAT_EQ(l.dock_bottom, c.dock_bottom);
  EXPECT_FLOAT_EQ(l.card_w, c.card_w);
  EXPECT_FLOAT_EQ(l.card_h, c.card_h);
}

INSTANTIATE_TEST_SUITE_P(
    Views, LoginLayoutSizes,
    ::testing::Values(
        // 500 px high is compact: the dock sits safe_bot + 6 above the bottom, 124 high.
        LayoutCase{"h500_compact", 800, 500, 8, false, true, 588, 124, 14, 388, 236},
        // 520 px is not: safe_bot + 16 and 142.
        LayoutCase{"h520_regular", 800, 520, 8, false, false, 588, 142, 24, 404, 276},
        LayoutCase{"h519_compact", 800, 519, 10, false, true, 588, 124, 16, 388, 236},
        // Compact card width is 0.58 W clamped to 326..388.
        LayoutCase{"w1000_compact_card_388", 1000, 480, 8, false, true, 588, 124, 14, 388, 236},
        LayoutCase{"w500_compact_card_326", 500, 480, 8, false, true, 468, 124, 14, 326, 236},
        LayoutCase{"w600_compact_card_348", 600, 480, 8, false, true, 492, 124, 14, 348, 236},
        // Register mode grows the card: 276 -> 324 regular, 236 -> 276 compact.
        LayoutCase{"h720_register", 1280, 720, 8, true, false, 588, 142, 24, 404, 324},
        LayoutCase{"h480_register", 900, 480, 8, true, true, 588, 124, 14, 388, 276},
        // The dock width is 0.82 W clamped to 468..588, whatever the height.
        LayoutCase{"w640_dock_524", 640, 720, 30, false, false, 524.8f, 142, 46, 404, 276},
        LayoutCase{"w1280x720", 1280, 720, 8, false, false, 588, 142, 24, 404, 276},
        LayoutCase{"w900x480", 900, 480, 8, false, true, 588, 124, 14, 388, 236}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

TEST(LoginLayout, MinimumSizesByClass) {
  LoginLayout r = compute_login_layout({1280, 720, 8, false});
  EXPECT_EQ(r.open_login_btn, (Size2{212, 52}));
  EXPECT_EQ(r.open_register_btn, (Size2{164, 46}));
  EXPECT_EQ(r.guest_btn, (Size2{148, 42}));
  EXPECT_EQ(r.logo, (Size2{336, 112}));
  EXPECT_FLOAT_EQ(r.card_spacing, 9);
  EXPECT_FLOAT_EQ(r.field_min_h, 40);
  EXPECT_FLOAT_EQ(r.submit_min_h, 44);
  LoginLayout c = compute_login_layout({900, 480, 8, false});
  EXPECT_EQ(c.open_login_btn, (Size2{176, 46}));
  EXPECT_EQ(c.open_register_btn, (Size2{138, 42}));
  EXPECT_EQ(c.guest_btn, (Size2{126, 38}));
  EXPECT_EQ(c.logo, (Size2{226, 76}));
  EXPECT_FLOAT_EQ(c.card_spacing, 6);
  EXPECT_FLOAT_EQ(c.field_min_h, 34);
  EXPECT_FLOAT_EQ(c.submit_min_h, 38);
}

// Each step is (action, ms of the press, accepted?), run in order on one debounce.
struct Press {
  EntryAction action;
  uint64_t ms;
  bool accepted;
};

TEST(EntryDebounce, Table) {
  const Press steps[] = {
      {EntryAction::login, 50, true},     // the first press is taken even right after start
      {EntryAction::login, 1449, false},  // 1399 ms later
      {EntryAction::login, 1450, true},   // 1400 ms after the accepted one, not the dropped one
      {EntryAction::guest, 1451, true},   // guest and login do not share a window
      {EntryAction::reg, 1452, true},    {EntryAction::guest, 2000, false},
      {EntryAction::login, 2000, false}, {EntryAction::guest, 2851, true},
      {EntryAction::reg, 2851, false},  // 1399 ms
      {EntryAction::reg, 2852, true},
  };
  EntryDebounce d;
  for (const Press& p : steps)
    EXPECT_EQ(d.accept(p.action, p.ms), p.accepted)
        << "action " << static_cast<int>(p.action) << " at " << p.ms;
}

struct LoginCase {
  const char* user;
  const char* pass;
  bool sent;
  const char* sent_user;
  const char* sent_pass;
};

TEST(LoginAttempt, EmptyFieldChecks) {
  const LoginCase cases[] = {
      {"driver", "pw", true, "driver", "pw"},
      {"  driver\t", "pw", true, "driver", "pw"},      // the name is trimmed
      {"driver", "  pw  ", true, "driver", "  pw  "},  // the password is sent as typed
      {"driver", "   ", true, "driver", "   "},        // spaces alone are a password
      {"   ", "pw", false, "", ""},                    // spaces alone are no name
      {"", "pw", false, "", ""},
      {"driver", "", false, "", ""},
      {"", "", false, "", ""},
  };
  for (const LoginCase& c : cases) {
    auto r = login_credentials(c.user, c.pass);
    ASSERT_EQ(r.has_value(), c.sent) << '"' << c.user << "\" / \"" << c.pass << '"';
    if (!r) continue;
    EXPECT_EQ(r->user, c.sent_user);
    EXPECT_EQ(r->pass, c.sent_pass);
  }
}

TEST(RegisterAttempt, Defaults) {
  auto r = register_request(" ace ", "pw", "   ", 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->nick, "ace");  // an empty nickname sends the user name
  EXPECT_EQ(r->gender, "M");
  r = register_request("ace", "pw", " Speedy Ace ", 1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->nick, "Speedy Ace");
  EXPECT_EQ(r->gender, "F");
  // Only index 1 is the second item; a picker with nothing selected (-1) sends "M".
  EXPECT_EQ(register_request("ace", "pw", "", -1)->gender, "M");
  EXPECT_FALSE(register_request(" ", "pw", "nick", 0));
  EXPECT_FALSE(register_request("ace", "", "nick", 1));
}

}  // namespace
}  // namespace zv
