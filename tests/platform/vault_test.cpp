// The password vault on both key stores: round trips, tampering, and no plain text on disk.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "engine/platform/password_vault.h"
#include "platform/storage_test_util.h"

namespace zv::platform {
namespace {

const std::string PASSWORD = "hunter2-mật-khẩu-Đ";

// Runs the body with no D-Bus session, restoring the variable afterwards.
class NoBus {
 public:
  NoBus() {
    if (const char* v = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = v, had_ = true;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  ~NoBus() {
    if (had_) setenv("DBUS_SESSION_BUS_ADDRESS", saved_.c_str(), 1);
  }

 private:
  std::string saved_;
  bool had_ = false;
};

mode_t file_mode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(VaultKeyFile, SealsOpensAndNeverWritesThePassword) {
  test::TempDir dir;
  FolderStorage storage(dir.path());
  auto vault = make_native_vault(storage, VaultKeyStore::key_file);
  std::string a = vault->seal(PASSWORD);
  std::string b = vault->seal(PASSWORD);
  ASSERT_TRUE(PasswordVault::is_sealed(a));
  EXPECT_NE(a, b) << "each seal draws a fresh nonce";
  EXPECT_EQ(a.find(PASSWORD), std::string::npos);
  EXPECT_EQ(vault->open(a), PASSWORD);
  EXPECT_EQ(vault->open(b), PASSWORD);

  // The caller stores the sealed form; nothing on disk may hold the password itself.
  ASSERT_TRUE(storage.write("saved_accounts.json", "[{\"u\":\"an\",\"p\":\"" + a + "\"}]"));
  EXPECT_TRUE(test::files_containing(dir.path(), PASSWORD).empty());
  EXPECT_EQ(file_mode(dir.path() + "/vault.key"), 0600u);

  // A later run with a new vault over the same folder still opens it.
  auto again = make_native_vault(storage, VaultKeyStore::key_file);
  EXPECT_EQ(again->open(a), PASSWORD);
  EXPECT_EQ(again->open(again->seal("")), "");
}

TEST(VaultKeyFile, RefusesWhatItCannotOpen) {
  test::TempDir dir, other_dir;
  FolderStorage storage(dir.path()), other(other_dir.path());
  auto vault = make_native_vault(storage, VaultKeyStore::key_file);
  std::string sealed = vault->seal(PASSWORD);
  ASSERT_FALSE(sealed.empty());

  std::string flipped = sealed;
  flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
  EXPECT_EQ(vault->open(flipped), std::nullopt);
  EXPECT_EQ(vault->open(sealed.substr(0, sealed.size() - 8)), std::nullopt);
  EXPECT_EQ(vault->open("zvs1:"), std::nullopt);
  EXPECT_EQ(vault->open("zvs1:not base64 !!"), std::nullopt);
  EXPECT_EQ(make_native_vault(other, VaultKeyStore::key_file)->open(sealed), std::nullopt)
      << "another user's key must not open it";
  // Plain text from an older build opens as itself, so the caller can re-seal it.
  EXPECT_EQ(vault->open("old-plain-pass"), "old-plain-pass");
}

TEST(VaultKeyFile, ReplacesAMalformedKeyFile) {
  MemoryStorage storage;
  storage.files["vault.key"] = "short";
  auto vault = make_native_vault(storage, VaultKeyStore::key_file);
  std::string sealed = vault->seal(PASSWORD);
  ASSERT_TRUE(PasswordVault::is_sealed(sealed));
  EXPECT_NE(storage.files["vault.key"], "short");
  EXPECT_EQ(make_native_vault(storage, VaultKeyStore::key_file)->open(sealed), PASSWORD);
}

TEST(VaultAutomatic, FallsBackToTheKeyFileAtOnceWithoutABus) {
  NoBus no_bus;
  MemoryStorage storage;
  auto start = std::chrono::steady_clock::now();
  auto vault = make_native_vault(storage);
  std::string sealed = vault->seal(PASSWORD);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(500));
  ASSERT_TRUE(PasswordVault::is_sealed(sealed));
  EXPECT_TRUE(storage.exists("vault.key"));
  EXPECT_EQ(vault->open(sealed), PASSWORD);
  // The Secret Service alone, with no bus, protects nothing and says so with an empty result.
  MemoryStorage none;
  EXPECT_EQ(make_native_vault(none, VaultKeyStore::secret_service)->seal(PASSWORD), "");
  EXPECT_TRUE(none.files.empty());
}

// Whatever the session holds (no bus, a bus with no keyring, a locked keyring that wants a
// prompt nobody can answer), `automatic` protects the password within a bounded wait.
TEST(VaultAutomatic, SealsWithinBoundedTimeWhateverTheSessionHolds) {
  MemoryStorage storage;
  auto start = std::chrono::steady_clock::now();
  auto vault = make_native_vault(storage);
  std::string sealed = vault->seal(PASSWORD);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12));
  ASSERT_TRUE(PasswordVault::is_sealed(sealed));
  EXPECT_EQ(vault->open(sealed), PASSWORD);
  for (const auto& [name, bytes] : storage.files)
    EXPECT_EQ(bytes.find(PASSWORD), std::string::npos);
}

// A session bus that takes connections and never answers: the keyring wait is paid when the vault
// is made (before the first frame), and sealing and opening afterwards never wait on it.
TEST(VaultAutomatic, OnlyMakingTheVaultWaitsOnASilentBus) {
  test::TempDir dir;
  std::string sock_path = dir.path() + "/bus";
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::copy(sock_path.begin(), sock_path.end(), addr.sun_path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 8), 0);
  NoBus restore;
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + sock_path).c_str(), 1);

  MemoryStorage storage;
  auto start = std::chrono::steady_clock::now();
  auto vault = make_native_vault(storage);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12));
  start = std::chrono::steady_clock::now();
  std::string sealed = vault->seal(PASSWORD);
  EXPECT_EQ(vault->open(sealed), PASSWORD);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_TRUE(PasswordVault::is_sealed(sealed));
  ::close(fd);
}

