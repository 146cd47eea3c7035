// Built-in pictures decoded ahead on a thread: LoadObject takes them over with the same pixels
// as its own decoding, falls back to that decoding when the format changed, still refuses
// what it refused before, and whatever is never loaded is freed.
#include <string>
#include <vector>

#include "draw/bmp.h"
#include "draw_fixture.h"

namespace {

using drawtest::PixelFormat;
using vuDraw::state;

// Registered once per program: the resource table keeps pointers to these bytes.
struct Fixtures {
  std::string picture;  // colours that 5-6-5 and 5-5-5 narrow differently
  std::string other;    // a second, smaller picture
  std::string bad;      // a header that promises more rows than the file holds
  std::string goodName = "PREP_GOOD";
  std::string otherName = "PREP_OTHER";
  std::string badName = "PREP_BAD";
  const vuSystem::Resource* good = nullptr;
};

const Fixtures& Registered() {
  static Fixtures f;
  static const bool done = [] {
    std::vector<uint32_t> rgb;
    for (int i = 0; i < 23 * 7; ++i) rgb.push_back(static_cast<uint32_t>(i * 0x0B0D07) & 0xFFFFFF);
    f.picture = drawtest::Bmp24(23, 7, rgb);
    f.other = drawtest::Bmp24(2, 1, {0xFFFFFF, 0x123456});
    f.bad = f.picture.substr(0, f.picture.size() / 2);
    static const vuSystem::Resource table[3] = {
        {vuSystem::kResourceBitmap, f.goodName.c_str(),
         reinterpret_cast<const unsigned char*>(f.picture.data()), f.picture.size()},
        {vuSystem::kResourceBitmap, f.otherName.c_str(),
         reinterpret_cast<const unsigned char*>(f.other.data()), f.other.size()},
        {vuSystem::kResourceBitmap, f.badName.c_str(),
         reinterpret_cast<const unsigned char*>(f.bad.data()), f.bad.size()},
    };
    vuSystem::RegisterResources(table, 3);
    f.good = vuSystem::FindResource(vuSystem::kResourceBitmap, f.goodName.c_str());
    return true;
  }();
  (void)done;
  return f;
}

std::vector<uint16_t> Decoded(const PixelFormat& format) {
  const Fixtures& f = Registered();
  auto s = vuDraw::DecodeBmpToSurface(f.good->data, f.good->size, format, false);
  return s ? drawtest::Pixels(*s) : std::vector<uint16_t>{};
}

class StartupPicturesTest : public vutest::EngineTest,
                            public ::testing::WithParamInterface<PixelFormat> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(16, 16, GetParam());
  }
  void TearDown() override { vuDraw::ReleasePreparedPictures(); }
  void Prepare(std::vector<const char*> names, const PixelFormat& format) {
    vuDraw::PrepareStartupPictures(names.data(), static_cast<int>(names.size()), format);
  }
};

TEST_P(StartupPicturesTest, APictureTakenOverEqualsTheOneDecodedByLoadObject) {
  const Fixtures& f = Registered();
  Prepare({f.goodName.c_str()}, GetParam());
  std::unique_ptr<vuDraw::Surface> taken = vuDraw::TakePreparedPicture(*f.good, GetParam());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(drawtest::Pixels(*taken), Decoded(GetParam()));
  EXPECT_EQ(vuDraw::TakePreparedPicture(*f.good, GetParam()), nullptr) << "taken once only";

  // Through LoadObject (the name's case ignored): the entry is what the ordinary load gives,
  // key and memory kind included, and nothing prepared is left.
  Prepare({f.goodName.c_str()}, GetParam());
  const int h = vuDraw::LoadObject("prep_good", 1);
  ASSERT_NE(h, 0);
  EXPECT_EQ(vuDraw::TakePreparedPicture(*f.good, GetParam()), nullptr) << "LoadObject took it";
  const vuDraw::DrawObject& o = state.drawObjects[h];
  EXPECT_EQ(o.width, 23);
  EXPECT_EQ(o.height, 7);
  EXPECT_TRUE(o.surface->systemMemory);
  EXPECT_TRUE(o.surface->hasColorKey);
  EXPECT_EQ(o.surface->colorKey, 0);
  EXPECT_EQ(drawtest::Pixels(*o.surface), Decoded(GetParam()));
}

TEST_P(StartupPicturesTest, AFormatChangeDropsThePreparedPicture) {
  const Fixtures& f = Registered();
  const PixelFormat other = vuPlatform::IsRgb555(GetParam()) ? vuPlatform::kRgb565
                                                             : vuPlatform::kRgb555;
  ASSERT_NE(Decoded(other), Decoded(GetParam()));
  Prepare({f.goodName.c_str()}, other);
  const int h = vuDraw::LoadObject(f.goodName.c_str(), 2);
  ASSERT_NE(h, 0);
  EXPECT_EQ(drawtest::Pixels(*state.drawObjects[h].surface), Decoded(GetParam()));
  EXPECT_EQ(vuDraw::PreparedPictureCount(), 0);
}

// A name outside the resource table or a picture that does not decode fails at LoadObject
// with the same box as without the preparation.
TEST_P(StartupPicturesTest, MissingOrBadPicturesStillFailAtLoadObject) {
  const Fixtures& f = Registered();
  for (const char* name : {"PREP_MISSING", f.badName.c_str()}) {
    SCOPED_TRACE(name);
    vutest::ResetEngine();
    drawtest::StartScreen(16, 16, GetParam());
    Prepare({name, f.goodName.c_str()}, GetParam());
    EXPECT_EQ(vuDraw::LoadObject(name, 2), 0);
    EXPECT_EQ(vuSystem::state.errorRaised, 1);
    EXPECT_EQ(vuHeadless::LastDialogText(),
              drawtest::Utf8(u8"vuDraw::LoadObject : BMPファイルを読み込めません"));
  }
}

// Pictures never loaded go at release and at shutdown; a fresh preparation starts over.
TEST_P(StartupPicturesTest, PicturesNeverLoadedAreReleased) {
  const Fixtures& f = Registered();
  Prepare({f.goodName.c_str(), f.otherName.c_str()}, GetParam());
  ASSERT_NE(vuDraw::TakePreparedPicture(*f.good, GetParam()), nullptr);  // waits for it
  vuDraw::ReleasePreparedPictures();
  EXPECT_EQ(vuDraw::PreparedPictureCount(), 0);
  EXPECT_EQ(vuDraw::TakePreparedPicture(*f.good, GetParam()), nullptr);

  Prepare({f.otherName.c_str(), f.goodName.c_str()}, GetParam());
  vuSystem::Shutdown();
  EXPECT_EQ(vuDraw::PreparedPictureCount(), 0);
  EXPECT_EQ(vuDraw::TakePreparedPicture(*f.good, GetParam()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, StartupPicturesTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

}  // namespace
