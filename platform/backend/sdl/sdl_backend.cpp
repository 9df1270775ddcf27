/*
 * Drives one SDL window as both screen and input source. Opening starts SDL, settles the scale and
 * then creates the window and what depends on it. A frame is uploaded to a texture that is kept,
 * so the window can be redrawn without a new frame. The wait functions pull SDL events through one
 * translator, which either fills an input event or drops the SDL event, sometimes changing the
 * layout or stylus state on the way. Sounds are queued in the mixer, which SDL's audio thread
 * drains.
 */
#include "backend/sdl/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "backend/sdl/sdl_keys.h"
#include "platform/error.h"
#include "platform/textconv.h"

namespace platform {

namespace {

constexpr Uint16 kAudioBufferFrames = 1024;

// The scale that fits the first display's usable area (without panels); 1
// when the display cannot be asked.
int ScaleForDisplay(const SdlLayout& layout) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    std::fprintf(stderr, "zorby: cannot read the display's size (%s); scale 1\n", SDL_GetError());
    return 1;
  }
  return SdlLayout::FitScale(layout.width, layout.height, usable.w, usable.h);
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(int width, int height, int scale, std::string& error) {
  SdlLayout layout;
  layout.width = width;
  layout.height = height;
  layout.scale = scale;
  // Open can fail halfway; the destructor then releases only what was started, so returning null
  // leaves nothing behind.
  std::unique_ptr<SdlBackend> backend(new SdlBackend(layout));
  if (!backend->Open(error)) return nullptr;
  return backend;
}

SdlBackend::SdlBackend(SdlLayout layout) : layout_(layout) {}

SdlBackend::~SdlBackend() {
  watcher_.reset();  // its thread pushes SDL events: it stops before SDL does
  // Closing the device stops the audio callback, which uses mixer_, before the members are
  // destroyed.
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  // The texture belongs to the renderer and the renderer to the window, so they go in the reverse
  // order of creation.
  texture_.reset();
  renderer_.reset();
  window_.reset();
  if (sdlStarted_) SDL_Quit();
}

bool SdlBackend::Open(std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  // This needs SDL's video part running and must come before the window size is computed, as a
  // scale of 0 would give an empty window and a division by zero later.
  if (layout_.scale == SdlLayout::kFitScale) layout_.scale = ScaleForDisplay(layout_);
  // SDL reads this hint when a texture is created, so it is set before the first Present.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  const SIZE size = layout_.WindowSize();
  window_.reset(SDL_CreateWindow("Zorby", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.cx, size.cy,
                                 SDL_WINDOW_RESIZABLE));
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), SdlLayout::kMinWidth * layout_.scale,
                           SdlLayout::kMinHeight * layout_.scale);
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  // If no default renderer can be made, SDL's software renderer is tried before giving up.
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  SDL_StartTextInput();
  startTicks_ = SDL_GetTicks64();
  // SDL returns (Uint32)-1 when no event numbers are left. There is no watcher then, and
  // WaitEventOrSocket uses the base class instead.
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ != static_cast<Uint32>(-1)) watcher_ = std::make_unique<SocketWatcher>(wakeEvent_);
  return true;
}

SIZE SdlBackend::ScreenSize() const {
  return SIZE{layout_.width, layout_.height};
}

void SdlBackend::Present(const Surface& screen) {
  if (screen.width <= 0 || screen.height <= 0) return;
  // The texture is reused from frame to frame and replaced only when the screen changes size.
  if (!texture_ || textureWidth_ != screen.width || textureHeight_ != screen.height) {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     screen.width, screen.height));
    if (!texture_) {
      SetLastError(ERROR_NO_SYSTEM_RESOURCES);
      return;
    }
    textureWidth_ = screen.width;
    textureHeight_ = screen.height;
  }
  // Surface pixels are 0x00RRGGBB words, which is SDL's RGB888 layout.
  if (SDL_UpdateTexture(texture_.get(), nullptr, screen.pixels.data(), screen.width * 4) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  Redraw();
}

void SdlBackend::Redraw() {
  if (!texture_) return;
  int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
  SDL_GetWindowSize(window_.get(), &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_.get(), &outputW, &outputH);
  // On high-density displays the renderer has more pixels than the window has points.
  const double density = windowW > 0 ? static_cast<double>(outputW) / windowW : 1.0;
  // With a 240 pixel screen at scale 2, a window 480 points wide and an output of 960 pixels,
  // density is 2 and the picture is 960 pixels wide.
  const SDL_Rect dest{0, 0, static_cast<int>(textureWidth_ * layout_.scale * density),
                      static_cast<int>(textureHeight_ * layout_.scale * density)};
  // Black fills the strip at the right and bottom that is left when the window isn't a whole
  // multiple of the scale.
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dest);
  SDL_RenderPresent(renderer_.get());
}

