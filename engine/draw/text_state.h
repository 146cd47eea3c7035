// vuDraw state of the text services: fonts, colours and the frame-rate overlay.
#pragma once

namespace vuDraw {

struct TextState {};

}  // namespace vuDraw
