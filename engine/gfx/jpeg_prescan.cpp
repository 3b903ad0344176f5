// The dry run mirrors the linked decoder step for step: each read takes the bits the decoder
// takes, in the same order, with the same read-ahead (it fills its 32-bit buffer a byte at a time
// until a marker), because where the bits run out decides whether a read finds them. Any
// difference in the walk would let a file through, so the code keeps the decoder's shape.
#include "engine/gfx/detail/jpeg_prescan.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zv::gfx::detail {

namespace {

constexpr int FAST_BITS = 9;
constexpr uint8_t NO_MARKER = 0xff;
constexpr int64_t INT_MIN64 = -2147483648LL;
constexpr int64_t INT_MAX64 = 2147483647LL;

const uint32_t BMASK[17] = {0,   1,    3,    7,    15,   31,    63,    127,  255,
                            511, 1023, 2047, 4095, 8191, 16383, 32767, 65535};
const int JBIAS[16] = {0,    -1,   -3,    -7,    -15,   -31,   -63,    -127,
                       -255, -511, -1023, -2047, -4095, -8191, -16383, -32767};
// Zigzag order to row-major position; positions past 63 (corrupt runs) land on 63.
const uint8_t DEZIGZAG[64 + 15] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
                                   63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// The decoder's table, built as it builds it (the fast lookup decides which path reads).
struct Huffman {
  uint8_t fast[1 << FAST_BITS];
  uint16_t code[256];
  uint8_t values[256];
  uint8_t size[257];
  uint32_t maxcode[18];
  int delta[17];
};

struct Component {
  int id = 0, h = 0, v = 0, tq = 0, hd = 0, ha = 0;
  int dc_pred = 0;   // the decoder's running DC sum
  int x = 0, y = 0;  // pixels of this component
  int coeff_w = 0;   // blocks a row in the coefficient store (progressive only)
  std::unique_ptr<uint64_t[], decltype(&std::free)> nonzero{nullptr, &std::free};
  // bit p of block b: coefficient at row-major position p is nonzero (progressive only)
};

class DryRun {
 public:
  DryRun(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool run() {
    decode_image();
    return !bad_;
  }

 private:
  // Bytes, as the decoder's memory reader gives them: zeros past the end.
  uint8_t get8() { return pos_ < n_ ? d_[pos_++] : 0; }
  int get16() {
    int z = get8();
    return (z << 8) + get8();
  }
  void skip(int k) {
    if (k < 0)
      pos_ = n_;
    else
      pos_ = size_t(k) > n_ - pos_ ? n_ : pos_ + size_t(k);
  }
  bool at_eof() const { return pos_ >= n_; }

  // The bit reader. code_bits_ stays in 0..32: a read that would take it below zero refuses the
  // file instead.
  void grow() {
    do {
      unsigned b = nomore_ ? 0 : get8();
      if (b == 0xff) {
        int c = get8();
        while (c == 0xff) c = get8();
        if (c != 0) {
          marker_ = uint8_t(c);
          nomore_ = true;
          return;
        }
      }
      code_buffer_ |= b << (24 - code_bits_);
      code_bits_ += 8;
    } while (code_bits_ <= 24);
  }
  bool short_of(int n) {
    if (code_bits_ >= n) return false;
    bad_ = true;
    return true;
  }
  // A Huffman symbol; -1 where the decoder gives up on a bad code (it stops there).
  int huff_decode(const Huffman& h) {
    if (code_bits_ < 16) grow();
    int c = int(code_buffer_ >> (32 - FAST_BITS)) & ((1 << FAST_BITS) - 1);
    int k = h.fast[c];
    if (k < 255) {
      int s = h.size[k];
      if (s > code_bits_) return -1;
      code_buffer_ <<= s;
      code_bits_ -= s;
      return h.values[k];
    }
    uint32_t temp = code_buffer_ >> 16;
    for (k = FAST_BITS + 1;; ++k)
      if (temp < h.maxcode[k]) break;
    if (k == 17) return -1;  // the decoder drops 16 bits, then stops
    if (k > code_bits_) return -1;
    c = int((code_buffer_ >> (32 - k)) & BMASK[k]) + h.delta[k];
    // The decoder indexes its tables with c and asserts the code matches: refuse what breaks it.
    if (c < 0 || c > 255 || h.size[c] == 0 || h.size[c] > 16 ||
        ((code_buffer_ >> (32 - h.size[c])) & BMASK[h.size[c]]) != h.code[c]) {
      bad_ = true;
      return -1;
    }
    code_bits_ -= k;
    code_buffer_ <<= k;
    return h.values[c];
  }
  int extend_receive(int n) {
    if (code_bits_ < n) grow();
    if (short_of(n)) return 0;
    int sgn = int(code_buffer_ >> 31);
    uint32_t k = (code_buffer_ << n) | (code_buffer_ >> (32 - n));
    code_buffer_ = k & ~BMASK[n];
    k &= BMASK[n];
    code_bits_ -= n;
    return int(k + uint32_t(JBIAS[n] & (sgn - 1)));
  }
  int get_bits(int n) {
    if (code_bits_ < n) grow();
    if (short_of(n)) return 0;
    uint32_t k = (code_buffer_ << n) | (code_buffer_ >> (32 - n));
    code_buffer_ = k & ~BMASK[n];
    code_bits_ -= n;
    return int(k & BMASK[n]);
  }
  bool get_bit() {
    if (code_bits_ < 1) grow();
    if (short_of(1)) return false;
    uint32_t k = code_buffer_;
    code_buffer_ <<= 1;
    --code_bits_;
    return (k & 0x80000000u) != 0;
  }
  // The fast AC path takes a code and its magnitude bits at once.
  bool take(int s) {
    if (short_of(s)) return false;
    code_buffer_ <<= s;
    code_bits_ -= s;
    return true;
  }
  // A DC sum, and its scaled value, as the decoder works them out in int: false past that range.
  bool add_dc(Component& c, int diff, int64_t scale) {
    int64_t dc = int64_t(c.dc_pred) + diff;
    if (dc < INT_MIN64 || dc > INT_MAX64 || dc * scale < INT_MIN64 || dc * scale > INT_MAX64) {
      bad_ = true;
      return false;
    }
    c.dc_pred = int(dc);
    return true;
  }

  bool build_huffman(Huffman& h, const int* count);
  void build_fast_ac(int16_t* fast_ac, const Huffman& h);
  bool decode_block(int b);
  bool decode_block_prog_dc(int b, uint64_t& nz);
  bool decode_block_prog_ac(int b, uint64_t& nz);
  bool parse_entropy_coded_data();
  bool process_marker(int m);
  bool process_scan_header();
  bool process_frame_header();
  bool decode_header();
  void decode_image();
  void reset();
  uint8_t get_marker();
  bool restart_due();
  uint64_t& block(int n, int bx, int by) {
    return comp_[n].nonzero[size_t(bx) + size_t(by) * size_t(comp_[n].coeff_w)];
  }

  const uint8_t* d_;
  size_t n_;
  size_t pos_ = 0;    // next byte; at most n_
  bool bad_ = false;  // set on the first step the decoder cannot take safely

  Huffman huff_dc_[4] = {}, huff_ac_[4] = {};
  int16_t fast_ac_[4][1 << FAST_BITS] = {};
  int dequant_dc_[4] = {};  // first entry of each quantisation table
  Component comp_[4];
  int img_n_ = 0, img_x_ = 0, img_y_ = 0;
  int img_mcu_x_ = 0, img_mcu_y_ = 0;
  uint32_t code_buffer_ = 0;
  int code_bits_ = 0;  // 0..32 bits held at the top of code_buffer_
  uint8_t marker_ = NO_MARKER;
  bool nomore_ = false;
  bool progressive_ = false;
  int spec_start_ = 0, spec_end_ = 0, succ_high_ = 0, succ_low_ = 0;
  int eob_run_ = 0;
  int scan_n_ = 0, order_[4] = {};
  int restart_interval_ = 0, todo_ = 0;
};

bool DryRun::build_huffman(Huffman& h, const int* count) {
  int k = 0;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < count[i]; ++j) h.size[k++] = uint8_t(i + 1);
  h.size[k] = 0;
  uint32_t code = 0;
  k = 0;
  int j = 1;
  for (; j <= 16; ++j) {
    h.delta[j] = int(uint32_t(k) - code);
    if (h.size[k] == j) {
      while (h.size[k] == j) h.code[k++] = uint16_t(code++);
      if (code - 1 >= (1u << j)) return false;
    }
    h.maxcode[j] = code << (16 - j);
    code <<= 1;
  }
  h.maxcode[j] = 0xffffffff;
  std::memset(h.fast, 255, sizeof h.fast);
  for (int i = 0; i < k; ++i) {
    int s = h.size[i];
    if (s <= FAST_BITS) {
      int c = h.code[i] << (FAST_BITS - s);
      int m = 1 << (FAST_BITS - s);
      for (int t = 0; t < m; ++t) h.fast[c + t] = uint8_t(i);
    }
  }
  return true;
}

void DryRun::build_fast_ac(int16_t* fast_ac, const Huffman& h) {
  for (int i = 0; i < (1 << FAST_BITS); ++i) {
    uint8_t fast = h.fast[i];
    fast_ac[i] = 0;
    if (fast == 255) continue;
    int rs = h.values[fast];
    int run = (rs >> 4) & 15;
    int magbits = rs & 15;
    int len = h.size[fast];
    if (magbits && len + magbits <= FAST_BITS) {
      int k = ((i << len) & ((1 << FAST_BITS) - 1)) >> (FAST_BITS - magbits);
      int m = 1 << (magbits - 1);
      if (k < m) k -= (1 << magbits) - 1;
      if (k >= -128 && k <= 127) fast_ac[i] = int16_t(k * 256 + run * 16 + len + magbits);
    }
  }
}

bool DryRun::decode_block(int b) {
  Component& c = comp_[b];
  if (code_bits_ < 16) grow();
  int t = huff_decode(huff_dc_[c.hd]);
  if (t < 0 || t > 15) return false;
  int diff = t ? extend_receive(t) : 0;
  if (bad_ || !add_dc(c, diff, dequant_dc_[c.tq])) return false;
  const Huffman& hac = huff_ac_[c.ha];
  const int16_t* fac = fast_ac_[c.ha];
  int k = 1;
  do {
    if (code_bits_ < 16) grow();
    int r = fac[(code_buffer_ >> (32 - FAST_BITS)) & ((1 << FAST_BITS) - 1)];
    if (r) {
      k += (r >> 4) & 15;
      if (!take(r & 15)) return false;
      ++k;
    } else {
      int rs = huff_decode(hac);
      if (rs < 0) return false;
      int s = rs & 15;
      r = rs >> 4;
      if (s == 0) {
        if (rs != 0xf0) break;
        k += 16;
      } else {
        k += r + 1;
        extend_receive(s);
        if (bad_) return false;
      }
    }
  } while (k < 64);
  return true;
}

bool DryRun::decode_block_prog_dc(int b, uint64_t& nz) {
  if (spec_end_ != 0) return false;
  if (code_bits_ < 16) grow();
  if (succ_high_ == 0) {
    nz = 0;  // the first DC scan clears the whole block
    int t = huff_decode(huff_dc_[comp_[b].hd]);
    if (t < 0 || t > 15) return false;
    int diff = t ? extend_receive(t) : 0;
    return !bad_ && add_dc(comp_[b], diff, int64_t(1) << succ_low_);
  }
  get_bit();
  return !bad_;
}

bool DryRun::decode_block_prog_ac(int b, uint64_t& nz) {
  if (spec_start_ == 0) return false;
  const Huffman& hac = huff_ac_[comp_[b].ha];
  const int16_t* fac = fast_ac_[comp_[b].ha];
  auto set = [&nz](int k, int value) {
    // The decoder keeps coefficients as 16-bit values: a scaled value can wrap to zero.
    uint64_t bit = uint64_t(1) << DEZIGZAG[k];
    nz = (value & 0xffff) ? nz | bit : nz & ~bit;
  };
  if (succ_high_ == 0) {
    int shift = succ_low_;
    if (eob_run_) {
      --eob_run_;
      return true;
    }
    int k = spec_start_;
    do {
      if (code_bits_ < 16) grow();
      int r = fac[(code_buffer_ >> (32 - FAST_BITS)) & ((1 << FAST_BITS) - 1)];
      if (r) {
        k += (r >> 4) & 15;
        if (!take(r & 15)) return false;
        set(k++, (r >> 8) * (1 << shift));
      } else {
        int rs = huff_decode(hac);
        if (rs < 0) return false;
        int s = rs & 15;
        r = rs >> 4;
        if (s == 0) {
          if (r < 15) {
            eob_run_ = 1 << r;
            if (r) eob_run_ += get_bits(r);
            --eob_run_;
            break;
          }
          k += 16;
        } else {
          k += r;
          int v = extend_receive(s);
          if (bad_) return false;
          set(k++, v * (1 << shift));
        }
      }
    } while (k <= spec_end_);
    return !bad_;
  }
  // A refinement scan: one correction bit for each coefficient already nonzero.
  auto is_set = [&nz](int k) { return (nz >> DEZIGZAG[k] & 1) != 0; };
  if (eob_run_) {
    --eob_run_;
    for (int k = spec_start_; k <= spec_end_; ++k)
      if (is_set(k)) get_bit();
    return !bad_;
  }
  int k = spec_start_;
  do {
    int rs = huff_decode(hac);
    if (rs < 0) return false;
    int s = rs & 15;
    int r = rs >> 4;
    if (s == 0) {
      if (r < 15) {
        eob_run_ = (1 << r) - 1;
        if (r) eob_run_ += get_bits(r);
        r = 64;
      }
    } else {
      if (s != 1) return false;
      s = get_bit() ? 1 : -1;
    }
    if (bad_) return false;
    while (k <= spec_end_) {
      int at = k++;
      if (is_set(at)) {
        get_bit();
      } else {
        if (r == 0) {
          set(at, s);
          break;
        }
        --r;
      }
    }
  } while (k <= spec_end_ && !bad_);
  return !bad_;
}

void DryRun::reset() {
  code_bits_ = 0;
  code_buffer_ = 0;
  nomore_ = false;
  for (Component& c : comp_) c.dc_pred = 0;
  marker_ = NO_MARKER;
  todo_ = restart_interval_ ? restart_interval_ : 0x7fffffff;
  eob_run_ = 0;
}

// After each MCU: false ends the scan (the interval is over and no restart marker follows).
bool DryRun::restart_due() {
  if (--todo_ > 0) return false;
  if (code_bits_ < 24) grow();
  if (marker_ < 0xd0 || marker_ > 0xd7) return true;
  reset();
  return false;
}

bool DryRun::parse_entropy_coded_data() {
  reset();
  if (scan_n_ == 1) {
    int n = order_[0];
    int w = (comp_[n].x + 7) >> 3, h = (comp_[n].y + 7) >> 3;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        bool ok = !progressive_      ? decode_block(n)
                  : spec_start_ == 0 ? decode_block_prog_dc(n, block(n, i, j))
                                     : decode_block_prog_ac(n, block(n, i, j));
        if (!ok) return false;
        if (restart_due()) return true;
      }
    return true;
  }
  for (int j = 0; j < img_mcu_y_; ++j)
    for (int i = 0; i < img_mcu_x_; ++i) {
      for (int k = 0; k < scan_n_; ++k) {
        int n = order_[k];
        for (int y = 0; y < comp_[n].v; ++y)
          for (int x = 0; x < comp_[n].h; ++x) {
            bool ok = !progressive_ ? decode_block(n)
                                    : decode_block_prog_dc(
                                          n, block(n, i * comp_[n].h + x, j * comp_[n].v + y));
            if (!ok) return false;
          }
      }
      if (restart_due()) return true;
    }
  return true;
}

