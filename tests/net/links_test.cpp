// Portal links, external links, the web page's origin and referral id, and socket addresses.
#include <gtest/gtest.h>

#include "support/net_fakes.h"

namespace zv::nettest {
namespace {

// One row of the portal link table: the arguments in call order, then the exact URL expected. An
// empty user leaves the user parameter out altogether, and extra is a ready-made piece of query
// that lands last, without encoding.
struct PortalCase {
  // Becomes the last part of the test's name, so it must be unique within the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  const char* subpath;
  const char* extra;
  const char* lang;
  const char* user;
  bool store;
  const char* url;  // "" when nothing opens
};
class NetPortal : public ::testing::TestWithParam<PortalCase> {};

TEST_P(NetPortal, Url) {
  const PortalCase& c = GetParam();
  EXPECT_EQ(make_portal_url("https://o.test", c.subpath, c.extra, c.lang, c.user, c.store), c.url);
}
// The query runs lang, user, extra. It starts with "?" unless the subpath already has one, and
// then goes on with "&", as in "/topup?pack=pack_20k&lang=en". In English the bare "/topup" gains
// an "/en" prefix, while a topup path with a query, or one already under "/en", keeps its path.
// User names are percent-encoded byte by byte in UTF-8, so "é" gives "%C3%A9". The store flag
// blanks topup links, with or without a pack, but still lets "/support" through.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetPortal,
    ::testing::Values(PortalCase{"topup_en", "/topup", "", "en", "ann", false,
                                 "https://o.test/en/topup?lang=en&user=ann"},
                      PortalCase{"topup_en_tab", "/topup", "tab=bp", "en", "ann", false,
                                 "https://o.test/en/topup?lang=en&user=ann&tab=bp"},
                      PortalCase{"topup_vi", "/topup", "", "vi", "ann", false,
                                 "https://o.test/topup?lang=vi&user=ann"},
                      PortalCase{"topup_pack_en_unchanged", "/topup?pack=pack_20k", "", "en", "",
                                 false, "https://o.test/topup?pack=pack_20k&lang=en"},
                      PortalCase{"privacy_no_user", "/privacy", "", "vi", "", false,
                                 "https://o.test/privacy?lang=vi"},
                      PortalCase{"en_privacy", "/en/privacy", "", "en", "", false,
                                 "https://o.test/en/privacy?lang=en"},
                      PortalCase{"user_encoded", "/support", "", "vi", "a b&c=d/é", false,
                                 "https://o.test/support?lang=vi&user=a%20b%26c%3Dd%2F%C3%A9"},
                      PortalCase{"store_topup", "/topup", "tab=bp", "en", "ann", true, ""},
                      PortalCase{"store_topup_pack", "/topup?pack=p1", "", "vi", "ann", true, ""},
                      PortalCase{"store_support", "/support", "", "vi", "", true,
                                 "https://o.test/support?lang=vi"}),
    [](const auto& i) { return std::string(i.param.name); });

// Covers the step after the URL is built: who is asked to open it. This is a plain TEST, so it is
// listed under NetPortal, while the table rows are listed under Cases/NetPortal.
TEST(NetPortal, OpensWithTheProfileNameNativelyAndThroughThePageOnTheWeb) {
  NetRig rig;
  rig.lang = "en";
  rig.net->profile = Json{{"username", "ann lee"}};
  rig.net->open_portal_url("/topup", "tab=bp");
  // Comparing the whole vector also proves that only one URL was opened. The user comes from the
  // profile's username, with its space sent as "%20".
  EXPECT_EQ(rig.opened_urls, std::vector<std::string>{
                                 "https://play.zorvik.net/en/topup?lang=en&user=ann%20lee&tab=bp"});

  // The page is declared before the rig that is given its address, so it is destroyed after that
  // rig.
  platform::FakeHostPage page;
  page.origin = "https://play.zorvik.net";
  NetRig web(&page);
  web.net->open_portal_url("/privacy");
  ASSERT_EQ(page.calls.size(), 1u);
  EXPECT_EQ(page.calls[0].name, "open");
  // With no language or profile set here, the link falls back to the rig's "vi" and has no user
  // parameter. The "_blank" target opens it in a new tab or window, leaving the game's page in
  // place.
  EXPECT_EQ(page.calls[0].args,
            (Json::array({"https://play.zorvik.net/privacy?lang=vi", "_blank"})));
  // The native opener must stay unused, or the link would open twice.
  EXPECT_TRUE(web.opened_urls.empty());
}

// One address and whether it may open. The flag is checked twice: against the return value and
// against the number of URLs that reached the opener, so a refusal that still opened something
// would fail.
struct UrlCase {
  const char* name;
  const char* url;
  bool opens;
};
class NetExternal : public ::testing::TestWithParam<UrlCase> {};

TEST_P(NetExternal, OnlyWebAddressesOpen) {
  NetRig rig;
  EXPECT_EQ(rig.net->open_external_url(GetParam().url), GetParam().opens);
  EXPECT_EQ(rig.opened_urls.size(), GetParam().opens ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Cases, NetExternal,
                         ::testing::Values(UrlCase{"https", "https://discord.test/invite/x", true},
                                           UrlCase{"http_upper", "HTTP://example.test/", true},
                                           UrlCase{"javascript", "javascript:alert(1)", false},
                                           UrlCase{"file", "file:///etc/passwd", false},
                                           UrlCase{"custom_scheme", "steam://run/1", false},
                                           UrlCase{"no_host", "https:///path", false},
                                           UrlCase{"space", "https://a.test/ x", false},
                                           UrlCase{"newline", "https://a.test/\nx", false},
                                           UrlCase{"empty", "", false}),
                         [](const auto& i) { return std::string(i.param.name); });

// One page address and the referral id read from it. Zero stands for every kind of "no usable id":
// absent, empty, malformed or too large.
struct RefCase {
  const char* name;
  const char* href;
  int64_t uid;
};
class NetRef : public ::testing::TestWithParam<RefCase> {};

TEST_P(NetRef, Parsed) { EXPECT_EQ(parse_ref_uid(GetParam().href), GetParam().uid); }
// The id must be the whole value, so "12x" gives 0 and not 12. Names and values are
// percent-decoded before matching: "r%65f=%3542" reads as "ref=542". The first ref wins and the
// fragment is never searched, so "#ref=5" cannot replace 77. The twenty-digit row exceeds the
// int64 maximum of 9223372036854775807 and must give 0, not a wrapped or clamped number.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetRef,
    ::testing::Values(RefCase{"plain", "https://o.test/?ref=12345", 12345},
                      RefCase{"among_others", "https://o.test/play?a=1&ref=77&b=2#ref=5", 77},
                      RefCase{"first_wins", "https://o.test/?ref=3&ref=4", 3},
                      RefCase{"letters", "https://o.test/?ref=abc", 0},
                      RefCase{"trailing_junk", "https://o.test/?ref=12x", 0},
                      RefCase{"empty", "https://o.test/?ref=", 0},
                      RefCase{"absent", "https://o.test/?x=1", 0},
                      RefCase{"no_query", "https://o.test/", 0},
                      RefCase{"in_fragment_only", "https://o.test/#?ref=9", 0},
                      RefCase{"too_big", "https://o.test/?ref=99999999999999999999", 0},
                      RefCase{"encoded", "https://o.test/?r%65f=%3542", 542},
                      // A leading "+" (bare or encoded) is a sign, and only one is allowed.
                      RefCase{"bare_plus", "https://o.test/?ref=+4821", 4821},
                      RefCase{"encoded_plus", "https://o.test/?ref=%2B4821", 4821},
                      RefCase{"plus_then_encoded_digit", "https://o.test/?ref=+%34", 4},
                      RefCase{"plus_alone", "https://o.test/?ref=+", 0},
                      RefCase{"two_plus", "https://o.test/?ref=++5", 0},
                      RefCase{"plus_minus", "https://o.test/?ref=+-5", 0},
                      RefCase{"plus_letters", "https://o.test/?ref=+abc", 0},
                      RefCase{"plus_inside", "https://o.test/?ref=12+3", 0}),
    [](const auto& i) { return std::string(i.param.name); });

// One page origin and the three connection settings that must follow from it once the rig is
// built.
struct OriginCase {
  const char* name;
  const char* origin;
  const char* base_url;  // after init_net
  const char* ws_url;
  bool direct;
};
class NetWebOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(NetWebOrigin, PickedUpOnlyWhenSafe) {
  const OriginCase& c = GetParam();
  platform::FakeHostPage page;
  // Both page fields must be filled in before the rig is built, because the test makes no later
  // call that would read them.
  page.origin = c.origin;
  page.href = std::string(c.origin) + "/?ref=12345";
  NetRig rig(&page);
  EXPECT_EQ(rig.net->base_url, c.base_url);
  EXPECT_EQ(rig.net->ws_url, c.ws_url);
  EXPECT_EQ(rig.net->using_direct_ws, c.direct);
  // The referral id is independent of the origin check: it is read even in the rows where the
  // page's origin is turned down.
  EXPECT_EQ(rig.net->url_ref_uid, 12345);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, NetWebOrigin,
    ::testing::Values(OriginCase{"game_origin", "https://play.zorvik.net/",
                                 "https://play.zorvik.net", "wss://ws.zorvik.net/ws", true},
                      OriginCase{"other_https", "https://mirror.test:8443",
                                 "https://mirror.test:8443", "wss://mirror.test:8443/ws", false},
                      OriginCase{"loopback_http", "http://127.0.0.1:8080", "http://127.0.0.1:8080",
                                 "ws://127.0.0.1:8080/ws", false},
                      OriginCase{"loopback_127_x", "http://127.4.5.6", "http://127.4.5.6",
                                 "ws://127.4.5.6/ws", false},
                      OriginCase{"localhost", "http://localhost:3000", "http://localhost:3000",
                                 "ws://localhost:3000/ws", false},
                      OriginCase{"ipv6_loopback", "http://[::1]:9000", "http://[::1]:9000",
                                 "ws://[::1]:9000/ws", false},
                      OriginCase{"plain_http_refused", "http://evil.test",
                                 "https://play.zorvik.net", "wss://ws.zorvik.net/ws", true},
                      OriginCase{"lookalike_refused", "http://127.0.0.1.evil.test",
                                 "https://play.zorvik.net", "wss://ws.zorvik.net/ws", true},
                      OriginCase{"userinfo_refused", "http://localhost@evil.test",
                                 "https://play.zorvik.net", "wss://ws.zorvik.net/ws", true},
                      OriginCase{"file_page", "file://", "https://play.zorvik.net",
                                 "wss://ws.zorvik.net/ws", true}),
    [](const auto& i) { return std::string(i.param.name); });

// Without a page there is no origin to adopt and no address to read a referral id from, so the
// defaults must stand.
TEST(NetWebOrigin, NativeKeepsTheBuiltInOrigin) {
  NetRig rig;
  EXPECT_EQ(rig.net->base_url, "https://play.zorvik.net");
  EXPECT_EQ(rig.net->fallback_ws_url, "wss://play.zorvik.net/ws");
  // The build's socket constant must stay the one derived from its origin.
  EXPECT_EQ(rig.net->fallback_ws_url, ZV_WS_URL);
  // The direct endpoint is the one tried first, while the fallback URL is kept beside it for when
  // the direct one does not open.
  EXPECT_EQ(rig.net->ws_url, "wss://ws.zorvik.net/ws");
  EXPECT_TRUE(rig.net->using_direct_ws);
  EXPECT_EQ(rig.net->url_ref_uid, 0);
}

}  // namespace
}  // namespace zv::nettest
