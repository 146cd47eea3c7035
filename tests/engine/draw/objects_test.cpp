// The draw-object table: loading from a file beside the executable or the embedded resource,
// colour keys and their conversion, entry rules, and the recovery after a surface loss.
#include <algorithm>
#include <cstring>
#include <string>

#include "draw/gdi.h"
#include "draw_fixture.h"

namespace {

using drawtest::ExeFile;
using drawtest::PixelFormat;
using drawtest::Utf8;
using vuDraw::state;

// These are 0xRRGGBB values, the order Bmp24 takes. A COLORREF has red in the low byte, so the
// same red is Pixel(0x0000FF) in the checks below, while magenta and white read alike in both
// orders.
constexpr uint32_t kRed = 0xFF0000, kMagenta = 0xFF00FF, kWhite = 0xFFFFFF;
constexpr int kMagentaRef = 0x00FF00FF;  // COLORREF 0x00BBGGRR

// 2 x 2: magenta top-left, red, white, black.
std::string Picture() { return drawtest::Bmp24(2, 2, {kMagenta, kRed, kWhite, 0}); }

// Runs each of its tests once per pixel format named in the instantiation below, on a fresh 16 x
// 16 screen.
class ObjectsTest : public vutest::EngineTest, public ::testing::WithParamInterface<PixelFormat> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(16, 16, GetParam());
  }
  // Expected values go through the format under test, so one check serves both 565 and 555.
  uint16_t Pixel(uint32_t colorRef) { return vuDraw::ColorRefToPixel(GetParam(), colorRef); }
};

// Low bits are dropped, not rounded. 0x070707 in 565 gives red 7 >> 3 = 0, green 7 >> 2 = 1 and
// blue 0, hence 0x0020; in 555 green loses three bits as well and the result is 0. 0x080808 gives
// 1, 2, 1 in 565, which is 0x0841.
TEST_P(ObjectsTest, ColorRefsConvertByTruncatingEachComponent) {
  const bool is565 = !vuPlatform::IsRgb555(GetParam());
  struct Case {
    int colorRef;
    uint16_t pixel565, pixel555;
  } cases[] = {
      {0x000000, 0x0000, 0x0000}, {0xFFFFFF, 0xFFFF, 0x7FFF}, {0x0000FF, 0xF800, 0x7C00},
      {0x00FF00, 0x07E0, 0x03E0}, {0xFF0000, 0x001F, 0x001F}, {0x070707, 0x0020, 0x0000},
      {0x080808, 0x0841, 0x0421},
  };
  vuDraw::Surface* s = vuDraw::ObjectSurface(1);
  // A marker that equals none of the expected results, so a conversion that used this pixel and
  // left its own value there would be caught.
  s->Row(0)[0] = 0x1234;
  for (const Case& c : cases) {
    EXPECT_EQ(vuDraw::ColorToPixel(s, c.colorRef), is565 ? c.pixel565 : c.pixel555)
        << std::hex << c.colorRef;
    EXPECT_EQ(s->Row(0)[0], 0x1234) << "the top-left pixel is put back";
  }
  EXPECT_EQ(vuDraw::ColorToPixel(s, -1), 0x1234u);  // -1: the image's own top-left pixel
  // With the surface lost, colour 0 must not come back as pixel 0. The answer has all 32 bits set,
  // which no 16-bit pixel can equal.
  s->lost = true;
  EXPECT_EQ(vuDraw::ColorToPixel(s, 0), 0xFFFFFFFFu);  // no lock, no value
}

TEST_P(ObjectsTest, LoadsAFileBesideTheExecutableWithTheDefaultKey) {
  ExeFile file("a.bmp", Picture());
  const int h = vuDraw::LoadObject(file.name(), 1);
  // Handles 0 to 3 already belong to the engine's own sprites, so the first object loaded gets 4.
  ASSERT_EQ(h, 4);
  const vuDraw::DrawObject& o = state.drawObjects[h];
  EXPECT_STREQ(o.name, file.name());
  EXPECT_EQ(o.width, 2);
  EXPECT_EQ(o.height, 2);
  EXPECT_EQ(o.memoryKind, 2);  // stored as 2 whatever kind the load used
  EXPECT_EQ(o.fromPack, 0);
  EXPECT_EQ(o.colorKey, 0);
  EXPECT_EQ(o.surface->colorKey, 0);
  // The four pixels all differ, so an image loaded upside down or with red and blue exchanged
  // fails here.
  EXPECT_EQ(drawtest::ObjectPixel(h, 0, 0), Pixel(kMagentaRef));
  EXPECT_EQ(drawtest::ObjectPixel(h, 1, 0), Pixel(0x0000FF));
  EXPECT_EQ(drawtest::ObjectPixel(h, 0, 1), Pixel(0xFFFFFF));
  EXPECT_EQ(drawtest::ObjectPixel(h, 1, 1), 0);
}