bool SdlBackend::WaitEvent(InputEvent& out, int timeoutMs) {
  // The deadline is fixed once, so SDL events that carry no input don't lengthen the wait. The
  // maximum value for an unbounded wait is not used in any subtraction.
  const std::uint64_t deadline = timeoutMs < 0 ? std::numeric_limits<std::uint64_t>::max()
                                               : SDL_GetTicks64() + static_cast<std::uint64_t>(timeoutMs);
  for (;;) {
    SDL_Event event;
    int got = 0;
    if (timeoutMs < 0) {
      got = SDL_WaitEvent(&event);
    } else {
      const std::uint64_t now = SDL_GetTicks64();
      // At or past the deadline this is 0, which makes SDL look at its queue without waiting; a
      // timeoutMs of 0 therefore still picks up an event that is already queued.
      const int remaining = now >= deadline ? 0 : static_cast<int>(deadline - now);
      got = SDL_WaitEventTimeout(&event, remaining);
    }
    if (!got) return false;
    if (Translate(event, out)) return true;
    // Ends the wait even if events without input keep arriving.
    if (timeoutMs >= 0 && SDL_GetTicks64() >= deadline) return false;
  }
}

bool SdlBackend::WaitEventOrSocket(InputEvent& out, int timeoutMs, std::span<const int> sockets) {
  // Without a watcher the base class looks at the sockets between short waits.
  if (!watcher_ || !watcher_->Watch(sockets)) return Backend::WaitEventOrSocket(out, timeoutMs, sockets);
  // The watcher pushes its wake event into the SDL queue, so this ordinary wait ends for sockets
  // as well as for input.
  return WaitEvent(out, timeoutMs);
}

