// SPDX-License-Identifier: GPL-3.0-or-later
// Speaking an English word or phrase: synthesis into memory, then playback that tells failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zefirano {

// Synthesised speech: 16-bit mono samples at sampleRate samples a second.
struct Speech {
  std::vector<std::int16_t> samples;
  int sampleRate = 0;
};

// Synthesises text (UTF-8) with espeak-ng's English voice into memory. Empty text, or text of
// blanks alone, gives no samples. Throws std::runtime_error when espeak-ng cannot start (its
// data missing). Safe to call from any thread: the calls take turns.
Speech synthesizeSpeech(std::string_view text);

// Plays speech on the ALSA device (the default one when empty) and returns when it has been
// played. Returns an empty text on success, else a short message in Italian of why nothing
// could be heard (no audio device on this computer). Empty speech plays nothing and succeeds.
std::string playSpeech(const Speech& speech, const std::string& device = {});

}  // namespace zefirano
