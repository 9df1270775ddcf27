// The send queue: a token bucket of kSendBurstLines lines, one line back
// every kSendIntervalMs, and the lines waiting for it in order.
#include "session/send_queue.h"

#include <deque>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/pipeline.h"
#include "platform/textcase.h"
#include "platform/textconv.h"
#include "platform/timefn.h"
#include "platform/window.h"
#include "session/connection.h"
#include "session/rejoin.h"

using namespace platform;

namespace {

struct Bucket {
  int socket = -1;  // the connection paced, the one every waiting line is for; -1: none
  int tokens = kSendBurstLines;
  DWORD refilledAt = 0;  // when the last token came back (or the bucket was full)
  bool timerSet = false;
  std::deque<std::u16string> waiting;
};

Bucket g_bucket;

void Refill(Bucket& b, DWORD now) {
  if (b.tokens >= kSendBurstLines) {
    b.refilledAt = now;
    return;
  }
  const DWORD elapsed = now - b.refilledAt;
  const DWORD back = elapsed / kSendIntervalMs;
  if (back == 0) return;
  if (back >= static_cast<DWORD>(kSendBurstLines - b.tokens)) {
    b.tokens = kSendBurstLines;
    b.refilledAt = now;
  } else {
    b.tokens += static_cast<int>(back);
    b.refilledAt += back * kSendIntervalMs;
  }
}

void StopTimer(Bucket& b) {
  if (!b.timerSet) return;
  b.timerSet = false;
  if (!KillTimer(App().hwndMain, TIMER_SENDQUEUE)) LogError(u"KillTimer", u"SendQueueTick");
}

// The timer is due when the next token comes back.
void ScheduleNext(Bucket& b, DWORD now) {
  const DWORD elapsed = now - b.refilledAt;
  const DWORD wait = elapsed >= kSendIntervalMs ? USER_TIMER_MINIMUM : kSendIntervalMs - elapsed;
  if (SetTimer(App().hwndMain, TIMER_SENDQUEUE, wait, nullptr)) {
    b.timerSet = true;
    return;
  }
  b.timerSet = false;
  LogError(u"SetTimer", u"QueueUserLine");
}

void SendWaiting(Bucket& b, DWORD now) {
  while (!b.waiting.empty() && b.tokens > 0) {
    const std::u16string line = std::move(b.waiting.front());
    b.waiting.pop_front();
    // A line for a socket that is gone goes nowhere.
    if (b.socket != App().socket) continue;
    --b.tokens;
    wyslij_linie(b.socket, line);
  }
  if (b.waiting.empty())
    StopTimer(b);
  else
    ScheduleNext(b, now);
}

// Nothing waits and the bucket is full again, for socket.
void Restart(Bucket& b, int socket) {
  b.waiting.clear();
  StopTimer(b);
  b.socket = socket;
  b.tokens = kSendBurstLines;
}

std::u16string_view CommandWord(std::u16string_view text) {
  const std::size_t start = text.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) return {};
  text.remove_prefix(start);
  return text.substr(0, text.find(u' '));
}

}  // namespace

bool BypassesSendQueue(std::u16string_view text) {
  const std::u16string_view word = CommandWord(text);
  for (std::u16string_view direct :
       {u"PING", u"PONG", u"QUIT", u"CAP", u"PASS", u"NICK", u"USER", u"AUTHENTICATE"}) {
    if (CompareNoCase(word, direct) == 0) return true;
  }
  return false;
}

int QueueUserLine(int socket, std::u16string_view text) {
  if (text.empty()) return 1;
  NoteUserLine(text);
  Bucket& b = g_bucket;
  // Without a connection the send path reports the failure as ever.
  if (socket == -1 || socket != b.socket || BypassesSendQueue(text)) return wyslij_linie(socket, text);
  const DWORD now = GetTickCount();
  Refill(b, now);
  if (b.waiting.empty() && b.tokens > 0) {
    --b.tokens;
    return wyslij_linie(socket, text);
  }
  b.waiting.emplace_back(text);
  // The first line to wait sets the timer; the tick sets it again for the rest.
  if (b.waiting.size() == 1) ScheduleNext(b, now);
  return 1;
}

void SendQueueTick(AppState& /*app*/) {
  Bucket& b = g_bucket;
  b.timerSet = true;  // the timer runs until it is killed
  const DWORD now = GetTickCount();
  Refill(b, now);
  SendWaiting(b, now);
}

std::size_t QueuedLineCount() {
  return g_bucket.waiting.size();
}

int DropSendQueue(HWND hwndTab) {
  Bucket& b = g_bucket;
  const int dropped = static_cast<int>(b.waiting.size());
  Restart(b, -1);
  if (dropped > 0 && hwndTab) {
    const std::u16string count = FromUtf8(std::to_string(dropped));
    RIDodajLinie(hwndTab, u"",
                 u"*** " + count + (dropped == 1 ? u" queued line dropped" : u" queued lines dropped"),
                 SlotColour(COL_INFO));
  }
  return dropped;
}

void ForgetSendQueue(int socket) {
  Bucket& b = g_bucket;
  if (socket == b.socket) Restart(b, -1);
}

void ResetSendQueue(int socket) {
  Restart(g_bucket, socket);
}
