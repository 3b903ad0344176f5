// A stored guest this run's vault cannot open is kept aside before a new guest is made.
#include <gtest/gtest.h>

#include "support/net_fakes.h"

namespace zv {
namespace {

using nettest::NetRig;

// The record as another run's vault sealed it: this run's key cannot open it.
std::string foreign_guest(const std::string& u, const std::string& p) {
  platform::MemoryStorage other;
  auto vault = platform::make_native_vault(other, platform::VaultKeyStore::key_file);
  return json_dump(Json{{"u", u}, {"p", vault->seal(p)}});
}

void answer_new_guest(NetRig& rig, const std::string& u) {
  ASSERT_EQ(rig.http.oldest().path(), "/api/v1/auth/guest");
  rig.http.reply_json(200, Json{{"ok", true},
                                {"token", "T"},
                                {"username", u},
                                {"guestPassword", "pw-" + u},
                                {"profile", Json::object()}});
}

TEST(GuestKeptAside, UnopenedRecordIsRenamedBeforeANewGuest) {
  NetRig rig;
  const std::string old_one = foreign_guest("guest_old", "pw-old");
  rig.storage.write("guest.json", old_one);
  rig.net->http_guest_login();
  // The old record waits under its new name, byte for byte, before anything is sent.
  EXPECT_EQ(rig.storage.read("guest.json.unopened-1"), old_one);
  EXPECT_FALSE(rig.storage.exists("guest.json"));
  answer_new_guest(rig, "guest_new");
  EXPECT_EQ(rig.net->load_saved_guest()->first, "guest_new");
  EXPECT_EQ(rig.storage.read("guest.json.unopened-1"), old_one);

  // Another unopened record later goes to the next free name; the first stays.
  const std::string second = foreign_guest("guest_old2", "pw-old2");
  rig.storage.write("guest.json", second);
  rig.net->http_guest_login();
  EXPECT_EQ(rig.storage.read("guest.json.unopened-1"), old_one);
  EXPECT_EQ(rig.storage.read("guest.json.unopened-2"), second);
  answer_new_guest(rig, "guest_new2");
}

TEST(GuestKeptAside, OpenableOrBrokenRecordsAreNotMoved) {
  NetRig rig;
  rig.storage.write("guest.json", R"({"u":"guest_9","p":"plain-old"})");  // opens as itself
  rig.net->http_guest_login();
  EXPECT_EQ(rig.http.oldest().path(), "/api/v1/auth/login");
  EXPECT_FALSE(rig.storage.exists("guest.json.unopened-1"));
  NetRig broken;
  broken.storage.write("guest.json", "{not json");  // names no account: nothing to keep
  broken.net->http_guest_login();
  EXPECT_EQ(broken.http.oldest().path(), "/api/v1/auth/guest");
  EXPECT_FALSE(broken.storage.exists("guest.json.unopened-1"));
}

TEST(GuestKeptAside, OnTheWebTheStorageEntryIsMoved) {
  platform::FakeHostPage page;
  page.origin = "https://play.test";
  NetRig rig(&page);
  const std::string old_one = foreign_guest("guest_w", "pw-w");
  page.storage_set("zorvik_guest_cred", old_one);
  rig.net->http_guest_login();
  EXPECT_EQ(page.storage_get("zorvik_guest_cred.unopened-1"), old_one);
  answer_new_guest(rig, "guest_w2");
  EXPECT_EQ(rig.net->load_saved_guest()->first, "guest_w2");
}

// Storage whose writes fail: the old record can be neither kept aside nor replaced.
class ReadOnlyStorage final : public platform::UserStorage {
 public:
  explicit ReadOnlyStorage(platform::MemoryStorage& inner) : inner_(inner) {}
  std::optional<std::string> read(std::string_view rel) const override { return inner_.read(rel); }
  bool write(std::string_view, std::string_view) override { return false; }
  bool remove(std::string_view rel) override { return inner_.remove(rel); }
  bool exists(std::string_view rel) const override { return inner_.exists(rel); }
  bool make_private(std::string_view) override { return true; }

 private:
  platform::MemoryStorage& inner_;
};

TEST(GuestKeptAside, NoNewGuestWhenTheOldOneCannotBeKept) {
  platform::ManualClock clock;
  nettest::FakeHttp http;
  nettest::FakeSocketHub hub;
  platform::MemoryStorage files;
  const std::string old_one = foreign_guest("guest_x", "pw-x");
  files.write("guest.json", old_one);
  ReadOnlyStorage storage(files);
  platform::MemoryStorage key_home;
  auto vault = platform::make_native_vault(key_home, platform::VaultKeyStore::key_file);
  Net net(NetDeps{.clock = clock,
                  .http = http,
                  .make_socket = hub.factory(),
                  .storage = storage,
                  .vault = *vault,
                  .host = nullptr,
                  .endpoints = {},
                  .lang = {},
                  .sync_profile_lang = {},
                  .open_url = {}});
  net.init_net();
  std::vector<bool> results;
  net.auth_result.connect([&](bool ok, const Json&) { results.push_back(ok); });
  net.http_guest_login();
  EXPECT_TRUE(http.reqs.empty());  // no new guest
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_EQ(files.read("guest.json"), old_one);
}

}  // namespace
}  // namespace zv
