// Helpers for drawing tests: a memory context with its own bitmap, and
// pictures written as text so expected pixels read like the drawing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/gdi.h"

namespace gdi_test {

using namespace platform;

// A memory context drawing into a fresh w x h bitmap filled with `fill`.
class MemCanvas {
 public:
  MemCanvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateCompatibleBitmap(dc_, w, h);
    old_ = SelectObject(dc_, bmp_);
    Clear(fill);
  }
  ~MemCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  MemCanvas(const MemCanvas&) = delete;
  MemCanvas& operator=(const MemCanvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bmp_; }
  int width() const { return w_; }
  int height() const { return h_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  void Clear(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, w_, h_};
    FillRect(dc_, &r, b);
    DeleteObject(b);
  }
  // One character per pixel: the colour's letter in `legend`, '?' for others.
  std::vector<std::string> Picture(const std::vector<std::pair<char, COLORREF>>& legend) const {
    std::vector<std::string> rows;
    for (int y = 0; y < h_; ++y) {
      std::string row;
      for (int x = 0; x < w_; ++x) {
        char ch = '?';
        for (const auto& [letter, colour] : legend) {
          if (At(x, y) == colour) ch = letter;
        }
        row.push_back(ch);
      }
      rows.push_back(row);
    }
    return rows;
  }

 private:
  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HBITMAP old_ = nullptr;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Legend for pictures: '.' white, '#' black, 'r' red, 'g' green, 'b' blue.
inline const std::vector<std::pair<char, COLORREF>>& Legend() {
  static const std::vector<std::pair<char, COLORREF>> legend = {
      {'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'g', kGreen}, {'b', kBlue}};
  return legend;
}

}  // namespace gdi_test
