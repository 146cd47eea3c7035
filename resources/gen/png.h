// PNG writer for the desktop icons: RGBA, 8 bits a channel, the picture stored in uncompressed
// deflate blocks, so it needs no image library. Black is the icon's transparent colour.
#pragma once
#include <string>

#include "image.h"

namespace art {

std::string EncodePngKeyed(const Image& image);

}  // namespace art
