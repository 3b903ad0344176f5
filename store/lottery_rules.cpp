/*
 * Turns the profile record's pity numbers into a bounded counter, and builds the orb card's title
 * and the odds line from that one counter so both quote the same maximum. The two roulette
 * functions are pure index arithmetic and clamp their step number themselves.
 */
#include "store/lottery_rules.h"

#include <algorithm>

namespace zv {
namespace {

// Bounds that keep the counter's arithmetic inside int64 whatever the server sends.
constexpr int64_t PITY_BOUND = 1000000000;

}  // namespace

RoyalPity royal_pity(const Json& profile) {
  RoyalPity p;
  p.max = std::clamp<int64_t>(jint(profile, "royalPityMax", 15), 1, PITY_BOUND);
  p.progress = std::clamp<int64_t>(jint(profile, "royalPityProgress", 0), -PITY_BOUND, PITY_BOUND);
  // An overdue counter still reads as one orb to go: max 15 with progress 4 leaves 11, while
  // progress 15 or 20 leaves 1.
  p.left = std::max<int64_t>(1, p.max - p.progress);
  return p;
}

std::string orb_title(const RoyalPity& pity, bool en) {
  const std::string count = std::to_string(pity.progress) + "/" + std::to_string(pity.max);
  const std::string left = std::to_string(pity.left);
  if (en)
    return "♦ ROYAL ENERGY ORB (120 CP) • Pity: " + count + " (" + left +
           " left for Guaranteed S/A Rare!)";
  return "♦ QUẢ CẦU HOÀNG TỘC (120 Xu) • Bảo hiểm: " + count + " (Còn " + left +
         " lượt chắc chắn nổ Siêu Xe Hiếm!)";
}

std::string lottery_odds_line(const RoyalPity& pity, bool en) {
  const std::string every = std::to_string(pity.max);
  if (en)
    return "Drop Rates: S-Class 12% • A-Class 36% • Rare Pets 20% • Tuning/Gold 32% • "
           "Guaranteed Rare every " +
           every + " Orbs";
  return "Tỷ lệ Cầu Hoàng Tộc: Xe S 12% • Xe A 36% • Thú Cưng Hiếm 20% • Độ Xe/Vàng 32% • "
         "Bảo hiểm Hiếm mỗi " +
         every + " lượt";
}

double roulette_step_time(int i) {
  const int n = std::clamp(i, 0, ROULETTE_STEPS - 1);
  // The sum of 0.045 + 0.012 × k for k = 0..n, in thousandths so the edges are exact.
  const int ms = 45 * (n + 1) + 12 * n * (n + 1) / 2;
  return ms / 1000.0;
}

// An empty pool gives 0 to avoid a modulo by zero, so the caller must check the pool before
// indexing with the result. With 4 entries, step 9 shows entry 1.
size_t roulette_pick(int i, size_t pool_size) {
  return pool_size == 0 ? 0 : static_cast<size_t>(std::max(0, i)) % pool_size;
}

}  // namespace zv
