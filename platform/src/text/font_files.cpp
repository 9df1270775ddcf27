/*
 * Answers font requests with a file path and face index from fontconfig, and owns the process's
 * FreeType library. A lookup builds a pattern from the request and runs the substitutions over it,
 * then either takes the best match or walks a sorted list for the first face that covers a
 * character. The chosen pattern is reduced to a plain FontFile, so no fontconfig object reaches
 * the caller. The configuration, sorted lists and fallback answers are function-level statics,
 * built on first use and kept until exit.
 */
#include "text/font_files.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <tuple>
#include <unordered_map>

namespace platform::text {

FtLibrary::FtLibrary() {
  // The handle is forced to null on failure, which is what ok() reports and what makes the
  // destructor skip the release.
  if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
}

FtLibrary::~FtLibrary() {
  if (lib_) FT_Done_FreeType(lib_);
}

std::shared_ptr<FtLibrary> SharedFtLibrary() {
  static const std::shared_ptr<FtLibrary> library = std::make_shared<FtLibrary>();
  return library;
}

namespace {

// The fontconfig configuration, loaded once and kept for the process.
class FcSession {
 public:
  // Null when loading fails. The public lookups test for that first, because fontconfig takes a
  // null configuration to mean its current default one.
  FcSession() : config_(FcInitLoadConfigAndFonts()) {}
  ~FcSession() {
    if (config_) FcConfigDestroy(config_);
  }
  FcSession(const FcSession&) = delete;
  FcSession& operator=(const FcSession&) = delete;
  FcConfig* get() const { return config_; }

 private:
  FcConfig* config_;
};

FcConfig* Config() {
  static FcSession session;
  return session.get();
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

PatternPtr RequestPattern(const FontRequest& request) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  // The conditional yields a temporary string whichever way it goes; binding it to the reference
  // keeps it alive to the end of the function, and fontconfig copies the text when it is added.
  const std::string& family = request.family.empty() ? std::string("sans-serif") : request.family;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // This ranks candidates and does not filter them, so a bitmap-only face can still win;
  // FontFace::Create checks units_per_EM for that case.
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  return pattern;
}

std::optional<FontFile> FileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FontFile out;
  // The string belongs to the pattern, so it is copied here before the caller lets the pattern go.
  out.path = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) out.embolden = embolden;
  FcMatrix* matrix = nullptr;
  // A synthetic slant arrives as a shear: an upright matrix has xy 0, while an xy of 0.2 sets
  // oblique.
  if (FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix)
    out.oblique = matrix->xy != 0;
  return out;
}

bool Prepare(FcPattern* pattern) {
  // The configuration's rules run before the defaults, which fill in only what is still unset;
  // matching and sorting expect both to have been applied.
  if (!FcConfigSubstitute(Config(), pattern, FcMatchPattern)) return false;
  FcDefaultSubstitute(pattern);
  return true;
}

// Every installed face in order of closeness to a request, sorted once per
// request: a fallback search is then a walk over their character sets.
struct SortedFaces {
  // Kept beside the fonts because SearchFallback needs the same pattern to prepare the face it
  // picks.
  PatternPtr pattern;
  FontSetPtr fonts;
};

const SortedFaces* SortedFor(const FontRequest& request) {
  static std::map<std::tuple<std::string, bool, bool>, SortedFaces> sorted;
  const auto key = std::make_tuple(request.family, request.bold, request.italic);
  // Map nodes do not move and entries are not erased, so the returned pointer stays valid.
  // Failures are not stored, and a later call tries again.
  if (auto it = sorted.find(key); it != sorted.end()) return &it->second;
  SortedFaces faces;
  faces.pattern = RequestPattern(request);
  if (!faces.pattern || !Prepare(faces.pattern.get())) return nullptr;
  FcResult result = FcResultNoMatch;
  faces.fonts.reset(FcFontSort(Config(), faces.pattern.get(), FcFalse, nullptr, &result));
  if (!faces.fonts) return nullptr;
  return &sorted.emplace(key, std::move(faces)).first->second;
}

std::optional<FontFile> SearchFallback(const FontRequest& request, char32_t ch) {
  const SortedFaces* faces = SortedFor(request);
  if (!faces) return std::nullopt;
  for (int i = 0; i < faces->fonts->nfont; ++i) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(faces->fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    if (!FcCharSetHasChar(charset, ch)) continue;
    // A sorted entry is the bare installed face. Preparing it merges in the request and applies
    // the font rules, which is where the embolden and matrix values read by FileOf come from.
    PatternPtr font(FcFontRenderPrepare(Config(), faces->pattern.get(), faces->fonts->fonts[i]));
    if (font) return FileOf(font.get());
  }
  return std::nullopt;
}

}  // namespace

std::optional<FontFile> MatchFontFile(const FontRequest& request) {
  if (!Config()) return std::nullopt;
  PatternPtr pattern = RequestPattern(request);
  if (!pattern || !Prepare(pattern.get())) return std::nullopt;
  FcResult result = FcResultNoMatch;
  PatternPtr font(FcFontMatch(Config(), pattern.get(), &result));
  if (!font) return std::nullopt;
  return FileOf(font.get());
}

std::optional<FontFile> FallbackFontFile(const FontRequest& request, char32_t ch) {
  if (!Config()) return std::nullopt;
  // Keyed by character and style: the first answer stands for the process.
  static std::unordered_map<std::uint64_t, std::optional<FontFile>> chosen;
  // The two low bits hold the style and the character sits above them: U+05D0 in bold gives 0x5D0
  // << 2 | 1 = 0x1741, and in bold italic 0x1743.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(ch) << 2) | (request.bold ? 1u : 0u) | (request.italic ? 2u : 0u);
  if (auto it = chosen.find(key); it != chosen.end()) return it->second;
  auto file = SearchFallback(request, ch);
  // An empty answer is stored too, so a character that no face covers does not repeat the walk.
  chosen.emplace(key, file);
  return file;
}

std::optional<FontFile> EmojiFontFile() {
  static const std::optional<FontFile> file = [] {
    FontRequest request;
    request.family = "emoji";
    // Matching returns the closest face even if it is no emoji font, so FontFace::EmojiSlot still
    // checks for colour before using it.
    return MatchFontFile(request);
  }();
  return file;
}

}  // namespace platform::text
