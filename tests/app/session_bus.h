// A private D-Bus session bus for a test, and a notification server on it
// that records what it is asked to show and can tap a notification. The
// server runs on a thread of its own with its own GLib context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bustest {

// dbus-daemon --session, started on construction, ended on destruction.
class SessionBus {
 public:
  SessionBus();
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  // Empty when the daemon could not be started (then why says why).
  const std::string& address() const { return address_; }
  const std::string& why() const { return why_; }

 private:
  int pid_ = -1;
  std::string address_;
  std::string why_;
};

struct NotifyCall {
  std::string summary;
  std::string body;
  std::vector<std::string> actions;
  std::uint32_t id = 0;
};

class NotificationServer {
 public:
  // Owns org.freedesktop.Notifications on the bus at address.
  explicit NotificationServer(const std::string& address);
  ~NotificationServer();
  NotificationServer(const NotificationServer&) = delete;
  NotificationServer& operator=(const NotificationServer&) = delete;
  bool ok() const;
  std::vector<NotifyCall> Calls() const;
  // Emits ActionInvoked(id, "default"), as a tap on the notification does.
  void Tap(std::uint32_t id);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace bustest
