// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech.h"

#include <alsa/asoundlib.h>
#include <espeak-ng/speak_lib.h>

#include <cstdarg>
#include <mutex>
#include <stdexcept>

namespace zefirano {
namespace {

std::mutex synthesisMutex;
int sampleRate = 0;  // set once espeak-ng has started
std::vector<std::int16_t>* collected = nullptr;

// espeak-ng hands the samples over in pieces; a null piece ends the text.
int collect(short* samples, int count, espeak_EVENT*) {
  if (samples != nullptr && count > 0 && collected != nullptr)
    collected->insert(collected->end(), samples, samples + count);
  return 0;  // go on
}

// ALSA writes its own complaints on standard error: the program gives its own message.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

Speech synthesizeSpeech(std::string_view text) {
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
  const espeak_ERROR result = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0,
                                           POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  collected = nullptr;
  if (result != EE_OK) throw std::runtime_error("Sintesi vocale non riuscita");
  speech.sampleRate = sampleRate;
  return speech;
}

std::string playSpeech(const Speech& speech, const std::string& device) {
  if (speech.samples.empty()) return {};
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(quietAlsa); });
  snd_pcm_t* pcm = nullptr;
  const std::string name = device.empty() ? "default" : device;
  if (snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) {
    return "Nessun dispositivo audio: impossibile ascoltare la pronuncia";
  }
  std::string failure;
  // Half a second of latency: the speech is short and plays in one go.
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                         static_cast<unsigned>(speech.sampleRate), 1, 500000) < 0) {
    failure = "Il dispositivo audio non accetta la pronuncia";
  }
  const std::int16_t* next = speech.samples.data();
  auto left = static_cast<snd_pcm_uframes_t>(speech.samples.size());
  while (failure.empty() && left > 0) {
    snd_pcm_sframes_t written = snd_pcm_writei(pcm, next, left);
    if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
    if (written < 0) {
      failure = "Riproduzione della pronuncia non riuscita";
      break;
    }
    next += written;
    left -= static_cast<snd_pcm_uframes_t>(written);
  }
  if (failure.empty()) snd_pcm_drain(pcm);
  snd_pcm_close(pcm);
  return failure;
}

}  // namespace zefirano
