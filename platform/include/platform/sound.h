// Sound playback by file name. Playback never blocks the caller: even
// SND_SYNC returns once the sound is queued.
#pragma once

#include "platform/types.h"

namespace platform {

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_NOWAIT = 0x00002000;
constexpr DWORD SND_ALIAS = 0x00010000;
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;

// Plays a RIFF PCM WAV file (8 or 16 bits, mono or stereo, any common rate).
// Returns FALSE with the last error set when the file is missing
// (ERROR_FILE_NOT_FOUND), damaged or of an unsupported kind (ERROR_BAD_FORMAT),
// when the flags ask for what is not supported (ERROR_NOT_SUPPORTED), or when
// there is no audio device (ERROR_NOT_READY). Decoded files are kept, keyed by
// path and modification time.
BOOL PlaySound(LPCWSTR sound, HINSTANCE module, DWORD flags);

}  // namespace platform