uint8_t DryRun::get_marker() {
  if (marker_ != NO_MARKER) {
    uint8_t x = marker_;
    marker_ = NO_MARKER;
    return x;
  }
  uint8_t x = get8();
  if (x != 0xff) return NO_MARKER;
  while (x == 0xff) x = get8();
  return x;
}

bool DryRun::process_marker(int m) {
  if (m == 0xdd) {  // restart interval
    if (get16() != 4) return false;
    restart_interval_ = get16();
    return true;
  }
  if (m == 0xdb) {  // quantisation tables
    int left = get16() - 2;
    while (left > 0) {
      int q = get8();
      int p = q >> 4, t = q & 15;
      if ((p != 0 && p != 1) || t > 3) return false;
      for (int i = 0; i < 64; ++i) {
        int v = p ? get16() : get8();
        if (i == 0) dequant_dc_[t] = v;
      }
      left -= p ? 129 : 65;
    }
    return left == 0;
  }
  if (m == 0xc4) {  // Huffman tables
    int left = get16() - 2;
    while (left > 0) {
      int sizes[16], n = 0;
      int q = get8();
      int tc = q >> 4, th = q & 15;
      if (tc > 1 || th > 3) return false;
      for (int& s : sizes) {
        s = get8();
        n += s;
      }
      // The decoder writes each code into a table of 257 entries unchecked.
      if (n > 256) {
        bad_ = true;
        return false;
      }
      left -= 17;
      Huffman& h = tc == 0 ? huff_dc_[th] : huff_ac_[th];
      if (!build_huffman(h, sizes)) return false;
      for (int i = 0; i < n; ++i) h.values[i] = get8();
      if (tc != 0) build_fast_ac(fast_ac_[th], h);
      left -= n;
    }
    return left == 0;
  }
  if ((m >= 0xe0 && m <= 0xef) || m == 0xfe) {  // application data and comments
    int len = get16();
    if (len < 2) return false;
    len -= 2;
    if (m == 0xe0 && len >= 5) {
      skip(5);
      len -= 5;
    } else if (m == 0xee && len >= 12) {
      static const uint8_t tag[6] = {'A', 'd', 'o', 'b', 'e', '\0'};
      bool ok = true;
      for (uint8_t t : tag) ok = get8() == t && ok;
      len -= 6;
      if (ok) {
        skip(6);
        len -= 6;
      }
    }
    skip(len);
    return true;
  }
  return false;  // no marker, or one the decoder does not know
}

