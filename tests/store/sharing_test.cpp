// Sharing on both targets: the page's share functions on the web with every text exactly as given
// (and nothing in the page script that ends it), the clipboard natively, and the link toast; the
// race card's own path to the page or, natively, to the link.
#include <gtest/gtest.h>

#include "core/net.h"
#include "presentation/finish_screen.h"
#include "progression/progression.h"
#include "store/store_fixture.h"

namespace zv::storetest {
namespace {

const std::string ODD = "o'ne\"il\\x</script>\u2028line\nbreak\u2029";

TEST(Sharing, TheWebPageGetsTheLinkAndTitleExactly) {
  platform::FakeHostPage page;
  page.functions = {"__ZV_SHARE_LINK__", "__ZV_SHARE_RACE_CARD__"};
  StoreRig r("en", &page);
  r.enter_lobby();
  r.m.progression._share_url_native("https://z.example/?ref=1&x=" + ODD, ODD);
  r.m.progression._share_url_native("https://z.example/a");
  ASSERT_EQ(page.calls.size(), 2u);
  const Json first = Json::array({"https://z.example/?ref=1&x=" + ODD, ODD});
  EXPECT_EQ(page.calls[0].name, "__ZV_SHARE_LINK__");
  EXPECT_EQ(page.calls[0].args, first);
  EXPECT_EQ(json_parse(page.calls[0].encoded), first);
  for (const char* bad : {"</", "\u2028", "\u2029"})
    EXPECT_EQ(page.calls[0].encoded.find(bad), std::string::npos) << bad;
  EXPECT_EQ(page.calls[1].args, Json::array({"https://z.example/a", "Zorvik"}));
  EXPECT_EQ(r.rig.window->clipboard_get(), "");  // the page shares; nothing is copied here
  EXPECT_EQ(r.toasts().back(), "♦ Link copied/shared: https://z.example/a");

  // The race card goes whole, as one JSON text.
  const Json card = {
      {"headline", "TOP #1 VICTORY!"}, {"nickname", ODD}, {"shareUrl", "https://z/"}};
  r.m.finish._share_race_card_png(card);
  ASSERT_EQ(page.calls.size(), 3u);
  EXPECT_EQ(page.calls[2].name, "__ZV_SHARE_RACE_CARD__");
  ASSERT_EQ(page.calls[2].args.size(), 1u);
  EXPECT_EQ(json_parse(jstr_v(page.calls[2].args[0])), card);
  EXPECT_EQ(page.calls[2].encoded.find("</"), std::string::npos);
  EXPECT_EQ(r.toasts().back(), "♦ Generating Shareable Race Card PNG...");

  // A page without the functions shares nothing; the toast still shows.
  platform::FakeHostPage bare;
  StoreRig b("vi", &bare);
  b.enter_lobby();
  b.m.progression._share_url_native("https://z/b");
  EXPECT_TRUE(bare.calls.empty());
  EXPECT_EQ(b.toasts().back(), "♦ Đã sao chép/chia sẻ link: https://z/b");
}

TEST(Sharing, NativelyTheLinkGoesToTheClipboard) {
  StoreRig r("en");
  r.enter_lobby();
  r.m.progression._share_url_native("https://z/c\nd", "ignored");
  EXPECT_EQ(r.rig.window->clipboard_get(), "https://z/c\nd");
  // The race card copies its link with the link's toast, not the card's.
  r.m.finish._share_race_card_png(
      {{"headline", "RANK #2 FINISH"}, {"shareUrl", "https://z/?ref=9"}});
  EXPECT_EQ(r.rig.window->clipboard_get(), "https://z/?ref=9");
  EXPECT_EQ(r.toasts().back(), "♦ Link copied/shared: https://z/?ref=9");
  // Without a link, the portal's root address.
  r.m.finish._share_race_card_png(Json::object());
  EXPECT_EQ(r.rig.window->clipboard_get(), NetEndpoints{}.default_origin + "/");
}

}  // namespace
}  // namespace zv::storetest
