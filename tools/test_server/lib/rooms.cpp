// The room server's model: rooms and seats, the records the clients are sent, and the calls the
// race side makes.
#include <algorithm>

#include "tools/test_server/lib/rooms_model.h"

namespace zv::testsrv {

namespace {

// Stands in for a player who has picked no channel; it must stay one of CHANNELS, or such players
// would sit on a channel that is_channel_id rejects.
constexpr const char* DEFAULT_CHANNEL = "ch_rookie";

// The catalog's tracks, plus two the client's catalog may lack (the browser's create presets).
const std::vector<ServerTrack> TRACKS = {
    {"MAP12", "City Circuit", "Đường Đua Thành Phố", 2, 1},
    {"MAP12_NIGHT", "City by Night", "Thành Phố Về Đêm", 2, 2},
    {"MAP11_NEON", "Neon Boulevard", "Đại Lộ Neon", 3, 3},
    {"MAP13_SUNSET", "Sunset Coast", "Bờ Biển Hoàng Hôn", 2, 2},
    {"MAP47_STORM", "Storm Wall", "Bức Tường Bão", 3, 4},
    {"MAP85_PRO", "Harbour Pro", "Cảng Đêm Chuyên Nghiệp", 3, 5},
    {"MAP11", "Neon Alley", "Hẻm Neon", 2, 2},
    {"MAP14", "Canyon Run", "Hẻm Núi", 2, 3},
};

// The spellings "cooper" and "duel" are compared again as literals further down (seat limit,
// teams, stake), so a change here must be made there too.
const char* const MODES[] = {"speed", "item", "cooper", "knockout", "drift_king", "duel", "ghost"};
const char* const CHANNELS[] = {"ch_rookie", "ch_pro", "ch_item", "ch_free"};

}  // namespace

const std::vector<ServerTrack>& server_tracks() { return TRACKS; }

// The match is exact and by content. The pointer leads into the constant table, so it stays valid
// without the room lock; null means the id is unknown.
const ServerTrack* find_server_track(const std::string& id) {
  for (const ServerTrack& t : TRACKS)
    if (id == t.id) return &t;
  return nullptr;
}

bool is_race_mode(const std::string& mode) {
  return std::find(std::begin(MODES), std::end(MODES), mode) != std::end(MODES);
}

bool is_channel_id(const std::string& id) {
  return std::find(std::begin(CHANNELS), std::end(CHANNELS), id) != std::end(CHANNELS);
}

// Bots are skipped, and so is a player with client 0, which snapshot_locked writes for a seat
// whose uid has no session.
std::vector<ClientId> RoomSnapshot::clients() const {
  std::vector<ClientId> out;
  for (const RoomMember& m : members)
    if (!m.bot && m.client != 0) out.push_back(m.client);
  return out;
}

RoomServer::RoomServer(Sender send, ProfileOf profile_of) : impl_(std::make_unique<Impl>()) {
  impl_->send = std::move(send);
  impl_->profile_of = std::move(profile_of);
}

// Defined here because rooms.h only declares Impl, and unique_ptr needs the complete type to
// delete it.
RoomServer::~RoomServer() = default;

void RoomServer::fill_welcome(ClientId client, int64_t uid, Json& welcome) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  // Overwriting the entry is what hands the seat to the new session: a resume window still pending
  // for the old client finds a different id here and does nothing.
  impl_->session[uid] = client;
  const std::string ch = impl_->channel_locked(uid);
  welcome["channelId"] = ch;
  welcome["rooms"] = impl_->list_locked(ch);
  if (RoomRec* r = impl_->room_of_locked(uid)) {
    welcome["activeRoom"] = impl_->state_locked(*r);
    // Back in the race it left: the client keeps racing (or loads it) from the welcome.
    if (r->racing && r->race_load.is_object() && !r->race_load.empty())
      welcome["activeRaceLoad"] = r->race_load;
  }
}

void RoomServer::set_scheduler(std::function<void(Millis, std::function<void()>)> schedule) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->schedule = std::move(schedule);
}

void RoomServer::set_resume_window(Millis window) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->resume_window = window;
}

void RoomServer::set_seed(uint64_t seed) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->seed = seed;
}

