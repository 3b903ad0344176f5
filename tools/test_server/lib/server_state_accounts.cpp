// The account store's passwords and its data file: a salted hash per account, and the accounts
// and guests kept in one JSON file that a restart reads back. Session tokens stay in memory, so a
// restart still ends every session.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/util/log.h"
#include "tools/test_server/lib/server_state.h"

namespace zv::testsrv {

namespace {

// Turns passwords into salted hashes and moves the account table to and from disk. A login try is
// hashed with the stored salt and compared with the stored hash; the round count is not kept in
// the record, so changing it makes existing hashes stop matching. Loading checks the whole file
// before it replaces the table, and saving goes through a temporary file.
constexpr int PBKDF2_ROUNDS = 10000;
// Loading accepts this number alone, so raising it sends existing files down the moved-aside path.
constexpr int FILE_VERSION = 1;
const char* const FILE_NAME = "accounts.json";

// Two digits per byte, high half first: 16 salt bytes give 32 characters and a 32-byte hash gives
// 64, the lengths read_account asks for.
std::string hex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// The salt goes in as its hex text, not as decoded bytes; both set and check must keep to that. A
// failure returns "", which password_matches does not accept.
std::string hash_password(const std::string& password, const std::string& salt) {
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), PBKDF2_ROUNDS, EVP_sha256(), sizeof out,
                        out) != 1)
    return "";
  return hex(out, sizeof out);
}

// Compares without stopping at the first difference.
bool same_text(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

bool valid_hex(const std::string& s, size_t len) {
  if (s.size() != len) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The plain password field is left out; just the salt and hash reach the file.
Json account_record(const Account& a) {
  return {{"uid", a.uid},
          {"username", a.username},
          {"nickname", a.nickname},
          {"gender", a.gender},
          {"guest", a.guest},
          {"refUid", a.ref_uid},
          {"salt", a.password_salt},
          {"hash", a.password_hash},
          {"profile", a.profile_patch.is_object() ? a.profile_patch : Json::object()}};
}

// One stored account; false when the record is not one we wrote.
bool read_account(const Json& rec, Account& a) {
  a.uid = jint(rec, "uid");
  a.username = jstr(rec, "username");
  a.nickname = jstr(rec, "nickname", a.username);
  a.gender = jstr(rec, "gender") == "F" ? "F" : "M";
  a.guest = jbool(rec, "guest");
  a.ref_uid = jint(rec, "refUid");
  a.password_salt = jstr(rec, "salt");
  a.password_hash = jstr(rec, "hash");
  a.profile_patch = jobj(rec, "profile");
  // Guests are held to the same test, so a saved account needs a full salt and hash to be read
  // back.
  return a.uid > 0 && !a.username.empty() && valid_hex(a.password_salt, 32) &&
         valid_hex(a.password_hash, 64);
}

}  // namespace

void TestServer::State::set_password(Account& a, const std::string& password) {
  unsigned char salt[16];
  if (RAND_bytes(salt, sizeof salt) == 1)
    a.password_salt = hex(salt, sizeof salt);
  else
    a.password_salt = random_hex(32);
  // The salt must be in place first, as the hash is made from it.
  a.password_hash = hash_password(password, a.password_salt);
  a.password = password;
}

bool TestServer::State::password_matches(const Account& a, const std::string& password) {
  if (a.password_hash.empty()) return false;
  return same_text(hash_password(password, a.password_salt), a.password_hash);
}

// Takes the mutex itself for the final swap, so the caller must not hold it.
void TestServer::State::load_accounts() {
  if (data_dir.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  const fs::path path = fs::path(data_dir) / FILE_NAME;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;  // a first start
  std::ostringstream text;
  text << in.rdbuf();
  // Closed before the possible rename below, which Windows can refuse while the file is open.
  in.close();
  const Json doc = json_parse(text.str());
  std::map<std::string, Account> read;
  int64_t top_uid = 0;
  bool ok = doc.is_object() && jint(doc, "version") == FILE_VERSION && jfind(doc, "accounts") &&
            jfind(doc, "accounts")->is_array();
  for (const Json& rec : ok ? jarr(doc, "accounts") : empty_json_array()) {
    Account a;
    // One bad record or a repeated username rejects the whole file, so no partly read table gets
    // in.
    if (!read_account(rec, a) || read.count(a.username)) {
      ok = false;
      break;
    }
    top_uid = std::max(top_uid, a.uid);
    read[a.username] = a;
  }
  if (!ok) {
    // The time in the name keeps files set aside earlier from being overwritten.
    const fs::path aside =
        path.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::rename(path, aside, ec);
    log_warn("testsrv", "the account file %s is not readable; moved to %s, starting empty",
             path.string().c_str(), aside.string().c_str());
    return;
  }
  std::lock_guard<std::mutex> lock(mu);
  accounts = std::move(read);
  // The largest of the three wins, so a new account cannot reuse a loaded uid: with 100001 here,
  // 100005 in the file and a top uid of 100007, the next is 100008.
  next_uid = std::max({next_uid, jint(doc, "nextUid"), top_uid + 1});
}

void TestServer::State::save_accounts_locked() const {
  if (data_dir.empty()) return;
  namespace fs = std::filesystem;
  Json list = Json::array();
  for (const auto& [name, a] : accounts) list.push_back(account_record(a));
  const std::string text =
      json_dump(Json{{"version", FILE_VERSION}, {"nextUid", next_uid}, {"accounts", list}});
  const fs::path path = fs::path(data_dir) / FILE_NAME;
  // The temporary file sits in the same folder, so the rename stays within one file system.
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first brings a late write error, such as a full disk, into the stream state tested
    // next; on failure the old file stays untouched.
    out.flush();
    if (!out) {
      log_error("testsrv", "cannot write %s", tmp.string().c_str());
      return;
    }
  }
  // The rename replaces the old file at once: a crash leaves the old file or the new, never half.
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec)
    log_error("testsrv", "cannot replace %s: %s", path.string().c_str(), ec.message().c_str());
}

}  // namespace zv::testsrv
