#include "platform/audio_ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zv::test {
namespace {

void append_page(std::string& out, const ogg_page& pg) {
  out.append(reinterpret_cast<const char*>(pg.header), size_t(pg.header_len));
  out.append(reinterpret_cast<const char*>(pg.body), size_t(pg.body_len));
}

void drain(vorbis_dsp_state& vd, vorbis_block& vb, ogg_stream_state& os, std::string& out) {
  ogg_packet op;
  ogg_page pg;
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    while (vorbis_bitrate_flushpacket(&vd, &op)) {
      ogg_stream_packetin(&os, &op);
      while (ogg_stream_pageout(&os, &pg)) append_page(out, pg);
    }
  }
}

}  // namespace

std::string encode_tone_ogg(int frames, int rate, int channels) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) return "";
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  std::string out;
  ogg_packet hdr, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &hdr, &comm, &code);
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page pg;
  while (ogg_stream_flush(&os, &pg)) append_page(out, pg);

  constexpr int CHUNK = 1024;
  for (int done = 0; done < frames;) {
    int n = std::min(CHUNK, frames - done);
    float** buf = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i) {
      float v = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(done + i) / float(rate));
      for (int c = 0; c < channels; ++c) buf[c][i] = v;
    }
    vorbis_analysis_wrote(&vd, n);
    drain(vd, vb, os, out);
    done += n;
  }
  vorbis_analysis_wrote(&vd, 0);
  drain(vd, vb, os, out);
  while (ogg_stream_flush(&os, &pg)) append_page(out, pg);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace zv::test
