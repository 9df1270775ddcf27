// Faces shared between equal font descriptions.
#include <map>
#include <tuple>

#include "gdi/objects.h"
#include "platform/error.h"
#include "text/font_face.h"
#include "text/text_internal.h"

namespace platform::detail {

namespace {

using FaceKey = std::tuple<std::u16string, LONG, bool, bool>;

// Only A to Z are folded, so names that differ in the case of those letters share a face. Weights
// form two groups: 400 and 500 share a face, 600 and 700 another.
FaceKey KeyOf(const LOGFONT& desc) {
  std::u16string name;
  for (WCHAR c : desc.lfFaceName) {
    if (c == 0) break;
    name.push_back(c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c);
  }
  return {name, desc.lfHeight, desc.lfWeight >= 600, desc.lfItalic != 0};
}

// A handful of descriptions are used over and over; a program that makes
// many distinct ones gets the unused faces dropped.
constexpr size_t kMaxFaces = 64;

std::map<FaceKey, std::shared_ptr<FontFace>>& Faces() {
  static std::map<FaceKey, std::shared_ptr<FontFace>> faces;
  return faces;
}

void DropUnused(std::map<FaceKey, std::shared_ptr<FontFace>>& faces) {
  for (auto it = faces.begin(); it != faces.end();) {
    // A count of 1 means that only the map holds the face; one in use by a font stays.
    if (it->second.use_count() == 1)
      it = faces.erase(it);
    else
      ++it;
  }
}

}  // namespace

std::shared_ptr<FontFace> FaceForLogFont(const LOGFONT& desc) {
  auto& faces = Faces();
  const FaceKey key = KeyOf(desc);
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  auto face = FontFace::Create(desc);
  // A failure is not stored, so the next request tries again.
  if (!face) return nullptr;
  // The limit is soft: if all 64 faces are in use, none is dropped and the map grows.
  if (faces.size() >= kMaxFaces) DropUnused(faces);
  faces.emplace(key, face);
  return face;
}

std::shared_ptr<FontFace> DefaultFace() {
  static const std::shared_ptr<FontFace> face = [] {
    LOGFONT desc;
    desc.lfHeight = -12;  // as the stock system font
    return FaceForLogFont(desc);
  }();
  return face;
}

FontFace* FaceOf(HDC hdc) {
  if (!hdc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Font* font = hdc->font;
  if (!font) {
    auto face = DefaultFace();
    if (!face) return nullptr;
    return face.get();
  }
  // Looked up at first use and then held by the font, which keeps the returned raw pointer valid.
  if (!font->face) font->face = FaceForLogFont(font->desc);
  return font->face.get();
}

}  // namespace platform::detail
