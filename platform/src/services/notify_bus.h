// The session-bus side of desktop notifications, kept apart from the
// platform's types (GLib has its own TRUE and FALSE).
#pragma once

#include <cstdint>
#include <string>

namespace platform::notify_bus {

using Tapped = void (*)(std::uintptr_t cookie);
void SetTapped(Tapped tapped);
// Connects on first use; false when there is no bus or no notification server.
bool Show(const std::string& title, const std::string& body, std::uintptr_t cookie);
// Notifications whose tap can still arrive.
bool HasOutstanding();
// Delivers what the bus has; bounded.
void Pump();
void Reset();

}  // namespace platform::notify_bus