bool DryRun::process_scan_header() {
  int ls = get16();
  scan_n_ = get8();
  if (scan_n_ < 1 || scan_n_ > 4 || scan_n_ > img_n_ || ls != 6 + 2 * scan_n_) return false;
  for (int i = 0; i < scan_n_; ++i) {
    int id = get8(), q = get8();
    int which = 0;
    while (which < img_n_ && comp_[which].id != id) ++which;
    if (which == img_n_) return false;
    comp_[which].hd = q >> 4;
    comp_[which].ha = q & 15;
    if (comp_[which].hd > 3 || comp_[which].ha > 3) return false;
    order_[i] = which;
  }
  spec_start_ = get8();
  spec_end_ = get8();
  int aa = get8();
  succ_high_ = aa >> 4;
  succ_low_ = aa & 15;
  if (progressive_)
    return spec_start_ <= 63 && spec_end_ <= 63 && spec_start_ <= spec_end_ && succ_high_ <= 13 &&
           succ_low_ <= 13;
  if (spec_start_ != 0 || succ_high_ != 0 || succ_low_ != 0) return false;
  spec_end_ = 63;
  return true;
}

bool DryRun::process_frame_header() {
  int lf = get16();
  if (lf < 11 || get8() != 8) return false;
  img_y_ = get16();
  img_x_ = get16();
  if (img_y_ == 0 || img_x_ == 0) return false;
  img_n_ = get8();
  if (img_n_ != 1 && img_n_ != 3 && img_n_ != 4) return false;
  if (lf != 8 + 3 * img_n_) return false;
  for (int i = 0; i < img_n_; ++i) {
    Component& c = comp_[i];
    c.id = get8();
    int q = get8();
    c.h = q >> 4;
    c.v = q & 15;
    c.tq = get8();
    if (!c.h || c.h > 4 || !c.v || c.v > 4 || c.tq > 3) return false;
  }
  // The decoder's size check: width * height * components fits an int.
  if (int64_t(img_x_) * img_y_ * img_n_ > INT_MAX64) return false;
  int h_max = 1, v_max = 1;
  for (int i = 0; i < img_n_; ++i) {
    if (comp_[i].h > h_max) h_max = comp_[i].h;
    if (comp_[i].v > v_max) v_max = comp_[i].v;
  }
  for (int i = 0; i < img_n_; ++i)
    if (h_max % comp_[i].h != 0 || v_max % comp_[i].v != 0) return false;
  img_mcu_x_ = (img_x_ + h_max * 8 - 1) / (h_max * 8);
  img_mcu_y_ = (img_y_ + v_max * 8 - 1) / (v_max * 8);
  for (int i = 0; i < img_n_; ++i) {
    Component& c = comp_[i];
    c.x = (img_x_ * c.h + h_max - 1) / h_max;
    c.y = (img_y_ * c.v + v_max - 1) / v_max;
    // The decoder's buffers: a plane of bytes, and 16-bit coefficients when progressive. It
    // stops where their size does not fit an int.
    int64_t w2 = int64_t(img_mcu_x_) * c.h * 8, h2 = int64_t(img_mcu_y_) * c.v * 8;
    if (w2 * h2 + 15 > INT_MAX64) return false;
    if (!progressive_) continue;
    if (w2 * h2 * 2 + 15 > INT_MAX64) return false;
    c.coeff_w = int(w2 / 8);
    size_t blocks = size_t(w2 / 8) * size_t(h2 / 8);
    // Zeroed lazily by the system, so a large header costs only the blocks its scans reach.
    c.nonzero.reset(static_cast<uint64_t*>(std::calloc(blocks, sizeof(uint64_t))));
    if (!c.nonzero) {
      bad_ = true;  // the decoder needs sixteen times this; refuse rather than guess
      return false;
    }
  }
  return true;
}

