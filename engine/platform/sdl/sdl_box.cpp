// The engine's own modal box: layout (icon, wrapped text lines, buttons), drawing into 32-bit
// pixels with the engine's rasteriser, and the event loop that waits for an answer. Events meant
// for the game's window wait meanwhile and are queued again afterwards; its keys and clicks
// are not delivered, as with any modal box.
#include "platform/sdl/sdl_box.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/end_signals.h"
#include "platform/font.h"

namespace sdldrv {
namespace {

using vuPlatform::GlyphBitmap;

constexpr int kMargin = 16;
constexpr int kIcon = 32;
constexpr int kGap = 12;
// Limits the text column only. With the margins, the icon and its gap, the widest box comes to 16
// + 32 + 12 + 560 + 16 = 636 pixels.
constexpr int kTextWidthMax = 560;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr int kLineGap = 4;
// Colours are 0xAARRGGBB, the layout Show names to SDL as ARGB8888.
constexpr uint32_t kBackground = 0xFFF0F0F0;
constexpr uint32_t kInk = 0xFF000000;
constexpr uint32_t kButtonFace = 0xFFE1E1E1;
constexpr uint32_t kButtonEdge = 0xFFADADAD;
constexpr uint32_t kFocusEdge = 0xFF0078D7;

// Decodes UTF-8 leniently: the lead byte sets how many continuation bytes to expect, and each adds
// six bits. For E3 81 AF the lead leaves 3, then 0xC1, then 0x306F. The text must not be null.
std::vector<uint32_t> CodePoints(const char* utf8) {
  std::vector<uint32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    uint32_t c = *p;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    ++p;
    // Stopping at the first byte that is no continuation keeps a cut-off sequence from stepping
    // over the terminating zero.
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) c = (c << 6) | (*p & 0x3F);
    out.push_back(c);
  }
  return out;
}

// The glyphs of one box, rasterised once each.
class Glyphs {
 public:
  // Creating the font can fail, so ok() has to be checked before Get or Width is used.
  Glyphs() {
    vuPlatform::FontRequest request;
    request.face = "標準ゴシック";
    request.height = 16;
    font_ = vuPlatform::CreateRasterFont(request, &metrics_);
  }
  ~Glyphs() {
    if (font_) vuPlatform::DestroyRasterFont(font_);
  }
  // The destructor frees the font, so a copy would free it a second time.
  Glyphs(const Glyphs&) = delete;
  Glyphs& operator=(const Glyphs&) = delete;
  bool ok() const { return font_ != nullptr; }
  int height() const { return metrics_.height; }
  // The entry is made first and rasterised in place. References into a std::map survive later
  // insertions, so a caller may keep one glyph while fetching others.
  const GlyphBitmap& Get(uint32_t c) {
    auto it = cache_.find(c);
    if (it != cache_.end()) return it->second;
    GlyphBitmap& g = cache_[c];
    vuPlatform::RasterizeGlyph(font_, c, &g);
    return g;
  }
  // Adds up the same advances Canvas::Text moves its pen by, so measured and drawn widths agree.
  int Width(const std::vector<uint32_t>& text) {
    int w = 0;
    for (uint32_t c : text) w += Get(c).advance;
    return w;
  }

 private:
  vuPlatform::RasterFont* font_ = nullptr;
  vuPlatform::FontMetrics metrics_;
  std::map<uint32_t, GlyphBitmap> cache_;
};

