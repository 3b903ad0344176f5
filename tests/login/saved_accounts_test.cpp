// The saved-account store: order and cap, the file it writes (no password in plain text), older
// plain-text files, the web storage entry and what a broken vault leaves.
#include "core/saved_accounts.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/util/json.h"

namespace zv {
namespace {

using platform::MemoryStorage;

// A vault that cannot protect anything (no keyring, no writable key file).
class DeadVault final : public platform::PasswordVault {
 public:
  std::string seal(std::string_view) override { return ""; }
  std::optional<std::string> open(std::string_view) override { return std::nullopt; }
};

struct StoreRig {
  MemoryStorage storage;
  std::unique_ptr<platform::PasswordVault> vault =
      platform::make_native_vault(storage, platform::VaultKeyStore::key_file);
  platform::FakeHostPage* page = nullptr;
  SavedAccountStore make() { return SavedAccountStore(storage, *vault, page); }
  Json file() const {
    auto it = storage.files.find(SavedAccountStore::FILE);
    return it == storage.files.end() ? Json() : json_parse(it->second);
  }
  std::string file_text() const {
    auto it = storage.files.find(SavedAccountStore::FILE);
    return it == storage.files.end() ? "" : it->second;
  }
};

std::vector<std::string> names(const SavedAccountStore& s) {
  std::vector<std::string> out;
  for (auto& a : s.slots()) out.push_back(a.u);
  return out;
}

TEST(SavedAccounts, NewestFirstSameNameReplacedAtMostThree) {
  StoreRig rig;
  SavedAccountStore s = rig.make();
  s.save_slot("driver_c", "pc", "C");
  s.save_slot("driver_b", "pb", "B");
  s.save_slot("driver_a", "pa", "A");
  EXPECT_EQ(names(s), (std::vector<std::string>{"driver_a", "driver_b", "driver_c"}));
  // The old driver_a slot is replaced by the new one at the front.
  s.save_slot("DRIVER_A", "pa2", "Ace");
  EXPECT_EQ(names(s), (std::vector<std::string>{"DRIVER_A", "driver_b", "driver_c"}));
  EXPECT_EQ(s.password(0), "pa2");
  EXPECT_EQ(s.slots()[0].nick, "Ace");
  // A fourth account pushes the oldest out.
  s.save_slot("driver_d", "pd", "");
  EXPECT_EQ(names(s), (std::vector<std::string>{"driver_d", "DRIVER_A", "driver_b"}));
  EXPECT_EQ(s.slots()[0].nick, "driver_d");  // no nickname: the login name
  // Names compare without regard to case in Vietnamese letters too.
  s.save_slot("đua_xe", "p1", "");
  s.save_slot("ĐUA_XE", "p2", "");
  EXPECT_EQ(names(s), (std::vector<std::string>{"ĐUA_XE", "driver_d", "DRIVER_A"}));
  s.remove_slot("driver_D");
  EXPECT_EQ(names(s), (std::vector<std::string>{"ĐUA_XE", "DRIVER_A"}));
  // Nothing is saved without a name or a password; the name is trimmed.
  s.save_slot("   ", "pw", "");
  s.save_slot("racer", "", "");
  s.save_slot("  racer  ", "pw", "");
  EXPECT_EQ(names(s), (std::vector<std::string>{"racer", "ĐUA_XE", "DRIVER_A"}));
}

TEST(SavedAccounts, RoundTripKeepsNoPasswordInPlainText) {
  StoreRig rig;
  {
    SavedAccountStore s = rig.make();
    s.save_slot("alpha", "Secret-Alpha-1", "Alpha One");
    s.save_slot("beta", "Secret-Beta-2", "");
  }
  const std::string text = rig.file_text();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find("Secret-Alpha-1"), std::string::npos);
  EXPECT_EQ(text.find("Secret-Beta-2"), std::string::npos);
  Json arr = rig.file();
  ASSERT_TRUE(arr.is_array());
  ASSERT_EQ(arr.size(), 2u);
  for (const Json& e : arr) EXPECT_TRUE(platform::PasswordVault::is_sealed(jstr(e, "p")));
  EXPECT_EQ(jstr(arr[0], "u"), "beta");
  EXPECT_EQ(jstr(arr[1], "nick"), "Alpha One");