void RoomServer::session_closed(ClientId client) {
  std::function<void(Millis, std::function<void()>)> schedule;
  Millis window{0};
  int64_t uid = 0;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // The map runs from uid to client, so the closed client is searched by value; uid 0 doubles as
    // "not found". A session already replaced by a newer one no longer matches, and its closing
    // starts no window.
    for (const auto& [who, c] : impl_->session)
      if (c == client) uid = who;
    if (uid == 0 || !impl_->room_of_locked(uid)) return;
    schedule = impl_->schedule;
    window = impl_->resume_window;
  }
  // Without a scheduler nothing will ever free the seat, so it stays taken until some other call
  // removes the player.
  if (!schedule) return;
  Impl* im = impl_.get();
  // Called after the lock is released, since resume_window_over takes the same non-recursive
  // mutex. The lambda keeps a plain pointer to Impl, so it may only run while this RoomServer
  // exists. It carries the client id so that the end of the window can tell whether the account
  // has come back.
  schedule(window, [im, uid, client] { im->resume_window_over(uid, client); });
}

void RoomServer::Impl::resume_window_over(int64_t uid, ClientId client) {
  Outbox out;
  {
    std::lock_guard<std::mutex> lock(mu);
    // A newer session of the account has taken the seat back.
    auto it = session.find(uid);
    if (it == session.end() || it->second != client) return;
    // Erased before the frames are queued, so neither the room state nor the channel list is
    // addressed to the dead session.
    session.erase(it);
    RoomRec* r = room_of_locked(uid);
    if (!r) return;
    // Id and channel are copied first because remove_locked may erase the room and leave r
    // dangling; afterwards the room is looked up again by id.
    const int64_t id = r->id;
    const std::string ch = r->channel_id;
    remove_locked(id, uid);
    auto room = rooms.find(id);
    if (room != rooms.end()) send_state_locked(room->second, out);
    send_list_locked(ch, out);
  }
  flush(out);
}

void RoomServer::set_race_load(int64_t room_id, const Json& load) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->rooms.find(room_id);
  // A load that arrives after end_race is dropped, so a waiting room never keeps one.
  if (it != impl_->rooms.end() && it->second.racing) it->second.race_load = load;
}

bool RoomServer::set_bot_skill(int64_t room_id, BotSkill skill) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->rooms.find(room_id);
  if (it == impl_->rooms.end()) return false;
  // The room state does not show the skill, so no frame is sent; snapshots taken earlier keep the
  // old value.
  it->second.bot_skill = skill;
  return true;
}

void RoomServer::set_default_bot_skill(BotSkill skill) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->default_skill = skill;
}

ClientId RoomServer::session_of(int64_t uid) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->session.find(uid);
  return it == impl_->session.end() ? 0 : it->second;
}

void RoomServer::set_race_start_hook(RaceStartHook hook) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->race_hook = std::move(hook);
}

// Only the room state goes out, not the channel list, because a list entry does not show whether a
// room is racing.
bool RoomServer::end_race(int64_t room_id) {
  Outbox out;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->rooms.find(room_id);
    if (it == impl_->rooms.end()) return false;
    RoomRec& r = it->second;
    r.racing = false;
    // Null makes fill_welcome stop sending activeRaceLoad to players who return after the race.
    r.race_load = nullptr;
    for (auto& s : r.seats)
      if (s) s->ready = s->bot || s->uid == r.host_uid;
    impl_->send_state_locked(r, out);
  }
  impl_->flush(out);
  return true;
}

Json RoomServer::default_race_load(const RoomSnapshot& room) {
  Json load = sample_race_load(room.state);
  Json racers = Json::array();
  for (const RoomMember& m : room.members) {
    // The start grid has two columns and rows 3 units apart. Seat 3 gives x = 2 * 1 - 1 = 1 and z
    // = 3 * (3 / 2) = 3, where the integer division puts seats 2 and 3 in the same row.
    Json r = {{"uid", m.uid},
              {"nickname", m.nickname},
              {"nicknameEn", m.nickname},
              {"kartId", m.kart_id},
              {"isBot", m.bot},
              {"x", 2.0 * (m.seat % 2) - 1.0},
              {"y", 0.0},
              {"z", 3.0 * (m.seat / 2)},
              {"yaw", 0.0}};
    if (!m.team.empty()) r["team"] = m.team;
    racers.push_back(r);
  }
  load["racers"] = racers;
  return load;
}

