// The trade-and-auction dialog, the auction cards and the trade window.
#include "progression/trade.h"

#include <tuple>

#include "core/asset_mgr.h"
#include "core/format.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "core/widget_rules.h"
#include "engine/ui/line_edit.h"
#include "progression/evolution_rules.h"
#include "progression/progression_modals.h"
#include "progression/trade_rules.h"

namespace zv {
namespace {

constexpr Color GREEN{0.18f, 0.72f, 0.36f, 1.0f};
constexpr Color RED{0.86f, 0.22f, 0.24f, 1.0f};
constexpr Color GOLD_YELLOW{1.0f, 0.84f, 0.30f, 1.0f};
constexpr Color LIGHT_BLUE{0.55f, 0.82f, 1.0f, 1.0f};
constexpr Color LEAD_GREEN{0.42f, 1.0f, 0.58f, 1.0f};

// Makes the text field, registers it under key and returns it. The row owns the field, so the
// pointer is only good while the dialog stands; handlers that read the field later hold it through
// a WeakRef.
ui::LineEdit* add_field(ui::Control& row, const std::string& prompt, const std::string& key,
                        Main& m) {
  auto* field = row.add<ui::LineEdit>();
  field->set_placeholder(prompt);
  field->set_font_size(14);
  field->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  field->set_custom_minimum_size({140, 38});
  m.set_widget(key, field);
  return field;
}

}  // namespace

// Registers everything the trade reacts to from outside: two server messages, the change of
// account, the end of a race and the toasts. The handlers hold this object's address, so it must
// stay where it is while they are registered.
Trade::Trade(Main& m) : m_(m) {
  m_.ops.add("S2C_AUCTION_DATA", "trade",
             [this](const Json& d) { _render_auction_rows(jarr(d, "auctions")); });
  m_.ops.add("S2C_TRADE_STATE", "trade", [this](const Json& d) { _handle_trade_state(d); });
  // A trade belongs to the account that received it.
  m_.session_resets.add("trade", [this] {
    // All three go together. A kept active_trade would put the former account's trade id into the
    // next message, and a kept invitation would open after the new account's first race.
    active_trade = Json::object();
    deferred_invite_ = Json::object();
    window_opening_ = 0;
  });
  // An invitation that came during the race opens once the player is back in the lobby or room.
  m_.race_ends.add("trade", [this] {
    // The invitation is taken out before the screen is checked, so it is used at most once: if the
    // race ends on a screen other than the lobby or room, it is dropped, not kept for a later
    // race.
    if (deferred_invite_.empty()) return;
    Json d = std::move(deferred_invite_);
    deferred_invite_ = Json::object();
    const std::string& st = m_.screens.ui_state;
    if (st == UiState::lobby || st == UiState::room) open_trade_window(d);
  });
  // A toast shown while the auction dialog is open is mirrored into its strip.
  toast_mirror_ = m_.kit.toast_shown.connect_scoped([this](const std::string& text) {
    if (!m_.modal.shows(TRADE_AUCTION_MODAL)) return;
    // The label is looked up by key each time and not held, because every opening of the dialog
    // makes a new one.
    if (auto* status = m_.find_widget<ui::Label>("auction_status_lbl")) {
      status->set_text(text);
      status->set_font_color(auction_status_color(text));
    }
  });
}

// Builds the dialog's frame and then asks the server for the auctions. The list starts empty; the
// answer arrives as S2C_AUCTION_DATA and _render_auction_rows fills the box registered here as
// auction_vbox, so that key must be the same in both places.
void Trade::_open_trade_auction_modal() {
  m_.modal._clear_modal(m_.i18n.t("trade_title"), TRADE_AUCTION_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  const bool en = m_.text_helpers._is_en();
  WidgetKit& kit = m_.kit;
  if (body) {
    auto* row = body->add<ui::HBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
    ui::LineEdit* field =
        add_field(*row, en_vi(en, "Player ID / Name...", "ID hoặc Tên người chơi..."),
                  "trade_target_inp", m_);
    m_.device._bind_mobile_input(field, nullptr, "OK");
    ui::Button* go =
        row->add_child(kit._make_btn(en_vi(en, "TRADE", "GIAO DỊCH"), palette::OFFER, 120, 38));
    // The field is held weakly since the button's handler does not own it. If the field is gone,
    // the text reads as empty.
    go->pressed.connect([this, w = ui::WeakRef<ui::LineEdit>(field)] {
      // Both forms are sent: " 42 " gives targetUid 42 and targetQuery "42", while "Bob7" gives
      // targetUid 0 and targetQuery "Bob7".
      const std::string typed = w.get() ? w.get()->text() : std::string();
      // A uid when the trimmed text is digits only (and fits), else 0: the name goes beside it.
      m_.net.send_op("C2S_TRADE_REQUEST",
                     {{"targetUid", typed_uid(typed)}, {"targetQuery", trimmed_text(typed)}});
    });
    m_.set_widget("btn_trade_request", go);

    auto* strip = body->add<ui::PanelContainer>(
        {.style = kit._make_panel_style({0.16f, 0.12f, 0.02f, 0.9f}, palette::GOLD_EDGE, 12, 12, 6),
         .h_flags = ui::SIZE_EXPAND_FILL});
    auto* srow =
        strip->add<ui::HBoxContainer>({.separation = 8, .alignment = ui::BoxAlign::center});
    if (ui::TextureRef t = kit.ui_texture("assets/ui/pro_icons/ic_dock_auction.png"); t.valid())
      srow->add<ui::TextureRect>({.texture = t,
                                  .stretch = ui::StretchMode::keep_aspect_centered,
                                  .expand = true,
                                  .min_size = {26, 26},
                                  .v_flags = ui::SIZE_SHRINK_CENTER});
    // This rule text is only the starting content: the first toast shown while the dialog is open
    // replaces it, through the mirror connected in the constructor.
    m_.set_widget("auction_status_lbl",
                  srow->add<ui::Label>({.text = en_vi(en, "21:00 Daily Settle • 100% Outbid Refund",
                                                      "Chốt 21:00 hàng ngày • Hoàn 100% Xu khi "
                                                      "bị vượt"),
                                        .size = 14,
                                        .color = GOLD_YELLOW,
                                        .autowrap = true,
                                        .h_flags = ui::SIZE_EXPAND_FILL,
                                        .v_flags = ui::SIZE_SHRINK_CENTER}));
    m_.set_widget("auction_vbox",
                  body->add<ui::VBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL}));
  }
  // Sent even when the dialog has no body; the answer then finds no box to draw into.
  m_.net.send_op("C2S_AUCTION_LIST", Json::object());
}

