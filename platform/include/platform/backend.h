// The one interface between the platform and what shows the screen: an SDL2
// window, or an in-memory screen for tests and scripts.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/types.h"

namespace platform {

// Input as the backend sees it; the window system turns it into messages.
struct InputEvent {
  enum class Kind {
    StylusDown,  // x, y in logical screen pixels
    StylusMove,
    StylusUp,
    SecondaryClick,  // a right click or a long touch: the tap-and-hold gesture at once
    KeyDown,         // vk: virtual key code
    KeyUp,
    Text,     // text: characters typed (keyboard or input method)
    Resize,   // width, height: the new logical screen size
    Command,  // id: WM_COMMAND with this identifier to the foreground window
    Quit,     // the user closed the screen
    // A socket the loop watches is readable (or its peer closed); the loop
    // looks which. Only WaitEventOrSocket gives it.
    SocketReady,
  };
  Kind kind = Kind::Quit;
  int x = 0;
  int y = 0;
  UINT vk = 0;
  UINT id = 0;
  int width = 0;
  int height = 0;
  std::u16string text;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Logical size of the handheld screen.
  virtual SIZE ScreenSize() const = 0;
  // Show the screen; called only after something was painted.
  virtual void Present(const Surface& screen) = 0;
  // Waits at most timeoutMs (negative: forever) for one input event. Returns
  // false when the time passed without one. Must not busy-wait.
  virtual bool WaitEvent(InputEvent& out, int timeoutMs) = 0;
  // WaitEvent that also ends when one of the sockets (native descriptors) is
  // readable or closed: true with a SocketReady event. The default looks at
  // the sockets between short waits for input; backends that can wait on
  // both at once do so.
  virtual bool WaitEventOrSocket(InputEvent& out, int timeoutMs, std::span<const int> sockets);
  // Milliseconds since an arbitrary start; virtual in tests.
  virtual std::uint64_t NowMs() const = 0;

  // Clipboard with Unicode text.
  virtual void SetClipboardText(const std::u16string& text) = 0;
  virtual std::u16string GetClipboardText() const = 0;

  // Audio out: queue 16-bit interleaved stereo samples at 44100 Hz for mixing.
  // Returns false when there is no audio device.
  virtual bool PlaySamples(std::vector<std::int16_t> samples) = 0;
};

// The backend in use. The process entry installs one before the program runs;
// tests install a headless one.
Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);
bool HasBackend();

}  // namespace platform
