// The effects gallery: one page per family of effects, drawn live. Right, Space or X turns to
// the next page, Left to the previous one, Escape quits; the caption says so on every page.
//   example_gallery --window --scale 2
//   example_gallery --page 3 --headless --frames 60 --shot 60:page3.bmp
// --page N (counted from 1) opens the gallery on page N, --list-pages prints the pages; every
// other option is the engine's.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "page.h"
#include "vu.h"

namespace gallery {
namespace {

struct Entry {
  int order;
  int sequence;
  Page page;
};

// Built during static initialisation, before main, by the families' GALLERY_PAGE lines.
std::vector<Entry>& Pages() {
  static std::vector<Entry> pages;
  return pages;
}

int current = 0;
int photo = 0;
int sprite = 0;

void MakePhoto() {
  photo = vuDraw::CreateObject(256, 256, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(photo);
  if (s == nullptr) return;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // Sky fading to the horizon, two rolling hills, a sun; never pure black.
      unsigned r = 40 + y / 2, g = 90 + y / 3, b = 230 - y / 3;
      const int hill1 = 170 + (((x - 70) * (x - 70)) >> 8);
      const int hill2 = 190 + (((x - 200) * (x - 200)) >> 9);
      if (y > hill1 || y > hill2) {
        r = 40 + ((x * 3 + y) & 31);
        g = 120 + (y - 160) / 2;
        b = 40;
      }
      const int dx = x - 180, dy = y - 70;
      if (dx * dx + dy * dy < 28 * 28) r = 255, g = 220, b = 90;
      if (((x / 32) + (y / 32)) % 2 == 0 && y < 24) r = 250, g = 250, b = 250;  // a white strip
      s->Row(y)[x] = Pixel(r | g << 8 | b << 16);
    }
}

// The creature is lopsided on purpose, so that every mirror and turn shows: a bow on the top
// left, eyes looking to the upper right, and tentacles only below.
void MakeSprite() {
  sprite = vuDraw::CreateObject(64, 64, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(sprite);
  if (s == nullptr) return;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int dx = x - 32, dy = y - 34;
      unsigned short p = 0;
      if (dx * dx + dy * dy * 3 / 2 < 26 * 26)
        p = Pixel(0x40A0F0u - static_cast<unsigned>(y) * 0x010200u);
      const bool eye = (x >= 19 && x < 27) || (x >= 37 && x < 45);
      if (eye && y >= 22 && y < 34) p = Pixel(0xF0F0F0);
      if (eye && (x % 18) >= 5 && y >= 23 && y < 29) p = Pixel(0x202020);        // pupils up right
      if (y > 50 && (x / 6) % 2 == 0 && dx * dx < 24 * 24) p = Pixel(0x3080D0);  // tentacles
      const int bx = x - 14, by = y - 10;  // the bow: two triangles meeting at a knot
      if (by >= -6 && by <= 6 && bx >= -8 && bx <= 8 && std::abs(by) <= std::abs(bx) + 1)
        p = Pixel(std::abs(bx) <= 1 ? 0x2020A0 : 0x5030E0);
      s->Row(y)[x] = p;
    }
}

void Startup() {
  vuDraw::Screen(640, 480, 1);
  MakePhoto();
  MakeSprite();
  if (!Pages().empty() && Pages()[current].page.enter) Pages()[current].page.enter();
}

constexpr const char* kKeys = "Right, Space or X: next page   Left: previous page   Esc: quit";

// The caption bar under every page: the page's number and title, and the keys that turn pages.
void Caption() {
  char line[160];
  if (Pages().empty()) {
    std::snprintf(line, sizeof line, "no pages");
  } else {
    std::snprintf(line, sizeof line, "%d/%d  %s", current + 1, static_cast<int>(Pages().size()),
                  Pages()[current].page.title);
  }
  vuDraw::FillRect(0, 456, 640, 480, Pixel(0x201810));
  vuDraw::CreateFont(1, 12, 0, 0, 0, 0);
  vuDraw::SetTextColors(0xE0F0FF, 0, 1);
  vuDraw::PutText(8, 456, line);
  vuDraw::SetTextColors(0x90A8B8, 0, 1);
  vuDraw::PutText(8, 468, kKeys);
  vuDraw::DeleteFont();
}

void Frame() {
  vuSystem::UpdateFrameClock();
  // Streamed sounds are refilled by the program, once a frame; the engine's loop leaves it to us.
  vuSound::Streaming();
  if (Pages().empty()) {
    Backdrop();
  } else {
    Pages()[current].page.frame();
  }
  Caption();
  vuDraw::Present();
}

void Turn(int by) {
  const int n = static_cast<int>(Pages().size());
  if (n == 0) return;
  if (Pages()[current].page.leave) Pages()[current].page.leave();
  current = (current + by + n) % n;
  if (Pages()[current].page.enter) Pages()[current].page.enter();
}

void OnKey(int key) {
  switch (key) {
    case vuPlatform::kVkEscape:
      vuSystem::Shutdown();
      break;
    case vuPlatform::kVkRight:
    case vuPlatform::kVkSpace:
    case 'X':
      Turn(1);
      break;
    case vuPlatform::kVkLeft:
      Turn(-1);
      break;
    default:
      break;
  }
}

}  // namespace

bool AddPage(int order, const Page& page) {
  std::vector<Entry>& pages = Pages();
  pages.push_back(Entry{order, static_cast<int>(pages.size()), page});
  std::stable_sort(pages.begin(), pages.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  return true;
}

int Photo() { return photo; }
int Sprite() { return sprite; }

unsigned short Pixel(unsigned colorRef) {
  return vuDraw::ColorRefToPixel(vuDraw::state.pixelFormat, colorRef);
}

namespace {
void PutLabel(int x, int y, const char* text) {
  vuDraw::CreateFont(1, 12, 0, 0, 0, 0);
  vuDraw::SetTextColors(0x000000, 0, 1);
  vuDraw::PutText(x + 1, y + 1, text);
  vuDraw::SetTextColors(0xF0F0F0, 0, 1);
  vuDraw::PutText(x, y, text);
  vuDraw::DeleteFont();
}
}  // namespace

void Label(int x, int y, const char* format, ...) {
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  PutLabel(x, y, text);
}

// The 12-pixel face's letters and signs are 6 pixels wide.
void Tag(int x, int y, const char* format, ...) {
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const int width = static_cast<int>(std::strlen(text)) * 6;
  vuDraw::FillRect(x - 3, y - 2, x + width + 4, y + 14, Pixel(0x181010));
  PutLabel(x, y, text);
}

void Backdrop() {
  for (int y = 0; y < 456; y += 16)
    for (int x = 0; x < 640; x += 16)
      vuDraw::FillRect(x, y, x + 16, y + 16, Pixel(((x + y) / 16) % 2 ? 0x403830 : 0x302820));
}

}  // namespace gallery

int main(int argc, char** argv) {
  // Take --page N and --list-pages out before the engine sees the options.
  std::vector<char*> args;
  bool help = false;
  for (int i = 0; i < argc; ++i) {
    help = help || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
    if (std::strcmp(argv[i], "--list-pages") == 0) {
      int n = 0;
      for (const gallery::Entry& e : gallery::Pages())
        std::printf("%d %s %s\n", ++n, e.page.name, e.page.title);
      return 0;
    }
    if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) {
      const int n = std::atoi(argv[++i]);
      const int count = static_cast<int>(gallery::Pages().size());
      if (n < 1 || n > count) {
        std::fprintf(stderr, "%s: --page wants a page from 1 to %d\n", argv[0], count);
        return 2;
      }
      gallery::current = n - 1;
      continue;
    }
    args.push_back(argv[i]);
  }
  vuSystem::Game game;
  game.title = "vu effects gallery";
  game.startup = gallery::Startup;
  game.frameStep = gallery::Frame;
  game.onKeyDown = gallery::OnKey;
  const int status = vuSystem::Main(static_cast<int>(args.size()), args.data(), game);
  if (help && status == 0)
    std::printf(
        "\nGallery:\n"
        "  --page N          open on page N (1..%d)\n"
        "  --list-pages      print each page's number, picture name and title, and exit\n"
        "\nKeys: Right, Space or X turn to the next page, Left to the previous one; Escape "
        "quits.\n",
        static_cast<int>(gallery::Pages().size()));
  return status;
}