// Loads one file three times, changing only the default key in between. The key in force at the
// moment of loading is the one an object keeps; later changes of the default do not reach it.
TEST_P(ObjectsTest, KeyRules) {
  ExeFile file("k.bmp", Picture());
  vuDraw::SetDefaultColorKey(kMagentaRef);
  const int magentaKeyed = vuDraw::LoadObject(file.name(), 2);
  vuDraw::UseTopLeftColorKey();
  const int topLeftKeyed = vuDraw::LoadObject(file.name(), 2);
  // Setting an explicit default key also ends the top-left mode, so the third load takes black and
  // not the picture's magenta corner.
  vuDraw::SetDefaultColorKey(0);
  EXPECT_EQ(state.keyFromTopLeft, 0);
  const int blackKeyed = vuDraw::LoadObject(file.name(), 2);

  // An entry holds its key twice: the field as the COLORREF that was asked for, with -1 for
  // top-left, and the surface as the converted pixel that drawing compares with.
  EXPECT_EQ(state.drawObjects[magentaKeyed].colorKey, kMagentaRef);
  EXPECT_EQ(state.drawObjects[magentaKeyed].surface->colorKey, Pixel(kMagentaRef));
  EXPECT_EQ(state.drawObjects[topLeftKeyed].colorKey, -1);
  EXPECT_EQ(state.drawObjects[topLeftKeyed].surface->colorKey, Pixel(kMagentaRef));
  EXPECT_EQ(state.drawObjects[blackKeyed].surface->colorKey, 0);

  EXPECT_EQ(vuDraw::SetObjectColorKey(blackKeyed, 0x0000FF), vuDraw::kDdOk);
  EXPECT_EQ(state.drawObjects[blackKeyed].colorKey, 0x0000FF);
  EXPECT_EQ(state.drawObjects[blackKeyed].surface->colorKey, Pixel(0x0000FF));
  // The first handle is the target and the second the source. Only the surface's key moves across,
  // so afterwards the target's field and its surface disagree.
  EXPECT_EQ(vuDraw::CopyColorKey(magentaKeyed, blackKeyed), vuDraw::kDdOk);
  EXPECT_EQ(state.drawObjects[magentaKeyed].surface->colorKey, Pixel(0x0000FF));
  EXPECT_EQ(state.drawObjects[magentaKeyed].colorKey, kMagentaRef) << "the field is not copied";
  EXPECT_EQ(vuDraw::SetObjectColorKeyTopLeft(blackKeyed), vuDraw::kDdOk);
  EXPECT_EQ(state.drawObjects[blackKeyed].surface->colorKey, Pixel(kMagentaRef));
}

// The embedded image is found by name whatever its case; a file of that name beside the
// executable wins. A key of -1 sees the embedded image's own top-left pixel.
TEST_P(ObjectsTest, EmbeddedImagesAndTheFileThatReplacesThem) {
  // Registered once per program: the table keeps pointers to these.
  static const std::string embedded = drawtest::Bmp24(1, 1, {kRed});
  // Must come out equal to the name ExeFile builds from the suffix "_res.bmp", because the second
  // half of the test relies on the file and the resource sharing it. The process id keeps test
  // programs running side by side apart.
  static const std::string name = "vd" + std::to_string(getpid()) + "_res.bmp";
  // The body runs once per pixel format, but a static initialiser runs a single time, so the
  // second run does not register the table again.
  static const bool registered = [] {
    static const vuSystem::Resource table[1] = {
        {vuSystem::kResourceBitmap, name.c_str(),
         reinterpret_cast<const unsigned char*>(embedded.data()), embedded.size()}};
    vuSystem::RegisterResources(table, 1);
    return true;
  }();
  ASSERT_TRUE(registered);

  std::string upper = name;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, and plain char may be signed.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  vuDraw::UseTopLeftColorKey();
  // No file of this name exists yet, so the image can only come from the resource table. The file
  // made further down is white where the resource is red, which tells the two sources apart.
  const int fromResource = vuDraw::LoadObject(upper.c_str(), 2);
  ASSERT_NE(fromResource, 0);
  EXPECT_EQ(drawtest::ObjectPixel(fromResource, 0, 0), Pixel(0x0000FF));
  EXPECT_EQ(state.drawObjects[fromResource].surface->colorKey, Pixel(0x0000FF));

  ExeFile beside("_res.bmp", drawtest::Bmp24(1, 1, {kWhite}));
  // If the names differed, the file would not stand in front of the resource and the check after
  // this would mean nothing.
  ASSERT_EQ(std::string(beside.name()), name);
  const int fromFile = vuDraw::LoadObject(name.c_str(), 2);
  EXPECT_EQ(drawtest::ObjectPixel(fromFile, 0, 0), Pixel(0xFFFFFF));
}