int64_t RoomServer::open_duel_room(const RoomMember& host, const RoomMember& guest,
                                   int64_t stake_gold) {
  // Checked before anything changes, so a refused duel leaves both players in their present rooms.
  if (host.uid == 0 || guest.uid == 0 || host.uid == guest.uid) return 0;
  auto sender = [](const RoomMember& m) {
    return OpSender{m.client, m.uid, m.nickname.empty() ? "Racer" : m.nickname, m.kart_id};
  };
  const OpSender a = sender(host), b = sender(guest);
  Outbox out;
  int64_t id = 0;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Both sessions are noted first because frames are addressed through this map; a player
    // missing from it would not be sent the new room.
    impl_->session[a.uid] = a.client;
    impl_->session[b.uid] = b.client;
    impl_->leave_current_locked(a, out);
    impl_->leave_current_locked(b, out);
    RoomRec& r = impl_->create_room_locked(a, "duel", impl_->pick_track_locked("RANDOM"));
    r.stake_gold = std::max<int64_t>(0, stake_gold);
    // Seat 1 is written directly, which is possible because the room is new and holds only its
    // host. The guest is seated as ready, unlike one who comes in through seat_player_locked.
    r.seats[1] = RoomSeatRec{b.uid, b.nickname, false, true, b.kart_id};
    id = r.id;
    impl_->send_state_locked(r, out);
    impl_->send_list_locked(r.channel_id, out);
  }
  impl_->flush(out);
  return id;
}

std::optional<RoomSnapshot> RoomServer::room(int64_t room_id) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->rooms.find(room_id);
  if (it == impl_->rooms.end()) return std::nullopt;
  return impl_->snapshot_locked(it->second);
}

std::optional<RoomSnapshot> RoomServer::room_of(int64_t uid) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (RoomRec* r = impl_->room_of_locked(uid)) return impl_->snapshot_locked(*r);
  return std::nullopt;
}

// All copies are taken under one lock, so they show the rooms at the same moment.
std::vector<RoomSnapshot> RoomServer::rooms() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  std::vector<RoomSnapshot> out;
  for (const auto& [id, r] : impl_->rooms) out.push_back(impl_->snapshot_locked(r));
  return out;
}

std::string RoomServer::channel_of(int64_t uid) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->channel_locked(uid);
}

Json RoomServer::room_list(const std::string& channel_id) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->list_locked(channel_id);
}

// Model

void RoomServer::Impl::flush(Outbox& out) {
  // Must be called without mu held: sending may take time or call back in, and the hook lookup
  // below locks the mutex itself.
  for (auto& [client, text] : out.frames) send(client, text);
  if (!out.race) return;
  RaceStartHook hook;
  {
    std::lock_guard<std::mutex> lock(mu);
    // The hook is copied under the lock and run outside it, so it can call end_race or even
    // replace itself without a deadlock.
    hook = race_hook;
  }
  if (hook) return hook(*out.race);
  std::string load = s2c_frame("S2C_RACE_LOAD", default_race_load(*out.race));
  for (ClientId c : out.race->clients()) send(c, load);
}

// Finds bots as well as players, by walking every seat of every room. The pointer leads into the
// map and holds until that room is erased.
RoomRec* RoomServer::Impl::room_of_locked(int64_t uid) {
  for (auto& [id, r] : rooms)
    for (auto& s : r.seats)
      if (s && s->uid == uid) return &r;
  return nullptr;
}

std::string RoomServer::Impl::channel_locked(int64_t uid) const {
  auto it = channel.find(uid);
  return it == channel.end() ? DEFAULT_CHANNEL : it->second;
}

int RoomServer::Impl::free_seat_locked(const RoomRec& r) const {
  // A duel seats two.
  const int seats = r.mode == "duel" ? 2 : 6;
  // The lowest seat that is neither taken nor locked wins. With seat 0 taken and seat 1 locked, a
  // normal room gives 2 and a duel gives -1.
  for (int i = 0; i < seats; ++i)
    if (!r.seats[i] && !r.locked.count(i)) return i;
  return -1;
}

