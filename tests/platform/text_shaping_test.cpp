// Shaped text: HarfBuzz glyphs and advances, right-to-left runs inside a
// left-to-right line, clusters kept whole, measuring and drawing in agreement.
#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "text/font_face.h"
#include "text/shaping.h"
#include "text/text_internal.h"
#include "text/utf16.h"
#include "text_fixture.h"

namespace texttest {
namespace {

using platform::text::ShapedText;

struct HbGlyph {
  unsigned index;
  int cluster, dx, dy, ax;
};

struct PipeCloser {
  void operator()(FILE* f) const { pclose(f); }
};

std::string Run(const std::string& command) {
  std::unique_ptr<FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
  if (!pipe) return {};
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
  return out;
}

bool HaveHbShape() {
  return !Run("command -v hb-shape 2>/dev/null").empty();
}

// What hb-shape prints for the text (JSON glyphs in drawing order).
std::vector<HbGlyph> HbShape(const std::string& fontFile, const std::string& options,
                             const std::string& utf8) {
  const std::string out = Run("hb-shape --font-file='" + fontFile + "' " + options +
                              " --no-glyph-names --output-format=json '" + utf8 + "'");
  static const std::regex glyph(R"re("g":(\d+),"cl":(\d+),"dx":(-?\d+),"dy":(-?\d+),"ax":(-?\d+))re");
  std::vector<HbGlyph> glyphs;
  for (std::sregex_iterator it(out.begin(), out.end(), glyph), end; it != end; ++it)
    glyphs.push_back({static_cast<unsigned>(std::stoul((*it)[1])), std::stoi((*it)[2]), std::stoi((*it)[3]),
                      std::stoi((*it)[4]), std::stoi((*it)[5])});
  return glyphs;
}

int Px(int v) {
  return (v + 32) >> 6;
}

// Each glyph's pen from the left of the text, as ours are drawn.
std::vector<int> OurPens(const ShapedText& shaped) {
  std::vector<int> pens;
  int left = 0;
  for (const auto& cluster : shaped.clusters) {
    for (int i = cluster.glyphBegin; i < cluster.glyphEnd; ++i) pens.push_back(left + shaped.glyphs[i].x);
    left += cluster.width;
  }
  return pens;
}

// Text with lone surrogates, which no literal can hold.
std::u16string Units(std::initializer_list<char16_t> units) {
  return std::u16string(units);
}

std::string Utf8(const std::u16string& text) {
  return platform::text::Utf8FromUtf16(text);
}

class TextShaping : public TextCanvas {
 protected:
  void SetUp() override {
    TextCanvas::SetUp();
    UseFont(13);
  }

  FontFace& Face() { return *detail::FaceOf(dc_); }

  std::vector<int> Extents(const std::u16string& text, int* fit = nullptr, int maxExtent = -1) {
    std::vector<int> dx(text.size() + 1, -1);
    int f = 0;
    SIZE size{};
    EXPECT_TRUE(GetTextExtentExPoint(dc_, text.c_str(), static_cast<int>(text.size()), maxExtent, &f,
                                     dx.data(), &size));
    if (fit) *fit = f;
    EXPECT_EQ(dx[text.size()], -1) << "wrote past the last unit";
    dx.pop_back();
    if (!text.empty()) {
      EXPECT_EQ(size.cx, dx.back());
    }
    return dx;
  }

  // Unit indices where clusters start (and the end), read from the extents:
  // the units of one cluster share one extent.
  std::vector<size_t> Boundaries(const std::u16string& text) {
    const ShapedText& shaped = platform::text::Shape(Face(), text);
    std::set<size_t> starts;
    for (const auto& c : shaped.clusters) starts.insert(static_cast<size_t>(c.first));
    starts.insert(text.size());
    return {starts.begin(), starts.end()};
  }

