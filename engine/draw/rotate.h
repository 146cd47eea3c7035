// Rotation and distortion blitters: turned, zoomed and tiled copies, the perspective floor,
// the ripple, the edge smear and the table-driven tunnel. All draw 16-bit pixels into the
// locked back buffer, 0 transparent, and return 1 when done or nothing is visible, 0 when a
// surface could not be locked.
#pragma once
#include <cstdint>
#include <memory>

namespace vuDraw {

inline constexpr int kTunnelEntries = 640 * 480;

struct TunnelEntry {
  int16_t u = 0;
  int16_t v = 0;
};

struct TunnelState {
  std::unique_ptr<TunnelEntry[]> tunnelTable;  // kTunnelEntries, made by the first BuildTunnel
  // Each entry as one index v x texWidth + u, into the texture laid out without padding.
  std::unique_ptr<uint32_t[]> tunnelIndex;
  int tunnelTexWidth = 0;
  int tunnelTexHeight = 0;
  int tunnelWidth = 0;
  int tunnelHeight = 0;
};

int DrawRotated(int left, int top, int right, int bottom, int angle, int obj, int srcLeft,
                int srcTop, int srcRight, int srcBottom);
int DrawRotatedTiled(int left, int top, int right, int bottom, int angle, int obj, int srcLeft,
                     int srcTop, int srcRight, int srcBottom);
int DrawRotatedZoom(int left, int top, int right, int bottom, int angle, float zoom, int obj,
                    int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawRotatedZoomTiled(int left, int top, int right, int bottom, int angle, float zoom, int obj,
                         int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawFloor(int left, int top, int right, int bottom, int angle, float zoomX, float zoomXStep,
              float zoomY, float zoomYStep, float factorR, float factorG, float factorB, int obj,
              int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawRipple(int x, int y, int amplitude, int frequency, int step, float scale, float shear,
               int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// Modes 0 to the right, 1 to the left, 2 downwards, 3 upwards.
int DrawSmear(int x, int y, int mode, int index, int obj, int srcLeft, int srcTop, int srcRight,
              int srcBottom);
void BuildTunnel(int texWidth, int texHeight, int tableWidth, int tableHeight, int centreX,
                 int centreY, int period, int centreMotion, int distanceKind, int depthKind);
int DrawTunnel(int x, int y, int offsetU, int offsetV, int obj);

}  // namespace vuDraw