// The text's lines, each cut where it would pass the widest line a box shows.
std::vector<std::vector<uint32_t>> Lines(const char* text, Glyphs& glyphs) {
  // Starting with one line keeps back() valid throughout, and empty text still yields one empty
  // line.
  std::vector<std::vector<uint32_t>> lines(1);
  int width = 0;
  for (uint32_t c : CodePoints(text)) {
    // Dropped so that CR LF counts as a single break.
    if (c == '\r') continue;
    if (c == '\n') {
      lines.emplace_back();
      width = 0;
      continue;
    }
    const int advance = glyphs.Get(c).advance;
    // The cut falls before the glyph that would pass the limit, at any character and not just at
    // spaces. With advances of 16, 35 glyphs fill 560 exactly and the 36th starts a new line. A
    // glyph wider than the limit still goes on an empty line, so no blank line is made for it.
    if (width + advance > kTextWidthMax && !lines.back().empty()) {
      lines.emplace_back();
      width = 0;
    }
    lines.back().push_back(c);
    width += advance;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// The rectangle is in box coordinates and serves both drawing and hit-testing. Arrange fills it in
// last, once the box's width is known.
struct Button {
  SDL_Rect rect;
  int answer;
  std::vector<uint32_t> label;
};

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w) * h, kBackground) {}
  // Clips to the canvas on all four sides, so the other drawing methods may pass coordinates that
  // reach past an edge.
  void Fill(int x, int y, int w, int h, uint32_t colour) {
    for (int row = y < 0 ? 0 : y; row < y + h && row < h_; ++row) {
      uint32_t* p = &pixels_[static_cast<size_t>(row) * w_];
      for (int col = x < 0 ? 0 : x; col < x + w && col < w_; ++col) p[col] = colour;
    }
  }
  // The border is drawn inside the rectangle, so a thicker focus frame does not change a button's
  // outer size.
  void Frame(const SDL_Rect& r, int thickness, uint32_t colour) {
    Fill(r.x, r.y, r.w, thickness, colour);
    Fill(r.x, r.y + r.h - thickness, r.w, thickness, colour);
    Fill(r.x, r.y, thickness, r.h, colour);
    Fill(r.x + r.w - thickness, r.y, thickness, r.h, colour);
  }
  // A run of glyphs whose cells start at (x, y); returns the pen's end.
  int Text(Glyphs& glyphs, const std::vector<uint32_t>& text, int x, int y, uint32_t colour) {
    for (uint32_t c : text) {
      const GlyphBitmap& g = glyphs.Get(c);
      // The bitmap holds one element per pixel, row by row; any non-zero element is painted in the
      // full colour, without blending.
      for (int gy = 0; gy < g.height; ++gy)
        for (int gx = 0; gx < g.width; ++gx)
          if (g.bits[static_cast<size_t>(gy) * g.width + gx])
            Fill(x + g.left + gx, y + g.top + gy, 1, 1, colour);
      x += g.advance;
    }
    return x;
  }
  // A warning triangle with "!", or a round question mark.
  void Icon(Glyphs& glyphs, bool question, int x, int y) {
    const uint32_t colour = question ? 0xFF1F6FC5 : 0xFFF2B600;
    for (int row = 0; row < kIcon; ++row) {
      if (question) {
        // Offsets are doubled because the centre of a 32-pixel square lies between pixels 15 and
        // 16. They run over odd numbers from -31 to 31 and are compared with the squared diameter.
        // In row 0, dy is -31, which leaves |dx| up to 7: columns 12 to 19.
        const int dy = 2 * row - (kIcon - 1);
        for (int col = 0; col < kIcon; ++col) {
          const int dx = 2 * col - (kIcon - 1);
          if (dx * dx + dy * dy <= kIcon * kIcon) Fill(x + col, y + row, 1, 1, colour);
        }
      } else {
        // The triangle widens by two pixels every second row: row 0 covers columns 15 and 16, row
        // 31 all 32.
        const int half = row / 2;
        Fill(x + kIcon / 2 - half - 1, y + row, 2 * half + 2, 1, colour);
      }
    }
    const std::vector<uint32_t> mark = {question ? uint32_t{'?'} : uint32_t{'!'}};
    const int markX = x + (kIcon - glyphs.Width(mark)) / 2;
    // The "!" sits three pixels lower, towards the wide part of the triangle.
    const int markY = y + (kIcon - glyphs.height()) / 2 + (question ? 0 : 3);
    Text(glyphs, mark, markX, markY, question ? 0xFFFFFFFF : kInk);
  }
  void Show(SDL_Window* window) const {
    // Fetched anew for each drawing, since SDL invalidates a window's surface when the window is
    // resized. The copy is cut to the smaller of the two sizes and converted to the surface's own
    // pixel format.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    const int w = surface->w < w_ ? surface->w : w_;
    const int h = surface->h < h_ ? surface->h : h_;
    if (SDL_LockSurface(surface) == 0) {
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w_ * 4,
                        surface->format->format, surface->pixels, surface->pitch);
      SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(window);
  }

 private:
  int w_, h_;
  std::vector<uint32_t> pixels_;
};

