/*
 * Builds short chimes from lists of notes and packs them as WAV bytes. EventSounds supplies the
 * designs. Synthesise adds their notes into one float buffer, with Envelope shaping loudness over
 * time and Voice shaping the tone, then normalises to 16-bit samples. EncodeWav puts a header
 * before those samples.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artwork {

namespace {

constexpr float kPeak = 0.5f;      // -6 dBFS
constexpr float kAttack = 0.004f;  // seconds; soft enough not to click
constexpr float kTail = 0.012f;    // fade at the very end of every note
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

float Envelope(float t, float length) {
  // Silence outside the note's own span lets Synthesise run every note over the whole mix without
  // working out its bounds.
  if (t < 0 || t >= length) return 0;
  float attack = std::min(1.0f, t / kAttack);
  // The decay is relative to the length, so short and long notes alike fall to exp(-5), about
  // 0.007, and the tail takes that last remnant to zero.
  float decay = std::exp(-5.0f * t / length);
  float tail = std::min(1.0f, (length - t) / kTail);
  return attack * decay * tail;
}

// A sine with a quieter triangle an octave up and a faint inharmonic
// partial, which gives a soft glassy chime.
float Voice(float phase, float bell) {
  float sine = std::sin(phase);
  // asin(sin) folds the phase into a triangle between -pi/2 and pi/2; the factor 2/pi brings it to
  // -1..1.
  float tri = 2 / std::numbers::pi_v<float> * std::asin(std::sin(2 * phase));
  float partial = std::sin(phase * 2.76f);
  return sine + bell * (0.6f * tri + 0.4f * partial);
}

void PutLe(std::vector<unsigned char>& out, uint32_t v, int bytes) {
  // Lowest byte first, whatever the host's byte order: 44100 in 4 bytes becomes 44 AC 00 00 in
  // hexadecimal.
  for (int i = 0; i < bytes; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<SoundDesign> EventSounds() {
  // Notes may overlap: in join.wav the second starts at 0.08 s while the first lasts until 0.16 s.
  // A number after the note list sets bell; designs without one keep the default.
  return {
      {"join.wav", {{0, 1046.5f, 0.16f, 1}, {0.08f, 1568.0f, 0.2f, 0.9f}}},
      {"part.wav", {{0, 1568.0f, 0.16f, 0.9f}, {0.08f, 1046.5f, 0.2f, 1}}},
      {"notice.wav", {{0, 880.0f, 0.18f, 1}}, 0.4f},
      {"highlight.wav", {{0, 1318.5f, 0.12f, 1}, {0.07f, 1568.0f, 0.12f, 1}, {0.14f, 2093.0f, 0.22f, 1}}},
      {"quit.wav", {{0, 659.3f, 0.18f, 1}, {0.1f, 440.0f, 0.22f, 1}}, 0.15f},
      {"ping.wav", {{0, 1760.0f, 0.12f, 1}}, 0.1f},
      {"kick.wav", {{0, 392.0f, 0.2f, 1}, {0.0f, 370.0f, 0.2f, 0.6f}, {0.07f, 196.0f, 0.15f, 0.8f}}, 0.1f},
      {"op.wav",
       {{0, 523.3f, 0.36f, 0.8f},
        {0.03f, 659.3f, 0.33f, 0.8f},
        {0.06f, 784.0f, 0.3f, 0.8f},
        {0.12f, 1046.5f, 0.24f, 0.6f}}},
  };
}

std::vector<int16_t> Synthesise(const SoundDesign& design) {
  float total = 0;
  // The buffer runs to the latest note end, not to the sum of lengths: join.wav needs 0.08 + 0.2 =
  // 0.28 s, about 12348 samples. A design without notes gives an empty result.
  for (const Note& n : design.notes) total = std::max(total, n.start + n.length);
  std::vector<float> mix(size_t(std::ceil(total * kSampleRate)), 0.0f);
  for (const Note& n : design.notes) {
    for (size_t i = 0; i < mix.size(); ++i) {
      float t = float(i) / kSampleRate - n.start;
      float e = Envelope(t, n.length);
      if (e > 0) mix[i] += n.level * e * Voice(kTwoPi * n.frequency * t, design.bell);
    }
  }
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  std::vector<int16_t> out(mix.size());
  // Scaling by the mix's own peak makes note levels matter only relative to each other and keeps
  // overlapping notes within int16_t, at most about 16384. A silent mix gets gain 0 instead of a
  // division by zero.
  float gain = peak > 0 ? kPeak / peak : 0;
  for (size_t i = 0; i < mix.size(); ++i) out[i] = int16_t(std::lround(mix[i] * gain * 32767));
  return out;
}

std::vector<unsigned char> EncodeWav(const std::vector<int16_t>& samples) {
  const uint32_t dataSize = uint32_t(samples.size() * 2);
  std::vector<unsigned char> out;
  out.reserve(44 + dataSize);
  for (char c : std::string("RIFF")) out.push_back(c);
  // This size leaves out the first 8 bytes, the tag and the size itself: 44 - 8 = 36 plus the
  // data.
  PutLe(out, 36 + dataSize, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(c);
  PutLe(out, 16, 4);  // format chunk size
  PutLe(out, 1, 2);   // PCM
  PutLe(out, 1, 2);   // mono
  PutLe(out, kSampleRate, 4);
  PutLe(out, kSampleRate * 2, 4);  // bytes per second
  PutLe(out, 2, 2);                // block align
  PutLe(out, 16, 2);               // bits per sample
  for (char c : std::string("data")) out.push_back(c);
  PutLe(out, dataSize, 4);
  for (int16_t s : samples) PutLe(out, uint16_t(s), 2);
  return out;
}

}  // namespace artwork
