// SPDX-License-Identifier: GPL-3.0-or-later
// Speaking English text: synthesis into memory and playback, a sentence at a time, so that a
// long text costs the memory of one sentence and stops at once when asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zefirano {

// Synthesised speech: 16-bit mono samples at sampleRate samples a second.
struct Speech {
  std::vector<std::int16_t> samples;
  int sampleRate = 0;
};

// The longest piece of text synthesised at once, in bytes: about half a minute of speech.
inline constexpr std::size_t kMaxSpeechPiece = 400;

// Splits text into the pieces spoken one after another: sentences, each ending after its
// punctuation (. ! ? ; :) and the blanks that follow, or at a line break; a sentence longer than
// kMaxSpeechPiece is cut after its last blank within that length, or, with no blank, at a
// character's end. The pieces are consecutive views of text: joined, they give it back.
std::vector<std::string_view> speechPieces(std::string_view text);

// Synthesises text (UTF-8) with espeak-ng's English voice into memory. Empty text, or text of
// blanks alone, gives no samples. A stop requested meanwhile ends the synthesis early, with the
// samples made so far. Throws std::runtime_error when espeak-ng cannot start (its data missing).
// Safe to call from any thread: the calls take turns.
Speech synthesizeSpeech(std::string_view text, std::stop_token stop = {});

// Synthesises text piece by piece (speechPieces) and hands each piece's speech to play, until
// the text ends, play returns false or a stop is requested. Only one piece's speech is held at
// a time.
void speakPieces(std::string_view text, std::stop_token stop,
                 const std::function<bool(const Speech&)>& play);

// Plays speech on the ALSA device (the default one when empty) and returns when it has been
// played. Returns an empty text on success, else a short message in Italian of why nothing
// could be heard (no audio device on this computer). Empty speech plays nothing and succeeds.
std::string playSpeech(const Speech& speech, const std::string& device = {});

// Speaks text on the ALSA device (the default one when empty), a piece at a time: the device
// plays the end of one piece while the next is made. A stop requested meanwhile ends it within
// about a tenth of a second, what is still queued for the device dropped. Returns an empty text
// when the text was spoken or stopped, else a short message in Italian of why it could not be
// heard.
std::string speak(std::string_view text, std::stop_token stop, const std::string& device = {});

}  // namespace zefirano
