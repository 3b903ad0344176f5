/*
 * Runs one race at a time for the test server: it builds a simulation from a room, steps it at 120
 * ticks a second and streams load, GO, events, snapshots and standings to the players. A race
 * starts in start_locked and is moved on by tick_locked, called from the thread or, in manual
 * mode, from advance. Frames go through an outbox with due times, which is how jitter, stalls and
 * swapped snapshots are produced without upsetting the simulation. After the finish, observers are
 * told, rewards are credited and the room is handed back. The mutex mu_ guards the race, and
 * methods ending in _locked need it held.
 */
#include "tools/test_server/lib/race_server.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>

namespace zv::testsrv {
namespace {

// A frame waiting in the outbox. The snapshot flag marks those that may be swapped and that are
// counted when sent.
struct Outgoing {
  double due_ms = 0;  // race clock of the send
  ClientId client = 0;
  std::string frame;
  bool snapshot = false;
};

// A race passes through these in order. In done it no longer ticks but is kept, so its log and
// events can still be read until the next start.
enum class Phase { countdown, racing, finished, done };

}  // namespace

// The state of a single race, replaced as a whole by the next start so nothing carries over. Its
// clock t_ms begins at the load; race time is that less the countdown.
struct RaceServer::Race {
  Json room;
  std::vector<RacePlayer> players;
  std::unique_ptr<RaceSim> sim;
  Phase phase = Phase::countdown;
  double t_ms = 0;  // since the load
  double next_snapshot_ms = 0;
  int64_t snapshot_index = 0;
  double first_finish_ms = -1;  // race clock of the first finish
  double finished_at_ms = 0;    // when the standings went out
  uint64_t rng = 0;
  std::deque<Outgoing> outbox;
  // The latest due time handed out so far. New frames are never due before it, which keeps the
  // outbox in time order.
  double last_due_ms = 0;
  std::vector<RaceSimEvent> events;
  std::vector<RaceSimPropEvent> prop_events;
  std::vector<RaceSent> log;
  bool tutorial = false;             // start_tutorial's race: one player, no end of its own
  int64_t room_id = 0;               // the rooms' room this race runs for; 0 for none
  Json rewards_due = Json::array();  // standings rows of players still to be credited
  Json tags = Json::object();        // merged over the load and the finish (start_tagged)

