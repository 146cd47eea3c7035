// The title logo: ぷにまる in large rounded pink letters inside a white frame, a jellyfish and
// an octopus at its corners and シューティング set into the frame's lower edge.
#include <cmath>

#include "../layout.h"
#include "lettering.h"
#include "sheets.h"

namespace art {
namespace {

const Rgb kOutline = Hex(0x1a1c2c);
const Rgb kFrame = Hex(0xffffff);
const Rgb kFrameShade = Hex(0xc4ccf0);

bool InRoundRect(double x, double y, double l, double t, double r, double b, double radius) {
  const double cx = std::fmax(l + radius, std::fmin(x, r - radius));
  const double cy = std::fmax(t + radius, std::fmin(y, b - radius));
  return std::hypot(x - cx, y - cy) <= radius;
}

// A rounded frame band `thick` pixels wide, outlined in the dark outline colour on both sides.
void RoundFrame(Image& img, int l, int t, int r, int b, int radius, int thick) {
  for (int y = t - 1; y <= b + 1; ++y) {
    for (int x = l - 1; x <= r + 1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const bool outer = InRoundRect(px, py, l, t, r, b, radius);
      const bool outerRim = InRoundRect(px, py, l - 1, t - 1, r + 1, b + 1, radius + 1);
      const bool inner = InRoundRect(px, py, l + thick, t + thick, r - thick, b - thick,
                                     std::fmax(1.0, radius - thick));
      const bool innerRim = InRoundRect(px, py, l + thick + 1, t + thick + 1, r - thick - 1,
                                        b - thick - 1, std::fmax(1.0, radius - thick - 1));
      if (outer && !inner)
        img.Set(x, y, py > (b - thick) || px > (r - thick) ? kFrameShade : kFrame);
      else if ((outerRim && !outer) || (inner && !innerRim))
        img.Set(x, y, kOutline);
    }
  }
}

}  // namespace

Image MakeTitle(const Sources& s) {
  Image img(layout::kTitle.width, layout::kTitle.height);
  const int l = 14, t = 16, r = 414, b = 164;
  RoundFrame(img, l, t, r, b, 18, 4);

  // The name, big and round: pink, lighter at the top, with a thick dark rim and a white shine.
  TextStyle big;
  big.pixelSize = 104;
  big.embolden = 96;
  big.tracking = -2;
  Paint pink;
  pink.top = Hex(0xffc4e0);
  pink.bottom = Hex(0xe8408a);
  pink.outlineWidth = 4;
  pink.highlight = Hex(0xffffff);
  pink.hasHighlight = true;
  pink.shadow = Hex(0x8a2a6a);
  pink.shadowDx = 0;
  pink.shadowDy = 5;
  const Image name = TrimBlack(Colour(RenderText(s.maru, "ぷにまる", big, 2), pink));
  img.Paste(name, (layout::kTitle.width - name.width()) / 2,
            t + 10 + (b - t - 30 - name.height()) / 2);

  // The subtitle sits on the lower edge of the frame, which is cleared behind it.
  TextStyle small;
  small.pixelSize = 22;
  small.embolden = 48;
  small.tracking = 1;
  Paint sub;
  sub.top = Hex(0xfff8b0);
  sub.bottom = Hex(0xffb040);
  sub.outlineWidth = 2;
  const Image subtitle = TrimBlack(Colour(RenderText(s.maru, "シューティング", small, 2), sub));
  const int sx = (layout::kTitle.width - subtitle.width()) / 2;
  const int sy = b - subtitle.height() / 2 - 1;
  img.Fill(sx - 8, sy, subtitle.width() + 16, subtitle.height(), Rgb{});
  img.Paste(subtitle, sx, sy);
  // Close the frame's cut ends with the outline colour.
  for (int y = b - 5; y <= b + 1; ++y) {
    if (!img.At(sx - 9, y).IsBlack()) img.Set(sx - 9, y, kOutline);
    if (!img.At(sx + subtitle.width() + 8, y).IsBlack())
      img.Set(sx + subtitle.width() + 8, y, kOutline);
  }

  // Two of the enemies perch on the corners.
  img.Paste(s.sprites.Get("blue_jelly_1"), 2, 0);
  img.Paste(s.sprites.Get("octopus_2"), layout::kTitle.width - 34, layout::kTitle.height - 25);
  img.SnapNearBlack();
  return img;
}

}  // namespace art
