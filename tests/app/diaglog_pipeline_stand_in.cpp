// Until the display pipeline is merged, the test binary stands in for its
// RIDodajLinie and records each line. Weak: the real one, once linked in,
// takes its place (then this file goes and the socket tests read the status
// tab instead).
#include "diaglog_pipeline_stand_in.h"

#include "display/pipeline.h"

std::vector<ShownLine>& ShownLines() {
  static std::vector<ShownLine> lines;
  return lines;
}

__attribute__((weak)) int RIDodajLinie(platform::HWND, std::u16string_view target, std::u16string_view text,
                                       platform::COLORREF colour) {
  ShownLines().push_back({std::u16string(target), std::u16string(text), colour});
  return 1;
}