  // One step of a 64-bit generator that relies on unsigned wrap-around. The top 53 bits, divided
  // by 2^53, give a fraction from 0 up to but not including 1, so the delay stays below max_ms.
  // The state advances even when max_ms is 0.
  double jitter(int max_ms) {
    rng = rng * 6364136223846793005ull + 1442695040888963407ull;
    return max_ms > 0 ? static_cast<double>(rng >> 11) / static_cast<double>(1ull << 53) * max_ms
                      : 0.0;
  }
};

RaceServer::RaceServer(TestServer& server, RaceServerOptions opts)
    : server_(server), opts_(std::move(opts)) {
  if (!opts_.manual) thread_ = std::thread([this] { run_thread(); });
}

RaceServer::~RaceServer() {
  // The hook goes first so that rooms cannot start a race during the shutdown. The thread is then
  // joined while the race and the mutex it uses still exist.
  if (attached_) server_.rooms().set_race_start_hook(nullptr);
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  // The server outlives us: nothing of its tables may call into a gone race server.
  server_.set_op_handler("C2S_RACE_INPUT", nullptr);
  if (owns_start_) server_.set_op_handler("C2S_RACE_START", nullptr);
}

// Registers the input op and, with own_start, the start op too. Attached to rooms, the start op is
// left alone, because the rooms decide when a race begins.
void RaceServer::install(bool own_start) {
  server_.set_op_handler("C2S_RACE_INPUT", [this](ClientId c, const ClientFrame& f) {
    std::lock_guard lock(mu_);
    if (!race_ || race_->phase == Phase::done) return OpReply::none();
    // The kart is found by the sending session, not by a field of the frame, so a client steers
    // only its own. Senders who are not in the race are ignored.
    for (const RacePlayer& p : race_->players)
      if (p.client == c)
        race_->sim->set_input(p.uid, {.throttle = static_cast<float>(jfloat(f.d, "throttle", 0.0)),
                                      .steer = static_cast<float>(jfloat(f.d, "steer", 0.0)),
                                      .drift = jbool(f.d, "drift", false),
                                      .auto_drive = jbool(f.d, "autoDrive", false),
                                      .use_nitro = jbool(f.d, "useNitro", false),
                                      .use_prop = jbool(f.d, "useProp", false),
                                      .tap_wjet = jbool(f.d, "tapWJet", false),
                                      .swap_prop = jbool(f.d, "swapProp", false),
                                      .reset_kart = jbool(f.d, "resetKart", false)});
    return OpReply::none();
  });
  if (!own_start) return;
  owns_start_ = true;
  server_.set_op_handler("C2S_RACE_START", [this](ClientId c, const ClientFrame&) {
    Json room;
    {
      std::lock_guard lock(mu_);
      // Copied out and the lock let go, because start takes the same lock further down.
      room = room_;
    }
    const int64_t uid = jint(server_.profile_of(server_.account_of(c)), "id", 0);
    // With no room set, the sender gets a sample room of its own.
    if (!room.is_object() || room.empty()) room = sample_room(1, {uid}, "racing");
    // Every open session whose account sits in the room plays.
    std::vector<RacePlayer> players;
    for (ClientId other : server_.clients()) {
      const int64_t other_uid = jint(server_.profile_of(server_.account_of(other)), "id", 0);
      for (const Json& seat : jarr(room, "seats"))
        if (other_uid != 0 && jint(seat, "uid") == other_uid && !jbool(seat, "isBot"))
          players.push_back({other_uid, other});
    }
    start(room, players);
    return OpReply::none();
  });
}

void RaceServer::set_room(const Json& room) {
  std::lock_guard lock(mu_);
  room_ = room;
}

void RaceServer::set_on_race_over(std::function<void(const Json&)> fn) {
  std::lock_guard lock(mu_);
  on_over_ = std::move(fn);
}

void RaceServer::add_result_observer(ResultObserver fn) {
  std::lock_guard lock(mu_);
  // Empty functions are dropped here because finish_locked calls the stored ones unchecked.
  if (fn) result_observers_.push_back(std::move(fn));
}

Json solo_race_room(int64_t uid, const Json& profile, const std::string& name,
                    const std::string& track_id) {
  Json seats = Json::array();
  seats.push_back({{"seat", 0},
                   {"uid", uid},
                   {"nickname", jstr(profile, "nickname", "Racer")},
                   {"ready", true},
                   {"isBot", false},
                   {"kartId", jint(jobj(profile, "equipped"), "kartId", 10020)}});
  // The other five seats are listed with uid 0, which start reads as empty, so they add no racers.
  for (int i = 1; i < 6; ++i) seats.push_back({{"seat", i}, {"uid", 0}});
  return {{"id", 0},
          {"name", name},
          {"mode", "speed"},
          {"trackId", track_id},
          {"status", "racing"},
          {"hostUid", uid},
          {"channelId", "ch_rookie"},
          {"seats", seats}};
}

RaceSimRacer solo_racer(int64_t uid, const Json& profile) {
  return {uid, jstr(profile, "nickname", "Racer"), false,
          jint(jobj(profile, "equipped"), "kartId", 10020), ""};
}

// Experience falls by 40 a place down to a floor of 60: 200, 160, 120, 80, then 60 from fifth on.
// Rank points are 30, 20, 10, then 5. Unplaced or unfinished racers get the default value.
RaceProgress race_progress(int rank, bool finished) {
  if (!finished || rank <= 0) return {};
  // Everyone placed takes experience home; the podium climbs the ranks.
  static const int64_t POINTS[] = {30, 20, 10};
  return {std::max<int64_t>(60, 200 - 40 * (rank - 1)), rank <= 3 ? POINTS[rank - 1] : 5};
}

// Lets the rooms drive this server: a room's start calls start_room, and the end of the race calls
// end_race with the room's id. Setting attached_ also makes each tick follow players to new
// sessions.
void RaceServer::attach_to_rooms() {
  install(false);
  attached_ = true;
  server_.rooms().set_seed(opts_.seed);
  server_.rooms().set_race_start_hook([this](const RoomSnapshot& room) { start_room(room); });
  set_on_race_over([this](const Json& room) { server_.rooms().end_race(jint(room, "id")); });
}

// Starts a race for a live room. Bots and members without a session are simulated like the rest
// but are not in the list that receives frames.
void RaceServer::start_room(const RoomSnapshot& room) {
  std::vector<RaceSimRacer> racers;
  std::vector<RacePlayer> players;
  for (const RoomMember& mem : room.members) {
    racers.push_back({mem.uid, mem.nickname, mem.bot, mem.kart_id, mem.team, mem.look});
    if (!mem.bot && mem.client != 0) players.push_back({mem.uid, mem.client});
  }
  Json state = room.state.is_object() ? room.state : Json::object();
  // The room's laps go in through the state; a positive laps option still wins over them in
  // start_locked.
  state["laps"] = room.laps;
  std::lock_guard lock(mu_);
  start_locked(state, std::move(racers), std::move(players), room.bot_skill, false);
  race_->room_id = room.id;
  // start_locked has just filled last_load_, so the rooms are given the same load the players were
  // sent.
  if (attached_) server_.rooms().set_race_load(room.id, last_load_);
}

void RaceServer::start(const Json& room_in, std::vector<RacePlayer> players) {
  std::vector<RaceSimRacer> racers;
  for (const Json& seat : jarr(room_in, "seats")) {
    const int64_t uid = jint(seat, "uid");
    if (uid != 0)
      racers.push_back({uid, jstr(seat, "nickname", "Racer"), jbool(seat, "isBot"),
                        jint(seat, "kartId", 10020), jstr(seat, "team")});
  }
  start(room_in, std::move(racers), std::move(players));
}

void RaceServer::start(const Json& room_in, std::vector<RaceSimRacer> racers,
                       std::vector<RacePlayer> players) {
  start_race(room_in, std::move(racers), std::move(players), false);
}

void RaceServer::start_tagged(const Json& room, std::vector<RaceSimRacer> racers,
                              std::vector<RacePlayer> players, const Json& tags) {
  std::lock_guard lock(mu_);
  // The tags wait here for the start_locked call below, which takes them and empties the field.
  // Both happen under one lock, so another start cannot pick them up.
  next_tags_ = tags.is_object() ? tags : Json::object();
  start_locked(room, std::move(racers), std::move(players), opts_.bot_skill, false);
}

void RaceServer::start_tutorial(const Json& room, RaceSimRacer racer, RacePlayer player) {
  start_race(room, {std::move(racer)}, {player}, true);
}

// Drops the player's tutorial at once, with its unsent frames and without a finish or rewards.
// False when the current race is not a tutorial of this account.
bool RaceServer::stop_tutorial(int64_t uid) {
  std::lock_guard lock(mu_);
  if (!race_ || !race_->tutorial || race_->players.empty() || race_->players[0].uid != uid)
    return false;
  race_.reset();
  return true;
}

void RaceServer::start_race(const Json& room_in, std::vector<RaceSimRacer> racers,
                            std::vector<RacePlayer> players, bool tutorial) {
  std::lock_guard lock(mu_);
  start_locked(room_in, std::move(racers), std::move(players), opts_.bot_skill, tutorial);
}

// Puts a new race together aside and then swaps it in for race_, ending whatever ran before along
// with its queued frames. The load is sent before this returns.
void RaceServer::start_locked(const Json& room_in, std::vector<RaceSimRacer> racers,
                              std::vector<RacePlayer> players, BotSkill skill, bool tutorial) {
  auto race = std::make_unique<Race>();
  race->room = room_in.is_object() ? room_in : Json::object();
  race->room["status"] = "racing";
  race->players = std::move(players);
  race->tutorial = tutorial;
  race->tags = std::move(next_tags_);
  next_tags_ = Json::object();
  race->rng = opts_.seed * 0x9E3779B97F4A7C15ull + 7;
  RaceSimSetup setup;
  setup.seed = opts_.seed;
  // The option beats the room's laps, and 2 is used when neither is given.
  setup.laps = opts_.laps > 0 ? opts_.laps : static_cast<int>(jint(race->room, "laps", 2));
  setup.checkpoints = opts_.checkpoints.empty()
                          ? RaceSim::track_loop(jstr(race->room, "trackId", "MAP12"))
                          : opts_.checkpoints;
  setup.racers = std::move(racers);
  setup.bot_skill = skill;
  // Filler bots take the bot numbers the room's bots left free, so no two share a name; the
  // tutorial races the player alone.
  for (int i = 1; !tutorial && static_cast<int>(setup.racers.size()) < opts_.fill_bots_to; ++i) {
    std::vector<std::string> taken;
    for (const RaceSimRacer& r : setup.racers) taken.push_back(r.nickname);
    const int number = free_bot_number(taken);
    const BotLook look = draw_bot_look(opts_.seed, -number);
    setup.racers.push_back({-i, bot_name(number), true, look.kart_id, "", look.fields});
  }
  setup.props = opts_.props;
  // With props switched off, the room's mode no longer matters: both item and cooper play stay
  // off.
  setup.items = opts_.props && jstr(race->room, "mode") == "item";
  setup.cooper = opts_.props && jstr(race->room, "mode") == "cooper";
  setup.tutorial = tutorial;
  race->sim = std::make_unique<RaceSim>(setup);
  // Written back from the simulation, so the load and the finish name the lap count really raced.
  race->room["laps"] = race->sim->laps();

  Json cps = Json::array();
  for (const SimVec& c : race->sim->checkpoints()) cps.push_back(Json::array({c.x, c.y, c.z}));
  Json load = {{"room", race->room},
               {"countdownMs", opts_.countdown_ms},
               {"checkpoints", cps},
               {"boostPads", race->sim->pad_specs()},
               {"propBoxes", race->sim->box_specs()},
               {"racers", race->sim->start_states()}};
  if (tutorial) load["isTutorial"] = true;
  // Tags go in last and replace load fields of the same name.
  load.update(race->tags);
  last_load_ = load;
  snapshots_sent_ = 0;
  // send_locked and flush_due_locked work on race_, so the swap has to come before the load is
  // queued. At clock 0 the load is due at once.
  race_ = std::move(race);
  const std::string frame = s2c_frame("S2C_RACE_LOAD", load);
  for (const RacePlayer& p : race_->players) send_locked(p.client, frame);
  flush_due_locked();
}

void RaceServer::send_locked(ClientId c, const std::string& frame) {
  Race& r = *race_;
  // One ordered stream per session: nothing overtakes what a stall holds back.
  r.last_due_ms = std::max(r.last_due_ms, r.t_ms);
  r.outbox.push_back({r.last_due_ms, c, frame, false});
}

void RaceServer::flush_due_locked() {
  Race& r = *race_;
  // Due times never fall along the queue, so looking at the front is enough.
  while (!r.outbox.empty() && r.outbox.front().due_ms <= r.t_ms) {
    Outgoing o = std::move(r.outbox.front());
    r.outbox.pop_front();
    server_.send_text(o.client, o.frame);
    if (o.snapshot) ++snapshots_sent_;
    // Read back for the log: the op, and serverMs, which is 0 for frames that have none.
    const Json f = json_parse(o.frame);
    r.log.push_back({r.t_ms, o.client, jstr(f, "op"), jint(jobj(f, "d"), "serverMs", 0)});
  }
}

// Moves the race on by one step: clock, phase change, simulation, frames, end test, then sending.
// A race that is done is left untouched.
void RaceServer::tick_locked(double dt) {
  if (!race_ || race_->phase == Phase::done) return;
  Race& r = *race_;
  follow_sessions_locked();
  const double dt_ms = dt * 1000.0;
  r.t_ms += dt_ms;
  // Negative during the countdown: with 3000 ms of it, clock 2500 gives -500.
  const double race_ms = r.t_ms - opts_.countdown_ms;  // since GO
  if (r.phase == Phase::countdown && race_ms >= 0) {
    r.phase = Phase::racing;
    // The first snapshot falls in the same tick as GO. GO is queued first, so it arrives ahead of
    // it.
    r.next_snapshot_ms = r.t_ms;
    for (const RacePlayer& p : r.players) send_locked(p.client, s2c_frame("S2C_RACE_GO", {}));
  }
  if (r.phase == Phase::racing) {
    r.sim->step(dt);
    for (const RaceSimEvent& e : r.sim->take_events()) {
      r.events.push_back(e);
      const Json d = e.kind == RaceSimEvent::lap
                         ? Json{{"uid", e.uid}, {"lap", e.lap_now}, {"totalLaps", r.sim->laps()}}
                         : Json{{"uid", e.uid},
                                {"rank", e.rank},
                                {"finishTimeMs", e.time_ms},
                                {"nickname", [&] {
                                   for (const auto& k : r.sim->karts())
                                     if (k.who.uid == e.uid) return k.who.nickname;
                                   return std::string("Racer");
                                 }()}};
      const std::string op = e.kind == RaceSimEvent::lap ? "S2C_LAP_EVENT" : "S2C_RACER_FINISHED";
      // The first racer home, bot or human, starts the grace period for the others.
      if (e.kind == RaceSimEvent::finished && r.first_finish_ms < 0) r.first_finish_ms = race_ms;
      for (const RacePlayer& p : r.players) send_locked(p.client, s2c_frame(op, d));
    }
    for (const RaceSimPropEvent& e : r.sim->take_prop_events()) {
      r.prop_events.push_back(e);
      Json d = {{"type", e.type}, {"sourceUid", e.source}, {"targetUid", e.target}};
      if (e.type == "WALL_HIT") d["intensity"] = e.intensity;
      if (e.type == "COOPER_FULL") d["team"] = e.team;
      for (const RacePlayer& p : r.players) send_locked(p.client, s2c_frame("S2C_PROP_EVENT", d));
    }
    if (r.t_ms >= r.next_snapshot_ms) {
      // Counted on from the planned time, not from now, so rounding to ticks does not add up: at
      // 20 a second the plan stays at steps of 50 ms.
      r.next_snapshot_ms += 1000.0 / opts_.snapshot_hz;
      // Whole seconds left, rounded up and not below 0. With 10000 ms of grace, a first finish at
      // 60000 and now 63500, 6.5 becomes 7. Until someone finishes it is 0.
      const int finish_left =
          r.first_finish_ms < 0
              ? 0
              : std::max(0, static_cast<int>(std::ceil(
                                (opts_.finish_grace_ms - (race_ms - r.first_finish_ms)) / 1000.0)));
      Json snap = {{"serverMs", opts_.clock_origin_ms + static_cast<int64_t>(std::llround(r.t_ms))},
                   {"elapsedMs", static_cast<int64_t>(std::llround(race_ms))},
                   {"mode", jstr(r.room, "mode", "speed")},
                   {"racers", r.sim->racer_states()},
                   {"activeBoxes", r.sim->active_box_ids()},
                   {"hazards", r.sim->hazard_states()},
                   {"finishCountdownSec", finish_left},
                   {"cooperBlue", r.sim->cooper_gauge("blue")},
                   {"cooperRed", r.sim->cooper_gauge("red")}};
      const std::string frame = s2c_frame("S2C_RACE_SNAPSHOT", snap);
      double due = r.t_ms + r.jitter(opts_.jitter_ms);
      // A stall: snapshots made inside the gap are held to its end. With a countdown of 3000 and a
      // gap of 2000 from 5000, those made from race time 5000 up to 7000 are all due at clock
      // 10000. The simulation itself runs on.
      if (opts_.gap_at_ms >= 0 && race_ms >= opts_.gap_at_ms &&
          race_ms < opts_.gap_at_ms + opts_.gap_ms)
        due =
            std::max(due, opts_.countdown_ms + static_cast<double>(opts_.gap_at_ms + opts_.gap_ms));
      due = std::max(due, r.last_due_ms);
      r.last_due_ms = due;
      // Swapping pairs sends snapshots 0, 1, 2, 3 as 1, 0, 3, 2. It needs the even one still in
      // the outbox, so without jitter or a gap to hold it the order stays as it was.
      const bool swap = opts_.swap_snapshot_pairs && r.snapshot_index % 2 == 1;
      for (const RacePlayer& p : r.players) {
        Outgoing o{due, p.client, frame, true};
        // The odd snapshot goes out just before its elder, where that one still waits.
        auto elder = std::find_if(r.outbox.rbegin(), r.outbox.rend(), [&](const Outgoing& x) {
          return x.snapshot && x.client == p.client;
        });
        if (swap && elder != r.outbox.rend()) {
          // Taking the elder's due time keeps the queue in time order. base() points one past the
          // found element, so base() - 1 is the elder itself and the insert lands before it.
          o.due_ms = elder->due_ms;
          r.outbox.insert(elder.base() - 1, std::move(o));
        } else {
          r.outbox.push_back(std::move(o));
        }
      }
      ++r.snapshot_index;
    }
    const bool grace_over =
        r.first_finish_ms >= 0 && race_ms - r.first_finish_ms >= opts_.finish_grace_ms;
    // The humans' finish ends the race only when players are listed; a race without them runs
    // until every kart is home or the grace is over.
    if (r.sim->all_finished() || (r.sim->humans_finished() && !r.players.empty()) || grace_over)
      finish_locked();
  } else if (r.phase == Phase::finished && r.t_ms - r.finished_at_ms >= opts_.back_to_room_ms) {
    r.phase = Phase::done;
    Json room = r.room;
    room["status"] = "waiting";
    // People must ready up again for the next race; bots and the host keep their flag.
    for (Json& seat : room["seats"])
      if (seat.is_object() && !jbool(seat, "isBot") && jint(seat, "uid") != jint(room, "hostUid"))
        seat["ready"] = false;
    if (on_over_) {
      // Copied because the callback may be replaced once the lock is open. Queued frames that are
      // due go out first, so they precede the owner's answer.
      auto fn = on_over_;
      flush_due_locked();
      // The room's owner answers with its own records; it may call back into this server.
      mu_.unlock();
      fn(room);
      // The caller's guard expects to release a held lock, so it is taken back. The callback may
      // have started another race, which makes r stale, hence the return without touching it.
      mu_.lock();
      return;
    }
    // With no callback, this server tells the players itself that the room is waiting again.
    for (const RacePlayer& p : r.players)
      send_locked(p.client, s2c_frame("S2C_ROOM_STATE", {{"room", room}}));
  }
  if (race_) {
    flush_due_locked();
    // After the standings went out, so the header's new figures follow them.
    credit_rewards_locked();
  }
}

// Closes the race: bots still driving are placed by progress, their finishes are announced, then
// the standings go out, rewards are noted and observers run.
void RaceServer::finish_locked() {
  Race& r = *race_;
  r.phase = Phase::finished;
  r.finished_at_ms = r.t_ms;
  r.sim->finish_bots_by_progress();
  for (const RaceSimEvent& e : r.sim->take_events()) {
    if (e.kind != RaceSimEvent::finished) continue;
    r.events.push_back(e);
    std::string name = "Racer";
    for (const auto& k : r.sim->karts())
      if (k.who.uid == e.uid) name = k.who.nickname;
    const Json d = {
        {"uid", e.uid}, {"rank", e.rank}, {"finishTimeMs", e.time_ms}, {"nickname", name}};
    for (const RacePlayer& p : r.players) send_locked(p.client, s2c_frame("S2C_RACER_FINISHED", d));
  }
  const Json standings = r.sim->standings();
  Json finish = {{"standings", standings},
                 {"trackId", jstr(r.room, "trackId", "MAP12")},
                 {"mode", jstr(r.room, "mode", "speed")},
                 {"room", r.room},
                 {"canFlipCard", true}};
  // Tags replace finish fields of the same name, as they did in the load; observers see them too.
  finish.update(r.tags);
  for (const RacePlayer& p : r.players) send_locked(p.client, s2c_frame("S2C_RACE_FINISH", finish));
  // Rewards are only noted here. tick_locked pays them after its flush, later in the same tick.
  for (const Json& row : standings)
    for (const RacePlayer& p : r.players)
      if (p.uid == jint(row, "uid") && !jbool(row, "isBot")) r.rewards_due.push_back(row);
  // The finish goes out before anyone watching the results answers it.
  flush_due_locked();
  // Called with mu_ held, so an observer's own lock must not be held by a thread that calls into
  // this server.
  for (const ResultObserver& fn : result_observers_) fn(finish, r.players);
}

void RaceServer::credit_rewards_locked() {
  Race& r = *race_;
  if (r.rewards_due.empty()) return;
  Json due = Json::array();
  // Emptied before paying, so later ticks find nothing and no row is credited twice.
  due.swap(r.rewards_due);
  for (const Json& row : due) {
    const std::optional<Account> acct = server_.find_account_by_uid(jint(row, "uid"));
    if (!acct) continue;
    // Adds experience and rank points to the row's own gold and coupons: second place brings 160
    // and 20.
    const RaceProgress progress =
        race_progress(static_cast<int>(jint(row, "rank")), jbool(row, "finished"));
    server_.credit(acct->username, {{"gold", jint(row, "rewardGold")},
                                    {"coupons", jint(row, "rewardCoupons")},
                                    {"exp", progress.exp},
                                    {"rankPoints", progress.rank_points}});
  }
}

// A player who reconnects gets a new session id, and frames must go there. While there is no
// session the old id is kept.
void RaceServer::follow_sessions_locked() {
  if (!attached_) return;
  for (RacePlayer& p : race_->players)
    if (const ClientId c = server_.rooms().session_of(p.uid)) p.client = c;
}

void RaceServer::drive(int64_t uid, const RaceSimInput& in) {
  std::lock_guard lock(mu_);
  if (race_) race_->sim->set_input(uid, in);
}

bool RaceServer::give_item(int64_t uid, const std::string& kind) {
  std::lock_guard lock(mu_);
  return race_ && race_->sim->give_item(uid, kind);
}

void RaceServer::advance(int ms) {
  std::lock_guard lock(mu_);
  // Whole ticks, rounded down but at least one: 1000 ms is 120 ticks, 20 ms is 2, and 5 ms still
  // moves the race by 1.
  const int steps = std::max(1, ms * 120 / 1000);
  for (int i = 0; i < steps; ++i) tick_locked(1.0 / 120.0);
}

// Turns real time into fixed ticks. Time short of a tick stays in carry: three wakes of 4 ms make
// 12, which runs one tick of 8.33 and leaves 3.67. After a long delay the missed ticks run in a
// row. The sleep is outside the lock so other calls can get in.
void RaceServer::run_thread() {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  double carry = 0;
  while (!stop_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    const auto now = clock::now();
    carry += std::chrono::duration<double>(now - last).count();
    last = now;
    std::lock_guard lock(mu_);
    // Fixed steps keep the race the same whatever the thread's timing.
    while (carry >= 1.0 / 120.0) {
      tick_locked(1.0 / 120.0);
      carry -= 1.0 / 120.0;
    }
  }
}

// Still true while the standings are shown; it turns false once the race goes back to its room.
bool RaceServer::running() const {
  std::lock_guard lock(mu_);
  return race_ && race_->phase != Phase::done;
}

// Counts sends, not snapshots made: one snapshot to two players adds 2. Each start sets it back to
// 0.
int64_t RaceServer::snapshots_sent() const {
  std::lock_guard lock(mu_);
  return snapshots_sent_;
}

Json RaceServer::last_load() const {
  std::lock_guard lock(mu_);
  return last_load_;
}

// A copy, so the caller can read it while the race goes on. Empty before the first race and after
// a stopped tutorial.
std::vector<RaceSent> RaceServer::sent_log() const {
  std::lock_guard lock(mu_);
  return race_ ? race_->log : std::vector<RaceSent>{};
}

std::vector<RaceSimPropEvent> RaceServer::prop_events() const {
  std::lock_guard lock(mu_);
  return race_ ? race_->prop_events : std::vector<RaceSimPropEvent>{};
}

std::vector<RaceSimEvent> RaceServer::events() const {
  std::lock_guard lock(mu_);
  return race_ ? race_->events : std::vector<RaceSimEvent>{};
}

}  // namespace zv::testsrv
