// Sealed passwords: libsodium secretbox under a 32-byte key kept in the Secret Service or in a
// private key file. Stored form: "zvs1:" + base64(nonce || ciphertext).
#include "engine/platform/password_vault.h"

#include <sodium.h>

#include <vector>

#include "engine/platform/secret_service.h"
#include "engine/util/log.h"

namespace zv::platform {
namespace {

constexpr std::string_view PREFIX = "zvs1:";
constexpr const char* KEY_FILE = "vault.key";
using Key = std::vector<unsigned char>;  // crypto_secretbox_KEYBYTES bytes when valid

bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::string to_base64(const unsigned char* p, size_t n) {
  std::string out(sodium_base64_encoded_len(n, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), p, n, sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the encoder's terminating NUL
  return out;
}

std::optional<std::vector<unsigned char>> from_base64(std::string_view b64) {
  if (b64.empty()) return std::nullopt;  // nothing sealed decodes to no bytes
  std::vector<unsigned char> out(b64.size());
  size_t len = 0;
  if (sodium_base642bin(out.data(), out.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  out.resize(len);
  return out;
}

std::optional<Key> key_from_text(std::string_view text) {
  auto k = from_base64(text);
  if (!k || k->size() != crypto_secretbox_KEYBYTES) return std::nullopt;
  return k;
}

Key random_key() {
  Key k(crypto_secretbox_KEYBYTES);
  crypto_secretbox_keygen(k.data());
  return k;
}

class NativeVault final : public PasswordVault {
 public:
  // Every D-Bus wait happens here, while the game starts, so seal and open never stall a frame.
  NativeVault(UserStorage& storage, VaultKeyStore where) : storage_(storage), where_(where) {
    if (service_answers() && service_key_.empty()) {
      // A key file from a run without a keyring stays in use, so its values keep opening.
      if (where_ == VaultKeyStore::automatic && load_file_key()) return;
      Key k = random_key();
      if (secret_service::store_vault_key(to_base64(k.data(), k.size())))
        service_key_ = std::move(k);
    }
  }
  ~NativeVault() override {
    for (Key* k : {&service_key_, &file_key_})
      if (!k->empty()) sodium_memzero(k->data(), k->size());
  }

  std::string seal(std::string_view plain) override {
    if (!sodium_ready()) return "";
    const Key* key = sealing_key();
    if (!key) return "";
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   plain.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key->data());
    return std::string(PREFIX) + to_base64(box.data(), box.size());
  }

  std::optional<std::string> open(std::string_view stored) override {
    if (!is_sealed(stored)) return std::string(stored);
    if (!sodium_ready()) return std::nullopt;
    auto box = from_base64(stored.substr(PREFIX.size()));
    if (!box || box->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
      return std::nullopt;
    const unsigned char* nonce = box->data();
    const unsigned char* cipher = nonce + crypto_secretbox_NONCEBYTES;
    size_t cipher_len = box->size() - crypto_secretbox_NONCEBYTES;
    std::string plain(cipher_len - crypto_secretbox_MACBYTES, '\0');
    // A value sealed while the other store held the key still opens: try every key we can reach.
    for (const Key* key : opening_keys()) {
      if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher,
                                     cipher_len, nonce, key->data()) == 0)
        return plain;
    }
    return std::nullopt;
  }

 private:
  // The Secret Service is asked once per vault, at its making; a missing bus or a silent keyring
  // is remembered.
  bool service_answers() {
    if (where_ == VaultKeyStore::key_file) return false;
    if (!service_checked_) {
      service_checked_ = true;
      auto found = secret_service::lookup_vault_key();
      service_up_ = found.status != secret_service::Status::unavailable;
      if (found.status == secret_service::Status::ok) {
        if (auto k = key_from_text(found.secret))
          service_key_ = std::move(*k);
        else
          log_warn("vault", "the keyring holds a malformed key; it will be replaced");
        sodium_memzero(found.secret.data(), found.secret.size());
      }
    }
    return service_up_;
  }

  const Key* load_file_key() {
    if (!file_key_.empty()) return &file_key_;
    if (where_ == VaultKeyStore::secret_service) return nullptr;
    auto text = storage_.read(KEY_FILE);
    if (!text) return nullptr;
    if (auto k = key_from_text(*text)) {
      file_key_ = std::move(*k);
      storage_.make_private(KEY_FILE);  // tighten a file an older build or a copy left open
      return &file_key_;
    }
    log_warn("vault", "the key file is malformed; it will be replaced");
    return nullptr;
  }

  const Key* sealing_key() {
    // The keyring's part was settled when the vault was made: its key, or none to be had.
    if (!service_key_.empty()) return &service_key_;
    if (where_ == VaultKeyStore::secret_service) return nullptr;
    if (load_file_key()) return &file_key_;
    Key k = random_key();
    if (!storage_.write(KEY_FILE, to_base64(k.data(), k.size())) ||
        !storage_.make_private(KEY_FILE)) {
      log_warn("vault", "cannot keep a key file; passwords will not be saved");
      storage_.remove(KEY_FILE);
      return nullptr;
    }
    file_key_ = std::move(k);
    return &file_key_;
  }

  std::vector<const Key*> opening_keys() {
    std::vector<const Key*> out;
    if (!service_key_.empty()) out.push_back(&service_key_);
    if (load_file_key()) out.push_back(&file_key_);
    return out;
  }

  UserStorage& storage_;
  VaultKeyStore where_;
  bool service_checked_ = false, service_up_ = false;
  Key service_key_, file_key_;
};

}  // namespace

bool PasswordVault::is_sealed(std::string_view stored) {
  return stored.substr(0, PREFIX.size()) == PREFIX;
}

std::unique_ptr<PasswordVault> make_native_vault(UserStorage& storage, VaultKeyStore where) {
  return std::make_unique<NativeVault>(storage, where);
}

}  // namespace zv::platform
