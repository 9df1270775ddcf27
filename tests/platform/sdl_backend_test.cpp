// Runs against SDL's dummy video and audio drivers: no display needed.
#include "backend/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <tuple>

#include "backend/sdl/sdl_keys.h"
#include "backend/sdl/sdl_layout.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;

// Feeds raw SDL events into SDL's own queue and reads back what the backend makes of them through
// WaitEvent. The backend is created at 240 x 320 logical pixels with scale 2, so the window and
// mouse coordinates pushed here are twice the logical ones expected back. SetUp drains the queue
// first, because the tests check exact sequences and then that nothing is left. The tests at the
// end call the key table and the layout arithmetic directly, without a backend.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Create, since SDL picks its drivers from the environment when it initialises; the
    // final 1 overrides a value already set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    backend_ = SdlBackend::Create(240, 320, 2, error);
    if (!backend_) GTEST_SKIP() << "SDL dummy driver unavailable: " << error;
    InputEvent e;
    while (backend_->WaitEvent(e, 0)) {
    }  // whatever the window's creation queued
  }

  // SDL_PushEvent returns 1 when queued, 0 when an event filter drops it and a negative value on
  // error, so comparing with 1 catches both failures. A failed ASSERT leaves only this helper; the
  // calling test goes on.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushKey(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    Push(e);
  }
  void PushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    // An ordinary mouse: SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID
    // instead.
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
  void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  InputEvent Next() {
    InputEvent e;
    // EXPECT does not stop the test, so after a timeout the caller compares an event that was
    // never filled in.
    EXPECT_TRUE(backend_->WaitEvent(e, 1000));
    return e;
  }
  // The next events are these stylus events (kind, x, y), and nothing else.
  void ExpectStylusEvents(std::initializer_list<std::tuple<Kind, int, int>> expected) {
    for (const auto& [kind, x, y] : expected) {
      const InputEvent e = Next();
      EXPECT_EQ(e.kind, kind);
      EXPECT_EQ(e.x, x);
      EXPECT_EQ(e.y, y);
    }
    ExpectNothing();
  }
  void ExpectNothing() {
    InputEvent e;
    EXPECT_FALSE(backend_->WaitEvent(e, 0)) << "unexpected event kind " << static_cast<int>(e.kind);
  }

  std::unique_ptr<SdlBackend> backend_;
};

TEST_F(SdlBackendTest, KeysBecomeVirtualKeysAndUnknownKeysAreSkipped) {
  // F5 must leave no event at all, so the first one read below is already Return's.
  PushKey(SDL_KEYDOWN, SDLK_F5);
  PushKey(SDL_KEYDOWN, SDLK_RETURN);
  PushKey(SDL_KEYUP, SDLK_a);
  InputEvent e = Next();
  EXPECT_EQ(e.kind, Kind::KeyDown);
  EXPECT_EQ(e.vk, 13u);
  e = Next();
  EXPECT_EQ(e.kind, Kind::KeyUp);
  EXPECT_EQ(e.vk, static_cast<UINT>('A'));
  ExpectNothing();
}

TEST_F(SdlBackendTest, TextInputArrivesAsUtf16) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // UTF-8 of one, two and three bytes: z, U+00E9 and U+20AC. Each becomes a single UTF-16 unit, so
  // six bytes arrive as three units.
  std::strcpy(e.text.text, "z\xc3\xa9\xe2\x82\xac");
  Push(e);
  const InputEvent in = Next();
  EXPECT_EQ(in.kind, Kind::Text);
  EXPECT_EQ(in.text, u"z\u00e9\u20ac");
}

TEST_F(SdlBackendTest, MouseIsTheStylusInLogicalPixels) {
  PushMotion(10, 10);  // not down: no stylus move
  // Halved and rounded down: 41, 81 becomes 20, 40, and 61, 91 becomes 30, 45. The motion after
  // the release gives nothing, and the right button gives one SecondaryClick on its press.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 41, 81);
  PushMotion(60, 90);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 61, 91);
  PushMotion(70, 70);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 300);
  ExpectStylusEvents({{Kind::StylusDown, 20, 40},
                      {Kind::StylusMove, 30, 45},
                      {Kind::StylusUp, 30, 45},
                      {Kind::SecondaryClick, 100, 150}});
}

TEST_F(SdlBackendTest, FirstFingerIsTheStylusOthersAreIgnored) {
  // Fractions scale by the logical size: 0.5 * 240 = 120 and 0.25 * 320 = 80. Finger 8 lands while
  // 7 is still down, so neither its press nor its motion may show up.
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  PushFinger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
  PushFinger(SDL_FINGERMOTION, 7, 0.75f, 0.5f);
  PushFinger(SDL_FINGERUP, 7, 0.75f, 0.5f);
  ExpectStylusEvents({{Kind::StylusDown, 120, 80}, {Kind::StylusMove, 180, 160}, {Kind::StylusUp, 180, 160}});
}

TEST_F(SdlBackendTest, WindowResizeGivesTheNewLogicalSize) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // An odd width rounds down, 601 / 2 = 300. The second size would be 50 x 50, so it is raised to
  // the 120 x 160 minimum.
  e.window.data1 = 601;
  e.window.data2 = 700;
  Push(e);
  e.window.data1 = 100;
  e.window.data2 = 100;
  Push(e);
  InputEvent in = Next();
  EXPECT_EQ(in.kind, Kind::Resize);
  EXPECT_EQ(in.width, 300);
  EXPECT_EQ(in.height, 350);
  in = Next();
  EXPECT_EQ(in.width, 120);
  EXPECT_EQ(in.height, 160);
  EXPECT_EQ(backend_->ScreenSize(), (SIZE{120, 160}));
}