bool SdlBackend::Translate(const SDL_Event& event, InputEvent& out) {
  // The wake event's number is assigned at run time, so it can't be a case label in the switch.
  if (watcher_ && event.type == wakeEvent_) {
    out = InputEvent{};
    out.kind = InputEvent::Kind::SocketReady;
    return true;
  }
  switch (event.type) {
    case SDL_QUIT:
      out = InputEvent{};
      out.kind = InputEvent::Kind::Quit;
      return true;
    case SDL_WINDOWEVENT:
      return TranslateWindowEvent(event.window, out);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TranslateMouseButton(event.button, out);
    case SDL_MOUSEMOTION:
      // Touch already arrives as finger events; the stylus moves only while down.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseStylusDown_) return false;
      out = StylusAt(InputEvent::Kind::StylusMove, event.motion.x, event.motion.y);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return TranslateFinger(event.tfinger, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return TranslateKey(event.key, out);
    case SDL_TEXTINPUT:
      out = InputEvent{};
      out.kind = InputEvent::Kind::Text;
      out.text = FromUtf8(event.text.text);
      // Text that converts to nothing is dropped rather than reported as an empty input.
      return !out.text.empty();
    default:
      return false;
  }
}

bool SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& event, InputEvent& out) {
  if (event.event == SDL_WINDOWEVENT_EXPOSED) {
    // The kept texture is enough to repaint, so the platform isn't asked for a new frame.
    Redraw();
    return false;
  }
  if (event.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
  const SIZE size = SdlLayout::LogicalSizeFor(event.data1, event.data2, layout_.scale);
  // Small drags of the window edge can leave the logical size as it was: at scale 2, widths of 500
  // and 501 both give 250. No Resize is reported then.
  if (size.cx == layout_.width && size.cy == layout_.height) return false;
  layout_.width = size.cx;
  layout_.height = size.cy;
  out = InputEvent{};
  out.kind = InputEvent::Kind::Resize;
  out.width = size.cx;
  out.height = size.cy;
  return true;
}

bool SdlBackend::TranslateMouseButton(const SDL_MouseButtonEvent& event, InputEvent& out) {
  if (event.which == SDL_TOUCH_MOUSEID) return false;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // The press alone stands for the whole gesture, so the release of the right button reports
  // nothing.
  if (event.button == SDL_BUTTON_RIGHT) {
    if (!down) return false;
    out = StylusAt(InputEvent::Kind::SecondaryClick, event.x, event.y);
    return true;
  }
  // A press while already down, or a release while up, is dropped, so StylusDown and StylusUp from
  // the mouse alternate.
  if (event.button != SDL_BUTTON_LEFT || down == mouseStylusDown_) return false;
  mouseStylusDown_ = down;
  out = StylusAt(down ? InputEvent::Kind::StylusDown : InputEvent::Kind::StylusUp, event.x, event.y);
  return true;
}

bool SdlBackend::TranslateFinger(const SDL_TouchFingerEvent& event, InputEvent& out) {
  // Mouse-made touch events would repeat the mouse; other fingers than the
  // first are not the stylus.
  if (event.touchId == SDL_MOUSE_TOUCHID) return false;
  if (event.type == SDL_FINGERDOWN) {
    // The first finger to touch is the stylus until it lifts; further fingers are ignored,
    // including their moves and releases, by the check below.
    if (stylusFinger_) return false;
    stylusFinger_ = event.fingerId;
  } else if (stylusFinger_ != event.fingerId) {
    return false;
  }
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(window_.get(), &windowW, &windowH);
  InputEvent::Kind kind = InputEvent::Kind::StylusMove;
  if (event.type == SDL_FINGERDOWN) kind = InputEvent::Kind::StylusDown;
  if (event.type == SDL_FINGERUP) {
    kind = InputEvent::Kind::StylusUp;
    // Forgetting the finger lets the next touch become the stylus.
    stylusFinger_.reset();
  }
  // SDL gives finger positions as fractions of the window: 0.5 in a window 480 wide is 240, which
  // is logical pixel 120 at scale 2.
  out = StylusAt(kind, event.x * windowW, event.y * windowH);
  return true;
}

bool SdlBackend::TranslateKey(const SDL_KeyboardEvent& event, InputEvent& out) {
  // This uses the key's meaning in the current layout, not its place on the keyboard. Typed
  // characters come separately as text input, and repeats of a held key pass through as further
  // KeyDown events.
  const UINT vk = VirtualKeyFromSdl(event.keysym.sym);
  if (vk == 0) return false;
  out = InputEvent{};
  out.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  out.vk = vk;
  return true;
}

InputEvent SdlBackend::StylusAt(InputEvent::Kind kind, double windowX, double windowY) const {
  const POINT p = layout_.ToLogical(windowX, windowY);
  InputEvent e;
  e.kind = kind;
  e.x = p.x;
  e.y = p.y;
  return e;
}

std::uint64_t SdlBackend::NowMs() const {
  // Counts from the moment Open finished its set-up, not from the start of SDL.
  return SDL_GetTicks64() - startTicks_;
}

void SdlBackend::SetClipboardText(const std::u16string& text) {
  if (SDL_SetClipboardText(ToUtf8(text).c_str()) != 0) SetLastError(ERROR_NOT_SUPPORTED);
}

std::u16string SdlBackend::GetClipboardText() const {
  char* text = SDL_GetClipboardText();
  if (!text) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return {};
  }
  std::u16string result = FromUtf8(text);
  // SDL allocated this copy, so it has to be released with SDL's own function once converted.
  SDL_free(text);
  return result;
}

bool SdlBackend::PlaySamples(std::vector<std::int16_t> samples) {
  if (!OpenAudio()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  mixer_.Add(std::move(samples));
  return true;
}

// The device is opened on the first sound, not at start-up. A failure is remembered, so later
// sounds are refused at once without another try.
bool SdlBackend::OpenAudio() {
  if (audioDevice_ != 0) return true;
  if (audioFailed_) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audioFailed_ = true;
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = kAudioBufferFrames;
  wanted.callback = &SdlBackend::AudioCallback;
  // The callback gets this object as a bare pointer, so the object must stay where it is while the
  // device is open.
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // The final 0 allows no changes to the wanted format; SDL converts if the hardware differs, and
  // the callback can rely on 16-bit stereo at kSampleRate.
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (audioDevice_ == 0) {
    audioFailed_ = true;
    return false;
  }
  // SDL opens devices paused; without this call the callback would not run.
  SDL_PauseAudioDevice(audioDevice_, 0);
  return true;
}

// Runs on SDL's audio thread. The length is in bytes, and Mix counts single samples of both
// channels: 4096 bytes are 2048 samples, or 1024 stereo frames.
void SdlBackend::AudioCallback(void* self, Uint8* stream, int length) {
  auto* backend = static_cast<SdlBackend*>(self);
  backend->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
}

}  // namespace platform
