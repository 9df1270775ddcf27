// Topic, invite and NAMES replies of a channel.
#include <string>
#include <vector>

#include "base/app_state.h"
#include "display/pipeline.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/textcase.h"
#include "protocol/framing.h"
#include "protocol/numerics.h"
#include "protocol/sender.h"
#include "storage/sounds.h"

using namespace platform;

namespace {

constexpr std::u16string_view kTrailingMark = u" :";

struct TopicParts {
  std::u16string channel;
  std::u16string text;
};

// Channel up to the separator, the text after it (empty when it is missing).
TopicParts SplitAt(std::u16string_view rest, std::u16string_view separator) {
  const std::size_t at = rest.find(separator);
  if (at == std::u16string_view::npos) return {std::u16string(rest), {}};
  return {std::u16string(rest.substr(0, at)), std::u16string(rest.substr(at + separator.size()))};
}

// The line in the channel's tab, or the whole reply in the status tab when
// the channel has none.
int ShowTopicLine(HWND hwndTab, const std::u16string& channel, const std::u16string& line) {
  if (znajdz_zakladke(hwndTab, channel) < 0 || channel.empty()) {
    RIDodajLinie(hwndTab, u"", pobierz_token(kRest), SlotColour(COL_TOPIC));
  } else {
    RIDodajLinie(hwndTab, channel, line, SlotColour(COL_TOPIC));
  }
  return 1;
}

bool IsPendingChannel(std::u16string_view channel) {
  const std::u16string& pending = App().pendingChannel;
  return !pending.empty() && CompareNoCase(channel, pending) == 0;
}

// A NAMES line brings hundreds of nicks: the list moves its bar and
// repaints once for the line, not once a nick.
class RedrawPaused {
 public:
  explicit RedrawPaused(HWND list) : list_(list) {
    if (list_) SendMessage(list_, WM_SETREDRAW, FALSE, 0);
  }
  ~RedrawPaused() {
    if (list_ && IsWindow(list_)) SendMessage(list_, WM_SETREDRAW, TRUE, 0);
  }
  RedrawPaused(const RedrawPaused&) = delete;
  RedrawPaused& operator=(const RedrawPaused&) = delete;

 private:
  HWND list_;
};

void FillList(HWND hwndTab, const std::u16string& channel, std::u16string_view nicks) {
  const RedrawPaused paused(pobierz_hwndlisty(hwndTab, channel));
  // Every nick but the last goes in as one batch; the last is added only
  // when it is not listed yet.
  std::vector<std::u16string_view> batch;
  std::u16string_view last;
  while (!nicks.empty()) {
    const std::size_t blank = nicks.find(u' ');
    const std::u16string_view nick = nicks.substr(0, blank);
    if (blank == std::u16string_view::npos) {
      last = nick;
      break;
    }
    // A double blank is no nick.
    if (!nick.empty()) batch.push_back(nick);
    nicks.remove_prefix(blank + 1);
  }
  DodajDoListyWiele(hwndTab, channel, batch, last);
}

}  // namespace

int NoTopic(HWND hwndTab) {
  const TopicParts parts = SplitAt(pobierz_token(kRest), kTrailingMark);
  return ShowTopicLine(hwndTab, parts.channel, parts.text);
}

int ShowTopic(HWND hwndTab) {
  const TopicParts parts = SplitAt(pobierz_token(kRest), kTrailingMark);
  return ShowTopicLine(hwndTab, parts.channel, u"Topic is '" + parts.text + u"'");
}

int TopicSetBy(HWND hwndTab) {
  const TopicParts parts = SplitAt(pobierz_token(kRest), u" ");
  return ShowTopicLine(hwndTab, parts.channel, u"Set by " + parts.text);
}

int InvitingUser(HWND hwndTab) {
  const std::u16string_view rest = pobierz_token(kRest);
  const std::size_t blank = rest.find(u' ');
  // Without a channel there is nobody invited anywhere: the reply as it came.
  if (blank == std::u16string_view::npos) return ShowInStatus(hwndTab);
  const std::u16string text = std::u16string(rest.substr(0, blank)) + u" has been invited to " +
                              std::u16string(rest.substr(blank + 1));
  RIDodajLinie(hwndTab, u"", text, SlotColour(COL_NORMAL));
  PlayWAV(u"invite");
  return 1;
}

int wypelnij_liste(HWND hwndTab) {
  const std::u16string_view rest = pobierz_token(kRest);
  std::size_t start = rest.find(u'#');
  if (start == std::u16string_view::npos) start = rest.find(u'&');
  if (start != std::u16string_view::npos) {
    const std::u16string_view fromChannel = rest.substr(start);
    const std::u16string channel(FirstWord(fromChannel));
    const std::size_t colon = fromChannel.find(u':', channel.size());
    if (IsPendingChannel(channel) && colon != std::u16string_view::npos) {
      FillList(hwndTab, channel, fromChannel.substr(colon + 1));
    }
  }
  return ShowInStatus(hwndTab);
}

int koniec_listy(HWND hwndTab) {
  if (IsPendingChannel(FirstWord(pobierz_token(kRest)))) App().pendingChannel.clear();
  return ShowInStatus(hwndTab);
}
