// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zefirano {
namespace {

TEST(Speech, SynthesisesAWordIntoSound) {
  const Speech speech = synthesizeSpeech("umbrella");
  EXPECT_GT(speech.sampleRate, 0);
  // A word lasts a good part of a second, and is not silence.
  ASSERT_GT(speech.samples.size(), static_cast<std::size_t>(speech.sampleRate / 5));
  EXPECT_TRUE(std::any_of(speech.samples.begin(), speech.samples.end(),
                          [](std::int16_t sample) { return sample > 1000 || sample < -1000; }));
}

TEST(Speech, EmptyTextSpeaksNothing) {
  for (const char* text : {"", " ", " \t\r\n "}) {
    EXPECT_TRUE(synthesizeSpeech(text).samples.empty()) << '"' << text << '"';
  }
  EXPECT_EQ(playSpeech(Speech{}), "");
}

TEST(Speech, ALongerTextGivesMoreSound) {
  EXPECT_GT(synthesizeSpeech("the umbrella is in the hall").samples.size(),
            synthesizeSpeech("umbrella").samples.size());
}

TEST(Speech, PlayingWithoutADeviceSaysSo) {
  const std::string message = playSpeech(synthesizeSpeech("cat"), "hw:99,0");
  EXPECT_FALSE(message.empty());
  EXPECT_LT(message.size(), 100u);
}

}  // namespace
}  // namespace zefirano
