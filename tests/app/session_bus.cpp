// The private session bus and the recording notification server.
#include "session_bus.h"

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace bustest {

// Gives a test its own D-Bus daemon and a notification service on it. SessionBus forks dbus-daemon
// with its standard output on a pipe and reads the bus address from there; NotificationServer
// takes that address and runs Serve on a second thread. Incoming calls reach OnCall on that thread
// and are recorded in State, which the test reads through Calls. Taps go the other way: Tap queues
// an id and has the server's loop run EmitTaps. The mutex in State guards what both threads touch.
SessionBus::SessionBus() {
  int out[2];
  if (pipe(out) != 0) {
    why_ = "pipe failed";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    // --nofork keeps the daemon in this very process, so pid_ is the one the destructor must
    // signal.
    execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
           static_cast<char*>(nullptr));
    // Reached only if the exec failed. _exit avoids running the parent's exit handlers in the
    // copy, and the pipe closes with the process, so the parent reads an empty line.
    _exit(127);
  }
  // The parent's copy of the write end has to go before reading; otherwise a daemon that dies
  // silently would never produce end of file.
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    why_ = "fork failed";
    return;
  }
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  close(out[0]);
  // pid_ stays set here, so the destructor still reaps the child.
  if (line.empty()) {
    why_ = "dbus-daemon did not start (is the dbus package installed?)";
    return;
  }
  address_ = line;
}

SessionBus::~SessionBus() {
  // pid_ is -1 when the pipe or the fork failed, and kill with -1 would signal every process the
  // user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

namespace {

// GDBus checks incoming calls against this description before OnCall sees them, so the argument
// types must agree with the format strings used there.
constexpr char kIntrospection[] =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
    "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "</interface></node>";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";

}  // namespace

// context and loop are set before the thread starts and freed after it is joined; connection
// belongs to the thread. The members from started on are read and written under mutex.
struct NotificationServer::State {
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  GDBusConnection* connection = nullptr;
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable ready;
  bool started = false;
  bool owned = false;
  std::vector<NotifyCall> calls;
  std::uint32_t nextId = 1;
  std::vector<std::uint32_t> taps;
};

namespace {

// Runs on the server's thread. Each branch has to answer the invocation, or the caller would wait
// until its timeout.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
            GDBusMethodInvocation* invocation, gpointer data) {
  auto* s = static_cast<NotificationServer::State*>(data);
  const std::string name = method;
  if (name == "Notify") {
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    GVariantIter* actions = nullptr;
    GVariant* hints = nullptr;
    gint32 timeout = 0;
    // The "&s" strings point into params and are not freed; actions and hints are handed over and
    // must be released below. NotifyCall copies the text, so it outlives the message.
    g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                  &timeout);
    NotifyCall call{summary, body, {}, 0};
    const gchar* a = nullptr;
    while (g_variant_iter_loop(actions, "&s", &a)) call.actions.emplace_back(a);
    g_variant_iter_free(actions);
    g_variant_unref(hints);
    {
      std::lock_guard lock(s->mutex);
      call.id = s->nextId++;
      // Recorded before the reply goes out, so a client that already has its id can rely on the
      // call being in Calls().
      s->calls.push_back(call);
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", call.id));
  } else if (name == "GetCapabilities") {
    // Announcing "actions" tells clients that ask first that a notification may carry actions.
    const gchar* caps[] = {"actions", "body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test", "zorby", "1", "1.2"));
  } else {
    // CloseNotification ends here and gets an empty reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

const GDBusInterfaceVTable kVTable = {OnCall, nullptr, nullptr, {}};

void Serve(NotificationServer::State* s, std::string address) {
  // Must come before the object is registered: GDBus delivers calls to the context that is the
  // thread's default at registration, and that is the one this loop runs.
  g_main_context_push_thread_default(s->context);
  GError* error = nullptr;
  s->connection = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  bool owned = false;
  if (s->connection) {
    // With exit-on-close set, losing the daemon would end the whole test process.
    g_dbus_connection_set_exit_on_close(s->connection, FALSE);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    // The object is registered before the name is requested, so a client that sees the name finds
    // the object behind it.
    g_dbus_connection_register_object(s->connection, kPath, node->interfaces[0], &kVTable, s, nullptr,
                                      nullptr);
    g_dbus_node_info_unref(node);
    GVariant* reply = g_dbus_connection_call_sync(
        s->connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", kInterface, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
        nullptr);
    // No reply within 2000 ms, or a result other than 1, leaves owned false and the loop is never
    // run.
    if (reply) {
      guint32 result = 0;
      g_variant_get(reply, "(u)", &result);
      owned = result == 1;  // primary owner
      g_variant_unref(reply);
    }
  }
  g_clear_error(&error);
  {
    std::lock_guard lock(s->mutex);
    // Set on failure too, so the constructor stops waiting at once; owned alone tells whether the
    // service works.
    s->started = true;
    s->owned = owned;
  }
  s->ready.notify_all();
  // Blocks until the destructor quits the loop; without the name the thread goes straight to its
  // cleanup.
  if (owned) g_main_loop_run(s->loop);
  if (s->connection) {
    g_dbus_connection_close_sync(s->connection, nullptr, nullptr);
    g_object_unref(s->connection);
  }
  g_main_context_pop_thread_default(s->context);
}

gboolean EmitTaps(gpointer data) {
  auto* s = static_cast<NotificationServer::State*>(data);
  std::vector<std::uint32_t> taps;
  {
    std::lock_guard lock(s->mutex);
    // Takes the whole queue under the lock and emits after releasing it. One run may serve several
    // Tap calls; a later run then finds nothing to send.
    taps.swap(s->taps);
  }
  for (std::uint32_t id : taps)
    g_dbus_connection_emit_signal(s->connection, nullptr, kPath, kInterface, "ActionInvoked",
                                  g_variant_new("(us)", id, "default"), nullptr);
  // Emitting only queues the message; the flush pushes it out to the bus.
  g_dbus_connection_flush_sync(s->connection, nullptr, nullptr);
  return G_SOURCE_REMOVE;
}

}  // namespace

NotificationServer::NotificationServer(const std::string& address) : state_(std::make_unique<State>()) {
  state_->context = g_main_context_new();
  state_->loop = g_main_loop_new(state_->context, FALSE);
  state_->thread = std::thread(Serve, state_.get(), address);
  std::unique_lock lock(state_->mutex);
  // The predicate covers a thread that was ready before the wait began. After five seconds the
  // constructor returns anyway, and ok() reports false.
  state_->ready.wait_for(lock, std::chrono::seconds(5), [this] { return state_->started; });
}

NotificationServer::~NotificationServer() {
  g_main_loop_quit(state_->loop);
  // The join must precede both unrefs and the release of State, because the thread uses them to
  // its end.
  if (state_->thread.joinable()) state_->thread.join();
  g_main_loop_unref(state_->loop);
  g_main_context_unref(state_->context);
}

bool NotificationServer::ok() const {
  std::lock_guard lock(state_->mutex);
  return state_->owned;
}

std::vector<NotifyCall> NotificationServer::Calls() const {
  // The copy is made under the lock, so the caller can walk it while further calls arrive.
  std::lock_guard lock(state_->mutex);
  return state_->calls;
}

void NotificationServer::Tap(std::uint32_t id) {
  {
    std::lock_guard lock(state_->mutex);
    state_->taps.push_back(id);
  }
  // Hands the emission to the thread running the loop; Tap does not wait for the signal to be
  // sent.
  g_main_context_invoke(state_->context, EmitTaps, state_.get());
}

}  // namespace bustest
