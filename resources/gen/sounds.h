// The event sounds: short soft chimes, 44100 Hz 16-bit mono WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

constexpr int kSampleRate = 44100;

struct Note {
  float start;      // seconds from the beginning
  float frequency;  // Hz
  float length;     // seconds until the note has died away
  float level;      // relative loudness before normalising
};

struct SoundDesign {
  std::string file;  // name in the installation folder
  std::vector<Note> notes;
  float bell = 0.25f;  // share of the bright overtone
};

std::vector<SoundDesign> EventSounds();
// Mixes the notes and scales the result to a peak of about -6 dBFS.
std::vector<int16_t> Synthesise(const SoundDesign& design);
std::vector<unsigned char> EncodeWav(const std::vector<int16_t>& samples);

}  // namespace artwork
