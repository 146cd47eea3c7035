// The effects gallery's page table. Each family of effects keeps its pages in a file of its own
// (blend.cpp, geometry.cpp, ...) and adds them with GALLERY_PAGE; main.cpp turns the pages and
// draws the caption. Pages are shown by their order number, lowest first.
#pragma once

namespace gallery {

struct Page {
  const char* title;         // shown in the caption (UTF-8 source, CP932 in the binary)
  void (*enter)();           // optional: once each time the page is turned to
  void (*frame)();           // draws the page on the back buffer; the frame clock is updated
  void (*leave)();           // optional: when another page is turned to (stops what enter began)
};

// Adds a page; used through GALLERY_PAGE at namespace scope.
bool AddPage(int order, const Page& page);

// Pictures every page may use, made at start-up.
int Photo();       // 256 x 256, opaque: a sky, hills and a sun (no 0 pixels)
int Sprite();      // 64 x 64 creature on 0 (transparent) pixels, colour key black
void Backdrop();   // fills the back buffer with a dim checker, for pages that draw over it
// The pixel value of a COLORREF (0x00BBGGRR) in the back buffer's format.
unsigned short Pixel(unsigned colorRef);

}  // namespace gallery

#define GALLERY_CONCAT2(a, b) a##b
#define GALLERY_CONCAT(a, b) GALLERY_CONCAT2(a, b)
// GALLERY_PAGE(order, "title", enter, frame)
#define GALLERY_PAGE(order, title, enter, frame)                                 \
  static const bool GALLERY_CONCAT(galleryPage, __LINE__) [[maybe_unused]] = \
      gallery::AddPage(order, gallery::Page{title, enter, frame, nullptr})
// GALLERY_PAGE_LEAVING(order, "title", enter, frame, leave): a page with something to stop
#define GALLERY_PAGE_LEAVING(order, title, enter, frame, leave)                  \
  static const bool GALLERY_CONCAT(galleryPage, __LINE__) [[maybe_unused]] = \
      gallery::AddPage(order, gallery::Page{title, enter, frame, leave})