  SavedAccountStore again = rig.make();  // a second start with the same data folder
  again.load();
  EXPECT_EQ(names(again), (std::vector<std::string>{"beta", "alpha"}));
  EXPECT_EQ(again.password(0), "Secret-Beta-2");
  EXPECT_EQ(again.password(1), "Secret-Alpha-1");
  EXPECT_EQ(again.password(2), std::nullopt);
}

TEST(SavedAccounts, PlainTextFromAnOlderFileIsAcceptedAndSealedAtOnce) {
  StoreRig rig;
  rig.storage.write(SavedAccountStore::FILE, R"([{"u":"old_one","p":"plain-pw-1","nick":"Old"},)"
                                             R"({"u":"old_two","p":"plain-pw-2"}])");
  SavedAccountStore s = rig.make();
  s.load();
  EXPECT_EQ(names(s), (std::vector<std::string>{"old_one", "old_two"}));
  EXPECT_EQ(s.password(0), "plain-pw-1");
  EXPECT_EQ(s.password(1), "plain-pw-2");
  const std::string text = rig.file_text();
  EXPECT_EQ(text.find("plain-pw"), std::string::npos) << text;
  for (const Json& e : rig.file()) EXPECT_TRUE(platform::PasswordVault::is_sealed(jstr(e, "p")));
}

struct StoredCase {
  const char* name;
  const char* text;  // "" for no file
  std::vector<std::string> slots;
};

class SavedAccountsStored : public ::testing::TestWithParam<StoredCase> {};

TEST_P(SavedAccountsStored, Loads) {
  StoreRig rig;
  if (*GetParam().text) rig.storage.write(SavedAccountStore::FILE, GetParam().text);
  SavedAccountStore s = rig.make();
  s.save_slot("stale", "pw", "");  // load replaces what was there
  rig.storage.files.erase(SavedAccountStore::FILE);
  if (*GetParam().text) rig.storage.write(SavedAccountStore::FILE, GetParam().text);
  s.load();
  EXPECT_EQ(names(s), GetParam().slots);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedAccountsStored,
    ::testing::Values(
        StoredCase{"no_file", "", {}}, StoredCase{"not_json", "{[", {}},
        StoredCase{"an_object", R"({"u":"a","p":"b"})", {}}, StoredCase{"empty_array", "[]", {}},
        // Objects without a name are skipped; the rest keep their order, at most three.
        StoredCase{"mixed",
                   R"([1,"x",{"u":""},{"p":"q"},{"u":"a"},null,{"u":"b"},{"u":"c"},{"u":"d"}])",
                   {"a", "b", "c"}},
        StoredCase{"wrong_kinds", R"([{"u":5,"p":"x"},{"u":"ok","p":7,"nick":[1]}])", {"ok"}}),
    [](const ::testing::TestParamInfo<StoredCase>& i) { return std::string(i.param.name); });

TEST(SavedAccounts, WebKeepsTheListInThePageStorage) {
  StoreRig rig;
  platform::FakeHostPage page;
  rig.page = &page;
  SavedAccountStore s = rig.make();
  s.save_slot("webber", "web-pass-9", "W");
  EXPECT_FALSE(rig.storage.exists(SavedAccountStore::FILE));
  auto stored = page.storage_get(SavedAccountStore::WEB_KEY);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->find("web-pass-9"), std::string::npos);
  SavedAccountStore again = rig.make();
  again.load();
  EXPECT_EQ(again.password(0), "web-pass-9");
}

TEST(SavedAccounts, WithoutProtectionTheSlotKeepsNoPassword) {
  MemoryStorage storage;
  DeadVault vault;
  SavedAccountStore s(storage, vault, nullptr);
  s.save_slot("nokey", "do-not-store-me", "N");
  auto text = storage.read(SavedAccountStore::FILE);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("do-not-store-me"), std::string::npos);
  EXPECT_EQ(names(s), (std::vector<std::string>{"nokey"}));
  EXPECT_EQ(s.password(0), std::nullopt);
}

TEST(SavedAccounts, ASlotThisVaultCannotOpenIsKeptAsStored) {
  StoreRig first;
  {
    SavedAccountStore s = first.make();
    s.save_slot("kept", "pw-kept", "");
  }
  // Same file, another key (the keyring or key file of the first run is gone).
  StoreRig second;
  second.storage.write(SavedAccountStore::FILE, first.file_text());
  SavedAccountStore s = second.make();
  s.load();
  ASSERT_EQ(names(s), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(s.password(0), std::nullopt);
  s.save_slot("new", "pw-new", "");
  // The unopened slot is written back exactly as it was, so the first key still opens it.
  EXPECT_EQ(jstr(second.file()[1], "p"), jstr(first.file()[0], "p"));
}

TEST(SavedAccounts, SlotLabelCutsCodePoints) {
  // 20 characters, several of them two or three bytes long.
  SavedAccount a{"racer", "", "ĐộiĐuaXeSiêuTốcVượtQ"};
  EXPECT_EQ(saved_slot_label(a), "♦ ĐộiĐuaXeSi");
  EXPECT_EQ(saved_slot_label({"racer", "", ""}), "♦ racer");
  // The filter drops what the font cannot draw; an empty result falls back to the name.
  EXPECT_EQ(saved_slot_label({"racer", "", "\xF0\x9F\x9A\x97"}), "♦ racer");
  EXPECT_EQ(saved_slot_label({"racer", "", " Ace\xF0\x9F\x9A\x97 "}), "♦ Ace");
}

}  // namespace
}  // namespace zv
