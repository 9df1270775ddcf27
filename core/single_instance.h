// One running client per home: a lock file held for the life of the process
// and a FIFO through which a second start asks the first to come to the front
// and hands it the irc:// link it was given.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/irc_url.h"

enum class InstanceClaim {
  First,          // this process holds the home; it listens for later starts
  AlreadyRunning  // another process holds it and was asked to come forward
};

// Takes the home's lock in folder, or tells its holder to come to the front
// and to open link when there is one.
// First also when the folder cannot be locked at all (the failure is logged):
// a client that cannot guard its home still starts.
InstanceClaim ClaimInstance(const std::string& folder,
                            const std::optional<platform::IrcUrl>& link = std::nullopt);
// True when a later start asked to come forward since the last call; the
// links it handed over wait for TakeHandedUrls.
bool TakeFrontRequest();
// The links later starts handed over, oldest first; each is given once.
std::vector<platform::IrcUrl> TakeHandedUrls();
// Gives the lock and the FIFO back (tests; a process's exit does the same).
void ReleaseInstance();

// The main window polls for requests with this timer.
constexpr unsigned kInstanceTimerId = 5;
constexpr unsigned kInstanceTimerMs = 250;
