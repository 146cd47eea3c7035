// Fonts prepared on their own thread: what the thread opens, the same glyphs whether a font
// was prepared or not, and a preparation nobody uses ends cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/font_prepare.h"

namespace {

using vuPlatform::FontRequest;
using vuPlatform::GlyphBitmap;

// The rasteriser speaks UTF-8; the tests' own literals are CP932.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct Drawn {
  vuPlatform::FontMetrics metrics;
  std::vector<GlyphBitmap> glyphs;
};

// The standard faces as text asks for them first, and one request the thread does not prepare.
std::vector<FontRequest> Requests() {
  std::vector<FontRequest> requests;
  for (const char8_t* face : {u8"標準明朝", u8"標準ゴシック"}) {
    for (int weight : {400, 700}) {
      FontRequest r;
      r.face = Utf8(face);
      r.height = 16;
      r.weight = weight;
      requests.push_back(r);
    }
  }
  FontRequest other;
  other.face = Utf8(u8"標準ゴシック");
  other.height = -24;
  other.italic = true;
  other.underline = true;
  other.escapement = 300;
  requests.push_back(other);
  return requests;
}

std::vector<Drawn> DrawAll() {
  const uint32_t text[] = {'0', '9', 'A', 'g', '-', 0x3042, 0x30AB, 0x6F22, 0xFF21};
  std::vector<Drawn> all;
  for (const FontRequest& r : Requests()) {
    Drawn d;
    vuPlatform::RasterFont* font = vuPlatform::CreateRasterFont(r, &d.metrics);
    EXPECT_NE(font, nullptr) << r.face;
    for (uint32_t c : text) {
      GlyphBitmap g;
      vuPlatform::RasterizeGlyph(font, c, &g);
      d.glyphs.push_back(g);
    }
    vuPlatform::DestroyRasterFont(font);
    all.push_back(d);
  }
  return all;
}

void ExpectSame(const std::vector<Drawn>& a, const std::vector<Drawn>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].metrics.height, b[i].metrics.height) << i;
    EXPECT_EQ(a[i].metrics.ascent, b[i].metrics.ascent) << i;
    ASSERT_EQ(a[i].glyphs.size(), b[i].glyphs.size());
    for (size_t k = 0; k < a[i].glyphs.size(); ++k) {
      const GlyphBitmap &x = a[i].glyphs[k], &y = b[i].glyphs[k];
      EXPECT_EQ(x.advance, y.advance) << i << " " << k;
      EXPECT_EQ(x.left, y.left) << i << " " << k;
      EXPECT_EQ(x.top, y.top) << i << " " << k;
      EXPECT_EQ(x.width, y.width) << i << " " << k;
      EXPECT_EQ(x.bits, y.bits) << i << " " << k;
    }
  }
}

TEST(FontPrepareTest, TheThreadMatchesAndOpensTheStandardFaces) {
  vuPlatform::ReleaseFonts();
  vuPlatform::StartPreparingFonts();
  vuPlatform::PreparedFonts prepared;
  ASSERT_TRUE(vuPlatform::TakePreparedFonts(&prepared));
  EXPECT_FALSE(vuPlatform::TakePreparedFonts(&prepared));  // handed over once
  EXPECT_TRUE(prepared.listed);
  ASSERT_EQ(prepared.choices.size(), 4u);
  ASSERT_NE(prepared.library, nullptr);
  for (const auto& choice : prepared.choices) {
    ASSERT_TRUE(choice.found) << choice.face;
    bool open = false;
    for (const auto& f : prepared.opened)
      open = open || (f.file == choice.result.file && f.index == choice.result.index);
    EXPECT_TRUE(open) << choice.result.file;
  }
  vuPlatform::DiscardPreparedFonts(&prepared);
}

TEST(FontPrepareTest, PreparedAndUnpreparedFontsDrawTheSameGlyphs) {
  vuPlatform::ReleaseFonts();
  const std::vector<Drawn> cold = DrawAll();
  vuPlatform::ReleaseFonts();
  vuPlatform::PrepareFonts();
  const std::vector<Drawn> prepared = DrawAll();
  ExpectSame(cold, prepared);
  ASSERT_FALSE(cold.empty());
  EXPECT_FALSE(cold[0].glyphs[0].bits.empty());  // the comparison saw ink
  vuPlatform::ReleaseFonts();
}

TEST(FontPrepareTest, AnUnusedPreparationEndsAndStartsAgain) {
  // Released before any use, twice over, then prepared again and used: nothing hangs, nothing
  // leaks (the sanitizer build checks), and the second start works as the first.
  for (int round = 0; round < 2; ++round) {
    vuPlatform::PrepareFonts();
    vuPlatform::ReleaseFonts();
  }
  vuPlatform::PrepareFonts();
  vuPlatform::PrepareFonts();  // one preparation at a time
  FontRequest r;
  r.face = Utf8(u8"標準ゴシック");
  vuPlatform::FontMetrics m;
  vuPlatform::RasterFont* font = vuPlatform::CreateRasterFont(r, &m);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(m.height, 16);
  vuPlatform::DestroyRasterFont(font);
  vuPlatform::ReleaseFonts();
  vuPlatform::PrepareFonts();  // left for the program's end to close
}

TEST(FontPrepareTest, WithoutFontsAPreparedStartStillSaysWhy) {
  vuPlatform::ReleaseFonts();
  vuPlatform::PrepareFonts();
  vuPlatform::SetFontsUnavailable(true);
  testing::internal::CaptureStderr();
  FontRequest r;
  r.face = Utf8(u8"標準明朝");
  EXPECT_EQ(vuPlatform::CreateRasterFont(r, nullptr), nullptr);
  EXPECT_TRUE(vuPlatform::ListFontFaces().empty());
  const std::string err = testing::internal::GetCapturedStderr();
  vuPlatform::SetFontsUnavailable(false);
  vuPlatform::ReleaseFonts();
  EXPECT_NE(err.find(Utf8(u8"no usable font for \"標準明朝\"")), std::string::npos) << err;
}

}  // namespace
