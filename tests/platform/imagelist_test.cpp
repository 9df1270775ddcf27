// Image lists: adding strips with a mask bitmap or a colour key, and drawing
// them transparent or on the list's background colour.
#include "gdi_test_util.h"
#include "platform/commctrl.h"

namespace {

using namespace platform;
using gdi_test::MemCanvas;

// The colour key is distinct from the image colours, and the paper colour from all that is drawn,
// so a picture tells key pixels that were wrongly drawn from target pixels left alone.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kPaper = RGB(200, 200, 200);

// A bitmap of n 4x4 cells: each cell's centre 2x2 in its colour, the rim in `rim`.
class Strip {
 public:
  // Cell i starts at column 4 * i. For i = 1 the rectangle is columns 5 to 6 and rows 1 to 2,
  // since right and bottom are exclusive. The brush is passed to FillRect and never selected, so
  // it can be deleted straight away.
  Strip(std::vector<COLORREF> colours, COLORREF rim) : canvas_(4 * static_cast<int>(colours.size()), 4, rim) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
      HBRUSH b = CreateSolidBrush(colours[i]);
      const int x = 4 * static_cast<int>(i);
      RECT r{x + 1, 1, x + 3, 3};
      FillRect(canvas_.dc(), &r, b);
      DeleteObject(b);
    }
  }
  // The canvas keeps ownership and keeps the bitmap selected in its context, so the handle is good
  // while the Strip lives and image lists must be able to read a selected bitmap.
  HBITMAP bitmap() const { return canvas_.bitmap(); }

 private:
  MemCanvas canvas_;
};

class ImageListTest : public ::testing::Test {
 protected:
  // Destroying must succeed, so a test that destroys a list itself has to use another handle than
  // list_.
  void TearDown() override {
    if (list_) {
      EXPECT_TRUE(ImageList_Destroy(list_));
    }
  }
  // The 6x6 target after drawing image i at (1, 1).
  std::vector<std::string> DrawnAt1(int i, UINT style) {
    // A 4x4 image at (1, 1) leaves a one-pixel border of paper all round, which shows drawing that
    // spills out of the cell. Colours missing from the legend come out as '?'.
    MemCanvas target(6, 6, kPaper);
    EXPECT_TRUE(ImageList_Draw(list_, i, target.dc(), 1, 1, style));
    return target.Picture({{'.', kPaper},
                           {'r', kRed},
                           {'b', kBlue},
                           {'k', kKey},
                           {'#', RGB(0, 0, 0)},
                           {'w', RGB(255, 255, 255)},
                           {'y', RGB(255, 255, 0)}});
  }
  HIMAGELIST list_ = nullptr;
};

TEST_F(ImageListTest, CreateReportsSizeAndCountsAddedImages) {
  list_ = ImageList_Create(4, 4, ILC_COLOR | ILC_MASK, 4, 4);
  ASSERT_NE(list_, nullptr);
  int cx = 0;
  int cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list_, &cx, &cy));
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 4);
  EXPECT_EQ(ImageList_GetImageCount(list_), 0);
  Strip two({kRed, kBlue}, kKey);
  // The return value is the index of the first image added. This 8-pixel strip becomes images 0
  // and 1, so the next one starts at 2.
  EXPECT_EQ(ImageList_AddMasked(list_, two.bitmap(), kKey), 0);
  Strip one({kRed}, kKey);
  EXPECT_EQ(ImageList_AddMasked(list_, one.bitmap(), kKey), 2);  // grows past its first room
  EXPECT_EQ(ImageList_GetImageCount(list_), 3);
}

TEST_F(ImageListTest, MaskBitmapMakesWhitePixelsTransparent) {
  list_ = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
  // The green rim is not in the legend of DrawnAt1, so a rim pixel that escaped the mask would
  // show as '?'.
  Strip image({kRed, kBlue}, RGB(0, 255, 0));
  // Mask: the centre black (opaque), the rim white (transparent).
  Strip mask({RGB(0, 0, 0), RGB(0, 0, 0)}, RGB(255, 255, 255));
  // The strip brings two images to a list created with room for one, so the list has to grow,
  // masks included, before image 1 can be drawn.
  ASSERT_EQ(ImageList_Add(list_, image.bitmap(), mask.bitmap()), 0);
  EXPECT_EQ(DrawnAt1(1, ILD_TRANSPARENT), (std::vector<std::string>{
                                              "......",
                                              "......",
                                              "..bb..",
                                              "..bb..",
                                              "......",
                                              "......",
                                          }));
  // ILD_MASK draws the mask itself instead of the image: white where transparent, black where
  // opaque.
  EXPECT_EQ(DrawnAt1(0, ILD_MASK), (std::vector<std::string>{
                                       "......",
                                       ".wwww.",
                                       ".w##w.",
                                       ".w##w.",
                                       ".wwww.",
                                       "......",
                                   }));
}

