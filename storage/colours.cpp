// The default colour scheme.
#include "storage/config.h"

using namespace platform;

namespace {

constexpr ColourTable kDefaultColours = {
    0x00D9E9FF,  // input background
    0x00000000,  // input text
    0x00D9FFF1,  // user list background
    0x00000000,  // operator
    0x00000000,  // voice
    0x00000000,  // other users
    0x00D9F1FF,  // scrollback background
    0x00800080,  // Action
    0x000000FF,  // Ping
    0x0000FF00,  // Invite
    0x0000FF00,  // Join
    0x0000FF00,  // Part
    0x0000FF00,  // Topic
    0x00000000,  // Whois
    0x0000FF00,  // Mode
    0x00000000,  // Normal
    0x00000080,  // Notice
    0x000080FF,  // Notify
    0x00FF00FF,  // Hlight
    0x0000FF00,  // Nick
    0x0000FF00,  // Kick
    0x00800000,  // Quit
    0x00800000,  // Info
    0x0000FF00,  // Info2
};

}  // namespace

int DomyslneKolory(ColourTable& table) {
  table = kDefaultColours;
  return 1;
}