INSTANTIATE_TEST_SUITE_P(Formats, ObjectsTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

// Covers how entries are taken, kept, freed and restored, which does not depend on the pixel
// format, so these tests run once in StartScreen's default format.
class EntriesTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(16, 16);
  }
};

// Both a name that is too long and a missing image return 0, so the dialog text is what tells the
// refusals apart. The length is checked before an entry is taken, the image only afterwards.
TEST_F(EntriesTest, NamesOfThirtyCharactersAreTheLimit) {
  const std::string thirty(30, 'a'), thirtyOne(31, 'a');
  EXPECT_EQ(vuDraw::LoadObject(thirtyOne.c_str(), 2), 0);
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuDraw::LoadObject : ファイル名またはリソース名が長すぎます"));
  EXPECT_EQ(state.drawObjects[4].name[0], '\0') << "no entry consumed";

  EXPECT_EQ(vuDraw::LoadObject(thirty.c_str(), 2), 0);  // accepted, but there is no such image
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuDraw::LoadObject : BMPファイルを読み込めません"));
  EXPECT_EQ(std::string(state.drawObjects[4].name), thirty) << "the failed load keeps its entry";
  // A failed load therefore leaves an entry with a name but no surface; code that walks the table
  // cannot take a name as proof of an image.
  EXPECT_FALSE(state.drawObjects[4].surface);

  EXPECT_EQ(vuDraw::SwapObject(thirtyOne.c_str(), 4, 2), 0);
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuDraw::SwapObject : ファイル名またはリソース名が長すぎます"));
}

TEST_F(EntriesTest, TheTableHoldsTenTwentyLoadedObjects) {
  // The table has 1024 entries and the engine's sprites fill the first four, so handles run from 4
  // to 1023.
  for (int i = 0; i < 1020; ++i) ASSERT_EQ(vuDraw::CreateObject(1, 1, 2), 4 + i);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
  // The file exists and is valid, so the refusal can only come from the full table.
  ExeFile file("f.bmp", Picture());
  EXPECT_EQ(vuDraw::LoadObject(file.name(), 2), 0);
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuDraw::LoadObject : オブジェクト数が多過ぎます"));
  EXPECT_EQ(vuDraw::CreateObject(1, 1, 2), 0);
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuDraw::CreateObject : オブジェクト数が多過ぎます"));
}

TEST_F(EntriesTest, AReleasedHandleIsTheNextOneHandedOut) {
  ASSERT_EQ(vuDraw::CreateObject(2, 2, 2), 4);
  ASSERT_EQ(vuDraw::CreateObject(2, 2, 2), 5);
  ASSERT_EQ(vuDraw::CreateObject(2, 2, 2), 6);
  // Set by hand to show that releasing leaves the flag alone. The load that reuses the entry has
  // to clear it, or a later recovery would send an ordinary file to the pack reader.
  state.drawObjects[5].fromPack = 1;
  vuDraw::ReleaseObject(5);
  const vuDraw::DrawObject& freed = state.drawObjects[5];
  EXPECT_FALSE(freed.surface);
  EXPECT_EQ(freed.name[0], '\0');
  EXPECT_EQ(freed.width, 0);
  EXPECT_EQ(freed.fromPack, 1) << "left as it was";
  ExeFile file("r.bmp", Picture());
  // Entry 5 is the lowest free one, lying between 4 and 6 which are still in use.
  EXPECT_EQ(vuDraw::LoadObject(file.name(), 2), 5);
  EXPECT_EQ(state.drawObjects[5].fromPack, 0);
}