TEST_F(ImageListTest, ColourKeyAndBackgroundColour) {
  list_ = ImageList_Create(4, 4, ILC_COLOR | ILC_MASK, 1, 1);
  Strip image({kRed}, kKey);
  ASSERT_EQ(ImageList_AddMasked(list_, image.bitmap(), kKey), 0);
  const std::vector<std::string> transparent{
      "......", "......", "..rr..", "..rr..", "......", "......",
  };
  EXPECT_EQ(DrawnAt1(0, ILD_NORMAL), transparent);  // no background colour: see-through
  // CLR_NONE is the previous value, meaning no background. Once a colour is set, ILD_NORMAL fills
  // the transparent pixels with it, while ILD_TRANSPARENT still leaves them alone.
  EXPECT_EQ(ImageList_SetBkColor(list_, RGB(255, 255, 0)), CLR_NONE);
  EXPECT_EQ(DrawnAt1(0, ILD_NORMAL), (std::vector<std::string>{
                                         "......",
                                         ".yyyy.",
                                         ".yrry.",
                                         ".yrry.",
                                         ".yyyy.",
                                         "......",
                                     }));
  EXPECT_EQ(DrawnAt1(0, ILD_TRANSPARENT), transparent);
}

TEST_F(ImageListTest, WithoutMaskEveryPixelIsDrawn) {
  list_ = ImageList_Create(4, 4, ILC_COLOR, 1, 1);
  Strip image({kRed}, kKey);
  // Without ILC_MASK there is nowhere to record transparency: adding with a key still succeeds,
  // but the key colour is drawn like the rest.
  ASSERT_EQ(ImageList_AddMasked(list_, image.bitmap(), kKey), 0);
  EXPECT_EQ(DrawnAt1(0, ILD_TRANSPARENT), (std::vector<std::string>{
                                              "......",
                                              ".kkkk.",
                                              ".krrk.",
                                              ".krrk.",
                                              ".kkkk.",
                                              "......",
                                          }));
}

TEST_F(ImageListTest, DrawingIsClippedToTheTarget) {
  list_ = ImageList_Create(4, 4, ILC_COLOR, 1, 1);
  Strip image({kRed}, kBlue);
  ASSERT_EQ(ImageList_Add(list_, image.bitmap(), nullptr), 0);
  MemCanvas target(3, 3, kPaper);
  // At x = -2 the image's columns 2 and 3 land on target columns 0 and 1, and its rows 0 and 1 on
  // target rows 1 and 2. Image row 1 is blue, red, red, blue, so its visible half reads "rb".
  ASSERT_TRUE(ImageList_Draw(list_, 0, target.dc(), -2, 1, ILD_NORMAL));
  EXPECT_EQ(target.Picture({{'.', kPaper}, {'r', kRed}, {'b', kBlue}}),
            (std::vector<std::string>{"...", "bb.", "rb."}));
}

TEST_F(ImageListTest, BadRequestsFailWithAReason) {
  SetLastError(0);
  EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR, 1, 1), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  list_ = ImageList_Create(16, 16, ILC_COLOR, 1, 1);
  Strip narrow({kRed}, kKey);  // 4 pixels wide: no whole 16-pixel cell
  // Failure is -1 because 0 is a valid first index.
  EXPECT_EQ(ImageList_Add(list_, narrow.bitmap(), nullptr), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  MemCanvas target(4, 4);
  SetLastError(0);
  // The refused strip added nothing, so even index 0 is out of range.
  EXPECT_FALSE(ImageList_Draw(list_, 0, target.dc(), 0, 0, ILD_NORMAL));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  // A separate list, because TearDown expects to destroy list_ successfully.
  HIMAGELIST gone = ImageList_Create(4, 4, ILC_COLOR, 1, 1);
  ASSERT_TRUE(ImageList_Destroy(gone));
  SetLastError(0);
  EXPECT_FALSE(ImageList_Destroy(gone));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(ImageList_GetImageCount(gone), 0);
}

}  // namespace
