// A hidden window's GL ES context renders into our own framebuffer, read back as a PNG.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "platform/window_test_util.h"

namespace zv::platform {
namespace {

// Draws two known colours into an offscreen framebuffer through the hidden window's GL context,
// reads the pixels back, flips the rows, writes them as a PNG and checks three sample points. Rgb
// carries one sampled pixel, without its alpha.
struct Rgb {
  unsigned char r, g, b;
};

TEST(WindowRender, ClearsAnFboToAColourAndWritesTheScreenshot) {
  ZV_OPEN_HIDDEN_WINDOW(window, 320, 200);
  ASSERT_TRUE(window->has_gl());
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;

  constexpr int W = 160, H = 100;
  GLuint fbo = 0, rb = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, W, H);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

  glViewport(0, 0, W, H);
  glClearColor(0.2f, 0.6f, 0.9f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // A red top-left quarter proves the rows are flipped the right way for the PNG.
  glEnable(GL_SCISSOR_TEST);
  // GL counts y from the bottom, so this box, x 0 to 79 and y 50 to 99, is the top-left quarter.
  // The scissor limits the second clear to it.
  glScissor(0, H / 2, W / 2, H / 2);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  // A row is 160 * 4 = 640 bytes, a multiple of GL's default pack alignment of 4, so rows are read
  // back without padding.
  std::vector<unsigned char> px(size_t(W) * H * 4);
  glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &rb);
  glDeleteFramebuffers(1, &fbo);

  // GL rows run bottom-up; images top-down.
  std::vector<unsigned char> image(px.size());
  // Image row 0 comes from GL row 99, and row 99 from GL row 0.
  for (int y = 0; y < H; ++y)
    std::copy_n(&px[size_t(H - 1 - y) * W * 4], W * 4, &image[size_t(y) * W * 4]);
  auto at = [&](int x, int y) {
    const unsigned char* p = &image[(size_t(y) * W + size_t(x)) * 4];
    return Rgb{p[0], p[1], p[2]};
  };
  const std::string path = std::string(ZV_SCREENSHOT_DIR) + "/platform_clear.png";
  ASSERT_NE(stbi_write_png(path.c_str(), W, H, 4, image.data(), W * 4), 0) << path;

  // The points are (150, 90), (10, 10) and (10, 90). Without the flip the red quarter would sit at
  // the bottom left, and both the second and the third check would fail.
  Rgb blue = at(W - 10, H - 10), red = at(10, 10), below_red = at(10, H - 10);
  // Channels are the clear colour times 255: 0.2 gives 51, 0.6 gives 153 and 0.9 gives 229.5. The
  // last may round either way, hence the tolerance of 1.
  EXPECT_NEAR(blue.r, 51, 1);
  EXPECT_NEAR(blue.g, 153, 1);
  EXPECT_NEAR(blue.b, 230, 1);
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  EXPECT_NEAR(below_red.b, 230, 1);
  window->swap();
}

}  // namespace
}  // namespace zv::platform
