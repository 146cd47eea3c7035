// The effects gallery's page table. Each family of effects keeps its pages in a file of its own
// (blend.cpp, geometry.cpp, ...) and adds them with GALLERY_PAGE; main.cpp turns the pages and
// draws the caption. Pages are shown by their order number, lowest first.
#pragma once

namespace gallery {

struct Page {
  const char* name;          // the page's picture in docs/gallery/ (name.png), for --list-pages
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
// A picture's label: a line of small light text with a dark shadow, its top left at (x, y);
// printf-style, so the arguments an operation was called with can be shown.
void Label(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// A label on a dark plate, for pictures that fill the page.
void Tag(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The pixel value of a COLORREF (0x00BBGGRR) in the back buffer's format.
unsigned short Pixel(unsigned colorRef);

}  // namespace gallery

#define GALLERY_CONCAT2(a, b) a##b
#define GALLERY_CONCAT(a, b) GALLERY_CONCAT2(a, b)
// GALLERY_PAGE(order, "picture-name", "title", enter, frame)
#define GALLERY_PAGE(order, name, title, enter, frame)                       \
  static const bool GALLERY_CONCAT(galleryPage, __LINE__) [[maybe_unused]] = \
      gallery::AddPage(order, gallery::Page{name, title, enter, frame, nullptr})
// GALLERY_PAGE_LEAVING(order, "picture-name", "title", enter, frame, leave): a page with
// something to stop
#define GALLERY_PAGE_LEAVING(order, name, title, enter, frame, leave)        \
  static const bool GALLERY_CONCAT(galleryPage, __LINE__) [[maybe_unused]] = \
      gallery::AddPage(order, gallery::Page{name, title, enter, frame, leave})
