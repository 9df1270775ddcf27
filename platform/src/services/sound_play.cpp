// PlaySound: decoded files are kept by path and stamp and handed to the
// backend, which mixes overlapping sounds.
#include <list>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/sound.h"
#include "services/native_path.h"
#include "services/sound_file.h"
#include "services/sound_wav.h"

namespace platform {

namespace {

using Samples = std::vector<std::int16_t>;

struct CachedSound {
  std::string path;
  detail::FileStamp stamp;
  std::shared_ptr<const Samples> samples;
};

// Event sounds are few and short; this bounds what stays in memory.
constexpr std::size_t kMaxCachedSounds = 16;
constexpr std::size_t kMaxCachedSamples = 16u * 1024 * 1024;

std::list<CachedSound>& Cache() {
  static std::list<CachedSound> cache;
  return cache;
}

void Trim(std::list<CachedSound>& cache) {
  std::size_t total = 0;
  std::size_t count = 0;
  for (auto it = cache.begin(); it != cache.end();) {
    total += it->samples->size();
    if (++count > kMaxCachedSounds || (count > 1 && total > kMaxCachedSamples))
      it = cache.erase(it);
    else
      ++it;
  }
}

// The decoded sound of path, from the cache when the file is unchanged.
DWORD LoadSound(const std::string& path, std::shared_ptr<const Samples>& out) {
  detail::FileStamp stamp;
  if (DWORD e = detail::StatSoundFile(path, stamp); e != ERROR_SUCCESS) return e;
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->path != path) continue;
    if (it->stamp == stamp) {
      cache.splice(cache.begin(), cache, it);  // most recent first
      out = cache.front().samples;
      return ERROR_SUCCESS;
    }
    cache.erase(it);
    break;
  }
  std::vector<std::uint8_t> bytes;
  if (DWORD e = detail::ReadSoundFile(path, stamp, bytes); e != ERROR_SUCCESS) return e;
  auto samples = std::make_shared<Samples>();
  if (DWORD e = detail::DecodeWav(bytes, *samples); e != ERROR_SUCCESS) return e;
  cache.push_front(CachedSound{path, stamp, samples});
  Trim(cache);
  out = std::move(samples);
  return ERROR_SUCCESS;
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

}  // namespace

BOOL PlaySound(LPCWSTR sound, HINSTANCE /*module*/, DWORD flags) {
  // Only files are played (SND_RESOURCE includes the SND_MEMORY bit). Stopping
  // needs a way to call back queued samples, which the backend lacks.
  constexpr DWORD kUnsupported = SND_MEMORY | SND_LOOP | SND_ALIAS;
  if (!sound || (flags & kUnsupported) != 0) return Fail(ERROR_NOT_SUPPORTED);
  if (*sound == u'\0') return Fail(ERROR_FILE_NOT_FOUND);
  // No default sound exists here, so SND_NODEFAULT changes nothing; SND_SYNC
  // is queued like SND_ASYNC, as waiting would freeze the interface.
  std::shared_ptr<const Samples> samples;
  if (DWORD e = LoadSound(detail::WideToNativePath(sound), samples); e != ERROR_SUCCESS) return Fail(e);
  if (!HasBackend() || !CurrentBackend().PlaySamples(*samples)) return Fail(ERROR_NOT_READY);
  return TRUE;
}

}  // namespace platform
