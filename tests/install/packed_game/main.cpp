// An outside game that makes its picture pack at build time with vu::vupack and draws a text
// it reads at run time from a UTF-8 file, converted to the engine's CP932. It prints what it
// found and runs a few frames:  packed_game --headless --frames 30
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "vu.h"

// vu::vu stores narrow literals as CP932 (two bytes for "あ") unless the game turns that off.
#ifdef PACKED_GAME_UTF8_LITERALS
static_assert(sizeof("あ") == 4, "UTF-8 literals were asked for");
#else
static_assert(sizeof("あ") == 3, "vu::vu should store narrow literals as CP932");
#endif

namespace {

int frames = 0;

void Startup() {
  vuDraw::Screen(640, 480, 1);
  vuSystem::MakeExePath("pictures.pak");  // made by the build, beside the executable
  const int dot = vuDraw::LoadPack("DOT.BMP", 2);
  // [guide:utf8]
  std::ifstream in(vuSystem::MakeExePath("greeting.txt"));  // UTF-8, as text editors write it
  std::stringstream utf8;
  utf8 << in.rdbuf();
  std::string text = utf8.str();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const std::string cp932 = vuSystem::Utf8ToCp932(text.c_str());  // '?' for what CP932 lacks
  vuDraw::CreateFont(1, 24, 0, 0, 0, 0);
  vuDraw::SetTextColors(0xFFFFFF, 0, 1);
  vuDraw::PutText(0, 0, cp932.c_str());
  // [/guide:utf8]
  int inked = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 240; ++x) {
      int r = 0, g = 0, b = 0;
      vuDraw::GetPixelRGB(x, y, &r, &g, &b);
      inked += r > 128 && g > 128 && b > 128;
    }
  std::printf("pack picture %d, %zu CP932 bytes, back to UTF-8 %s, %s\n", dot, cp932.size(),
              vuSystem::Cp932ToUtf8(cp932.c_str()) == text ? "the same" : "different",
              inked > 100 ? "text drawn" : "no text drawn");
}

void Frame() {
  ++frames;
  vuDraw::Present();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "packed game";
  game.startup = Startup;
  game.frameStep = Frame;
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("%d frames\n", frames);
  return status;
}
