// The window-mode query and the start-up check that a windowed run has enough colours on the
// desktop, offering full screen (for this run, or remembered in a file) or ending the program.
#include "app/app.h"
#include "base/system.h"
#include "draw/draw.h"

namespace vuSystem {
namespace {

const char* const kColourNames[] = {"16", "256", "65536", "1670万"};

// The colour-count level of a drawing depth; -1 for a depth the check knows nothing about.
int DepthLevel(int bits) {
  switch (bits) {
    case 8: return 1;
    case 16: return 2;
    case 24:
    case 32: return 3;
    default: return -1;
  }
}

}  // namespace

int IsWindowed() { return state.fullScreen == 0 ? 1 : 0; }

int CheckDisplayMode(const char* file) {
  if (file == nullptr) file = "";
  const int bits = vuDraw::state.displayBits;
  const int level = DepthLevel(bits);
  if (level < 0 || !IsWindowed() || GetDesktopBits() >= bits) return 1;
  Message(
      "　ウィンドウ状態で実行しようとしていますが、"
      "画面が%s色以下に設定されています。\n"
      "正しく動作させるには、%s色以上に設定するか、"
      "フルスクリーンで実行させて下さい。",
      kColourNames[level - 1], kColourNames[level]);
  const bool forThisRun = file[0] == '*' && file[1] == '\0';
  if (file[0] != '\0') {
    const char* question = forThisRun ? "フルスクリーンに切り換えますか？"
                                      : "フルスクリーンに設定し直しますか？";
    if (Ask("%s", question)) {
      if (!forThisRun) WriteInt(file, 1);
      state.fullScreen = 1;
      return 1;
    }
  }
  Shutdown();
  return 0;
}

}  // namespace vuSystem
