// The room server's op table: one row per room op, each a handler that checks the sender's right,
// changes the room and queues the answers.
#include "tools/test_server/lib/rooms_model.h"

namespace zv::testsrv {

namespace {

using Handler = void (RoomServer::Impl::*)(const OpSender&, const Json&, Outbox&);

// Each room op arrives through one path: add_ops binds every row of the table to run, which looks
// up the sender's profile, takes the room lock, calls the row's handler and flushes the collected
// answers once the lock is released. Handlers therefore change shared rooms freely but only queue
// frames in the Outbox. A request that breaks a rule mostly ends in a plain return with nothing
// queued. Ops that empty a seat must look the room up again, since the removal may take the room
// away with it.
struct OpRow {
  const char* op;
  Handler handler;
};

const OpRow OP_ROWS[] = {
    {"C2S_SELECT_CHANNEL", &RoomServer::Impl::op_select_channel},
    {"C2S_ROOM_LIST", &RoomServer::Impl::op_list},
    {"C2S_ROOM_QUICK_JOIN", &RoomServer::Impl::op_quick_join},
    {"C2S_ROOM_CREATE", &RoomServer::Impl::op_create},
    {"C2S_ROOM_JOIN", &RoomServer::Impl::op_join},
    {"C2S_ROOM_LEAVE", &RoomServer::Impl::op_leave},
    {"C2S_ROOM_READY", &RoomServer::Impl::op_ready},
    {"C2S_ROOM_ADD_BOT", &RoomServer::Impl::op_add_bot},
    {"C2S_ROOM_KICK", &RoomServer::Impl::op_kick},
    {"C2S_ROOM_TRANSFER_HOST", &RoomServer::Impl::op_transfer_host},
    {"C2S_ROOM_TOGGLE_LOCK", &RoomServer::Impl::op_toggle_lock},
    {"C2S_ROOM_SET_MAP", &RoomServer::Impl::op_set_map},
    {"C2S_RACE_START", &RoomServer::Impl::op_race_start},
};

// Gives a pointer to the optional inside the room's own seat array, so a caller can change the
// seat through it. It is good only while the room stays in the table; nullptr means the uid has no
// seat here.
std::optional<RoomSeatRec>* seat_of(RoomRec& r, int64_t uid) {
  for (auto& s : r.seats)
    if (s && s->uid == uid) return &s;
  return nullptr;
}

}  // namespace

void RoomServer::add_ops(std::map<std::string, OpHandler>& ops) {
  Impl* im = impl_.get();
  for (const OpRow& row : OP_ROWS) {
    Handler h = row.handler;
    // The lambda keeps a raw pointer to the Impl, so the op table must not call these handlers
    // after the RoomServer is gone.
    ops[row.op] = [im, h](ClientId c, const ClientFrame& f) { return im->run(c, f, h); };
  }
}

OpReply RoomServer::Impl::run(ClientId client, const ClientFrame& f, Handler fn) {
  // Who is asked first and without the room lock: the account store has its own lock.
  Json profile = profile_of ? profile_of(client) : Json::object();
  OpSender who;
  who.client = client;
  // A missing profile or id reads as 0, which ends the call before the lock is taken or the
  // session table is touched.
  who.uid = jint(profile, "id");
  if (who.uid == 0) return OpReply::none();  // not signed in
  who.nickname = jstr(profile, "nickname", "Racer");
  who.kart_id = jint(jobj(profile, "equipped"), "kartId", 10020);
  Outbox out;
  {
    std::lock_guard<std::mutex> lock(mu);
    // The uid now points to the client that sent this op; with two sessions of one account, the
    // later sender replaces the earlier one.
    session[who.uid] = client;
    (this->*fn)(who, f.d, out);
  }
  // Everything goes out through the server's queue, so each session sees the answers in order.
  flush(out);
  return OpReply::none();
}

void RoomServer::Impl::leave_current_locked(const OpSender& who, Outbox& out) {
  RoomRec* r = room_of_locked(who.uid);
  if (!r) return;
  // The id and channel are copied first because remove_locked may erase the room and leave r
  // dangling. The state goes out only if the room is still found afterwards.
  const int64_t id = r->id;
  const std::string ch = r->channel_id;
  remove_locked(id, who.uid);
  auto it = rooms.find(id);
  if (it != rooms.end()) send_state_locked(it->second, out);
  send_list_locked(ch, out, who.uid);
}

void RoomServer::Impl::op_select_channel(const OpSender& who, const Json& d, Outbox& out) {
  const std::string wanted = jstr(d, "channelId");
  // An unknown channel is answered with the one kept, so the selector snaps back.
  if (is_channel_id(wanted)) channel[who.uid] = wanted;
  const std::string ch = channel_locked(who.uid);
  out.frames.push_back({who.client, s2c_frame("S2C_CHANNEL_SELECTED",
                                              {{"channelId", ch}, {"rooms", list_locked(ch)}})});
}

void RoomServer::Impl::op_list(const OpSender& who, const Json&, Outbox& out) {
  const std::string ch = channel_locked(who.uid);
  out.frames.push_back(
      {who.client, s2c_frame("S2C_ROOM_LIST", {{"channelId", ch}, {"rooms", list_locked(ch)}})});
}

void RoomServer::Impl::op_quick_join(const OpSender& who, const Json& d, Outbox& out) {
  std::string mode = jstr(d, "mode", "speed");
  if (!is_race_mode(mode)) mode = "speed";
  // Leaving comes before the search, because it may erase a room that target would point to. The
  // seat just freed counts too, so the player can land back in the old room.
  leave_current_locked(who, out);
  const std::string ch = channel_locked(who.uid);
  RoomRec* target = nullptr;
  for (auto& [id, r] : rooms) {
    // The first fit in table order wins: same channel, same mode, not racing, and a free seat.
    if (r.channel_id == ch && r.mode == mode && !r.racing && free_seat_locked(r) >= 0) {
      target = &r;
      break;
    }
  }
  if (target) {
    seat_player_locked(*target, who);
  } else {
    target = &create_room_locked(who, mode, pick_track_locked("RANDOM"));
  }
  send_state_locked(*target, out);
  send_list_locked(ch, out);
}

void RoomServer::Impl::op_create(const OpSender& who, const Json& d, Outbox& out) {
  std::string mode = jstr(d, "mode", "speed");
  if (!is_race_mode(mode)) mode = "speed";
  std::string track = pick_track_locked(jstr(d, "trackId", "RANDOM"));
  // An empty answer from pick_track_locked means the wanted track was not accepted; creating falls
  // back to a random one, while op_set_map drops the request.
  if (track.empty()) track = pick_track_locked("RANDOM");
  leave_current_locked(who, out);
  RoomRec& r = create_room_locked(who, mode, track);
  // A stake exists only for duels and is held at zero or above: a sent -50 becomes 0.
  if (mode == "duel") r.stake_gold = std::max<int64_t>(0, jint(d, "stakeGold"));
  send_state_locked(r, out);
  send_list_locked(r.channel_id, out);
}

void RoomServer::Impl::op_join(const OpSender& who, const Json& d, Outbox& out) {
  auto it = rooms.find(jint(d, "roomId"));
  if (it == rooms.end()) return;
  if (seat_of(it->second, who.uid)) {
    send_state_locked(it->second, out);  // already in: the room is shown again
    return;
  }
  // Checked before leaving, so asking for a racing or full room does not cost the player the
  // present seat.
  if (it->second.racing || free_seat_locked(it->second) < 0) return;
  leave_current_locked(who, out);
  // Leaving may have removed rooms; look the room up again.
  it = rooms.find(jint(d, "roomId"));
  if (it == rooms.end() || !seat_player_locked(it->second, who)) return;
  send_state_locked(it->second, out);
  send_list_locked(it->second.channel_id, out);
}

void RoomServer::Impl::op_leave(const OpSender& who, const Json&, Outbox& out) {
  leave_current_locked(who, out);
  // Answered even outside a room, so that a client stuck in "room" gets back to the lobby.
  send_left_locked(who.uid, out);
}

void RoomServer::Impl::op_ready(const OpSender& who, const Json&, Outbox& out) {
  RoomRec* r = room_of_locked(who.uid);
  if (!r || r->racing) return;
  auto* s = seat_of(*r, who.uid);
  // The host's flag is not toggled, as op_race_start does not look at it; the state is sent back
  // all the same.
  if (who.uid != r->host_uid) (*s)->ready = !(*s)->ready;
  send_state_locked(*r, out);
}

void RoomServer::Impl::op_add_bot(const OpSender& who, const Json&, Outbox& out) {
  RoomRec* r = room_of_locked(who.uid);
  if (!r || r->host_uid != who.uid || r->racing || r->mode == "duel") return;
  const int seat = free_seat_locked(*r);
  if (seat < 0) return;
  // The uid is drawn after the checks, so a refused request uses up none.
  const int64_t uid = next_bot_uid++;
  // Names are unique in the room (the race's filler bots take the numbers after them).
  std::vector<std::string> taken;
  for (const auto& s : r->seats)
    if (s) taken.push_back(s->nickname);
  const int number = free_bot_number(taken);
  const BotLook look = draw_bot_look(seed, uid);
  // The bot sits down ready, so it does not hold up op_race_start.
  r->seats[seat] = RoomSeatRec{uid, bot_name(number), true, true, look.kart_id, look.fields};
  send_state_locked(*r, out);
  send_list_locked(r->channel_id, out);
}

void RoomServer::Impl::op_kick(const OpSender& who, const Json& d, Outbox& out) {
  RoomRec* r = room_of_locked(who.uid);
  const int64_t target = jint(d, "targetUid");
  if (!r || r->host_uid != who.uid || r->racing || target == who.uid) return;
  auto* s = seat_of(*r, target);
  if (!s) return;
  // The bot flag, id and channel are read before remove_locked, after which s and r may point to
  // nothing.
  const bool bot = (*s)->bot;
  const int64_t id = r->id;
  const std::string ch = r->channel_id;
  remove_locked(id, target);
  // A bot has no client to tell, so only a person gets the frame.
  if (!bot) send_left_locked(target, out);
  auto it = rooms.find(id);
  if (it != rooms.end()) send_state_locked(it->second, out);
  send_list_locked(ch, out, target);
}

void RoomServer::Impl::op_transfer_host(const OpSender& who, const Json& d, Outbox& out) {
  RoomRec* r = room_of_locked(who.uid);
  const int64_t target = jint(d, "targetUid");
  if (!r || r->host_uid != who.uid || r->racing || target == who.uid) return;
  auto* s = seat_of(*r, target);
  // A bot cannot become host, since it sends no ops to start the race or run the room.
  if (!s || (*s)->bot) return;
  // The ready flags move with the role: the new host is ready at once, and the old one is now a
  // guest who must press ready before a start.
  r->host_uid = target;
  (*s)->ready = true;
  (*seat_of(*r, who.uid))->ready = false;
  send_state_locked(*r, out);
}

void RoomServer::Impl::op_toggle_lock(const OpSender& who, const Json& d, Outbox& out) {
  RoomRec* r = room_of_locked(who.uid);
  // A request without a seat reads as -1 and fails the range check, which must come before the
  // array is indexed.
  const int64_t seat = jint(d, "seat", -1);
  if (!r || r->host_uid != who.uid || r->racing || seat < 0 || seat > 5) return;
  if (r->seats[seat]) return;  // only an empty seat closes
  // erase returns how many entries it removed, which makes this a toggle. With seat 3 open it
  // returns 0 and 3 is inserted; the next call returns 1 and the seat is open again.
  if (!r->locked.erase(static_cast<int>(seat))) r->locked.insert(static_cast<int>(seat));
  send_state_locked(*r, out);
}

void RoomServer::Impl::op_set_map(const OpSender& who, const Json& d, Outbox& out) {
  RoomRec* r = room_of_locked(who.uid);
  if (!r || r->host_uid != who.uid || r->racing) return;
  const std::string track = pick_track_locked(jstr(d, "trackId", "RANDOM"));
  if (track.empty()) return;
  // The mode may be left out. A wrong or non-text mode drops the whole request before the track is
  // stored, so the room does not change by half.
  if (const Json* m = jfind(d, "mode")) {
    const std::string mode = m->is_string() ? m->get<std::string>() : "";
    if (!is_race_mode(mode)) return;
    r->mode = mode;
  }
  r->track_id = track;
  send_state_locked(*r, out);
  send_list_locked(r->channel_id, out);
}

void RoomServer::Impl::op_race_start(const OpSender& who, const Json&, Outbox& out) {
  RoomRec* r = room_of_locked(who.uid);
  if (!r || r->host_uid != who.uid || r->racing) return;
  for (const auto& s : r->seats)
    if (s && !s->ready && s->uid != r->host_uid) return;  // a guest is not ready
  // Set before the snapshot and under the lock, so a second start or a later join already finds
  // the room racing.
  r->racing = true;
  out.race = snapshot_locked(*r);
}

}  // namespace zv::testsrv
