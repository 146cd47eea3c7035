// The gallery's geometry pages: every transformed blit, the rotation family turning a picture,
// the floor, the ripple, the smear, a flying tunnel and the nine wipes opening and closing.
// Each page keeps its own clock, so it moves the same however long it has been shown.
#include <cmath>

#include "page.h"
#include "vu.h"

namespace {

// Shared by every page here: a page's enter hook zeroes it and its frame function advances it
// through Tick, so only the page on show moves it.
float clock = 0;  // seconds since the page was turned to

// Used directly as the enter hook by most pages, so turning back to a page starts its motion from
// the beginning.
void Restart() { clock = 0; }
// Call once per frame, before reading clock; a second call would double the page's speed. The
// gallery's frame loop updates the frame clock before it calls the page.
void Tick() { clock += vuSystem::state.frameSeconds; }

// ---- transformed blits --------------------------------------------------------------------------

void Waves() {
  // None of the values below come from clock; the pages with fixed arguments tick only to keep the
  // same shape as the rest.
  Tick();
  gallery::Backdrop();
  vuDraw::DrawWave(40, 40, 14, 2, 120, gallery::Photo(), 0, 0, 256, 256, 0);
  vuDraw::DrawWave(344, 40, 6, 1, 200, gallery::Photo(), 0, 0, 256, 256, 1);
  gallery::Label(40, 304, "DrawWave amplitude 14, 2 rows/degree, 120");
  gallery::Label(344, 304, "DrawWave 6, 1 row/degree, 200, interlaced");
}

void TiledScroll() {
  Tick();
  gallery::Backdrop();
  vuDraw::DrawTiledScroll(-40, 25, gallery::Sprite(), 0, 0, 64, 64);
  gallery::Tag(8, 8, "DrawTiledScroll speed -40, 25 pixels a second, the 64 x 64 sprite");
}

void WaveScrolls() {
  Tick();
  gallery::Backdrop();
  vuDraw::DrawWaveScroll(40, 20, 10, 3, 90, 40, gallery::Photo(), 0, 0, 256, 256);
  vuDraw::DrawTiledWaveScroll(300, 440, 8, 2, 150, 30, gallery::Sprite(), 0, 0, 64, 64);
  gallery::Label(40, 282, "DrawWaveScroll amplitude 10, 3 rows/degree, 90, scroll 40");
  gallery::Tag(8, 441, "DrawTiledWaveScroll rows 300-440, amplitude 8, 2, 150, scroll 30");
}

void RowEffects() {
  Tick();
  gallery::Backdrop();
  // Runs 1 to 12, one more every quarter second: at 2.75 s it is 1 + 11 = 12, and at 3 s it is
  // back to 1. Adding 1 after the remainder keeps the step from being 0.
  const int step = 1 + static_cast<int>(clock * 4) % 12;
  vuDraw::DrawRowBlocks(10, 40, step, gallery::Photo(), 0, 0, 200, 200);
  vuDraw::DrawSkipRows(220, 40, -4, gallery::Photo(), 0, 0, 200, 200);
  // Runs 3 to 8, changing every half second, so this cycle also lasts 3 seconds.
  const int jitter = 3 + static_cast<int>(clock * 2) % 6;
  vuDraw::DrawJitter(430, 40, jitter, gallery::Photo(), 0, 0, 200, 200);
  gallery::Label(10, 246, "DrawRowBlocks step %d", step);
  gallery::Label(220, 246, "DrawSkipRows -4 (random gaps)");
  gallery::Label(430, 246, "DrawJitter amount %d", jitter);
}

void RollAndFlips() {
  Tick();
  gallery::Backdrop();
  vuDraw::DrawRoll(30, 60, 1, 60, gallery::Photo(), 0, 0, 256, 256);
  gallery::Label(30, 322, "DrawRoll forward, 60 rows a second");
  const char* const modes[4] = {"plain", "mirrored", "upside down", "turned 180"};
  for (int mode = 0; mode < 4; ++mode) {
    // Lays the modes out two by two: mode 1 lands at (480, 60), mode 2 at (330, 210).
    const int x = 330 + (mode % 2) * 150, y = 60 + (mode / 2) * 150;
    vuDraw::DrawFlipped(x, y, mode, gallery::Sprite(), 0, 0, 64, 64);
    gallery::Label(x, y + 70, "DrawFlipped %d", mode);
    gallery::Label(x, y + 84, "%s", modes[mode]);
  }
}

// ---- rotation and distortion --------------------------------------------------------------------

void Rotation() {
  Tick();
  gallery::Backdrop();
  // 45 degrees a second, a full turn in 8 seconds; the remainder keeps it within 0 to 359.
  const int angle = static_cast<int>(clock * 45) % 360;
  // Swings between 0.3 and 1.3, so it never reaches zero or turns negative.
  const float zoom = 0.8f + 0.5f * std::sin(clock * 1.5f);
  vuDraw::DrawRotated(0, 0, 320, 228, angle, gallery::Photo(), 0, 0, 256, 256);
  // Turns against its neighbour: 90 becomes 270. The outer remainder matters at angle 0, where 360
  // - 0 would otherwise pass 360.
  vuDraw::DrawRotatedZoom(320, 0, 640, 228, (360 - angle) % 360, zoom, gallery::Photo(), 0, 0, 256,
                          256);
  vuDraw::DrawRotatedTiled(0, 228, 320, 456, angle, gallery::Sprite(), 0, 0, 64, 64);
  vuDraw::DrawRotatedZoomTiled(320, 228, 640, 456, angle, zoom, gallery::Sprite(), 0, 0, 64, 64);
  gallery::Tag(6, 6, "DrawRotated %d degrees", angle);
  gallery::Tag(326, 6, "DrawRotatedZoom %d degrees, zoom %.2f", (360 - angle) % 360, zoom);
  gallery::Tag(6, 234, "DrawRotatedTiled %d degrees", angle);
  gallery::Tag(326, 234, "DrawRotatedZoomTiled %d degrees, zoom %.2f", angle, zoom);
}

void Floor() {
  Tick();
  // The floor starts at row 160, so the rows above are filled here each frame; without a Backdrop
  // call they would keep old pixels.
  vuDraw::FillRect(0, 0, 640, 160, gallery::Pixel(0x803020));
  const int angle = static_cast<int>(clock * 20) % 360;
  vuDraw::DrawFloor(0, 160, 640, 456, angle, 0.3f, 0.012f, 0.3f, 0.012f, 1.0f, 0.9f, 0.8f,
                    gallery::Photo(), 0, 0, 256, 256);
  gallery::Label(8, 8, "DrawFloor rows 160-456, angle %d", angle);
  gallery::Label(8, 24, "zoom 0.3 each way, growing 0.012 a row; colour factors 1, 0.9, 0.8");
}

void RippleAndSmear() {
  Tick();
  gallery::Backdrop();
  // Between 12 and 36, since the cast truncates a swing of at most 12 either way.
  const int amplitude = 24 + static_cast<int>(12 * std::sin(clock * 3));
  vuDraw::DrawRipple(30, 40, amplitude, 9, 1, 1.0f, 0.0f, gallery::Photo(), 0, 0, 256, 256);
  gallery::Label(30, 340, "DrawRipple amplitude %d, frequency 9,", amplitude);
  gallery::Label(30, 354, "step 1, scale 1, shear 0");
  // Climbs from 20 to 59 at ten a second, then drops back to 20 every 4 seconds. Both smears share
  // it, so they differ only in direction and place.
  const int index = 20 + static_cast<int>(clock * 10) % 40;
  vuDraw::DrawSmear(420, 220, 0, index, gallery::Sprite(), 0, 0, 64, 64);
  vuDraw::DrawSmear(340, 40, 3, index, gallery::Sprite(), 0, 0, 64, 64);
  gallery::Label(420, 290, "DrawSmear 0 (right), index %d", index);
  gallery::Label(340, 110, "DrawSmear 3 (up), index %d", index);
}

// The tunnel is built once per visit, ahead of the first DrawTunnel. The sizes given must match
// what Tunnel draws: the 256 x 256 photo and the 640 x 456 area above the caption.
void EnterTunnel() {
  Restart();
  vuDraw::BuildTunnel(256, 256, 640, 456, -1, -1, -1, 0, 0, 0);
}
void Tunnel() {
  Tick();
  // Offsets in whole steps, 40 and 160 a second, not wrapped here: v passes the texture's 256
  // after 1.6 seconds and keeps growing until the page is entered again.
  const int u = static_cast<int>(clock * 40), v = static_cast<int>(clock * 160);
  vuDraw::DrawTunnel(0, 0, u, v, gallery::Photo());
  gallery::Tag(8, 8, "DrawTunnel offsets %d, %d; BuildTunnel 256 x 256 texture, 640 x 456", u, v);
}

// ---- wipes --------------------------------------------------------------------------------------

// Each kind opens, then closes; between frames the clip rectangle goes back to the full screen
// so the caption shows, and the wipe's own rectangle is put back before it moves again.
int wipeKind = 0;
// Direction of the wipe now running; Wipes flips it each time one ends.
bool wipeClosing = false;
vuPlatform::Rect wipeClip{0, 0, 640, 456};

// Leaves the state as if a closing wipe of kind 0 had just ended, so the first frame moves on to
// kind 1 and opens it. Starting with wipeClosing false would instead begin by closing kind 0.
void EnterWipes() {
  Restart();
  vuDraw::CancelWipe();
  vuDraw::SetClip(0, 0, 640, 456);
  wipeKind = 0;
  wipeClosing = true;
  wipeClip = {0, 0, 640, 456};
}

void Wipes() {
  Tick();
  // Must come before UpdateWipe, which would otherwise carry on from the full-screen rectangle set
  // at the end of the last frame.
  vuDraw::state.clipRect = wipeClip;
  if (vuDraw::state.wipeState <= 0) {
    // The kind advances only after a closing, so each one opens and closes before the next: 1
    // open, 1 close, 2 open. After 9 the remainder is 0 and the kind returns to 1.
    if (wipeClosing) wipeKind = wipeKind % 9 + 1;
    wipeClosing = !wipeClosing;
    vuDraw::StartWipe(wipeClosing ? 1 : 0, wipeKind, 400, 60);
  }
  // Moves the rectangle before anything is drawn, so this frame's picture is cut to the new
  // position.
  vuDraw::UpdateWipe();
  vuDraw::FillRect(0, 0, 640, 456, gallery::Pixel(0x101010));
  // Six copies of the photo cover the area; the last column and row run past 640 and 456.
  for (int y = 0; y < 456; y += 256)
    for (int x = 0; x < 640; x += 256) vuDraw::Draw(x, y, gallery::Photo(), 0, 0, 256, 256);
  // Saved before SetClip below overwrites it; swapping the two would lose the wipe's progress.
  wipeClip = vuDraw::state.clipRect;
  // Down to 480, not 456, because the caption bar drawn after the page occupies the last 24 rows.
  vuDraw::SetClip(0, 0, 640, 480);
  // Indexed by kind; entry 0 is a filler, as kinds run from 1 to 9.
  static const char* const kEdges[10] = {"",
                                         "the top edge",
                                         "the bottom edge",
                                         "the left edge",
                                         "the right edge",
                                         "top and bottom together",
                                         "left and right together",
                                         "all four edges",
                                         "top and bottom to a band, then the sides",
                                         "the sides to a band, then top and bottom"};
  gallery::Tag(8, 8, "StartWipe %s, kind %d, 400 pixels a second, band 60: %s",
               wipeClosing ? "closing" : "opening", wipeKind, kEdges[wipeKind % 10]);
}

}  // namespace

