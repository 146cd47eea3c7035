// The graphics half of the screen set-up: the display device and its 16-bit mode, the primary
// surface, back buffer and the four engine sprites, the pixel-format fields and lookup tables.
// Also the shutdown's release of all of it. vuDraw::Screen (app/services.cpp) runs this first
// and then starts the other services.
#include <cstring>

#include "draw/draw.h"
#include "base/system.h"

namespace vuDraw {

State state;

void ResetState() {
  state = State{};
  state.errorRaised = 0;
}

namespace {

const char kSource[] = "vuDraw::Screen";

// The keys are held while a transition runs or the backdrop viewer is shown. The input records
// below learn it here, before any key can arrive.
int TransitionRunning() { return state.transitionStep != 0; }
int BackdropShown() { return state.backdropActive; }
const bool inputHoldLinked = (vuSystem::SetInputHold({TransitionRunning, BackdropShown}), true);

// The device offers 16-bit modes only, in the display's own layout (5-6-5 or 5-5-5).
bool SetDisplayMode(int width, int height, int bits) {
  if (bits != 16 || width <= 0 || height <= 0) return false;
  if (width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
  state.pixelFormat = vuPlatform::DisplayFormat();
  return true;
}

bool SetModeWithFallbacks(int width, int height) {
  if (SetDisplayMode(width, height, state.displayBits)) return true;
  if (state.displayBitsFallback1 == 0) return false;
  state.displayBits = state.displayBitsFallback1;
  if (SetDisplayMode(width, height, state.displayBits)) return true;
  if (state.displayBitsFallback2 == 0) return false;
  state.displayBits = state.displayBitsFallback2;
  return SetDisplayMode(width, height, state.displayBits);
}

struct EngineSprite {
  const char* name;
  bool systemMemory;
  const char* failure;
};

bool CreateEngineSprites(bool memoryFlag) {
  const EngineSprite sprites[4] = {
      {"内部用１", memoryFlag, "Bufferスプライトが生成できません"},
      {"内部用２", memoryFlag, "Screenスプライトが生成できません"},
      {"内部用３", true, "Fontスプライトが生成できません"},
      {"内部用４", true, "Fontバッファスプライトが生成できません"},
  };
  for (int h = 0; h < 4; ++h) {
    DrawObject* entry = &state.drawObjects[h];
    entry->surface = CreateSurface(state.screenWidth, state.screenHeight, state.pixelFormat,
                                   sprites[h].systemMemory);
    if (!entry->surface) {
      vuSystem::ReportError(kSource, sprites[h].failure);
      return false;
    }
    ApplyColorKey(entry->surface.get(), 0);
    std::strcpy(entry->name, sprites[h].name);
    entry->colorKey = 0;
    entry->fromPack = 0;
    entry->memoryKind = 2;
    entry->width = static_cast<uint16_t>(state.screenWidth);
    entry->height = static_cast<uint16_t>(state.screenHeight);
  }
  return true;
}

uint16_t LowestBit(uint32_t mask) {
  if (mask == 0) return 0;
  uint16_t shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  return shift;
}

void DeriveFormatFields() {
  const vuPlatform::PixelFormat& f = state.backBuffer->format;
  state.redMask = f.redMask;
  state.greenMask = f.greenMask;
  state.blueMask = f.blueMask;
  state.redShift = LowestBit(f.redMask);
  state.greenShift = LowestBit(f.greenMask);
  state.blueShift = LowestBit(f.blueMask);
  state.redMax = f.redMask >> state.redShift;
  state.greenMax = f.greenMask >> state.greenShift;
  state.blueMax = f.blueMask >> state.blueShift;
  // A 5-bit value fills the top of a 6-bit field.
  state.red5Shift = static_cast<uint16_t>(state.redShift + (state.redMax == 63 ? 1 : 0));
  state.green5Shift = static_cast<uint16_t>(state.greenShift + (state.greenMax == 63 ? 1 : 0));
  state.blue5Shift = static_cast<uint16_t>(state.blueShift + (state.blueMax == 63 ? 1 : 0));
  state.halfMask = (state.redMax >> 1) << state.redShift |
                   (state.greenMax >> 1) << state.greenShift |
                   (state.blueMax >> 1) << state.blueShift;
  state.halfMaskPair = state.halfMask << 16 | state.halfMask;
  state.whitePixel = state.redMax << state.redShift | state.greenMax << state.greenShift |
                     state.blueMax << state.blueShift;
}

}  // namespace

int SetUpScreen(int width, int height, int type) {
  state.directDraw = 0;
  state.primarySurface.reset();
  state.backBuffer.reset();
  state.errorRaised = 0;
  state.screenWidth = width;
  state.screenHeight = height;
  state.clipRect = {0, 0, width, height};
  // The one device is our own software device; it does everything but is not "hardware".
  state.hardwareDevice = 0;
  state.directDraw = 1;
  bool memoryFlag = !(type == 1 || type == 3);
  if (!SetModeWithFallbacks(width, height))
    return vuSystem::ReportError(kSource, "解像度が変更できません");
  // The visible screen belongs to the platform; the primary surface only describes it.
  state.primarySurface = std::make_unique<Surface>();
  state.primarySurface->width = width;
  state.primarySurface->height = height;
  state.primarySurface->format = state.pixelFormat;
  state.backBuffer = CreateSurface(width, height, state.pixelFormat, memoryFlag);
  if (!state.backBuffer) return vuSystem::ReportError(kSource, "裏画面が生成できません");
  if (type == 3) memoryFlag = true;
  if (!CreateEngineSprites(memoryFlag)) return 0;
  state.stretchAvailable = 1;
  DeriveFormatFields();
  BuildSineTable();
  if (vuSystem::GetDesktopBits() == 16) BuildPixelTables();
  for (int h = kFirstLoadedObject; h < kDrawObjectCount; ++h)
    ResetObjectEntry(&state.drawObjects[h]);
  state.backdropImage = 0;
  state.backdropTile = 0;
  state.presentSource = {0, 0, width, height};
  const int ox = vuSystem::state.originX, oy = vuSystem::state.originY;
  state.presentDest = {ox, oy, ox + width, oy + height};
  return 1;
}

void SetVSync(int flag) { state.vsyncWait = flag; }

void RequestDisplayBits(int bits, int fallback1, int fallback2) {
  state.displayBits = bits;
  state.displayBitsFallback1 = fallback1;
  state.displayBitsFallback2 = fallback2;
}

void ReleaseGraphics() {
  if (!state.directDraw) return;
  for (int h = 0; h < kDrawObjectCount; ++h)
    if (state.drawObjects[h].surface) ResetObjectEntry(&state.drawObjects[h]);
  state.primarySurface.reset();
  state.backBuffer.reset();
  state.directDraw = 0;
}

}  // namespace vuDraw

namespace vuSystem {

// The display mode's depth once the 16-bit screen is set up, else the desktop's.
int GetDesktopBits() {
  if (vuDraw::state.directDraw) return vuDraw::state.displayBits;
  return vuPlatform::DesktopBits();
}

}  // namespace vuSystem
