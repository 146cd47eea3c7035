// The effects gallery's pictures in docs/gallery/ belong to the gallery as it is: one picture for
// every page it lists and none for a page it no longer has, each showing that page's caption
// ("N/COUNT  title" and the key line) exactly as the gallery draws it now. A page added, removed
// or renamed without scripts/gallery-shots being run again fails here.
#include <cairo.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/vutest.h"

namespace {

namespace fs = std::filesystem;

const std::string kGallery = std::string(VU_BINARY_DIR) + "/example_gallery";
const std::string kPictures = std::string(VU_SOURCE_DIR) + "/docs/gallery";
constexpr int kWidth = 640, kHeight = 480;
constexpr int kCaptionTop = 456;  // the caption bar: rows 456..479

// The pages the gallery lists, by picture name, in page order.
std::vector<std::string> ListedPages() {
  std::vector<std::string> names;
  FILE* in = popen((kGallery + " --list-pages").c_str(), "r");
  if (in == nullptr) return names;
  char line[256];
  while (std::fgets(line, sizeof line, in)) {
    int number = 0;
    char name[128] = {};
    if (std::sscanf(line, "%d %127s", &number, name) == 2) names.push_back(name);
  }
  pclose(in);
  return names;
}

// Which pixels of the caption bar are ink (text) rather than the bar's dark ground: the text is
// drawn without grey levels, so a threshold on the brightest channel separates them exactly.
using Ink = std::vector<bool>;

Ink InkOfPng(const std::string& path) {
  Ink ink;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(s) == kWidth && cairo_image_surface_get_height(s) == kHeight) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = kCaptionTop; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t p = row[x];
        ink.push_back(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) > 0x60);
      }
    }
  }
  cairo_surface_destroy(s);
  return ink;
}

Ink InkOfBmp(const std::string& bytes) {
  Ink ink;
  if (bytes.size() < 54) return ink;
  uint32_t header = 0;  // the offset of the pixels, from the file header
  for (int i = 3; i >= 0; --i) header = header << 8 | static_cast<unsigned char>(bytes[10 + i]);
  const size_t pitch = (kWidth * 3 + 3) & ~size_t{3};
  if (bytes.size() < header + pitch * kHeight) return ink;
  for (int y = kCaptionTop; y < kHeight; ++y) {
    const size_t row = header + pitch * static_cast<size_t>(kHeight - 1 - y);  // bottom-up
    for (int x = 0; x < kWidth; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + row + x * 3);
      ink.push_back(std::max({p[0], p[1], p[2]}) > 0x60);
    }
  }
  return ink;
}

TEST(GalleryPictures, OnePictureForEveryPageAndNoneForAPageThatIsGone) {
  const std::vector<std::string> pages = ListedPages();
  ASSERT_GE(pages.size(), 20u) << "the gallery lists too few pages";
  std::set<std::string> pictures;
  for (const auto& entry : fs::directory_iterator(kPictures)) {
    const std::string name = entry.path().stem().string();
    // The close-up page's enlarged cells are cut from its picture.
    if (entry.path().extension() == ".png" && name.rfind("primitives-closeup-", 0) != 0)
      pictures.insert(name);
  }
  EXPECT_EQ(pictures, std::set<std::string>(pages.begin(), pages.end()));
}

TEST(GalleryPictures, EachPictureShowsItsPagesCaptionAsTheGalleryDrawsIt) {
  const std::vector<std::string> pages = ListedPages();
  ASSERT_FALSE(pages.empty());
  vutest::TempDir dir;
  for (size_t n = 1; n <= pages.size(); ++n) {
    const std::string& name = pages[n - 1];
    const Ink shown = InkOfPng(kPictures + "/" + name + ".png");
    ASSERT_EQ(shown.size(), size_t{kWidth} * (kHeight - kCaptionTop))
        << name << ".png is missing or not 640 x 480";
    const std::string shot = dir.File("page.bmp");
    const std::string command = kGallery + " --headless --page " + std::to_string(n) +
                                " --frames 1 --shot 1:" + shot + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const Ink drawn = InkOfBmp(vutest::ReadFile(shot));
    ASSERT_EQ(drawn.size(), shown.size()) << "page " << n;
    size_t differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != shown[i];
    EXPECT_EQ(differ, 0u) << name << ".png: its caption is not page " << n << "'s of "
                          << pages.size() << " (scripts/gallery-shots makes them again)";
  }
}

}  // namespace
