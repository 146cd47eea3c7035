// The how-to-play panel: two pages one above the other, set in IPA Gothic. Page 1 gives the
// controls and the rules of the high score, page 2 the cast with their points.
#include "../layout.h"
#include "lettering.h"
#include "sheets.h"

namespace art {
namespace {

const Rgb kWhite = Hex(0xffffff);
const Rgb kHeading = Hex(0xffd84a);
const Rgb kKey = Hex(0x9ad8ff);
const Rgb kPoints = Hex(0xffb48c);

// TrimBlack removes the padding that RenderText and Colour add, so the width returned is that of
// the visible lettering. The pages rely on this when they set pieces side by side or against the
// right edge.
Image Line(const Sources& s, const char* text, Rgb colour, int size = 12) {
  TextStyle style;
  style.pixelSize = size;
  style.mono = false;
  Paint paint;
  paint.top = colour;
  paint.bottom = colour;
  paint.outlineWidth = 1;
  return TrimBlack(Colour(RenderText(s.gothic, text, style, 1), paint));
}

// Writes a line at (x, y) and checks that it stays inside the page.
int Write(Image& img, const layout::Box& page, const Image& line, int x, int y) {
  // The page's right and bottom are exclusive, so reaching them exactly is allowed. Only these two
  // sides are tested; left and top are the caller's to keep.
  if (x + line.width() > page.right || y + line.height() > page.bottom)
    Fail("manual: a line at " + std::to_string(x) + "," + std::to_string(y) +
         " runs past its page");
  img.Paste(line, x, y);
  return x + line.width();
}

void Heading(Image& img, const Sources& s, const layout::Box& page, const char* text) {
  TextStyle style;
  style.pixelSize = 16;
  style.embolden = 32;
  Paint paint;
  paint.top = Hex(0xfff4b0);
  paint.bottom = kHeading;
  const Image h = TrimBlack(Colour(RenderText(s.gothic, text, style, 1), paint));
  // The heading starts at 2 and the rule lies at 22, so the lettering has 20 rows before it meets
  // the rule; both pages start their text at 28.
  Write(img, page, h, page.left + (page.Width() - h.width()) / 2, page.top + 2);
  // A dotted rule under the heading.
  for (int x = page.left + 8; x < page.right - 8; x += 3) img.Set(x, page.top + 22, Hex(0x7a68ae));
}

void PageOne(Image& img, const Sources& s) {
  const layout::Box& page = layout::kManualPage1.box;
  Heading(img, s, page, "ゲームの遊び方");
  // Steps of 16 stay within a topic and steps of 18 separate topics: y runs 28, 44, 62, 78, 96,
  // 112 from the page top.
  int y = page.top + 28;
  int x = Write(img, page, Line(s, "← →キー", kKey), page.left + 10, y);
  // Write returned the key's right edge, so the text follows the key's real width instead of a
  // fixed column.
  Write(img, page, Line(s, "：ぷにまる砲を左右に動かす", kWhite), x + 2, y);
  y += 16;
  x = Write(img, page, Line(s, "Ｘキー", kKey), page.left + 10, y);
  Write(img, page, Line(s, "：ショットを撃つ（一度に一発）", kWhite), x + 2, y);
  y += 18;
  Write(img, page, Line(s, "ハイスコアはゲームオーバーの時に", kWhite), page.left + 10, y);
  y += 16;
  Write(img, page, Line(s, "難易度ごとに記録されます。", kWhite), page.left + 10, y);
  y += 18;
  x = Write(img, page, Line(s, "ＥＳＣキー", kKey), page.left + 10, y);
  Write(img, page, Line(s, "：タイトルに戻る", kWhite), x + 2, y);
  y += 16;
  Write(img, page, Line(s, "（ハイスコアは記録されません）", Hex(0xc8c0e8)), page.left + 22, y);
}

void PageTwo(Image& img, const Sources& s) {
  const layout::Box& page = layout::kManualPage2.box;
  Heading(img, s, page, "キャラクター紹介");
  struct Entry {
    const char* sprite;
    const char* name;
    const char* points;
  };
  const Entry cast[] = {
      {"player_stand", "ぷにまる砲（きみ）", ""},
      {"blue_jelly_1", "青クラゲ", "30点"},
      {"green_jelly_1", "緑クラゲ", "60点"},
      {"cat_alien_1", "ネコ星人", "80点"},
      {"octopus_1", "タコ", "120点"},
  };
  int y = page.top + 28;
  for (const Entry& e : cast) {
    const Image& sprite = s.sprites.Get(e.sprite);
    // Sprites of different widths are centred in a 32-pixel column: one 24 wide starts 4 pixels
    // in. This paste does not go through Write's page check.
    img.Paste(sprite, page.left + 20 + (32 - sprite.width()) / 2, y);
    Write(img, page, Line(s, e.name, kWhite, 13), page.left + 70, y + 6);
    if (*e.points) {
      // The points are right-aligned, so they are rendered first to learn their width.
      const Image pts = Line(s, e.points, kPoints, 13);
      Write(img, page, pts, page.right - 24 - pts.width(), y + 6);
    }
    y += 27;
  }
}

}  // namespace

Image MakeManual(const Sources& s) {
  Image img(layout::kManual.width, layout::kManual.height);
  PageOne(img, s);
  PageTwo(img, s);
  img.SnapNearBlack();
  return img;
}

}  // namespace art
