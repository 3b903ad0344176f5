// Passwords sealed under the page's non-extractable WebCrypto key (page_glue.js does the crypto).
// Stored form: "zvw1:" + base64(iv || AES-GCM ciphertext); "zvw1:*N" while the background seal
// of this run is still under way (only ever held in memory, never in local storage).
#include <emscripten/emscripten.h>

#include "engine/platform/web_backends.h"
#include "engine/platform/web_js.h"

namespace zv::platform {
namespace {

constexpr std::string_view PREFIX = "zvw1:";

// clang-format off
EM_JS(char*, zv_vault_seal, (const char* plain), {
  return zvWeb.cText(zvWeb.seal(UTF8ToString(plain)));
});

EM_JS(char*, zv_vault_open, (const char* stored), {
  return zvWeb.cText(zvWeb.open(UTF8ToString(stored)));
});
// clang-format on

class WebVault final : public PasswordVault {
 public:
  std::string seal(std::string_view plain) override {
    return take_js_text(zv_vault_seal(std::string(plain).c_str())).value_or("");
  }
  std::optional<std::string> open(std::string_view stored) override {
    if (!is_sealed(stored)) return std::string(stored);
    return take_js_text(zv_vault_open(std::string(stored).c_str()));
  }
};

}  // namespace

bool PasswordVault::is_sealed(std::string_view stored) {
  return stored.substr(0, PREFIX.size()) == PREFIX;
}

std::unique_ptr<PasswordVault> make_web_vault() { return std::make_unique<WebVault>(); }

}  // namespace zv::platform
