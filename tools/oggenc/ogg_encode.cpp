/*
 * Compresses a whole PCM buffer into an OGG Vorbis byte string in memory. Samples go to the Vorbis
 * analyser in chunks, its packets pass through bitrate management into an Ogg stream, and finished
 * pages are appended to the output. The three header packets must go in before any audio, and the
 * loop runs until the encoder marks its last packet.
 */
#include "tools/oggenc/ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace zv::oggenc {

namespace {

// Without flush, only pages libogg considers ready come out; with it, queued packets are forced
// out even as a short page.
void append_pages(ogg_stream_state& os, std::string& out, bool flush) {
  ogg_page og;
  while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
    out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
    out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
  }
}

}  // namespace

std::string encode_ogg(const PcmBuffer& pcm, float quality) {
  if (pcm.channels < 1 || pcm.channels > 2 || pcm.sample_rate <= 0) return "";
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.sample_rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return "";
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "zorvik-assetgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x5A56);

  std::string out;
  ogg_packet header, header_comm, header_code;
  vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &header_comm);
  ogg_stream_packetin(&os, &header_code);
  // The flush makes audio start on a fresh page, as Vorbis in Ogg requires.
  append_pages(os, out, true);

  const size_t chunk = 4096;
  size_t frames = pcm.frames(), pos = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min(chunk, frames - pos);
    if (n == 0) {
      // Zero tells the encoder that input is over; without it no packet would carry e_o_s. 10000
      // frames go in as 4096, 4096, 1808, then 0.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < pcm.channels; ++c)
          buf[c][i] = pcm.samples[(pos + i) * pcm.channels + c];
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        append_pages(os, out, false);
        if (op.e_o_s) eos = true;
      }
    }
  }
  append_pages(os, out, true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace zv::oggenc