// Replaces the whole list with the given auctions. Nothing is kept from the last drawing, so
// prices, times and the lead mark all come from the same message.
void Trade::_render_auction_rows(const Json& auctions) {
  auto* box = m_.find_widget<ui::VBoxContainer>("auction_vbox");
  // The answer can arrive after the dialog was closed or replaced; there is then nothing to draw
  // into.
  if (!box) return;
  box->queue_free_children();
  row_keys_.forget();
  const bool en = m_.text_helpers._is_en();
  // The clock is read once: the times are those of this drawing.
  const int64_t now_ms = m_.clock.unix_time_msec();
  CardGrid grid = m_.kit.make_card_grid(2, 10, false);
  // The inner grid's address is taken before the root is moved into the box. The move only hands
  // over ownership, so the cards can still be added through cells.
  ui::GridContainer* cells = grid.grid.get();
  box->add_child(std::move(grid.root));
  // The position names a card's keys and picks its fallback icon. It is not the auction's id, so
  // the same auction may have another position in the next drawing.
  size_t position = 0;
  for (const Json* a : list_records(auctions)) {
    add_auction_card(*cells, *a, position, now_ms, en);
    ++position;
  }
}

// Draws one auction as a card with icon, name, price line and two buttons. The auction's id and
// both prices are copied into the buttons' handlers, so the record a need not outlive this call.
void Trade::add_auction_card(ui::GridContainer& grid, const Json& a, size_t position,
                             int64_t now_ms, bool en) {
  WidgetKit& kit = m_.kit;
  const std::string key = "auction_" + std::to_string(position);
  const int64_t id = jint(a, "id", 0);
  // The two defaults differ on purpose: an auction without a bidder reads as 0 and a profile
  // without an id as -999, so two missing values never count as the player leading.
  const bool leading = jint(a, "bidderId", 0) == jint(m_.net.profile, "id", -999);
  auto* card = grid.add<ui::PanelContainer>(
      {.style =
           kit._make_panel_style(palette::CARD, leading ? LEAD_GREEN : palette::FRAME, 14, 12, 8),
       .h_flags = ui::SIZE_EXPAND_FILL});
  row_keys_.set(key, card);
  auto* col = card->add<ui::VBoxContainer>({.separation = 6});
  auto* top = col->add<ui::HBoxContainer>({.separation = 10, .alignment = ui::BoxAlign::center});
  // The lambda tells auction_card_icon whether a path loads, which keeps that function free of
  // widgets and textures.
  const std::string icon = auction_card_icon(
      a, position, [&](const std::string& path) { return kit.ui_texture(path).valid(); });
  // The fallback icon may fail to load as well; the card is then drawn without a picture.
  if (ui::TextureRef tex = kit.ui_texture(icon); tex.valid())
    row_keys_.set(key + "_icon",
                  top->add<ui::TextureRect>({.texture = tex,
                                             .stretch = ui::StretchMode::keep_aspect_centered,
                                             .expand = true,
                                             .min_size = {56, 56},
                                             .v_flags = ui::SIZE_SHRINK_CENTER}));
  auto* text = top->add<ui::VBoxContainer>({.separation = 4, .h_flags = ui::SIZE_EXPAND_FILL});
  std::string name = jstr(a, "nameEn");
  // The Vietnamese name serves Vietnamese players and also stands in when an English player's
  // record has no nameEn.
  if (!en || name.empty()) name = jstr(a, "nameVi");
  row_keys_.set(key + "_name", text->add<ui::Label>({.text = strip_unsupported_glyphs(name),
                                                     .size = 15,
                                                     .color = WHITE,
                                                     .bold = true,
                                                     .clip_text = true,
                                                     .h_flags = ui::SIZE_EXPAND_FILL}));
  auto* price = text->add<ui::HBoxContainer>({.separation = 4});
  if (ui::TextureRef gem = kit.ui_texture("assets/ui/pro_icons/ic_gem.png"); gem.valid())
    price->add<ui::TextureRect>({.texture = gem,
                                 .stretch = ui::StretchMode::keep_aspect_centered,
                                 .expand = true,
                                 .min_size = {18, 18},
                                 .v_flags = ui::SIZE_SHRINK_CENTER});
  // The minutes are worked out once for this drawing and do not count down on the card; a new list
  // brings new ones.
  const int64_t minutes = auction_minutes_left(a, now_ms);
  row_keys_.set(key + "_price",
                price->add<ui::Label>({.text = auction_price_line(a, leading, minutes, en),
                                       .size = 13,
                                       .color = leading ? LEAD_GREEN : LIGHT_BLUE,
                                       .clip_text = true,
                                       .h_flags = ui::SIZE_EXPAND_FILL}));
  auto* buttons = col->add<ui::HBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
  const int64_t next = auction_next_bid(a), buyout = auction_buyout(a);
  ui::Button* bid = buttons->add_child(kit._make_btn(
      en_vi(en, "Bid ", "Đấu ") + std::to_string(next) + " Xu", palette::ACTION, 0, 34, 13));
  ui::Button* buy = buttons->add_child(kit._make_btn(
      en_vi(en, "Buy ", "Mua Đứt ") + std::to_string(buyout), palette::OFFER, 0, 34, 13));
  // Bidding and buying send the same message and differ only in the amount: the next bid or the
  // buyout price.
  for (auto [b, amount, k] : {std::tuple{bid, next, "_bid"}, std::tuple{buy, buyout, "_buy"}}) {
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    // The amount is the one written on the button when the card was drawn. If somebody bids in the
    // meantime, the press still sends the old figure and the server decides on it.
    b->pressed.connect([this, id, amount = amount] {
      m_.net.send_op("C2S_AUCTION_BID", {{"auctionId", id}, {"bidCoupons", amount}});
    });
    row_keys_.set(key + k, b);
  }
}

