// core/main.h: the main scene. One Main lives for the whole run, built after the three services;
// it owns the 3D world, every screen and one object per feature, each built with a Main&, so a
// call across features reads `m_.modal._clear_modal(title, SHOP_MODAL)`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/kart_rig.h"
#include "core/lifetime.h"
#include "core/main_registries.h"
#include "core/ui_state.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/platform/clock.h"
#include "engine/platform/events.h"
#include "engine/platform/host_page.h"
#include "engine/platform/password_vault.h"
#include "engine/platform/storage.h"
#include "engine/platform/window.h"
#include "engine/ui/control.h"
#include "engine/ui/tween.h"

#ifndef ZV_PAYMENTS_ENABLED
#define ZV_PAYMENTS_ENABLED 1
#endif

namespace zv {

class AppShell;
class BoostPads;
class Chat;
class Clans;
class Coach;
class Duels;
class Evolution;
class FinishScreen;
class FrameUpdate;
class FxResources;
class Garage;
class GfxProfile;
class GrowthPass;
class HostBridge;
class KartCosmetics;
class KartPlacement;
class Leaderboard;
class LobbyScreen;
class LoginScreen;
class Lottery;
class ModalWindow;
class OpDispatch;
class PlaybackClock;
class Podium;
class Progression;
class BugReport;
class Quests;
class RacerProfile;
class Settings;
class RaceControls;
class RaceHud;
class RaceLoad;
class RaceOps;
class RaceVfx;
class RacerFace;
class RookieEvent;
class Racers;
class Rooms;
class ScreenStates;
class Shop;
class Showroom;
class Social;
class Store;
class TextHelpers;
class TopBar;
class TopUp;
class TopUpEvents;
class Trade;
class Trials;
class TouchScroll;
class TrackPrep;
class Tuning;
class Vip;
class WidgetKit;
class Net;
class I18n;
class AssetMgr;
namespace net {
class HttpClient;
}
namespace ui {
class ScrollContainer;
}
namespace audio {
class AudioDevice;
}

// The services and platform pieces the main scene runs on; all outlive it.
struct MainDeps {
  Net& net;
  AssetMgr& assets;
  I18n& i18n;
  platform::Window& window;
  platform::Clock& clock;
  platform::HostPage* host = nullptr;        // the web page; null natively
  net::HttpClient* http = nullptr;           // polled each frame when set (shared by the services)
  audio::AudioDevice* audio = nullptr;       // updated each frame when set
  platform::UserStorage* storage = nullptr;  // the per-user data folder (saved accounts)
  platform::PasswordVault* vault = nullptr;  // seals the saved accounts' passwords
};

class Main {
 public:
  // false: no top-up entries, no "+" buttons; a build flips it with -DZV_PAYMENTS_ENABLED=0.
  static constexpr bool PAYMENTS_ENABLED = ZV_PAYMENTS_ENABLED != 0;

  explicit Main(MainDeps deps);
  ~Main();
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  // Start-up
  // Once, after the services have started: device, 3D world, profile, showroom, screens, page
  // challenge code, saved accounts, layout hook, listeners, lobby music, translations, then the
  // "login" state. Makes no contact with the server.
  void init_main_scene();
  // Sky, sun, camera, race root with its track holder, podium root; once, from the start-up.
  void _setup_3d_environment();
  // The kart model's movable parts by node name; an empty record for no model.
  static KartRig _extract_kart_rig(const gfx::Node3D* model) { return extract_kart_rig(model); }

  // Frames
  // One frame: reads the clock once, routes the window's events (touch scrolling first), polls
  // the network and HTTP, runs update_frame, steps tweens, frees what was queued and builds the
  // UI draw list. False once the window asked to quit.
  bool frame();
  // The main scene's per-frame update, its sections in their fixed order.
  void update_frame(double dt);
  // The race section's step names in the order update_frame runs them each race frame.
  static std::vector<std::string> race_section_names();
  // Routes one platform event; true when touch scrolling or the UI consumed it.
  bool handle_input(const platform::Event& e);
  double now() const { return now_; }  // the frame clock, s

