// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/casename.h"

namespace zefirano {
namespace {

// About a megabyte of text: many sentences, and at the end one long sentence without a stop.
std::string megabyteOfText() {
  std::string text;
  while (text.size() < (1 << 20) - 5000) text += "The umbrella is in the hall. ";
  while (text.size() < (1 << 20)) text += "and the cat ";
  return text;
}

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
    EXPECT_EQ(speak(text, {}, "hw:99,0"), "") << '"' << text << '"';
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
  EXPECT_EQ(speak(megabyteOfText(), {}, "hw:99,0"), message);
}

struct PieceCase {
  const char* name;
  std::string text;
  std::vector<std::string> pieces;
};

class SpeechPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(SpeechPieces, AreSentencesWithinTheLimit) {
  const std::vector<std::string_view> pieces = speechPieces(GetParam().text);
  EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), GetParam().pieces);
}

const std::string kLongWord(kMaxSpeechPiece + 10, 'x');
// "è" count times, two bytes each.
std::string accents(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "\xC3\xA8";
  return text;
}
const std::string kWords = [] {
  std::string words;
  while (words.size() < kMaxSpeechPiece + 20) words += "cat ";
  return words;
}();

INSTANTIATE_TEST_SUITE_P(
    Table, SpeechPieces,
    ::testing::Values(
        PieceCase{"Empty", "", {}}, PieceCase{"OneSentence", "the cat", {"the cat"}},
        PieceCase{"Sentences",
                  "A cat. A dog! Why? Yes; no: so",
                  {"A cat. ", "A dog! ", "Why? ", "Yes; ", "no: ", "so"}},
        PieceCase{"LineBreaks", "one\ntwo\r\nthree", {"one\n", "two\r\n", "three"}},
        PieceCase{"PointsInsideAWord", "3.14 and e.g.x", {"3.14 and e.g.x"}},
        PieceCase{"LongSentenceCutAfterABlank",
                  kWords,
                  {kWords.substr(0, kMaxSpeechPiece), kWords.substr(kMaxSpeechPiece)}},
        PieceCase{"LongWordCutAtTheLimit",
                  kLongWord,
                  {kLongWord.substr(0, kMaxSpeechPiece), kLongWord.substr(kMaxSpeechPiece)}},
        PieceCase{"NeverInsideACharacter",
                  "a" + accents(kMaxSpeechPiece / 2 + 1),
                  {"a" + accents(kMaxSpeechPiece / 2 - 1), accents(2)}}),
    testing::CaseName());

TEST(SpeechPieces, JoinedGiveTheTextBack) {
  const std::string text = megabyteOfText() + "\xC3\xA8 caff\xC3\xA8.\n\n";
  std::string joined;
  for (std::string_view piece : speechPieces(text)) {
    EXPECT_LE(piece.size(), kMaxSpeechPiece);
    EXPECT_FALSE(piece.empty());
    joined += piece;
  }
  EXPECT_EQ(joined, text);
}

// A megabyte of text (about 19 hours of speech) is made a piece at a time: each piece's speech
// is short, and once play asks to end, nothing more is made.
TEST(Speech, ALongTextIsMadeAPieceAtATime) {
  const std::string text = megabyteOfText();
  std::vector<std::size_t> sizes;
  int rate = 0;
  speakPieces(text, {}, [&](const Speech& speech) {
    sizes.push_back(speech.samples.size());
    rate = speech.sampleRate;
    return sizes.size() < 20;
  });
  ASSERT_EQ(sizes.size(), 20u);
  // A sentence or a piece of at most kMaxSpeechPiece bytes: well under a minute of speech.
  EXPECT_LT(*std::max_element(sizes.begin(), sizes.end()), static_cast<std::size_t>(60 * rate));
}

// Asked to stop, the speaking ends promptly, from another thread, while pieces are made and
// played (the ALSA null device takes every sample at once, so nothing waits for the sound).
TEST(Speech, StopsWhenAsked) {
  std::stop_source stopBefore;
  stopBefore.request_stop();
  int played = 0;
  speakPieces("the cat. the dog.", stopBefore.get_token(), [&](const Speech&) {
    ++played;
    return true;
  });
  EXPECT_EQ(played, 0);
  EXPECT_EQ(speak(megabyteOfText(), stopBefore.get_token(), "null"), "");

  std::stop_source stop;
  auto spoken = std::async(std::launch::async,
                           [&] { return speak(megabyteOfText(), stop.get_token(), "null"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(spoken.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "a megabyte of speech made in 300 ms";
  stop.request_stop();
  ASSERT_EQ(spoken.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(spoken.get(), "");
}

}  // namespace
}  // namespace zefirano
