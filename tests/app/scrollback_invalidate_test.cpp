// A burst of added lines invalidates the view once per paint, and the screen
// ends exactly as when every line invalidated it, with windows over the view
// too (one of them repainted on its own in the middle of the burst).
#include <string>

#include "app/scrollback_fixture.h"

using namespace platform;
using namespace sbtest;

namespace {

struct Scene {
  HWND view = nullptr;
  HWND over = nullptr;   // a window of the host lying over part of the view
  HWND popup = nullptr;  // a top-level window over the view's corner
};

class ScrollbackInvalidateTest : public ScrollbackTest {
 protected:
  Scene Build() {
    Scene s;
    s.view = View(host_, 0, 17, 240, 200);
    s.over = CreateWindowEx(0, u"ColorEdit", u"", WS_CHILD | WS_VISIBLE, 150, 60, 80, 50, host_, nullptr,
                            nullptr, nullptr);
    s.popup = CreateWindowEx(0, u"ColorEdit", u"", WS_POPUP | WS_VISIBLE, 20, 170, 120, 40, nullptr, nullptr,
                             nullptr, nullptr);
    Add(s.over, u"over the view", kBlue);
    Add(s.popup, u"a pop-up", kGreen);
    PumpMessages();
    return s;
  }

  // Lines into the view between two paints; everyLine invalidates as each
  // line did before. Half way the window over the view is repainted alone.
  Surface Burst(const Scene& s, bool everyLine) {
    for (int i = 0; i < 120; ++i) {
      Add(s.view,
          u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
              u" of the burst, long enough to wrap over two rows",
          i % 2 ? kRed : kGreen);
      if (everyLine) InvalidateRect(s.view, nullptr, FALSE);
      if (i == 60) UpdateWindow(s.over);
    }
    PumpMessages();
    return backend_->LastPresented();
  }

  int InvalidationsSkipped(const Scene& s) {
    int pending = 0;
    for (int i = 0; i < 10; ++i) {
      Add(s.view, u"more");
      pending += IsWholeClientPending(s.view) ? 1 : 0;
    }
    PumpMessages();
    return pending;
  }
};

TEST_F(ScrollbackInvalidateTest, OneInvalidationPerPaintLeavesTheSamePixels) {
  Surface reference;
  {
    const Scene s = Build();
    reference = Burst(s, true);
    DestroyWindow(s.popup);
    DestroyWindow(s.over);
    DestroyWindow(s.view);
    PumpMessages();
  }
  const Scene s = Build();
  const Surface once = Burst(s, false);
  ASSERT_EQ(once.width, reference.width);
  EXPECT_TRUE(once.pixels == reference.pixels);
  // And the burst did skip: after the first line the whole view stays pending.
  EXPECT_EQ(InvalidationsSkipped(s), 10);
}

TEST_F(ScrollbackInvalidateTest, WhatStopsTheSkip) {
  const Scene s = Build();
  struct Case {
    const char* what;
    void (*act)(const Scene&);
  };
  const Case cases[] = {
      {"a window over it painted", [](const Scene& sc) { UpdateWindow(sc.over); }},
      {"a window validated", [](const Scene& sc) { ValidateRect(sc.popup, nullptr); }},
      {"a window moved", [](const Scene& sc) { MoveWindow(sc.popup, 30, 160, 120, 40, TRUE); }},
      {"a window shown",
       [](const Scene& sc) {
         ShowWindow(sc.over, SW_HIDE);
         ShowWindow(sc.over, SW_SHOW);
       }},
  };
  for (const Case& c : cases) {
    Add(s.view, u"first");
    ASSERT_TRUE(IsWholeClientPending(s.view)) << c.what;
    c.act(s);
    EXPECT_FALSE(IsWholeClientPending(s.view)) << c.what;
    PumpMessages();
    EXPECT_FALSE(IsWholeClientPending(s.view)) << c.what << " (painted)";
  }
}

}  // namespace
