// The one TCP connection: attempt, login, receive poll, send, disconnect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "platform/types.h"

struct AppState;
namespace platform {
struct SocketAddress;
}

// The timer that defers UM_CONTINUERECEIVE (base/messages.h) while input,
// timers or paints are waiting.
constexpr platform::UINT_PTR TIMER_CONTINUERECEIVE = 4;

// Limits of the wire. A burst is read in chunks large enough to take few
// system calls.
constexpr int kReceiveChunkBytes = 64 * 1024;
constexpr int kSendPieceChars = 1024;
constexpr int kConnectTimeoutSeconds = 3;
constexpr int kReceiveWaitMicroseconds = 10000;
// With the socket watched the loop wakes us for the next data: no wait then.
constexpr int kWatchedWaitMicroseconds = 0;
// One drain of the socket gives the message loop a turn after this long.
constexpr int kReceiveSliceMs = 50;
// Tests set a shorter slice, so that a burst spans several slices on any
// machine however fast; it outlives new connections, and 0 goes back to
// kReceiveSliceMs.
void SetReceiveSliceForTest(int ms);
constexpr platform::UINT kReceiveTimerMs = 1000;
constexpr platform::UINT kReconnectTimerMs = 5000;
// A link that has been silent this long gets a "PING :zorby-<n>"; when
// nothing arrives in the next kKeepAliveLostMs it is taken as lost.
constexpr platform::DWORD kKeepAliveIdleMs = 120000;
constexpr platform::DWORD kKeepAliveLostMs = 60000;
// Tests shorten both (milliseconds of the backend's clock); 0 restores the
// default of either.
void SetKeepAliveForTest(platform::DWORD idleMs, platform::DWORD lostMs);
// What WSotworz resolves the server's name with; tests give a list of their
// own. Null restores platform::ResolveHost.
using HostResolver = int (*)(std::string_view host, unsigned short port,
                             std::vector<platform::SocketAddress>& out);
void SetHostResolverForTest(HostResolver resolver);

// What is done with received text: the inbound protocol, which lies above this
// layer, cuts it into lines and dispatches them (przetwarzaj). Whoever drives
// the receive hands it in.
using ReceivedTextHandler = int (*)(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit,
                                    int socket, std::u16string& buffer);

// polacz (connect): one connection attempt with its timer bookkeeping: on
// success timer 1 runs, on failure timer 2 when "reconnect" is 1. Returns
// the socket or -1.
// The user's own Connect: no rejoin is pending after it, every tab but
// the status tab is closed.
int polacz(platform::HWND hwndTab, platform::HMENU hMenu, platform::UINT_PTR* timerReceive,
           platform::UINT_PTR* timerReconnect, std::u16string& receiveBuffer);
// The attempt after a lost link (the "reconnect" setting): the channel tabs
// kept for the rejoin stay open, the others are closed.
int PolaczPonownie(platform::HWND hwndTab, platform::HMENU hMenu, platform::UINT_PTR* timerReceive,
                   platform::UINT_PTR* timerReconnect, std::u16string& receiveBuffer);
// WSotworz (open the sockets): resolves the selected server ("[::1]" is the
// literal inside the brackets) and tries its addresses in turn, each with its
// share of what is left of kConnectTimeoutSeconds, then logs in. Returns the
// socket or -1.
int WSotworz(platform::HWND hwndTab);
// zaloguj (log in): the connecting line, then "CAP LS 302", "PASS" when the
// server has a password and SASL is not asked for, and the "nick" and "user"
// lines. 0 when the user settings are incomplete.
int zaloguj(platform::HWND hwndTab, int socket, std::string_view host, int port);
// rozlacz (disconnect): the menu item back to "Connect", the socket closed
// and set to -1, the send queue dropped (its count told), "*** Disconnected"
// in every tab. Sends nothing.
int rozlacz(platform::HWND hwndTab, platform::HMENU hMenu, int* socket);
// WSzamknij (close the socket): closes it and releases the socket library;
// nothing for -1.
int WSzamknij(int socket);
// "*** Disconnected" in every tab, the status tab included.
int DisplayDisconnected(platform::HWND hwndTab);
// odbierz (receive): the poll of timer 1; drains what the socket has, in
// slices of kReceiveSliceMs. -1 when nothing was read or a receive failed,
// 0 when the server closed, else the byte count of the last chunk.
int odbierz(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
            std::u16string& receiveBuffer, ReceivedTextHandler process);
// Has the message loop post UM_SOCKETREADY to hwndMain when the socket has
// data or closes, so that received text is handled at once. Timer 1 keeps
// its duties. A failure is logged and leaves timer 1 polling alone.
void WatchReceive(platform::HWND hwndMain, int socket);
// Ends the watch: timer 1 and UM_CONTINUERECEIVE drive the receive alone.
void UnwatchReceive(int socket);
// odb (receive one): one chunk of at most kReceiveChunkBytes from the socket,
// decoded onto the buffer and handed to process. The recv result.
int odb(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
        std::u16string& receiveBuffer, ReceivedTextHandler process);
// wys (send): text as one line, in pieces of kSendPieceChars, ended by LF.
// The last send's result.
int wys(int socket, std::u16string_view text);
// wyslij_linie (send a line): wys for text that is not empty; the one way
// every layer sends to the server. Returns 1.
int wyslij_linie(int socket, std::u16string_view text);

// Reports a failed socket call; a non-zero code also shows the abort line in
// the status tab and drops the connection.
int LogSocketError(std::u16string_view call, std::u16string_view caller);
// "*** [code] Software caused connection abort" in the status tab; connected = 0.
int ShowSocketAbort(platform::DWORD code);

// A new connection starts a new byte stream: no half character kept, no
// over-long line being skipped.
void ResetReceiveStream();

// What the main window runs for its connection timers and messages:
// timer 1 after the notify poll (receive, the keepalive PING of a silent
// link, then drop a lost connection and reconnect when asked), timer 2, and
// the continuation of a drained burst
// (UM_CONTINUERECEIVE and TIMER_CONTINUERECEIVE).
void ReceiveTick(AppState& app, ReceivedTextHandler process);
void ReconnectTick(AppState& app);
void ContinueReceive(AppState& app, ReceivedTextHandler process);
void ContinueReceiveTimer(AppState& app, ReceivedTextHandler process);
// UM_SOCKETREADY: the receive step of timer 1 (without the notify poll), at once.
void SocketReadyReceive(AppState& app, platform::WPARAM socket, ReceivedTextHandler process);
// Run when a lost connection has been closed, before any reconnect: a
// higher layer forgets what it knew of the old connection. None by default.
void SetConnectionDroppedHook(void (*hook)());