  // Widget keys: a builder stores a widget under its key; a missing key means skip the step.
  void set_widget(const std::string& key, ui::Control* c) { widgets[key] = c; }
  template <typename T = ui::Control>
  T* find_widget(const std::string& key) const {
    auto it = widgets.find(key);
    return it == widgets.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  std::unordered_map<std::string, ui::WeakRef<ui::Control>> widgets;

  // Touch scrolling of a scroll area (again: moves it to the newest); freed areas are dropped.
  void _register_touch_scroll(ui::ScrollContainer* area);

  // Registries, filled by each feature in its constructor
  // Hands an incoming op to the one feature that registered it; unknown ops are ignored.
  void _on_packet(const std::string& op, const Json& d);
  // Rewrites the texts of built widgets in the new language: every registered step, in order.
  void _apply_all_translations();
  void _on_lang_changed(const std::string& lang);  // ignores the argument; re-translates
  // Empties what a session left behind (caches, lists); when a session ends.
  void _reset_session_state();
  OpTable ops;                  // op name -> handler, with its owner's name
  OrderedSteps translations;    // re-translation steps in their order
  OrderedSteps session_resets;  // caches emptied when a session ends
  // Lifecycle steps, each feature's own fields only, run in the features' construction order.
  // A race load, after the switch to "racing" and before the old race's nodes go: each race
  // feature's fresh timers, flags and widgets for the race the load describes.
  StepList<const RaceStart&> race_starts;
  // Every switch to a state other than "racing": what a race left behind, before the lobby's
  // look and camera come back.
  OrderedSteps race_ends;
  // Every screen switch, with the new state, after the shared screens were shown or hidden and
  // before a race's leftovers go.
  StepList<std::string_view> screen_changes;

  // Timers
  // Runs fn once after `seconds` of frames, unless the owner is gone by then; kill() the result
  // to cancel. Stepped each frame after the per-frame update.
  ui::TweenPtr after(double seconds, std::function<void()> fn, const Lifetime& owner);

  // Services and platform
  Net& net;
  AssetMgr& assets;
  I18n& i18n;
  platform::Window& window;
  platform::Clock& clock;
  platform::HostPage* host;
  platform::UserStorage* storage;  // null: nothing is remembered on the device
  platform::PasswordVault* vault;  // null: no saved accounts

  // The 3D world (none until built)
  gfx::Node3D* scene_root() const { return scene_root_.get(); }
  gfx::NodeRef<gfx::WorldEnvironment> world_env;  // sky, ambient, tone mapping, glow
  gfx::NodeRef<gfx::Light3D> sun_light;           // the one directional light
  gfx::NodeRef<gfx::Camera3D> main_cam;           // the one 3D camera
  gfx::NodeRef<> race_root;                       // hidden outside races
  gfx::NodeRef<> track_mesh_holder;               // under race_root: the track or its placeholder
  gfx::NodeRef<> podium_root;                     // hidden until a podium shows
  platform::HostPage* _js_win = nullptr;          // the page's window on the web; null natively

 private:
  // Owns the features; destroys them newest first, as members would be.
  class FeatureStore {
   public:
    FeatureStore() = default;
    FeatureStore(const FeatureStore&) = delete;
    FeatureStore& operator=(const FeatureStore&) = delete;
    ~FeatureStore() { clear(); }
    void add(std::shared_ptr<void> f) { owned_.push_back(std::move(f)); }
    void clear() {
      while (!owned_.empty()) owned_.pop_back();
    }

   private:
    std::vector<std::shared_ptr<void>> owned_;
  };
  template <typename T>
  T& own();                // builds one feature (core/main.cpp)
  FeatureStore features_;  // before the references below, so it outlives none of them

 public:
  // Features, each built with *this after the registries and the features above it, so its
  // constructor may fill the registries and reach those features. Main owns them; each
  // lives as long as Main. Their headers are not included here: a file includes the
  // headers of the features it uses, so touching one header rebuilds only its users.
  // Core: the screen layer and its kit, screen states, the modal, graphics, touch scrolling,
  // the device and page bridge, the login screen, the app shell, the dispatch, text helpers.
  WidgetKit& kit;
  ScreenStates& screens;
  ModalWindow& modal;
  GfxProfile& graphics;
  TouchScroll& touch;
  HostBridge& device;
  LoginScreen& login;
  AppShell& shell;
  OpDispatch& dispatch;       // the session's own op rows
  TextHelpers& text_helpers;  // language test, glyph filter, names, titles, haptics
  // Race view and controls
  FrameUpdate& frame_state;
  PlaybackClock& playback;
  KartPlacement& placement;
  RaceControls& controls;
  RaceLoad& race_load;
  RaceOps& race_ops;  // the race rows of the op table
  TrackPrep& track_prep;
  Racers& racers;
  // Race presentation
  RaceHud& hud;
  Coach& coach;
  RaceVfx& vfx;
  BoostPads& boost_pads;
  Podium& podium;
  FinishScreen& finish;
  FxResources& fx_res;
  KartCosmetics& kart_cosmetics;
  RacerFace& racer_face;
  Showroom& showroom;
  // Lobby: the bars, the lobby screen, the chat, rooms, duels and social popups
  TopBar& bars;
  LobbyScreen& lobby_screen;
  Chat& chat;
  Rooms& rooms;
  Duels& duels;
  Social& social;
  // Store: the garage, the shop, the top-up, the store dialogs still to be split out, the
  // lottery, kart tuning and the VIP plans
  Garage& garage;
  Shop& shop;
  TopUp& topup;
  Store& store;
  // Events: the rookie gifts, the top-up events, the growth fund and the season pass
  RookieEvent& rookie_event;
  TopUpEvents& topup_events;
  GrowthPass& growth_pass;
  Lottery& lottery;
  Tuning& tuning;
  Vip& vip;
  // Progression
  Progression& progression;
  RacerProfile& racer_profile;  // the own racer card and the guest account link
  Settings& settings;           // the settings dialog and the settings that last
  BugReport& bug_report;
  Evolution& evolution;
  Quests& quests;
  Leaderboard& leaderboard;
  Clans& clans;    // the clans dialog
  Trade& trade;    // the auction house and the player trade
  Trials& trials;  // licence exams, campaign stages and boss duels

  // The start-up's steps in the order they ran (tests read it).
  std::vector<std::string> startup_trace;

 private:
  // The race section of the per-frame update: the race features' sections in their order.
  void update_race(double dt);

  net::HttpClient* http_;
  audio::AudioDevice* audio_;
  std::unique_ptr<gfx::Node3D> scene_root_;
  // Net's and I18n's signals into the scene; each disconnects when Main goes.
  ScopedConnection auth_listener_, action_listener_, packet_listener_, lang_listener_,
      session_listener_;
  ui::TweenEngine timers_;  // after(): one interval and one callback each
  double now_ = 0.0;
  double last_frame_ = -1.0;
  bool quit_ = false;
  std::vector<platform::Event> events_;
};

}  // namespace zv
