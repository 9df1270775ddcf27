// What the text module offers the rest of the platform, and its own layers.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace platform {

struct FontFace;

namespace detail {
// The face for a font description, shared between equal descriptions so the
// glyph cache survives fonts being created and deleted on every paint. Null
// with the last error set when no face can be opened.
std::shared_ptr<FontFace> FaceForLogFont(const LOGFONT& desc);
// The face used when a context has no font selected: the stock system font
// (sans-serif, 12-pixel em).
std::shared_ptr<FontFace> DefaultFace();
// The face of the font selected into a context (resolved on first use).
FontFace* FaceOf(HDC hdc);
}  // namespace detail

namespace text {

// Width of the text; cumulative[i] (when given, one entry per UTF-16 unit)
// receives the width of units 0..i. Both units of a pair get the same value.
int Measure(FontFace& face, std::u16string_view text, int* cumulative);

// How many UTF-16 units fit in maxExtent; a pair, and a shaped cluster
// (whose units share one extent), fits whole or not at all.
int FitCount(FontFace& face, std::u16string_view text, int maxExtent);
// The same over cumulative extents as Measure gives them.
int FitCount(const std::vector<int>& extents, int maxExtent);

// Glyphs blended in `color` over the surface, pen starting at x with the
// baseline at y, never outside clip (target coordinates within the surface).
// advances (one per unit, nullable) override the glyphs' own advances.
void DrawRun(Surface& surface, const RECT& clip, int x, int baseline, FontFace& face,
             std::u16string_view text, const int* advances, COLORREF color);

// Fills the part of r inside clip with a colour.
void FillClipped(Surface& surface, const RECT& clip, const RECT& r, COLORREF color);

}  // namespace text

}  // namespace platform
