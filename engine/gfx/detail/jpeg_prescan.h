// A dry run of the JPEG decoder we link, to refuse the files it cannot read safely.
//
// That decoder (stb_image 2.27) trusts a scan to hold the bits its blocks ask for: a scan cut
// short by a marker drives its bit count below zero and its refill shifts out of range, and a
// run of large DC differences overflows its sums. Its Huffman reader asserts on codes a bad
// table yields. The dry run walks the file as the decoder does (the same segments, tables,
// scans and restart intervals, with its read-ahead), decoding symbols but no pixels, and stops
// where the decoder would stop.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv::gfx::detail {

// False when decoding these bytes would take a read past a scan's bits, overflow a DC sum, hit
// the Huffman reader's assertion or list more than 256 codes in a table; true otherwise (a file
// the decoder refuses by itself included). Memory: one bit per coefficient of a progressive file.
bool jpeg_decodes_in_range(const uint8_t* data, size_t size);

}  // namespace zv::gfx::detail