TEST_F(SdlBackendTest, CloseIsQuitAndAnIdleWaitTimesOut) {
  InputEvent in;
  // An empty queue makes WaitEvent return false after the 20 ms rather than block.
  EXPECT_FALSE(backend_->WaitEvent(in, 20));
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  EXPECT_EQ(Next().kind, Kind::Quit);
}

TEST_F(SdlBackendTest, PresentScalesWithNearestNeighbour) {
  Surface screen(240, 320, 0xFFFFFF);
  screen.at(3, 2) = 0x123456;
  backend_->Present(screen);
  SDL_Window* window = nullptr;
  // The window is looked up by trying SDL's ids, which start at 1; the test skips if none leads to
  // a renderer.
  for (Uint32 id = 1; !window && id < 64; ++id) window = SDL_GetWindowFromID(id);
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  if (!renderer) GTEST_SKIP() << "renderer not reachable";
  std::uint32_t block[4 * 4] = {};
  const SDL_Rect area{5, 3, 4, 4};  // window pixels 5..8 x 3..6 around logical (3, 2)
  // The pitch of 16 is four pixels of four bytes, matching block's rows.
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGB888, block, 16) != 0)
    GTEST_SKIP() << "cannot read back: " << SDL_GetError();
  // Logical x 2,3,3,4 and y 1,2,2,3: only the inner 2 x 2 block is the coloured pixel.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Logical x 3 covers window columns 6 and 7, which are 1 and 2 counted from the area's left
      // edge 5; logical y 2 covers rows 4 and 5, again 1 and 2 from 3.
      const bool inside = (x == 1 || x == 2) && (y == 1 || y == 2);
      // The top byte of an RGB888 pixel is unused, so it is masked off before comparing.
      EXPECT_EQ(block[y * 4 + x] & 0xFFFFFF, inside ? 0x123456u : 0xFFFFFFu) << x << "," << y;
    }
}

TEST_F(SdlBackendTest, ClipboardRoundTripsUnicode) {
  // SDL's clipboard holds UTF-8, so the text is converted both ways. U+1F600 needs a surrogate
  // pair in UTF-16, which a unit-by-unit conversion would break.
  backend_->SetClipboardText(u"za\u017c\u00f3\u0142\u0107 \U0001F600");
  EXPECT_EQ(backend_->GetClipboardText(), u"za\u017c\u00f3\u0142\u0107 \U0001F600");
}

TEST_F(SdlBackendTest, AudioOpensLazilyOnTheDummyDevice) {
  // Only acceptance of the samples is checked, not what is played.
  EXPECT_TRUE(backend_->PlaySamples(std::vector<std::int16_t>(64, 1000)));
  EXPECT_TRUE(backend_->PlaySamples(std::vector<std::int16_t>(64, -1000)));
}

TEST(SdlKeys, Table) {
  // A 0 means the key has no virtual key here, as for F1 and Caps Lock. Left and right modifiers
  // share one code.
  const std::pair<SDL_Keycode, UINT> cases[] = {
      {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},       {SDLK_ESCAPE, 27},
      {SDLK_LEFT, 0x25}, {SDLK_UP, 0x26},     {SDLK_RIGHT, 0x27},  {SDLK_DOWN, 0x28},   {SDLK_HOME, 36},
      {SDLK_END, 35},    {SDLK_DELETE, 46},   {SDLK_PAGEUP, 33},   {SDLK_PAGEDOWN, 34}, {SDLK_LSHIFT, 16},
      {SDLK_RSHIFT, 16}, {SDLK_LCTRL, 17},    {SDLK_RCTRL, 17},    {SDLK_a, 'A'},       {SDLK_z, 'Z'},
      {SDLK_0, '0'},     {SDLK_9, '9'},       {SDLK_F1, 0},        {SDLK_CAPSLOCK, 0},  {SDLK_LALT, 0x12},
      {SDLK_RALT, 0x12}, {SDLK_INSERT, 0x2D}, {SDLK_F4, 0x73},
  };
  for (const auto& [key, vk] : cases) EXPECT_EQ(VirtualKeyFromSdl(key), vk) << SDL_GetKeyName(key);
}

TEST(SdlLayout, LogicalSizeFollowsTheWindowWithAMinimum) {
  EXPECT_EQ(SdlLayout::LogicalSizeFor(480, 640, 2), (SIZE{240, 320}));
  // Leftover window pixels are dropped: 483 / 2 = 241 and 641 / 2 = 320.
  EXPECT_EQ(SdlLayout::LogicalSizeFor(483, 641, 2), (SIZE{241, 320}));
  EXPECT_EQ(SdlLayout::LogicalSizeFor(900, 900, 3), (SIZE{300, 300}));
  EXPECT_EQ(SdlLayout::LogicalSizeFor(50, 50, 1), (SIZE{120, 160}));
  const SdlLayout layout{3, 240, 320};
  EXPECT_EQ(layout.WindowSize(), (SIZE{720, 960}));
  // Rounds down, not to nearest: 5.9 / 3 is just under 2 and gives 1, while 6.0 / 3 gives exactly
  // 2.
  EXPECT_EQ(layout.ToLogical(5.9, 6.0), (POINT{1, 2}));
}

}  // namespace
}  // namespace platform