// Sorts a trade message by its status. The order matters: errors and endings return early, an
// invitation during a race is put aside, and only what is left reaches open_trade_window.
void Trade::_handle_trade_state(const Json& d) {
  const std::string status = jstr(d, "status");
  const bool en = m_.text_helpers._is_en();
  // An error only toasts: the trade window, active_trade and a waiting invitation stay as they
  // were, so the player can correct the offer and try again.
  if (status == "error")
    return m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message", "Trade error")));
  if (status == "cancelled" || status == "completed") {
    // The end of a trade closes the trade window only, never a dialog opened since.
    if (window_opening_ != 0 && m_.modal.shows_opening(window_opening_)) m_.modal.close();
    // A waiting invitation goes too, otherwise the end of the race would open a window for a trade
    // that is already over.
    deferred_invite_ = Json::object();
    m_.kit._show_toast(status == "cancelled" ? en_vi(en, "Trade cancelled.", "Giao dịch đã huỷ.")
                                             : en_vi(en, "[OK] 2-Step Safe Trade completed!",
                                                     "[OK] Giao dịch khoá 2 bước hoàn tất!"));
    return;
  }
  // Only an invitation is put aside. Any other state that gets this far opens its window even
  // during a race.
  if (status == "invited" && m_.screens.ui_state == UiState::racing) {
    // Not over the race and its touch pads: a toast now, the window after the race.
    deferred_invite_ = d.is_object() ? d : Json::object();
    // One invitation is kept at a time; a second one in the same race overwrites the first, though
    // each gets its toast.
    m_.kit._show_toast("♦ " + strip_unsupported_glyphs(jstr(d, "fromName")) +
                       en_vi(en, " invited you to trade! Answer after the race.",
                             " mời bạn giao dịch! Trả lời sau ván đua."));
    return;
  }
  // A newer state of another kind replaces a waiting invitation.
  deferred_invite_ = Json::object();
  open_trade_window(d);
}