TEST_F(EntriesTest, BlankObjectsAndSwapping) {
  const int blank = vuDraw::CreateObject(3, 2, 1);
  ASSERT_EQ(blank, 4);
  // The name "*" marks an object that has no image behind it.
  EXPECT_STREQ(state.drawObjects[blank].name, "*");
  EXPECT_EQ(state.drawObjects[blank].width, 3);
  EXPECT_EQ(state.drawObjects[blank].memoryKind, 2);

  ExeFile file("s.bmp", Picture());
  // Swapping keeps the handle and replaces what is behind it: name, size and surface.
  EXPECT_EQ(vuDraw::SwapObject(file.name(), blank, 2), 1);
  EXPECT_STREQ(state.drawObjects[blank].name, file.name());
  EXPECT_EQ(state.drawObjects[blank].width, 2);
  EXPECT_EQ(drawtest::ObjectPixel(blank, 0, 1), 0xFFFF);

  // The old surface is given up even when the new image cannot be read, so a failed swap leaves
  // the handle without a picture.
  EXPECT_EQ(vuDraw::SwapObject("missing.bmp", blank, 2), 0);
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuDraw::SwapObject : BMPファイルを読み込めません"));
  EXPECT_FALSE(state.drawObjects[blank].surface);

  EXPECT_EQ(vuDraw::CreateObject(0, 5, 2), 0);
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuDraw::CreateObject : スプライトを作成できません"));
}

// Surface memory is handed out cleared, also where a released surface had been drawn on, small
// blocks and large ones alike.
TEST_F(EntriesTest, ANewObjectReadsZeroWhereAReleasedOneWasDrawn) {
  for (int side : {3, 700}) {
    const int used = vuDraw::CreateObject(side, side, 2);
    ASSERT_NE(used, 0);
    drawtest::FillSurface(*vuDraw::ObjectSurface(used), 0xFFFF);
    vuDraw::ReleaseObject(used);
    const int fresh = vuDraw::CreateObject(side, side, 2);
    ASSERT_NE(fresh, 0);
    const vuDraw::PixelBlock& pixels = vuDraw::ObjectSurface(fresh)->pixels;
    // Checked first because all_of is true for an empty range, which would let a surface without
    // pixels pass.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(side) * side);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint16_t p) { return p == 0; }))
        << side;
    vuDraw::ReleaseObject(fresh);
  }
}

TEST_F(EntriesTest, ABadFileGetsTheErrorBox) {
  // Starts with the two letters of a bitmap file, but what follows is no valid header.
  ExeFile file("bad.bmp", "BM this is not a picture");
  EXPECT_EQ(vuDraw::LoadObject(file.name(), 2), 0);
  EXPECT_EQ(vuHeadless::LastDialogTitle(), Utf8(u8"エラー発生"));
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuDraw::LoadObject : BMPファイルを読み込めません"));
}