RoomRec& RoomServer::Impl::create_room_locked(const OpSender& who, const std::string& mode,
                                              const std::string& track_id) {
  RoomRec r;
  r.id = next_room_id++;
  r.channel_id = channel_locked(who.uid);
  r.mode = mode;
  r.track_id = track_id;
  r.name = who.nickname + "'s Room";
  r.host_uid = who.uid;
  r.bot_skill = default_skill;
  // The host starts out ready, as remove_locked and end_race also keep it.
  r.seats[0] = RoomSeatRec{who.uid, who.nickname, false, true, who.kart_id};
  // The reference is to the copy inside the map, not to the local record, so callers can go on
  // changing the room through it.
  return rooms[r.id] = r;
}

bool RoomServer::Impl::seat_player_locked(RoomRec& r, const OpSender& who) {
  int seat = free_seat_locked(r);
  // Both refusals come before the seat is written, so a false result means the room is unchanged.
  if (seat < 0 || r.racing) return false;
  r.seats[seat] = RoomSeatRec{who.uid, who.nickname, false, false, who.kart_id};
  return true;
}

void RoomServer::Impl::remove_locked(int64_t room_id, int64_t uid) {
  auto it = rooms.find(room_id);
  if (it == rooms.end()) return;
  RoomRec& r = it->second;
  for (auto& s : r.seats)
    if (s && s->uid == uid) s.reset();
  const RoomSeatRec* next_host = nullptr;
  // Assumed true until the old host is found still seated. If the host leaves seat 0 with a bot in
  // seat 1 and a player in seat 2, the player in seat 2 takes over and is set ready; if a guest
  // leaves, the host stays.
  bool host_left = true;
  for (auto& s : r.seats) {
    if (!s || s->bot) continue;
    if (!next_host) next_host = &*s;
    if (s->uid == r.host_uid) host_left = false;
  }
  // Bots never keep a room alive.
  if (!next_host) {
    rooms.erase(it);
    return;
  }
  if (host_left) {
    r.host_uid = next_host->uid;
    for (auto& s : r.seats)
      if (s && s->uid == r.host_uid) s->ready = true;
  }
}

std::string RoomServer::Impl::pick_track_locked(const std::string& wanted) {
  if (wanted == "RANDOM" || wanted.empty()) {
    // Round the table, so that tests see every track and the same order each run.
    const ServerTrack& t = TRACKS[next_random_track++ % TRACKS.size()];
    return t.id;
  }
  // Unknown ids come back as an empty string, which callers must check before storing the result.
  return find_server_track(wanted) ? wanted : "";
}

// Records

Json RoomServer::Impl::state_locked(const RoomRec& r) const {
  // May be null; the record then shows the raw id as both names, with 1 star and 2 laps.
  const ServerTrack* t = find_server_track(r.track_id);
  Json seats = Json::array();
  for (int i = 0; i < 6; ++i) {
    // Empty seats are left out of the array, so a reader must go by the "seat" field and not by
    // the position.
    if (!r.seats[i]) continue;
    const RoomSeatRec& s = *r.seats[i];
    Json seat = {{"seat", i},
                 {"uid", s.uid},
                 {"ready", s.ready},
                 {"isBot", s.bot},
                 {"kartId", s.kart_id},
                 {"nickname", s.nickname},
                 {"nicknameEn", s.nickname}};
    // Look fields are merged into the seat record itself, so a look key with the same name as a
    // basic field would replace it.
    if (s.look.is_object())
      for (auto it = s.look.begin(); it != s.look.end(); ++it) seat[it.key()] = it.value();
    if (r.mode == "cooper") seat["team"] = i % 2 == 0 ? "blue" : "red";
    seats.push_back(seat);
  }
  Json state = {{"id", r.id},
                {"name", r.name},
                {"channelId", r.channel_id},
                {"mode", r.mode},
                {"trackId", r.track_id},
                {"trackNameEn", t ? t->name_en : r.track_id},
                {"trackNameVi", t ? t->name_vi : r.track_id},
                {"stars", t ? t->stars : 1},
                {"laps", t ? t->laps : 2},
                {"hostUid", r.host_uid},
                {"seats", seats},
                {"lockedSeats", Json(std::vector<int>(r.locked.begin(), r.locked.end()))},
                {"status", r.racing ? "racing" : "waiting"}};
  if (r.mode == "duel") state["stakeGold"] = r.stake_gold;
  return state;
}

