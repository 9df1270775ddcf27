// The pipeline with the real scrollback views: what a tab's view holds.
#include "display_fixture.h"
#include "scrollback/color_edit_state.h"

using namespace platform;

namespace {

// Runs the pipeline against real scrollback windows and reads the lines back from their internal
// state. RIDodajLinie finds the tab, the tab's view stores the line, and Held copies the view's
// list in order for comparison. The fixed clock makes the stamps predictable.
class PipelineViewTest : public DisplayTest {
 protected:
  bool RealViews() const override { return true; }
  void SetUp() override {
    DisplayTest::SetUp();
    FixClock(2006, 5, 17, 21, 5);
  }
  // Walks the list from head and stops before the tail node, which is never reported as a line. A
  // window without view state gives an empty list.
  std::vector<ViewLine> Held(int index) {
    std::vector<ViewLine> out;
    ColorEditState* st = ColorEdit_State(pobierz_hwndtxtbiez(tab, index), u"test");
    if (!st) return out;
    for (const LineNode* n = st->lines.head; n && n != st->lines.tail; n = n->next)
      out.push_back({n->colour, n->text});
    return out;
  }
};

TEST_F(PipelineViewTest, EachTabsViewHoldsItsOwnLines) {
  SetSetting(u"tstamps", 1);
  dodaj_zakladke(tab, u"#zorby");
  dodaj_zakladke(tab, u"alice");
  RIDodajLinie(tab, u"", u"*** Connecting", 0x0000AA);
  RIDodajLinie(tab, u"#ZORBY", u"<bob> hi", 0x00BB00);
  RIDodajLinie(tab, u"alice", u"<alice> psst", 0xCC0000);
  RIDodajLinie(tab, u"#zorby", u"<carol> yo", 0);
  PumpMessages();
  const auto status = Held(0);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].text, u"[21:05] *** Connecting");
  EXPECT_EQ(status[0].colour, 0x0000AAu);
  const auto channel = Held(1);
  ASSERT_EQ(channel.size(), 2u);
  EXPECT_EQ(channel[0].text, u"[21:05] <bob> hi");
  EXPECT_EQ(channel[1].text, u"[21:05] <carol> yo");
  EXPECT_EQ(channel[1].colour, 0u);
  ASSERT_EQ(Held(2).size(), 1u);
  // The last line for this tab was black, so its mark is grey even though an earlier one was
  // green.
  EXPECT_EQ(pobierz_lparam(tab, 1)->captionColour, kGreyMark);
  EXPECT_EQ(pobierz_lparam(tab, 2)->captionColour, 0xCC0000u);
}

TEST_F(PipelineViewTest, RemovedTabsTakeTheirViewsWithThem) {
  dodaj_zakladke(tab, u"#a");
  // The handle is fetched before the removal, since afterwards the tab can no longer be asked for
  // it.
  HWND view = pobierz_hwndtxtbiez(tab, 1);
  ASSERT_TRUE(IsWindow(view));
  RIDodajLinie(tab, u"#a", u"x", 0);
  usun_zakladkeT(tab, u"#a");
  EXPECT_FALSE(IsWindow(view));
  RIDodajLinie(tab, u"#a", u"after", 0);
  ASSERT_EQ(Held(0).size(), 1u);
  // Skips the stamp: "[21:05] " is eight characters. This test sets no tstamps value, and a
  // missing one counts as on.
  EXPECT_EQ(Held(0)[0].text.substr(8), u"after");
}

}  // namespace
