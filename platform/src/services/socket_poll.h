// Readiness of native socket descriptors, for the message loop and the
// backends that wait on sockets together with their own events.
#pragma once

#include <span>

namespace platform::sys {

enum class Readiness { None, Data, Closed };

// Waits up to timeoutMs (0: only looks; negative: forever) until one of fds
// has data or its peer closed. The number ready, 0 when the time passed, -1
// when the wait failed.
int WaitReadable(std::span<const int> fds, int timeoutMs);

// One look, without waiting, at each of fds: out[i] tells what fds[i] has.
// wantData[i] false looks only for the peer's close.
void LookReadable(std::span<const int> fds, std::span<const bool> wantData, std::span<Readiness> out);

}  // namespace platform::sys
