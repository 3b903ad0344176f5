/*
 * Builds the services a Main needs, then Main itself, around a headless or hidden window. Net,
 * I18n and AssetMgr are each created and initialised in turn, because Main takes references to
 * them. Without a window no Main is made, so main stays null.
 */
#include "main/main_rig.h"

namespace zv::maintest {

MainRig::MainRig(int w, int h, platform::HostPage* page, bool hidden_gl) {
  platform::WindowOptions wo;
  wo.width = w;
  wo.height = h;
  wo.headless = !hidden_gl;
  wo.hidden = hidden_gl;
  window = platform::open_window(wo);
  NetDeps nd{clock,
             http,
             [this]() -> std::unique_ptr<net::WebSocket> {
               // Attempts to connect are counted, but no socket is handed out.
               ++sockets_made;
               return nullptr;
             },
             storage,
             vault,
             page,
             NetEndpoints{},
             [this] { return i18n ? i18n->lang() : std::string("vi"); },
             nullptr,
             nullptr};
  net = std::make_unique<Net>(std::move(nd));
  net->init_net();
  I18nDeps id;
  id.host_page = page;
  // Until this assignment the language callback given to Net answers "vi".
  i18n = std::make_unique<I18n>(std::move(id));
  i18n->init_i18n();
  AssetMgrDeps ad{audio, http, storage, clock, nullptr, true};
  assets = std::make_unique<AssetMgr>(std::move(ad));
  assets->init_asset_mgr();
  if (window)
    main =
        std::make_unique<Main>(MainDeps{*net, *assets, *i18n, *window, clock, page, &http, &audio});
}

// Main goes first, while the services it was built on still exist.
MainRig::~MainRig() { main.reset(); }

}  // namespace zv::maintest
