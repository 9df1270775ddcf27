// libnotify over GDBus. The session bus is reached lazily, on the first
// notification; a failure is the caller's to report and the next
// notification tries again. Taps arrive as bus signals on GLib's default
// context, delivered when the platform pumps it.
#include "services/notify_bus.h"

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <memory>
#include <vector>

namespace platform::notify_bus {

namespace {

constexpr char kAppName[] = "Zorby";
// Older notifications are let go: their taps are no longer heard.
constexpr std::size_t kOutstandingMax = 16;
// Sources dispatched per pump, so a flood of bus traffic cannot hold the loop.
constexpr int kPumpSlices = 32;

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using NotificationPtr = std::unique_ptr<NotifyNotification, GObjectUnref>;
using ConnectionPtr = std::unique_ptr<GDBusConnection, GObjectUnref>;

struct Bus {
  ConnectionPtr connection;
  std::vector<NotificationPtr> outstanding;
  Tapped tapped = nullptr;
};

Bus& B() {
  static Bus bus;
  return bus;
}

void OnClosed(NotifyNotification* n, gpointer) {
  std::erase_if(B().outstanding, [n](const NotificationPtr& p) { return p.get() == n; });
}

void OnDefaultAction(NotifyNotification* n, char*, gpointer data) {
  notify_notification_close(n, nullptr);
  if (B().tapped) B().tapped(reinterpret_cast<std::uintptr_t>(data));
}

// The session bus stays referenced here, so that a bus going away closes
// the connection instead of ending the process (GLib's default for it).
bool Connect() {
  if (B().connection && !g_dbus_connection_is_closed(B().connection.get())) return true;
  if (B().connection) Reset();
  GError* error = nullptr;
  GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!connection) {
    g_clear_error(&error);
    return false;
  }
  g_dbus_connection_set_exit_on_close(connection, FALSE);
  B().connection.reset(connection);
  if (!notify_is_initted() && !notify_init(kAppName)) {
    B().connection.reset();
    return false;
  }
  return true;
}

}  // namespace

void SetTapped(Tapped tapped) {
  B().tapped = tapped;
}

bool Show(const std::string& title, const std::string& body, std::uintptr_t cookie) {
  if (!Connect()) return false;
  NotificationPtr n(notify_notification_new(title.c_str(), body.c_str(), nullptr));
  notify_notification_add_action(n.get(), "default", "Open", OnDefaultAction,
                                 reinterpret_cast<gpointer>(cookie), nullptr);
  g_signal_connect(n.get(), "closed", G_CALLBACK(OnClosed), nullptr);
  GError* error = nullptr;
  if (!notify_notification_show(n.get(), &error)) {
    g_clear_error(&error);
    return false;
  }
  auto& out = B().outstanding;
  out.push_back(std::move(n));
  if (out.size() > kOutstandingMax) out.erase(out.begin());
  return true;
}

bool HasOutstanding() {
  return !B().outstanding.empty();
}

void Pump() {
  for (int i = 0; i < kPumpSlices && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

void Reset() {
  B().outstanding.clear();
  if (notify_is_initted()) notify_uninit();
  // Whatever the bus still has for the old connection is let through now.
  Pump();
  B().connection.reset();
}

}  // namespace platform::notify_bus