// Draws the trade window from scratch for one state. active_trade is set first because the title,
// the offer lines and every button's message read the trade from it and not from d.
void Trade::open_trade_window(const Json& d) {
  const std::string status = jstr(d, "status");
  const bool en = m_.text_helpers._is_en();
  active_trade = jobj(d, "trade");
  m_.modal._clear_modal(en_vi(en, "2-STEP SAFE TRADE (#", "GIAO DỊCH KHOÁ 2 BƯỚC (#") +
                        trade_id_text(active_trade) + ")");
  // Read after _clear_modal so that it is this window's number. _handle_trade_state compares it
  // before closing, which keeps a dialog opened later from being closed in its place.
  window_opening_ = m_.modal.openings();
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  WidgetKit& kit = m_.kit;
  // An invitation offers an answer, an open trade the offer controls. Any other status leaves the
  // window with its title alone.
  if (status == "invited") {
    m_.set_widget(
        "trade_invite_lbl",
        add_modal_line(*body,
                       en_vi(en, "Racer [", "Tay đua [") +
                           strip_unsupported_glyphs(jstr(d, "fromName")) +
                           en_vi(en, "] invited you to trade!", "] mời bạn giao dịch trực tiếp!"),
                       16));
    ui::HBoxContainer* row = add_modal_button_row(*body);
    ui::Button* yes =
        row->add_child(kit._make_btn(en_vi(en, "[OK] Accept", "[OK] Chấp Nhận"), GREEN, 150));
    // The answer names no trade here: send_trade_op adds the id when the button is pressed.
    yes->pressed.connect([this] { send_trade_op("C2S_TRADE_RESPOND", {{"accept", true}}); });
    m_.set_widget("btn_trade_accept", yes);
    ui::Button* no =
        row->add_child(kit._make_btn(en_vi(en, "[X] Decline", "[X] Từ Chối"), RED, 150));
    no->pressed.connect([this] { send_trade_op("C2S_TRADE_RESPOND", {{"accept", false}}); });
    m_.set_widget("btn_trade_decline", no);
  } else if (status == "open") {
    add_offer_controls(*body, en);
  }
}

