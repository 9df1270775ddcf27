// Finding font files through fontconfig, and the process-wide FreeType library.
#pragma once

#include <memory>
#include <optional>
#include <string>

// clang-format off
#include <ft2build.h>
#include FT_FREETYPE_H
// clang-format on

namespace platform::text {

// One FreeType library for the process. Faces keep a reference to it so that
// it outlives every face, whatever the order of static destruction.
class FtLibrary {
 public:
  FtLibrary();
  ~FtLibrary();
  FtLibrary(const FtLibrary&) = delete;
  FtLibrary& operator=(const FtLibrary&) = delete;
  FT_Library get() const { return lib_; }
  bool ok() const { return lib_ != nullptr; }

 private:
  FT_Library lib_ = nullptr;
};
std::shared_ptr<FtLibrary> SharedFtLibrary();

// A face inside a font file, as fontconfig names it.
struct FontFile {
  std::string path;
  int index = 0;
  bool embolden = false;  // fontconfig asks for synthetic bold
  bool oblique = false;   // fontconfig asks for synthetic slant
  bool operator==(const FontFile&) const = default;
};

struct FontRequest {
  std::string family;  // UTF-8; empty means sans-serif
  bool bold = false;
  bool italic = false;
};

// The best installed face for the request (falling back to sans-serif);
// nullopt when fontconfig knows no scalable face at all.
std::optional<FontFile> MatchFontFile(const FontRequest& request);

// A face that has the character, preferring faces close to the request;
// nullopt when no installed face has it. Remembered per character.
std::optional<FontFile> FallbackFontFile(const FontRequest& request, char32_t ch);

// The installed colour emoji face (fontconfig's "emoji" family); nullopt
// when there is none. Looked up once.
std::optional<FontFile> EmojiFontFile();

}  // namespace platform::text
