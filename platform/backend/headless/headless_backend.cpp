// The screen in memory, with a virtual or real clock and pushed or scripted input.
#include "backend/headless/headless_backend.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "services/socket_poll.h"

namespace platform {

namespace {
// The steady clock never runs backwards, so the difference taken in NowMs cannot go below zero
// when the system time is changed.
std::uint64_t SteadyMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

HeadlessBackend::HeadlessBackend(int width, int height, Clock clock)
    : width_(width), height_(height), clock_(clock), realStart_(SteadyMs()) {}

SIZE HeadlessBackend::ScreenSize() const {
  return SIZE{width_, height_};
}

void HeadlessBackend::Present(const Surface& screen) {
  lastPresented_ = screen;
  ++presentCount_;
}

bool HeadlessBackend::WaitEvent(InputEvent& out, int timeoutMs) {
  if (!queue_.empty()) {
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
  }
  // With a source set, the wait is entirely the source's: its answer is final, even for a negative
  // timeout, and no time is added here. A source that wants time to pass has to call PassTime
  // itself.
  if (source_) return source_(out, timeoutMs);
  if (timeoutMs < 0) throw std::logic_error("headless backend: waiting forever for input that cannot come");
  if (clock_ == Clock::Virtual) {
    virtualNow_ += static_cast<std::uint64_t>(timeoutMs);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
  }
  return false;
}

bool HeadlessBackend::WaitEventOrSocket(InputEvent& out, int timeoutMs, std::span<const int> sockets) {
  if (sockets.empty()) return WaitEvent(out, timeoutMs);
  // The queue is not empty, so this only pops its front event; the timeout plays no part.
  if (!queue_.empty()) return WaitEvent(out, 0);
  if (sys::WaitReadable(sockets, 0) > 0) {
    out = InputEvent{};
    out.kind = InputEvent::Kind::SocketReady;
    return true;
  }
  if (source_) {
    // PassTime, when the source calls it on the real clock, waits on these sockets. They are
    // cleared afterwards so that a later PassTime outside a socket wait sleeps plainly instead of
    // watching old descriptors.
    waitSockets_.assign(sockets.begin(), sockets.end());
    const bool got = source_(out, timeoutMs);
    waitSockets_.clear();
    return got;
  }
  // Queue and source are both empty by now, so WaitEvent goes straight to its clock branch, where
  // a negative timeout on the virtual clock throws.
  if (clock_ == Clock::Virtual || timeoutMs == 0) return WaitEvent(out, timeoutMs);
  if (sys::WaitReadable(sockets, timeoutMs) <= 0) return false;
  out = InputEvent{};
  out.kind = InputEvent::Kind::SocketReady;
  return true;
}

// On the real clock this may return before ms has gone by, so a caller with a deadline must read
// NowMs again.
void HeadlessBackend::PassTime(std::uint64_t ms) {
  if (ms == 0) return;
  if (clock_ == Clock::Virtual) {
    virtualNow_ += ms;
  } else if (!waitSockets_.empty()) {
    sys::WaitReadable(waitSockets_, static_cast<int>(ms));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

std::uint64_t HeadlessBackend::NowMs() const {
  // Both clocks count from the backend's construction: a real start of 5000 and a steady reading
  // of 5250 give 250.
  return clock_ == Clock::Virtual ? virtualNow_ : SteadyMs() - realStart_;
}

void HeadlessBackend::SetClipboardText(const std::u16string& text) {
  clipboard_ = text;
}

std::u16string HeadlessBackend::GetClipboardText() const {
  return clipboard_;
}

bool HeadlessBackend::PlaySamples(std::vector<std::int16_t> samples) {
  if (!audioAvailable_) return false;
  // Counts single 16-bit values, and only those of accepted calls.
  samplesPlayed_ += samples.size();
  return true;
}

void HeadlessBackend::Push(InputEvent e) {
  queue_.push_back(std::move(e));
}

void HeadlessBackend::SetEventSource(EventSource source) {
  source_ = std::move(source);
}

void HeadlessBackend::AdvanceClock(std::uint64_t ms) {
  if (clock_ != Clock::Virtual) throw std::logic_error("headless backend: the real clock cannot be advanced");
  virtualNow_ += ms;
}

void HeadlessBackend::Resize(int width, int height) {
  // The size changes before the event is queued, so whoever handles the Resize already gets the
  // new ScreenSize. LastPresented keeps the old picture until the next Present.
  width_ = width;
  height_ = height;
  InputEvent e;
  e.kind = InputEvent::Kind::Resize;
  e.width = width;
  e.height = height;
  Push(std::move(e));
}

HeadlessBackend& InstallHeadlessBackend(int width, int height, HeadlessBackend::Clock clock) {
  auto backend = std::make_unique<HeadlessBackend>(width, height, clock);
  // Taken before the move: ownership passes to SetBackend, but the object stays where it is, so
  // the reference holds as long as that backend is kept.
  HeadlessBackend& ref = *backend;
  SetBackend(std::move(backend));
  return ref;
}

}  // namespace platform