// Computed once per box; Draw and the event loop's hit test both read it, so what is seen and what
// is clicked stay the same.
struct Layout {
  int width = 0;
  int height = 0;
  int textX = 0;
  int textY = 0;
  int lineHeight = 0;
  std::vector<std::vector<uint32_t>> lines;
  std::vector<Button> buttons;
};

Layout Arrange(vuPlatform::DialogKind kind, const char* text, Glyphs& glyphs) {
  Layout l;
  l.lines = Lines(text, glyphs);
  l.lineHeight = glyphs.height() + kLineGap;
  int textWidth = 0;
  for (const auto& line : l.lines) {
    const int w = glyphs.Width(line);
    if (w > textWidth) textWidth = w;
  }
  // The last line has no gap below it.
  const int textHeight = static_cast<int>(l.lines.size()) * l.lineHeight - kLineGap;
  l.textX = kMargin + kIcon + kGap;
  const int body = textHeight > kIcon ? textHeight : kIcon;
  l.textY = kMargin + (body - textHeight) / 2;
  const bool question = kind == vuPlatform::kDialogQuestion;
  if (question) {
    l.buttons.push_back({{}, vuPlatform::kAnswerYes, CodePoints("はい")});
    l.buttons.push_back({{}, vuPlatform::kAnswerNo, CodePoints("いいえ")});
  } else {
    l.buttons.push_back({{}, vuPlatform::kAnswerOk, CodePoints("OK")});
  }
  const int rowWidth =
      static_cast<int>(l.buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  l.width = l.textX + textWidth + kMargin;
  if (l.width < rowWidth + 2 * kMargin) l.width = rowWidth + 2 * kMargin;
  if (l.width < 280) l.width = 280;
  const int buttonY = kMargin + body + kMargin + 4;
  l.height = buttonY + kButtonHeight + kMargin - 4;
  // Buttons are aligned to the right margin. In a box 280 wide, two take 186 pixels and start at
  // 78 and 176, the second ending at 264.
  int x = l.width - kMargin - rowWidth;
  for (Button& b : l.buttons) {
    b.rect = {x, buttonY, kButtonWidth, kButtonHeight};
    x += kButtonWidth + kButtonGap;
  }
  return l;
}

// Paints the whole box on a new canvas, so nothing of the previous focus frame has to be erased.
void Draw(const Layout& l, bool question, size_t focus, Glyphs& glyphs, SDL_Window* window) {
  Canvas canvas(l.width, l.height);
  // The white strip begins 14 pixels above the buttons; its height reaches past the bottom edge,
  // and Fill clips it.
  canvas.Fill(0, l.height - kButtonHeight - 2 * kMargin + 6, l.width, kButtonHeight + 2 * kMargin,
              0xFFFFFFFF);
  canvas.Icon(glyphs, question, kMargin, kMargin);
  int y = l.textY;
  for (const auto& line : l.lines) {
    canvas.Text(glyphs, line, l.textX, y, kInk);
    y += l.lineHeight;
  }
  for (size_t i = 0; i < l.buttons.size(); ++i) {
    const Button& b = l.buttons[i];
    canvas.Fill(b.rect.x, b.rect.y, b.rect.w, b.rect.h, kButtonFace);
    canvas.Frame(b.rect, i == focus ? 2 : 1, i == focus ? kFocusEdge : kButtonEdge);
    const int labelX = b.rect.x + (b.rect.w - glyphs.Width(b.label)) / 2;
    canvas.Text(glyphs, b.label, labelX, b.rect.y + (b.rect.h - glyphs.height()) / 2, kInk);
  }
  canvas.Show(window);
}

bool IsInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;
    default:
      return false;
  }
}

// Gives 0 for the types not listed. SDL's window ids start at 1, so such events never count as the
// box's: the loop drops them if they are input and holds them otherwise.
uint32_t EventWindow(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    default:
      return 0;
  }
}

}  // namespace