Json RoomServer::Impl::summary_locked(const RoomRec& r) const {
  const ServerTrack* t = find_server_track(r.track_id);
  int count = 0;
  // Bots count as players here, so adding or removing one changes the list entry.
  for (const auto& s : r.seats) count += s ? 1 : 0;
  return {{"id", r.id},
          {"mode", r.mode},
          {"name", r.name},
          {"playerCount", count},
          {"trackNameEn", t ? t->name_en : r.track_id},
          {"trackNameVi", t ? t->name_vi : r.track_id}};
}

Json RoomServer::Impl::list_locked(const std::string& channel_id) const {
  Json list = Json::array();
  // The map is ordered by id, so older rooms come first; an unknown channel gives an empty array.
  for (const auto& [id, r] : rooms)
    if (r.channel_id == channel_id) list.push_back(summary_locked(r));
  return list;
}

RoomSnapshot RoomServer::Impl::snapshot_locked(const RoomRec& r) const {
  RoomSnapshot snap;
  snap.id = r.id;
  snap.channel_id = r.channel_id;
  snap.mode = r.mode;
  snap.track_id = r.track_id;
  const ServerTrack* t = find_server_track(r.track_id);
  snap.laps = t ? t->laps : 2;
  snap.host_uid = r.host_uid;
  snap.racing = r.racing;
  snap.bot_skill = r.bot_skill;
  for (int i = 0; i < 6; ++i) {
    if (!r.seats[i]) continue;
    const RoomSeatRec& s = *r.seats[i];
    RoomMember m;
    auto sess = session.find(s.uid);
    // A dropped player keeps the old client id until the resume window ends, so a send to it can
    // still fail.
    m.client = s.bot || sess == session.end() ? 0 : sess->second;
    m.uid = s.uid;
    m.nickname = s.nickname;
    m.bot = s.bot;
    m.ready = s.ready;
    m.seat = i;
    m.kart_id = s.kart_id;
    m.look = s.look.is_object() ? s.look : Json::object();
    if (r.mode == "cooper") m.team = i % 2 == 0 ? "blue" : "red";
    snap.members.push_back(m);
  }
  snap.state = state_locked(r);
  return snap;
}

// Sending

void RoomServer::Impl::send_state_locked(const RoomRec& r, Outbox& out) const {
  // The frame is built once and holds the room as it is now, so make all changes to the room
  // before this call.
  const std::string frame = s2c_frame("S2C_ROOM_STATE", {{"room", state_locked(r)}});
  for (const auto& s : r.seats) {
    if (!s || s->bot) continue;
    auto it = session.find(s->uid);
    if (it != session.end()) out.frames.push_back({it->second, frame});
  }
}

// Addressed by uid rather than by seat, so it works once the player is out of the room; called
// after the removal, it carries a list that already shows it.
void RoomServer::Impl::send_left_locked(int64_t uid, Outbox& out) const {
  auto it = session.find(uid);
  if (it == session.end()) return;
  const std::string ch = channel_locked(uid);
  out.frames.push_back(
      {it->second, s2c_frame("S2C_ROOM_LEFT", {{"channelId", ch}, {"rooms", list_locked(ch)}})});
}

void RoomServer::Impl::send_list_locked(const std::string& channel_id, Outbox& out,
                                        int64_t skip) const {
  const std::string frame =
      s2c_frame("S2C_ROOM_LIST", {{"channelId", channel_id}, {"rooms", list_locked(channel_id)}});
  // Goes over sessions, not seats, so players who are in no room get the list too. The default
  // skip of 0 leaves nobody out, as 0 is not used as a player's uid.
  for (const auto& [uid, client] : session)
    if (uid != skip && channel_locked(uid) == channel_id) out.frames.push_back({client, frame});
}

}  // namespace zv::testsrv
