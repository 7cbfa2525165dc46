// SPDX-License-Identifier: GPL-3.0-or-later
// The phrase of the sentence: the multi-word headwords the reader's lookup finds around a word.
#include "forms/sentencephrases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "format/letters.h"
#include "forms/baseforms.h"
#include "lookup/runlookup.h"
#include "tests/support/casename.h"
#include "tests/support/dictionary.h"

namespace zefirano {
namespace {

using Lines = std::vector<std::string>;

// Hand-made tables, so that the phrases are the same with or without WordNet in the build: the
// irregular verbs of the sentences, and lemmas with the phrasal verbs as verbs.
constexpr const char* kIrregular[] = {"FOUND\tFIND\tFOUND", "GAVE\tGIVE"};
const ExceptionTable& handExceptions() {
  static const ExceptionTable table{std::span<const char* const>(kIrregular)};
  return table;
}
const LemmaTable& handLemmas() {
  static const LemmaTable table(
      "BOOK\nHEATING\nMEETING\nTABLE\n",
      "FIND\nFIND OUT\nFOUND\nGIVE\nGIVE UP\nLOOK\nLOOK AFTER\nLOOK AT\nPUT\nPUT OFF\nPUT ON\n"
      "PUT UP\nPUT UP WITH\nTURN\nTURN OFF\n",
      "", "");
  return table;
}

// A selection: the first occurrence of word in sentence.
LookupContext contextOf(const std::string& sentence, const std::string& word) {
  const std::size_t at = sentence.find(word);
  EXPECT_NE(at, std::string::npos) << word << " in " << sentence;
  return LookupContext{sentence, at, word.size()};
}

// The entries of the sentences' phrases and words, and a phrase that a preposition looks like a
// particle of (PUT ON).
const testing::TestDictionary& phraseDictionary() {
  static const auto* const dictionary = [] {
    auto* d = new testing::TestDictionary;
    d->file('A', "AFTER == DOPO\r\n");
    d->file('C', "CAT == GATTO\r\n");
    d->file('F', "FIND == TROVARE\r\nFIND OUT == SCOPRIRE\r\nFOUND == FONDARE\r\n");
    d->file('G', "GIVE == DARE\r\nGIVE UP == RINUNCIARE\r\n");
    d->file('L', "LOOK == GUARDARE\r\nLOOK AFTER == BADARE A\r\nLOOK AT == GUARDARE\r\n");
    d->file('O', "OFF == SPENTO\r\nOUT == FUORI\r\n");
    d->file(
        'P',
        "PUT == METTERE\r\nPUT OFF == RIMANDARE\r\nPUT ON == INDOSSARE\r\nPUT UP == ALLOGGIARE\r\n"
        "PUT UP WITH == SOPPORTARE\r\n");
    d->file('T', "TURN == GIRARE\r\nTURN OFF == SPEGNERE\r\n");
    d->file('U', "UP == SU\r\n");
    return d;
  }();
  return *dictionary;
}

struct PhraseCase {
  const char* name;
  std::string sentence;
  std::string selection;  // its first occurrence in sentence
  Lines lines;            // the reader's lookup
  std::vector<HeadwordRoute> routes;
};

constexpr HeadwordRoute kExact = HeadwordRoute::kExact;
constexpr HeadwordRoute kBase = HeadwordRoute::kBaseForm;
constexpr HeadwordRoute kPhrase = HeadwordRoute::kPhrase;

class SentencePhraseTable : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(SentencePhraseTable, ShowsThePhraseBeforeTheWord) {
  const PhraseCase& c = GetParam();
  LookupOptions options;
  options.baseForms = true;
  options.baseFormList = [](std::string_view query) {
    return realBaseForms(query, handExceptions(), handLemmas());
  };
  options.phraseList = [](std::string_view query, const LookupContext& context) {
    return sentencePhrases(query, context, handExceptions(), handLemmas());
  };
  options.context = contextOf(c.sentence, c.selection);
  LineList lines;
  PlainProgress progress;
  const std::string query = upperCaseLetters(c.selection);
  const LookupOutcome outcome =
      RunLookup(query, false, phraseDictionary().folder(), lines, progress, options);
  EXPECT_EQ(lines.lines(), c.lines);
  ASSERT_EQ(outcome.headwords.size(), lines.lines().size());
  std::vector<HeadwordRoute> routes;
  for (std::size_t i = 0; i < outcome.headwords.size(); ++i) {
    routes.push_back(outcome.headwords[i].route);
    EXPECT_EQ(lines.lines()[i].rfind(outcome.headwords[i].headword + " == ", 0), 0u);
  }
  EXPECT_EQ(routes, c.routes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SentencePhraseTable,
    ::testing::Values(
        // A verb and its particle with words between them, the verb or the particle selected.
        PhraseCase{"TurnsTheHeatingOff",
                   "turns the heating off",
                   "turns",
                   {"TURN OFF == SPEGNERE", "TURN == GIRARE"},
                   {kPhrase, kBase}},
        PhraseCase{"TurnsTheHeatingOffFromOff",
                   "turns the heating off",
                   "off",
                   {"TURN OFF == SPEGNERE", "OFF == SPENTO"},
                   {kPhrase, kExact}},
        PhraseCase{"LookedAfterHer",
                   "looked after her",
                   "looked",
                   {"LOOK AFTER == BADARE A", "LOOK == GUARDARE"},
                   {kPhrase, kBase}},
        PhraseCase{"LookedAfterHerFromAfter",
                   "looked after her",
                   "after",
                   {"LOOK AFTER == BADARE A", "AFTER == DOPO"},
                   {kPhrase, kExact}},
        PhraseCase{"GaveItUp",
                   "gave it up",
                   "gave",
                   {"GIVE UP == RINUNCIARE", "GIVE == DARE"},
                   {kPhrase, kBase}},
        PhraseCase{"GaveItUpFromUp",
                   "gave it up",
                   "up",
                   {"GIVE UP == RINUNCIARE", "UP == SU"},
                   {kPhrase, kExact}},
        PhraseCase{"PutTheMeetingOff",
                   "we must put the meeting off",
                   "put",
                   {"PUT OFF == RIMANDARE", "PUT == METTERE"},
                   {kPhrase, kExact}},
        PhraseCase{"FoundItOut",
                   "they found it out",
                   "found",
                   {"FIND OUT == SCOPRIRE", "FOUND == FONDARE", "FIND == TROVARE"},
                   {kPhrase, kExact, kBase}},
        PhraseCase{"FoundItOutFromOut",
                   "They found it out.",
                   "out",
                   {"FIND OUT == SCOPRIRE", "OUT == FUORI"},
                   {kPhrase, kExact}},
        // The longest first.
        PhraseCase{"LongestFirst",
                   "we put up with it",
                   "put",
                   {"PUT UP WITH == SOPPORTARE", "PUT UP == ALLOGGIARE", "PUT == METTERE"},
                   {kPhrase, kPhrase, kExact}},
        // A typographic apostrophe and line breaks inside the sentence.
        PhraseCase{"AcrossALineBreak",
                   "We couldn\x92t\r\nturn the\nlights off",
                   "turn",
                   {"TURN OFF == SPEGNERE", "TURN == GIRARE"},
                   {kPhrase, kExact}},
        // Misses: four words between; a sentence's end, a comma, an empty line between; a
        // preposition between (LOOK AT, never LOOK AFTER); a preposition, not a particle (ON
        // before THE); a word in no phrase; the selection inside a longer word.
        PhraseCase{"ParticleTooFarAway",
                   "turns the central heating system off",
                   "turns",
                   {"TURN == GIRARE"},
                   {kBase}},
        PhraseCase{
            "AcrossASentenceEnd", "He turned. Off we go!", "turned", {"TURN == GIRARE"}, {kBase}},
        PhraseCase{"AcrossAComma", "turn it, off course", "turn", {"TURN == GIRARE"}, {kExact}},
        PhraseCase{"AcrossAnEmptyLine",
                   "turn the page\n\noff we go",
                   "turn",
                   {"TURN == GIRARE"},
                   {kExact}},
        PhraseCase{"PrepositionBetween",
                   "she looked at her after dinner",
                   "looked",
                   {"LOOK AT == GUARDARE", "LOOK == GUARDARE"},
                   {kPhrase, kBase}},
        PhraseCase{"PrepositionNotParticle",
                   "he put the book on the table",
                   "put",
                   {"PUT == METTERE"},
                   {kExact}},
        PhraseCase{"WordInNoPhrase", "the cat sat on the mat", "cat", {"CAT == GATTO"}, {kExact}},
        PhraseCase{
            "PartOfAWord", "the cat turned the catalogue off", "cat", {"CAT == GATTO"}, {kExact}}),
    testing::CaseName());

// The selection as the lookup was told it, checked against the query.
TEST(SentencePhrases, NoneWhenTheSelectionIsNotTheQuery) {
  const std::string sentence = "turns the heating off";
  EXPECT_FALSE(
      sentencePhrases("TURNS", contextOf(sentence, "turns"), handExceptions(), handLemmas())
          .empty());
  // Another word selected; a selection of nothing, or beyond the text.
  for (const LookupContext& context :
       {contextOf(sentence, "heating"), LookupContext{sentence, 0, 0},
        LookupContext{sentence, sentence.size(), 1}, LookupContext{sentence, 3, sentence.size()},
        LookupContext{"", 0, 5}}) {
    EXPECT_EQ(sentencePhrases("TURNS", context, handExceptions(), handLemmas()), Lines{})
        << context.offset << '+' << context.length;
  }
  // Part of a word selected: the query is not the word.
  EXPECT_EQ(sentencePhrases("TURN", LookupContext{sentence, 0, 4}, handExceptions(), handLemmas()),
            Lines{});
}

// The order: the longest runs first, left to right, then the verb and particle pairs, the
// nearest first; every phrase once, never the query.
TEST(SentencePhrases, LongestFirstThenLeftToRightThenPairs) {
  const std::string sentence = "so we put her old hat on";
  EXPECT_EQ(sentencePhrases("PUT", contextOf(sentence, "put"), handExceptions(), handLemmas()),
            (Lines{"SO WE PUT HER OLD", "WE PUT HER OLD HAT", "PUT HER OLD HAT ON", "SO WE PUT HER",
                   "WE PUT HER OLD", "PUT HER OLD HAT", "SO WE PUT", "WE PUT HER", "PUT HER OLD",
                   "WE PUT", "PUT HER", "PUT ON"}));
  // Two selected words: the runs that hold both, but the query; no pair.
  EXPECT_EQ(
      sentencePhrases("PUT HER", contextOf(sentence, "put her"), handExceptions(), handLemmas()),
      (Lines{"SO WE PUT HER OLD", "WE PUT HER OLD HAT", "PUT HER OLD HAT ON", "SO WE PUT HER",
             "WE PUT HER OLD", "PUT HER OLD HAT", "WE PUT HER", "PUT HER OLD"}));
  // The same words selected across a line end.
  EXPECT_EQ(
      sentencePhrases("PUT\r\nHER", contextOf("so we put\r\nher old hat on", "put\r\nher"),
                      handExceptions(), handLemmas()),
      sentencePhrases("PUT HER", contextOf(sentence, "put her"), handExceptions(), handLemmas()));
  // A particle followed by a subject pronoun, not an object: a new clause begins.
  EXPECT_EQ(sentencePhrases("GAVE", contextOf("they gave it up we think", "gave"), handExceptions(),
                            handLemmas())
                .back(),
            "GIVE UP");
}

// Every selection of a sentence with odd bytes: no phrase is the query or made twice, and the
// list is bounded.
TEST(SentencePhrases, AnySelectionIsSafe) {
  std::string sentence =
      "It's \x93well-known\x94: they gave\xA0it up\x85 3.5 times\t\r\n(caf\xE9s) ";
  for (int byte = 0; byte < 256; ++byte) sentence += static_cast<char>(byte);
  sentence += " found it out";
  for (std::size_t offset = 0; offset <= sentence.size(); ++offset) {
    for (std::size_t length = 0; offset + length <= sentence.size() && length < 40; ++length) {
      const std::string query = upperCaseLetters(sentence.substr(offset, length));
      const Lines phrases = sentencePhrases(query, LookupContext{sentence, offset, length},
                                            handExceptions(), handLemmas());
      const std::set<std::string> unique(phrases.begin(), phrases.end());
      EXPECT_EQ(unique.size(), phrases.size());
      EXPECT_EQ(unique.count(query), 0u);
      EXPECT_LE(phrases.size(), kMaxSentencePhrases);
    }
  }
}

// A long text: only the sentence around the selection is read, and the words are bounded.
TEST(SentencePhrases, LongTextIsReadAroundTheSelection) {
  std::string text;
  for (int i = 0; i < 20'000; ++i) text += "they gave it up and ";
  const std::size_t at = text.size() / 2 - text.size() / 2 % 20;
  ASSERT_EQ(text.substr(at, 4), "they");
  const LookupContext context{text, at + 5, 4};
  const Lines phrases = sentencePhrases("GAVE", context, handExceptions(), handLemmas());
  EXPECT_LE(phrases.size(), kMaxSentencePhrases);
  EXPECT_NE(std::find(phrases.begin(), phrases.end(), "GIVE UP"), phrases.end());
}

// The five sentences with the programs' own tables, as the window and zefirano-lookup have them.
struct WordNetCase {
  const char* name;
  std::string sentence;
  std::string selection;
  std::string phrase;  // the first line's headword; empty for none
};

class WordNetPhraseTable : public ::testing::TestWithParam<WordNetCase> {};

TEST_P(WordNetPhraseTable, FindsThePhraseWithTheProgramsTables) {
  if (LemmaTable::wordNet().empty() || !ExceptionTable::builtWithWordNet())
    GTEST_SKIP() << "built without WordNet";
  const WordNetCase& c = GetParam();
  const Lines phrases =
      sentencePhrases(upperCaseLetters(c.selection), contextOf(c.sentence, c.selection));
  if (c.phrase.empty()) {
    for (const std::string& phrase : phrases) {
      EXPECT_EQ(LemmaTable::wordNet().partsOf(phrase) & kVerb, 0u) << phrase;
    }
  } else {
    EXPECT_NE(std::find(phrases.begin(), phrases.end(), c.phrase), phrases.end());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WordNetPhraseTable,
    ::testing::Values(
        WordNetCase{"TurnsTheHeatingOff", "turns the heating off", "turns", "TURN OFF"},
        WordNetCase{"LookedAfterHer", "looked after her", "looked", "LOOK AFTER"},
        WordNetCase{"GaveItUp", "gave it up", "gave", "GIVE UP"},
        WordNetCase{"PutTheMeetingOff", "we must put the meeting off", "put", "PUT OFF"},
        WordNetCase{"FoundItOut", "they found it out", "found", "FIND OUT"},
        WordNetCase{"FoundItOutFromOut", "they found it out", "out", "FIND OUT"},
        // No verb of WordNet among the phrases.
        WordNetCase{"ParticleTooFarAway", "turns the central heating system off", "turns", ""},
        WordNetCase{"AcrossASentenceEnd", "He turned. Off we go!", "turned", ""},
        WordNetCase{"WordInNoPhrase", "the cat sat on the mat", "cat", ""}),
    testing::CaseName());

}  // namespace
}  // namespace zefirano
