// Joining again after a lost link: the channels whose tabs were open when the
// link went are joined again right after the next registration, with the keys
// the user joined them with, and their tabs are kept for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// No JOIN line of a rejoin is longer than this (UTF-8 bytes, without the LF).
constexpr std::size_t kRejoinLineBytes = 400;

struct RejoinChannel {
  std::u16string name;
  std::u16string key;  // empty: none
};

// Learns from a line the user sends: a JOIN keeps its channels' keys and
// takes them back from the left ones, a PART marks its channels left (their
// tabs may still be open when the link goes before the server's answer).
void NoteUserLine(std::u16string_view line);
// The key the user last joined the channel with; empty when none.
std::u16string RememberedKey(std::u16string_view channel);
// At the loss of the link, when "autorejoin" is not 0: the channel tabs open
// then (less the channels left) are kept to be joined again.
void KeepChannelsForRejoin(platform::HWND hwndTab);
// The channels kept, in tab order; empty when no rejoin is pending.
std::vector<std::u16string> ChannelsToRejoin();
// A user's own Connect or Disconnect: nothing is joined again, and the
// keys are forgotten with the channels.
void ForgetRejoin();
// The JOIN lines for the channels: keyed channels first, as few lines as fit
// in kRejoinLineBytes each ("JOIN #a,#b key1,key2").
std::vector<std::u16string> RejoinLines(const std::vector<RejoinChannel>& channels);
// After the welcome of a new connection: the JOIN lines for the kept
// channels go to the send queue. Returns the number of lines.
int RejoinAfterWelcome(int socket);
// The client's own JOIN came back: true once for a channel of a rejoin, whose
// tab is then reused where it is, without taking the selection.
bool TakeRejoinedChannel(std::u16string_view channel);
