// The browser's page and password vault (built only for the web; see page_glue.js).
#pragma once

#include <memory>

#include "engine/platform/host_page.h"
#include "engine/platform/password_vault.h"

namespace zv::platform {

// The page the client runs in: globals, functions, location and local storage of `window`.
std::unique_ptr<HostPage> make_web_host_page();
// Passwords sealed under the page's non-extractable WebCrypto key. `seal` returns "" while no key
// could be had (no WebCrypto, no IndexedDB); the caller then stores nothing.
std::unique_ptr<PasswordVault> make_web_vault();

}  // namespace zv::platform
