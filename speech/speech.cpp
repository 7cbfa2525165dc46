// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech.h"

#include <alsa/asoundlib.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace zefirano {
namespace {

std::mutex synthesisMutex;
int sampleRate = 0;  // set once espeak-ng has started
// What the synthesis at hand collects into, and what stops it; both under synthesisMutex.
std::vector<std::int16_t>* collected = nullptr;
const std::stop_token* synthesisStop = nullptr;

// espeak-ng hands the samples over in pieces; a null piece ends the text.
int collect(short* samples, int count, espeak_EVENT*) {
  if (samples != nullptr && count > 0 && collected != nullptr)
    collected->insert(collected->end(), samples, samples + count);
  return synthesisStop != nullptr && synthesisStop->stop_requested() ? 1 : 0;  // 1 aborts
}

// ALSA writes its own complaints on standard error: the program gives its own message.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A UTF-8 continuation byte: no character starts there.
bool continues(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the sentence that starts text: up to and with its punctuation and the blanks
// after it, or its line break.
std::size_t sentenceLength(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') return i + 1;
    const bool ends = c == '.' || c == '!' || c == '?' || c == ';' || c == ':';
    if (ends && (i + 1 == text.size() || isBlank(text[i + 1]))) {
      std::size_t end = i + 1;
      while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
      return end;
    }
  }
  return text.size();
}

// An open ALSA playback device, closed on every path.
struct PcmCloser {
  void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

// Opens device for playback; null with message set when there is none.
Pcm openDevice(const std::string& device, std::string& message) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(quietAlsa); });
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, device.empty() ? "default" : device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) <
      0) {
    message = "Nessun dispositivo audio: impossibile ascoltare la pronuncia";
    return nullptr;
  }
  return Pcm(pcm);
}

// Writes speech to pcm a tenth of a second at a time, checking stop before each; sets the
// device up for speech's rate first when ready is false. Returns false when stopped or failed
// (failure set).
bool writeSpeech(snd_pcm_t* pcm, const Speech& speech, const std::stop_token& stop, bool& ready,
                 std::string& failure) {
  if (!ready) {
    // Half a second queued: the next piece is made while the device plays it.
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           static_cast<unsigned>(speech.sampleRate), 1, 500000) < 0) {
      failure = "Il dispositivo audio non accetta la pronuncia";
      return false;
    }
    ready = true;
  }
  const auto tenth = static_cast<snd_pcm_uframes_t>(std::max(1, speech.sampleRate / 10));
  const std::int16_t* next = speech.samples.data();
  auto left = static_cast<snd_pcm_uframes_t>(speech.samples.size());
  while (left > 0) {
    if (stop.stop_requested()) return false;
    snd_pcm_sframes_t written = snd_pcm_writei(pcm, next, std::min(left, tenth));
    if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
    if (written < 0) {
      failure = "Riproduzione della pronuncia non riuscita";
      return false;
    }
    next += written;
    left -= static_cast<snd_pcm_uframes_t>(written);
  }
  return true;
}

}  // namespace

std::vector<std::string_view> speechPieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    std::size_t length = sentenceLength(text);
    if (length > kMaxSpeechPiece) {
      // After the last blank within the limit; with none, at the last character's end.
      const std::size_t blank = text.substr(0, kMaxSpeechPiece).find_last_of(" \t");
      if (blank != std::string_view::npos && blank > 0) {
        length = blank + 1;
      } else {
        length = kMaxSpeechPiece;
        while (length > 1 && continues(text[length])) --length;
      }
    }
    pieces.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return pieces;
}

Speech synthesizeSpeech(std::string_view text, std::stop_token stop) {
  Speech speech;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return speech;
  const std::lock_guard lock(synthesisMutex);
  if (sampleRate <= 0) {
    sampleRate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (sampleRate <= 0) throw std::runtime_error("Sintesi vocale non disponibile");
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName("en") != EE_OK) {
      sampleRate = 0;
      throw std::runtime_error("Voce inglese non disponibile");
    }
  }
  const std::string terminated(text);
  collected = &speech.samples;
  synthesisStop = &stop;
  const espeak_ERROR result = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0,
                                           POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  collected = nullptr;
  synthesisStop = nullptr;
  if (result != EE_OK && !stop.stop_requested()) {
    throw std::runtime_error("Sintesi vocale non riuscita");
  }
  speech.sampleRate = sampleRate;
  return speech;
}

void speakPieces(std::string_view text, std::stop_token stop,
                 const std::function<bool(const Speech&)>& play) {
  for (std::string_view piece : speechPieces(text)) {
    if (stop.stop_requested()) return;
    const Speech speech = synthesizeSpeech(piece, stop);
    if (stop.stop_requested()) return;
    if (!speech.samples.empty() && !play(speech)) return;
  }
}

std::string playSpeech(const Speech& speech, const std::string& device) {
  if (speech.samples.empty()) return {};
  std::string failure;
  const Pcm pcm = openDevice(device, failure);
  if (!pcm) return failure;
  bool ready = false;
  if (writeSpeech(pcm.get(), speech, {}, ready, failure)) snd_pcm_drain(pcm.get());
  return failure;
}

std::string speak(std::string_view text, std::stop_token stop, const std::string& device) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
  std::string failure;
  // A computer without a device says so before anything is made.
  const Pcm pcm = openDevice(device, failure);
  if (!pcm) return failure;
  bool ready = false;
  speakPieces(text, stop, [&](const Speech& speech) {
    return writeSpeech(pcm.get(), speech, stop, ready, failure);
  });
  if (!ready || !failure.empty()) return failure;
  // Stopped: what is queued goes; spoken to the end: the rest is played.
  if (stop.stop_requested()) {
    snd_pcm_drop(pcm.get());
  } else {
    snd_pcm_drain(pcm.get());
  }
  return failure;
}

}  // namespace zefirano
