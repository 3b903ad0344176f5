// Small JPEG files made to break the decoder, shared by the image tests and the fuzzer's seeds.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

namespace zv::fixtures {

// An 8x8 grey JPEG whose one block reads past the end of its scan (77 bytes: libFuzzer's
// -minimize_crash=1 over the first form of it, which also had a quantisation table). The AC
// table holds a 16-bit code (for a 14-bit magnitude) and a 2-bit code with 7 magnitude bits,
// short enough for the decoder's combined fast path. The scan's four bytes hold the DC code,
// the 16-bit code and its magnitude, and one bit more, `last`'s lowest; then the image ends.
// With that bit set, the decoder takes it and the zeros after it as the 2-bit code and reads 9
// bits from the 1 it has: its bit count drops to -8 and its refill shifts by 32. With it clear,
// the bit is the end-of-block code and the block is complete.
inline std::vector<uint8_t> scan_cut_jpeg(uint8_t last) {
  std::vector<uint8_t> j = {0xff, 0xd8};
  // Frame: 8 bits, 8x8, one component (id 1, 1x1 sampling, table 0).
  const uint8_t frame[] = {0xff, 0xc0, 0x00, 0x0b, 0x08, 0x00, 0x08,
                           0x00, 0x08, 0x01, 0x01, 0x11, 0x00};
  j.insert(j.end(), std::begin(frame), std::end(frame));
  // DC table 0: one 1-bit code, for a difference of 0.
  const uint8_t dc[] = {0xff, 0xc4, 0x00, 0x14, 0x00, 1, 0, 0, 0, 0, 0,
                        0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0x00};
  j.insert(j.end(), std::begin(dc), std::end(dc));
  // AC table 0: "0" end of block, "10" run 0 and 7 bits, "1100000000000000" run 0 and 14 bits.
  const uint8_t ac[] = {0xff, 0xc4, 0x00, 0x16, 0x10, 1, 1, 0, 0, 0,    0,    0,
                        0,    0,    0,    0,    0,    0, 0, 0, 1, 0x00, 0x07, 0x0e};
  j.insert(j.end(), std::begin(ac), std::end(ac));
  const uint8_t scan[] = {0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00};
  j.insert(j.end(), std::begin(scan), std::end(scan));
  // 0 | 1100000000000000 | 11111111111110 | last bit
  const uint8_t data[] = {0x60, 0x00, 0x7f, last, 0xff, 0xd9};
  j.insert(j.end(), std::begin(data), std::end(data));
  return j;
}

}  // namespace zv::fixtures