// These lines run before main, and the order numbers, not their position here, decide where each
// page appears. None passes a leave hook, so nothing is undone when the page is turned.
GALLERY_PAGE(200, "geometry-wave", "geometry: wave and interlaced wave", Restart, Waves);
GALLERY_PAGE(201, "geometry-tiled-scroll", "geometry: tiled scroll", Restart, TiledScroll);
GALLERY_PAGE(202, "geometry-wave-scroll", "geometry: wave scroll and tiled wave scroll", Restart,
             WaveScrolls);
GALLERY_PAGE(203, "geometry-row-effects", "geometry: row blocks, skipped rows, jitter", Restart,
             RowEffects);
GALLERY_PAGE(204, "geometry-roll-flip", "geometry: roll and the four flips", Restart, RollAndFlips);
GALLERY_PAGE(205, "geometry-rotation", "geometry: rotated, zoomed, tiled", Restart, Rotation);
GALLERY_PAGE(206, "geometry-floor", "geometry: floor", Restart, Floor);
GALLERY_PAGE(207, "geometry-ripple-smear", "geometry: ripple and smear", Restart, RippleAndSmear);
// This page and the next need their own enter hooks because they have more to set up than the
// clock; both call Restart themselves.
GALLERY_PAGE(208, "geometry-tunnel", "geometry: tunnel", EnterTunnel, Tunnel);
GALLERY_PAGE(209, "geometry-wipes", "geometry: the nine wipes", EnterWipes, Wipes);
