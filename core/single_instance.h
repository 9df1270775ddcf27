// One running client per home: a lock file held for the life of the process
// and a FIFO through which a second start asks the first to come to the front.
#pragma once

#include <string>

enum class InstanceClaim {
  First,          // this process holds the home; it listens for later starts
  AlreadyRunning  // another process holds it and was asked to come forward
};

// Takes the home's lock in folder, or tells its holder to come to the front.
// First also when the folder cannot be locked at all (the failure is logged):
// a client that cannot guard its home still starts.
InstanceClaim ClaimInstance(const std::string& folder);
// True when a later start asked to come forward since the last call.
bool TakeFrontRequest();
// Gives the lock and the FIFO back (tests; a process's exit does the same).
void ReleaseInstance();

// The main window polls for requests with this timer.
constexpr unsigned kInstanceTimerId = 5;
constexpr unsigned kInstanceTimerMs = 250;
