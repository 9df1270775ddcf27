// The application icon for desktops: the splash's speech bubble and "Z" on a
// rounded tile of its sky, drawn at any size with an alpha channel, and the
// same drawing as SVG.
#pragma once

#include <string>
#include <vector>

namespace artwork {

// Straight (not premultiplied) RGBA, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // 4 bytes a pixel
};

RgbaImage DrawIcon(int size);
std::string IconSvg();

}  // namespace artwork
