// The POSIX side of the sockets, behind a neutral interface: the WinSock-style
// calls cannot share a file with the C library's socket headers, whose macros
// carry the same names. Every function returns -1 after setting a WSA code as
// the last error, 0 (or a count) on success.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::sys {

enum class Family { Inet, Inet6 };

struct RawAddress {
  Family family = Family::Inet;
  std::array<std::uint8_t, 16> bytes{};  // 4 used for Inet
  std::uint16_t portNet = 0;             // network byte order
  std::uint32_t flowInfo = 0;
  std::uint32_t scopeId = 0;
};

enum class Option { Error, Type, ReuseAddr, KeepAlive, SendBuffer, ReceiveBuffer, NoDelay };

// type: 1 stream, 2 datagram (the same numbers on both sides).
int Open(Family family, int type, int protocol);
int Close(int fd);
bool IsOpen(int fd);
void CloseAll();

int Connect(int fd, const RawAddress& to);
int Bind(int fd, const RawAddress& at);
int LocalAddress(int fd, RawAddress& out);
int Send(int fd, const char* data, std::size_t size, bool outOfBand);
int Receive(int fd, char* data, std::size_t size, bool peek, bool outOfBand);
// how: 0 receive, 1 send, 2 both.
int Shutdown(int fd, int how);
int SetNonBlocking(int fd, bool on);
int BytesReadable(int fd, unsigned long& out);

// Error gives a WSA code (0 when none) and clears it.
int GetOption(int fd, Option option, int& value);
int SetOption(int fd, Option option, int value);
int GetLinger(int fd, bool& on, int& seconds);
int SetLinger(int fd, bool on, int seconds);

struct WaitEntry {
  int fd = -1;
  bool wantRead = false, wantWrite = false, wantExcept = false;
  bool read = false, write = false, except = false;
};
// Waits up to timeoutUs (negative: forever) until an entry is ready; returns
// how many are. A connect that failed shows only as except.
int Wait(std::vector<WaitEntry>& entries, long long timeoutUs);

// Returns 0, or a WSA code (not set as the last error).
int Resolve(const std::string& host, std::vector<RawAddress>& out);

}  // namespace platform::sys