bool DesktopBoxLacksJapanese() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// Returns false with *answer untouched when the font or the window can't be made; otherwise it
// blocks until there is an answer. The owner may be null.
bool ShowOwnBox(vuPlatform::DialogKind kind, const char* title, const char* text, SDL_Window* owner,
                int* answer) {
  Glyphs glyphs;
  if (!glyphs.ok()) return false;
  const bool question = kind == vuPlatform::kDialogQuestion;
  const Layout layout = Arrange(kind, text, glyphs);
  SDL_Window* box =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, layout.width,
                       layout.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
  if (box == nullptr) return false;
  if (owner) SDL_SetWindowModalFor(box, owner);
  const int cursor = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_ENABLE);
  // A grab would confine the mouse to the owner, out of the box's reach. It is released here and
  // restored only if it was set.
  const SDL_bool grabbed = owner ? SDL_GetWindowGrab(owner) : SDL_FALSE;
  if (grabbed) SDL_SetWindowGrab(owner, SDL_FALSE);
  SDL_ShowWindow(box);
  SDL_RaiseWindow(box);
  const uint32_t id = SDL_GetWindowID(box);
  // Closing the box, Escape, a quit event or a requested end all count as the cautious answer: No
  // to a question, OK otherwise.
  const int closed = question ? vuPlatform::kAnswerNo : vuPlatform::kAnswerOk;
  size_t focus = 0;
  int pressed = -1;  // the button a click started on
  // Zero means no answer yet, so the answer constants must not be zero.
  int result = 0;
  std::vector<SDL_Event> held;  // for the game's window, queued again afterwards
  Draw(layout, question, focus, glyphs, box);
  while (result == 0) {
    if (vuPlatform::EndRequested()) {
      result = closed;
      break;
    }
    SDL_Event e;
    // The timeout lets the loop look at EndRequested about every 100 ms even when no event
    // arrives.
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    if (e.type == SDL_QUIT) {
      // The quit only closes the box here; it is queued again so that the game's own loop sees it
      // too.
      held.push_back(e);
      result = closed;
      break;
    }
    if (EventWindow(e) != id) {
      if (!IsInput(e)) held.push_back(e);
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          result = closed;
          break;
        case SDL_WINDOWEVENT_SHOWN:
          // Asked for only once the window is shown, as X11 gives focus to viewable windows only.
          SDL_SetWindowInputFocus(box);
          [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Draw(layout, question, focus, glyphs, box);
          break;
        default:
          break;
      }
    } else if (e.type == SDL_KEYDOWN) {
      const SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) {
        result = layout.buttons[focus].answer;
      } else if (key == SDLK_ESCAPE) {
        result = closed;
      } else if (question && key == SDLK_y) {
        result = vuPlatform::kAnswerYes;
      } else if (question && key == SDLK_n) {
        result = vuPlatform::kAnswerNo;
      } else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_TAB) {
        const size_t n = layout.buttons.size();
        // Adding n before subtracting keeps the unsigned index from passing below zero: from 0
        // with two buttons, Left gives (0 + 2 - 1) % 2 = 1.
        focus = key == SDLK_LEFT ? (focus + n - 1) % n : (focus + 1) % n;
        Draw(layout, question, focus, glyphs, box);
      }
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      if (e.button.button != SDL_BUTTON_LEFT) continue;
      const SDL_Point at = {e.button.x, e.button.y};
      int hit = -1;
      for (size_t i = 0; i < layout.buttons.size(); ++i)
        if (SDL_PointInRect(&at, &layout.buttons[i].rect)) hit = static_cast<int>(i);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        // Also records -1 for a press beside the buttons. A release answers only on the button the
        // press began on, so dragging off it cancels the click.
        pressed = hit;
        if (hit >= 0) {
          focus = static_cast<size_t>(hit);
          Draw(layout, question, focus, glyphs, box);
        }
      } else if (hit >= 0 && hit == pressed) {
        result = layout.buttons[static_cast<size_t>(hit)].answer;
      }
    }
  }
  SDL_DestroyWindow(box);
  if (grabbed) SDL_SetWindowGrab(owner, SDL_TRUE);
  SDL_ShowCursor(cursor);
  if (owner) SDL_RaiseWindow(owner);
  // Queued only after the loop, which would otherwise fetch the same events again at once. They go
  // back in the order they came; SDL copies each one.
  for (SDL_Event& e : held) SDL_PushEvent(&e);
  *answer = result;
  return true;
}

}  // namespace sdldrv