// Fills the window of an open trade: both offers as the server last sent them, the two amount
// fields and the buttons for the two steps. Each open state builds all of it again, so the fields
// start empty and the offer lines show what was locked.
void Trade::add_offer_controls(ui::VBoxContainer& body, bool en) {
  WidgetKit& kit = m_.kit;
  // The offers read in English in both languages.
  m_.set_widget("trade_side_a_lbl", add_modal_line(body, trade_side_line(active_trade, 'a'), 15));
  m_.set_widget("trade_side_b_lbl", add_modal_line(body, trade_side_line(active_trade, 'b'), 15));
  auto* fields = body.add<ui::HBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
  ui::LineEdit* gold = add_field(*fields, en_vi(en, "Gold to offer...", "Số Vàng muốn chuyển..."),
                                 "trade_gold_inp", m_);
  ui::LineEdit* coupons = add_field(
      *fields, en_vi(en, "Coupons to offer...", "Số Xu muốn chuyển..."), "trade_coupons_inp", m_);
  ui::HBoxContainer* row = add_modal_button_row(body);
  ui::Button* lock = row->add_child(
      kit._make_btn(en_vi(en, "Step 1: Lock Offer", "Bước 1: Khoá Số Tiền"), palette::OFFER, 170));
  lock->pressed.connect([this, g = ui::WeakRef<ui::LineEdit>(gold),
                         c = ui::WeakRef<ui::LineEdit>(coupons)] {
    // The balance is read at the press and not at the drawing, so gold or coupons gained or spent
    // since then count.
    const Json& p = m_.net.profile;
    // With 80 coupons, an empty gold field and "50" for coupons send gold 0 and coupons 50; "90"
    // or "5.5" for coupons gives no value.
    const std::optional<int64_t> gv = typed_amount(g.get() ? g.get()->text() : "", jint(p, "gold"));
    const std::optional<int64_t> cv =
        typed_amount(c.get() ? c.get()->text() : "", jint(p, "coupons"));
    // This asks whether there is a value, not whether it is zero: an amount of 0 is a valid offer.
    // One bad field stops the message for both.
    if (!gv || !cv) {
      m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Offer whole numbers up to your balance.",
                               "Nhập số nguyên không vượt quá số dư của bạn."));
      return;
    }
    send_trade_op("C2S_TRADE_LOCK", {{"gold", *gv}, {"coupons", *cv}});
  });
  m_.set_widget("btn_trade_lock", lock);
  ui::Button* confirm = row->add_child(
      kit._make_btn(en_vi(en, "[OK] Step 2: Confirm", "[OK] Bước 2: Xác Nhận"), GREEN, 170));
  // Fixed at the drawing: when the other side locks, the button becomes usable only through the
  // next trade state, which draws the window again.
  confirm->set_disabled(!trade_both_locked(active_trade));
  confirm->pressed.connect([this] { send_trade_op("C2S_TRADE_CONFIRM"); });
  m_.set_widget("btn_trade_confirm", confirm);
  ui::Button* cancel = row->add_child(kit._make_btn(en_vi(en, "Cancel", "Huỷ"), RED, 110));
  cancel->pressed.connect([this] { send_trade_op("C2S_TRADE_CANCEL"); });
  m_.set_widget("btn_trade_cancel", cancel);
}

// Every answer to a trade goes out through here, so none can lack the trade's id. extra is a copy,
// which lets the id be added without touching the caller's data.
void Trade::send_trade_op(const char* op, Json extra) {
  // A text key can only be set on an object; an array or a number is replaced by an empty object.
  if (!extra.is_object()) extra = Json::object();
  // The id is that of the trade the window last opened with, in the type the server sent.
  extra["tradeId"] = trade_id_value(active_trade);
  m_.net.send_op(op, extra);
}

}  // namespace zv