// Runs only inside tests/platform/vault_keyring_test.sh: a private D-Bus session with an unlocked
// gnome-keyring and HOME in a temporary folder, so a developer's real keyring is never touched.
class VaultSecretService : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* marker = std::getenv("ZV_TEST_KEYRING_HOME");
    if (!bus || !*bus || !marker || !*marker)
      GTEST_SKIP() << "no private keyring session (run through vault_keyring_test.sh)";
    home_ = marker;
  }
  std::string home_;
};

TEST_F(VaultSecretService, KeepsTheKeyInTheKeyringAndNoPlainTextOnDisk) {
  test::TempDir dir;
  FolderStorage storage(dir.path());
  std::string sealed = make_native_vault(storage, VaultKeyStore::secret_service)->seal(PASSWORD);
  ASSERT_TRUE(PasswordVault::is_sealed(sealed)) << "the keyring did not take the key";
  EXPECT_FALSE(storage.exists("vault.key"));
  ASSERT_TRUE(storage.write("guest.json", "{\"u\":\"guest1\",\"p\":\"" + sealed + "\"}"));

  // A later run finds the key in the keyring, and `automatic` prefers it over a key file.
  EXPECT_EQ(make_native_vault(storage, VaultKeyStore::secret_service)->open(sealed), PASSWORD);
  auto automatic = make_native_vault(storage);
  EXPECT_EQ(automatic->open(sealed), PASSWORD);
  EXPECT_TRUE(PasswordVault::is_sealed(automatic->seal(PASSWORD)));
  EXPECT_FALSE(storage.exists("vault.key"));

  EXPECT_TRUE(test::files_containing(dir.path(), PASSWORD).empty());
  EXPECT_TRUE(test::files_containing(home_, PASSWORD).empty());
}

TEST_F(VaultSecretService, AutomaticStillOpensValuesSealedUnderAKeyFile) {
  test::TempDir dir;
  FolderStorage storage(dir.path());
  std::string old = make_native_vault(storage, VaultKeyStore::key_file)->seal(PASSWORD);
  ASSERT_TRUE(PasswordVault::is_sealed(old));
  auto automatic = make_native_vault(storage);
  EXPECT_EQ(automatic->open(old), PASSWORD);
  EXPECT_EQ(automatic->open(automatic->seal("x")), "x");
}

}  // namespace
}  // namespace zv::platform