  // Ink of the text drawn alone at x.
  std::vector<std::uint32_t> Drawn(int x, const std::u16string& text, const int* dx = nullptr) {
    Clear(kPaper);
    Out(x, 10, text, dx);
    return Snapshot();
  }
};

const std::u16string kArabic = u"\u0633\u0644\u0627\u0645";  // "salaam": joined, with a lam-alef
const std::u16string kFlag = u"\U0001F1EB\U0001F1F7";        // the French flag

TEST_F(TextShaping, ArabicWordMatchesHbShape) {
  if (!HaveHbShape()) GTEST_SKIP() << "hb-shape (libharfbuzz-bin) is not installed";
  auto file = platform::text::MatchFontFile({});
  ASSERT_TRUE(file);
  const ShapedText& shaped = platform::text::Shape(Face(), kArabic);
  ASSERT_FALSE(shaped.glyphs.empty());
  if (shaped.glyphs[0].slot != 0) GTEST_SKIP() << "the default face has no Arabic";
  // Hinted FreeType advances (load flags 0) at the face's em, in 26.6 units.
  const int em = Face().EmPixels();
  const auto hb = HbShape(file->path,
                          "--font-funcs=ft --ft-load-flags=0 --font-size=" + std::to_string(em * 64) +
                              " --font-ppem=" + std::to_string(em) + " --direction=rtl --script=arab",
                          Utf8(kArabic));
  ASSERT_EQ(hb.size(), shaped.glyphs.size());
  EXPECT_LT(hb.size(), kArabic.size()) << "lam and alef were not joined into one glyph";
  const auto pens = OurPens(shaped);
  int pen = 0;
  for (size_t i = 0; i < hb.size(); ++i) {
    EXPECT_EQ(shaped.glyphs[i].index, hb[i].index) << "glyph " << i;
    EXPECT_EQ(pens[i], pen + Px(hb[i].dx)) << "glyph " << i;
    EXPECT_EQ(shaped.glyphs[i].y, Px(hb[i].dy)) << "glyph " << i;
    pen += Px(hb[i].ax);
  }
  EXPECT_EQ(shaped.width, pen);
  // The first letter, drawn rightmost, in its initial (joined) form.
  const unsigned isolated = FT_Get_Char_Index(Face().Slot(0).get(), kArabic[0]);
  EXPECT_NE(shaped.glyphs.back().index, isolated) << "first letter drawn in its isolated form";
}

TEST_F(TextShaping, FlagIsOneColourGlyphAsHbShapeGivesIt) {
  auto file = platform::text::EmojiFontFile();
  if (!file || file->path.find("Color") == std::string::npos)
    GTEST_SKIP() << "no colour emoji font (fonts-noto-color-emoji) is installed";
  if (!HaveHbShape()) GTEST_SKIP() << "hb-shape (libharfbuzz-bin) is not installed";
  const ShapedText& shaped = platform::text::Shape(Face(), kFlag);
  ASSERT_EQ(shaped.glyphs.size(), 1u);
  ASSERT_EQ(shaped.clusters.size(), 1u);
  EXPECT_EQ(shaped.clusters[0].units, 4);
  const int em = Face().EmPixels();
  const auto hb = HbShape(file->path, "--font-size=" + std::to_string(em * 64), Utf8(kFlag));
  ASSERT_EQ(hb.size(), 1u);
  EXPECT_EQ(shaped.glyphs[0].index, hb[0].index);
  EXPECT_EQ(shaped.width, Px(hb[0].ax));

  // Drawn in the font's own colours, whatever the text colour.
  SetTextColor(dc_, RGB(0, 0, 0));
  Out(10, 10, kFlag);
  const InkBox ink = Ink();
  ASSERT_FALSE(ink.empty);
  bool blue = false, red = false;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) {
      const std::uint32_t p = Pixels().at(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      blue |= b > 150 && r < 100;
      red |= r > 150 && b < 100 && g < 100;
    }
  EXPECT_TRUE(blue && red) << "the flag is not drawn in colour";
  EXPECT_LE(ink.bottom - ink.top, Metrics().tmHeight + 2) << "emoji not scaled to the font's height";
  EXPECT_LE(ink.right, 10 + Width(kFlag) + 1);
}

// A right-to-left word inside a left-to-right line: its first letter is drawn
// rightmost, numbers inside it keep their own order.
TEST_F(TextShaping, RightToLeftRunsAreReversedInsideTheLine) {
  struct Case {
    const char* what;
    std::u16string line;
    std::vector<std::u16string> leftToRight;  // pieces as they must appear
  };
  const Case cases[] = {
      {"Hebrew word", u"ab \u05D0\u05D1\u05D2 cd", {u"ab ", u"\u05D2", u"\u05D1", u"\u05D0", u" cd"}},
      {"number inside",
       u"\u05D0\u05D1 123 \u05D3\u05D4",
       {u"\u05D4", u"\u05D3", u" ", u"123", u" ", u"\u05D1", u"\u05D0"}},
  };
  for (const auto& c : cases) {
    const auto whole = Drawn(5, c.line);
    Clear(kPaper);
    int x = 5;
    for (const auto& piece : c.leftToRight) {
      Out(x, 10, piece);
      x += Width(piece);
    }
    EXPECT_EQ(Snapshot(), whole) << c.what;
    EXPECT_EQ(x - 5, Width(c.line)) << c.what;
  }
  // And not merely the same pixels either way: the letters differ.
  EXPECT_NE(Drawn(5, u"\u05D0\u05D1"), Drawn(5, u"\u05D1\u05D0"));
}

TEST_F(TextShaping, ClustersAreMeasuredWhole) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<size_t> boundaries;
  };
  const Case cases[] = {
      {"combining acute", u"e\u0301x", {0, 2, 3}},
      {"three marks on one letter", u"a\u0300\u0301\u0302b", {0, 4, 5}},
      {"two flags", u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", {0, 4, 8}},
      {"skin tone", u"\U0001F44D\U0001F3FD!", {0, 4, 5}},
      {"joined family", u"\U0001F469\u200D\U0001F469\u200D\U0001F467x", {0, 8, 9}},
      {"keycap", u"1\uFE0F\u20E3 ", {0, 3, 4}},
      {"lone surrogates", Units({u'a', 0xD800, 0xDC00, 0xDC00, u'b', 0xD800}), {0, 1, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Boundaries(c.text), c.boundaries) << c.what;
    const auto dx = Extents(c.text);
    std::set<size_t> ends(c.boundaries.begin() + 1, c.boundaries.end());
    for (size_t i = 0; i + 1 < c.text.size(); ++i)
      if (!ends.count(i + 1)) {
        EXPECT_EQ(dx[i], dx[i + 1]) << c.what << ": units of one cluster at " << i;
      }
    // The fit never ends inside a cluster, at any width.
    for (int limit = 0; limit <= dx.back() + 1; ++limit) {
      int fit = -1;
      Extents(c.text, &fit, limit);
      EXPECT_TRUE(std::count(c.boundaries.begin(), c.boundaries.end(), static_cast<size_t>(fit)))
          << c.what << ": fit " << fit << " at " << limit;
      int fitNoDx = -1;
      ASSERT_TRUE(GetTextExtentExPoint(dc_, c.text.c_str(), static_cast<int>(c.text.size()), limit, &fitNoDx,
                                       nullptr, nullptr));
      EXPECT_EQ(fitNoDx, fit) << c.what << " at " << limit;
    }
  }
}

// DrawText's word wrap cuts a word too wide for the rectangle between
// clusters: a row of flags breaks between flags, a mark stays on its letter.
TEST_F(TextShaping, DrawTextWrapsBetweenClusters) {
  const struct {
    const char* what;
    std::u16string first, second;
  } cases[] = {
      {"flags", kFlag, u"\U0001F1E9\U0001F1EA"},
      {"marks", u"e\u0301\u0302", u"a\u0300"},
  };
  const int row = Metrics().tmHeight;
  for (const auto& c : cases) {
    const std::u16string text = c.first + c.second;
    // Room for the first cluster and part of the second.
    const int width = Width(c.first) + Width(c.second) / 2;
    RECT r{5, 5, 5 + width, 5 + 4 * row};
    Clear(kPaper);
    DrawText(dc_, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
    const auto wrapped = Snapshot();
    Clear(kPaper);
    Out(5, 5, c.first);
    Out(5, 5 + row, c.second);
    EXPECT_EQ(Snapshot(), wrapped) << c.what;
  }
}

// What is measured is what is drawn: an opaque background covers exactly the
// measured width, the measured advances reproduce the drawing, and a line cut
// at a cluster boundary draws the same in two pieces.
TEST_F(TextShaping, MeasuringAndDrawingAgree) {
  const std::u16string texts[] = {
      kArabic + u" 42 abc",
      u"e\u0301e\u0301 \U0001F44D\U0001F3FD x",
      u"ab \u05D0\u05D1\u05D2 cd",
      kFlag + u"\U0001F469\u200D\U0001F469\u200D\U0001F467",
  };
  for (const auto& text : texts) {
    const auto dx = Extents(text);
    const int width = dx.back();
    ASSERT_GT(width, 0);
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, RGB(0, 0, 255));
    Clear(kPaper);
    Out(7, 10, text);
    int right = 0;
    for (int x = 0; x < kWidth; ++x)
      if (Pixels().at(x, 10) != PixelFromColorref(kPaper)) right = x + 1;
    EXPECT_EQ(right, 7 + width) << Utf8(text);
    SetBkMode(dc_, TRANSPARENT);

    std::vector<int> advances(text.size());
    for (size_t i = 0; i < text.size(); ++i) advances[i] = dx[i] - (i ? dx[i - 1] : 0);
    EXPECT_EQ(Drawn(7, text, advances.data()), Drawn(7, text)) << Utf8(text);

    RECT r{0, 0, 0, 0};
    DrawText(dc_, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right, width) << Utf8(text);
  }
  // Left-to-right shaped text cut where a cluster ends.
  const std::u16string ltr = u"e\u0301e\u0301 \U0001F44D\U0001F3FD x";
  const auto dx = Extents(ltr);
  const size_t cut = 5;  // after "e\u0301e\u0301 "
  const auto whole = Drawn(7, ltr);
  Clear(kPaper);
  Out(7, 10, ltr.substr(0, cut));
  Out(7 + dx[cut - 1], 10, ltr.substr(cut));
  EXPECT_EQ(Snapshot(), whole);
}

TEST_F(TextShaping, CombiningMarksArePlacedOverTheirLetter) {
  const int plain = Width(u"e");
  EXPECT_EQ(Width(u"e\u0301"), plain) << "the mark took room of its own";
  const auto withMark = Drawn(10, u"e\u0301");
  Out(10, 10, u"e");
  const InkBox box = Ink();
  Clear(kPaper);
  Out(10, 10, u"e");
  const InkBox letter = Ink();
  EXPECT_NE(withMark, Snapshot());
  EXPECT_LT(box.top, letter.top) << "the acute is not above the letter";
  EXPECT_GE(box.left, letter.left - 1);
  EXPECT_LE(box.right, letter.right + 1);
}

// Hostile text: every call returns, quickly, with extents and drawing that agree.
TEST_F(TextShaping, BadInputIsBoundedAndSafe) {
  std::u16string marks = u"a";
  for (int i = 0; i < 10000; ++i) marks.push_back(static_cast<char16_t>(0x0300 + i % 0x70));
  std::u16string mixed;
  for (int i = 0; i < 200; ++i)
    mixed += u"http://x.y/\u05D0\u05D1?q=12 \u0633\u0644\u0627\u0645 3.5% \u202Eab ";
  std::u16string unassigned = u"\u0378\u0379\U0005FFFF\U0010FFFF\uFFFF";
  unassigned += u"\U000E01F0\u0378\u0301\u200D\u200D";
  const struct {
    const char* what;
    std::u16string text;
  } cases[] = {
      {"lone surrogates", Units({0xDC00, 0xD800, 0xD800, u' ', 0xDFFF, 0x0301, 0x0627, 0xD800})},
      {"unassigned", unassigned},
      {"10,000 combining marks", marks},
      {"mixed direction, numbers, links", mixed},
      {"only joiners and selectors", u"\u200D\uFE0F\u200D\U000E0067\u20E3"},
      {"no face has it", u"\U0010FFFD\u0301\U0010FFFD\u200D\U0010FFFD\u05D0"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const auto dx = Extents(c.text);
    Out(0, 10, c.text);
    RECT r{0, 0, 200, 60};
    DrawText(dc_, c.text.c_str(), static_cast<int>(c.text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0) << c.what;
    EXPECT_EQ(Width(c.text), dx.back()) << c.what;
  }
}

// A face that has none of the text's letters (the emoji font chosen by
// name) still measures and draws it, from fallbacks or as boxes.
TEST_F(TextShaping, FaceWithoutTheLettersStillDraws) {
  auto file = platform::text::EmojiFontFile();
  if (!file) GTEST_SKIP() << "no emoji font installed";
  UseFont(13, u"Noto Color Emoji");
  const std::u16string text = u"abc " + kArabic + u" \U0001F44D";
  const auto dx = Extents(text);
  EXPECT_GT(dx.back(), 0);
  Out(0, 10, text);
  EXPECT_FALSE(Ink().empty);
}

}  // namespace
}  // namespace texttest
