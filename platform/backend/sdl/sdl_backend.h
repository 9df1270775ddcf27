// The handheld screen as one resizable SDL2 window: nearest-neighbour integer
// scaling, mouse and touch as the stylus, keyboard and text input, clipboard
// and a mixing audio output.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/sdl/audio_mixer.h"
#include "backend/sdl/sdl_layout.h"
#include "backend/sdl/socket_watcher.h"
#include "platform/backend.h"

namespace platform {

class SdlBackend : public Backend {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  // Null with the reason in error when SDL or its window cannot start.
  static std::unique_ptr<SdlBackend> Create(int width, int height, int scale, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  SIZE ScreenSize() const override;
  void Present(const Surface& screen) override;
  bool WaitEvent(InputEvent& out, int timeoutMs) override;
  // The sockets are watched by a small thread that wakes SDL's wait.
  bool WaitEventOrSocket(InputEvent& out, int timeoutMs, std::span<const int> sockets) override;
  std::uint64_t NowMs() const override;
  void SetClipboardText(const std::u16string& text) override;
  std::u16string GetClipboardText() const override;
  bool PlaySamples(std::vector<std::int16_t> samples) override;

 private:
  explicit SdlBackend(SdlLayout layout);
  // Turns one SDL event into input; false for events that carry none (they
  // may still change the backend, e.g. a redraw after exposure).
  bool Translate(const SDL_Event& event, InputEvent& out);
  bool Open(std::string& error);
  bool TranslateWindowEvent(const SDL_WindowEvent& event, InputEvent& out);
  bool TranslateMouseButton(const SDL_MouseButtonEvent& event, InputEvent& out);
  bool TranslateFinger(const SDL_TouchFingerEvent& event, InputEvent& out);
  bool TranslateKey(const SDL_KeyboardEvent& event, InputEvent& out);
  InputEvent StylusAt(InputEvent::Kind kind, double windowX, double windowY) const;
  void Redraw();
  bool OpenAudio();
  static void AudioCallback(void* self, Uint8* stream, int length);

  struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };

  SdlLayout layout_;
  bool sdlStarted_ = false;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::uint64_t startTicks_ = 0;
  bool mouseStylusDown_ = false;
  std::optional<SDL_FingerID> stylusFinger_;
  AudioMixer mixer_;
  SDL_AudioDeviceID audioDevice_ = 0;
  bool audioFailed_ = false;
  Uint32 wakeEvent_ = 0;  // pushed by the socket watcher
  std::unique_ptr<SocketWatcher> watcher_;
};

}  // namespace platform