bool DryRun::decode_header() {
  marker_ = NO_MARKER;
  if (get_marker() != 0xd8) return false;
  int m = get_marker();
  while (m != 0xc0 && m != 0xc1 && m != 0xc2) {
    if (!process_marker(m)) return false;
    m = get_marker();
    while (m == NO_MARKER) {
      if (at_eof()) return false;
      m = get_marker();
    }
  }
  progressive_ = m == 0xc2;
  return process_frame_header();
}

void DryRun::decode_image() {
  restart_interval_ = 0;
  if (!decode_header()) return;
  int m = get_marker();
  while (m != 0xd9) {
    if (m == 0xda) {
      if (!process_scan_header() || !parse_entropy_coded_data()) return;
      if (marker_ == NO_MARKER) {
        // Bytes after a scan's data are skipped up to the next 0xff.
        while (!at_eof()) {
          if (get8() == 0xff) {
            marker_ = get8();
            break;
          }
        }
      }
    } else if (m == 0xdc) {  // number of lines
      int ld = get16();
      int nl = get16();
      if (ld != 4 || nl != img_y_) return;
    } else if (!process_marker(m)) {
      return;
    }
    m = get_marker();
  }
}

}  // namespace

bool jpeg_decodes_in_range(const uint8_t* data, size_t size) {
  if (!data) return true;
  auto run = std::make_unique<DryRun>(data, size);  // about 10 KB of tables
  return run->run();
}

}  // namespace zv::gfx::detail