// Handles outside the table are ignored by every operation that takes one.
TEST_F(EntriesTest, HandlesOutsideTheTableDoNothing) {
  const vuDraw::PixelBlock before = drawtest::Back().pixels;
  // Valid handles are 0 to 1023, so -1 and 1024 are the nearest misses on either side; the other
  // two lie far out in both directions.
  for (int h : {-1, 1024, 1 << 20, -(1 << 30)}) {
    EXPECT_EQ(vuDraw::SwapObject("x.bmp", h, 2), 0);
    vuDraw::ReleaseObject(h);
    EXPECT_NE(vuDraw::SetObjectColorKey(h, 0), vuDraw::kDdOk);
    EXPECT_NE(vuDraw::CopyColorKey(h, 0), vuDraw::kDdOk);
    EXPECT_NE(vuDraw::CopyColorKey(0, h), vuDraw::kDdOk);
    vuDraw::Draw(0, 0, h, 0, 0, 4, 4);
    vuDraw::DrawOpaque(0, 0, h, 0, 0, 4, 4);
    // Here the handle is the target and in the next call the source, so both sides of the
    // object-to-object draws are checked.
    vuDraw::DrawToObject(h, 0, 0, 0, 0, 0, 4, 4);
    vuDraw::DrawToObjectOpaque(0, 0, 0, h, 0, 0, 4, 4);
    vuDraw::DrawStretched(0, 0, h, 0, 0, 4, 4, 8, 8);
    EXPECT_NE(vuDraw::GrabScreen(h, 0, 0, 4, 4), vuDraw::kDdOk);
    EXPECT_NE(vuDraw::ClearObject(h), vuDraw::kDdOk);
  }
  EXPECT_EQ(drawtest::Back().pixels, before);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

// The image is loaded with key 0 and the last one with the top-left key, so the recovery has to
// bring back a different key for each.
TEST_F(EntriesTest, RestoreAfterALossReloadsImagesAndEmptiesBlankObjects) {
  ExeFile first("l1.bmp", Picture());
  ExeFile second("l2.bmp", Picture());
  const int image = vuDraw::LoadObject(first.name(), 2);
  const int blank = vuDraw::CreateObject(2, 2, 2);
  vuDraw::UseTopLeftColorKey();
  const int last = vuDraw::LoadObject(second.name(), 2);
  // A copy, taken before the pixels are overwritten, so that it can show the image was really read
  // again.
  const vuDraw::PixelBlock loaded = vuDraw::ObjectSurface(image)->pixels;
  drawtest::FillSurface(*vuDraw::ObjectSurface(blank), 0x4321);
  drawtest::FillSurface(*vuDraw::ObjectSurface(1), 0x4321);
  // A default that neither image was loaded with: if the recovery used it instead of each entry's
  // own key, the key checks at the end would fail.
  vuDraw::SetDefaultColorKey(0x00123456);
  for (int h : {0, 1, 2, 3, image, blank, last}) vuDraw::ObjectSurface(h)->lost = true;
  drawtest::Back().lost = true;
  // Scribble over the image, as lost video memory would.
  drawtest::FillSurface(*vuDraw::ObjectSurface(image), 0x7777);

  // Drawing a single lost object restores all of them, the engine's sprites and the back buffer
  // included.
  vuDraw::Draw(0, 0, image, 0, 0, 2, 2);  // meets the loss and starts the recovery

  for (int h : {0, 1, 2, 3, image, blank, last}) EXPECT_FALSE(vuDraw::ObjectSurface(h)->lost) << h;
  EXPECT_FALSE(drawtest::Back().lost);
  EXPECT_EQ(vuDraw::ObjectSurface(image)->pixels, loaded);
  EXPECT_EQ(drawtest::ObjectPixel(blank, 0, 0), 0) << "a blank object comes back empty";
  EXPECT_EQ(drawtest::ObjectPixel(1, 0, 0), 0) << "engine sprites are not redrawn";
  // Reloading puts each entry's key into the default in turn, so the value set before the loss
  // does not survive a recovery.
  EXPECT_EQ(state.defaultColorKey, -1) << "the key of the last object reloaded";
  EXPECT_EQ(state.keyFromTopLeft, 0);
  EXPECT_EQ(state.drawObjects[last].surface->colorKey, drawtest::ObjectPixel(last, 0, 0));
  EXPECT_EQ(state.drawObjects[image].surface->colorKey, 0);
}

// Images from an image pack go back through the pack reader, with the entry's own name,
// handle and memory kind.
TEST_F(EntriesTest, PackImagesAreReloadedThroughThePackReader) {
  struct Call {
    std::string name;
    int handle = 0, kind = 0, calls = 0;
  };
  // Static, so the lambda can reach it without a capture. It outlives the test, which is why it is
  // reset on the next line.
  static Call call;
  call = Call{};
  vuDraw::SetPackReloader([](const char* name, int handle, int kind) {
    call.name = name;
    call.handle = handle;
    call.kind = kind;
    call.calls++;
    return handle;
  });
  const int h = vuDraw::CreateObject(2, 2, 2);
  // Turns a blank object into what looks like a pack image by filling in its name, flag and key by
  // hand.
  std::strcpy(state.drawObjects[h].name, "SHIP.BMP");
  state.drawObjects[h].fromPack = 1;
  state.drawObjects[h].colorKey = 0x00FF00FF;
  vuDraw::ObjectSurface(h)->lost = true;
  vuDraw::RestoreSurfaces();
  vuDraw::SetPackReloader(vuDraw::SwapPack);  // the pack reader's own, as the engine installs it
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.name, "SHIP.BMP");
  EXPECT_EQ(call.handle, h);
  EXPECT_EQ(call.kind, 2);
  // The reloader receives no key, so the entry's key is passed on through the default.
  EXPECT_EQ(state.defaultColorKey, 0x00FF00FF);
}

TEST_F(EntriesTest, TheTransitionImageLoadsWithBlackAsItsKey) {
  ExeFile file("tr.bmp", Picture());
  // The picture's corner is magenta, so a key of 0 below shows that the top-left mode was
  // overruled and not just unused.
  vuDraw::UseTopLeftColorKey();
  const int h = vuDraw::LoadTransitionImage(file.name());
  EXPECT_EQ(h, 4);
  EXPECT_EQ(state.transitionImage, h);
  EXPECT_EQ(state.keyFromTopLeft, 0);
  EXPECT_EQ(state.drawObjects[h].surface->colorKey, 0);
}

}  // namespace
