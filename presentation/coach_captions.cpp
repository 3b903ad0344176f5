/*
 * Keeps one row of texts per tutorial step in a constant table and lends out a pointer to the row
 * asked for, after checking that the step is in range.
 */
#include "presentation/coach_captions.h"

#include <array>

namespace zv {
namespace {

// Row order is step order, so a row's place decides when it shows. More rows than TUTORIAL_STEPS
// do not compile, while fewer would leave null texts in the last ones.
constexpr std::array<TutorialCaption, TUTORIAL_STEPS> CAPTIONS = {{
    {"STEP 1 / 5 • STEERING", "♦ BƯỚC 1 / 5 • LÀM QUEN TAY LÁI",
     "Auto-Gas is ON! Tap BOTH Left [◄] and Right [►]!",
     "Xe tự động chạy! Hãy bấm thử cả 2 phím Rẽ Trái [◄] và Rẽ Phải [►]!", "► TAP [►] OR [◄]! ►",
     "► CHẠM GIỮ [►] HOẶC [◄]! ►"},
    {"STEP 2 / 5 • DRIFT & CHARGE N2O", "♦ BƯỚC 2 / 5 • KÉO DRIFT NẠP NITRO",
     "Hold [DRIFT] + [◄ or ►] to slide and charge N2O!",
     "Giữ nút [DRIFT] + nút rẽ [◄/►] để trượt bánh nạp đầy bình Nitro!",
     "► HOLD [DRIFT] + STEER! ►", "► GIỮ [DRIFT] + PHÍM LÁI! ►"},
    {"STEP 3 / 5 • MINI-BOOST (W-JET)", "♦ BƯỚC 3 / 5 • KỸ THUẬT TIỂU PHUN",
     "Release Drift and tap the orange [BOOST!] button!",
     "Nhả nút Drift rồi bấm ngay nút tròn [PHUN!] màu cam để bứt tốc!", "► TAP [BOOST!] NOW! ►",
     "► BẤM NÚT [PHUN!] NGAY! ►"},
    {"STEP 4 / 5 • TWIN-FLAME NITRO N2O", "♦ BƯỚC 4 / 5 • ĐẠI PHUN NITRO 300+ KM/H",
     "Tap the red [N2O] bottle to fire twin exhaust jets!",
     "Bấm bình [N2O] đỏ để phóng max tốc 300+ KM/H!", "► TAP RED [N2O]! ►",
     "► BẤM BÌNH ĐỎ [N2O]! ►"},
    {"STEP 5 / 5 • GRADUATION SPRINT!", "♦ BƯỚC 5 / 5 • VỀ ĐÍCH NHẬN QUÀ TÂN THỦ!",
     "Awesome! Hold full speed for 2 seconds to claim +15,000 Gold & +100 Coupons!",
     "Xuất sắc! Giữ tốc độ thêm 2 giây để nhận Cúp Vàng + 15.000 Vàng & 100 Xu!", nullptr, nullptr},
}};

}  // namespace

const TutorialCaption* tutorial_caption(int step) {
  if (step < 1 || step > TUTORIAL_STEPS) return nullptr;
  // Steps count from 1 and rows from 0: step 5 reads row 4. The table lives as long as the
  // program, so the caller may keep the pointer and never frees it.
  return &CAPTIONS[static_cast<size_t>(step - 1)];
}

}  // namespace zv
