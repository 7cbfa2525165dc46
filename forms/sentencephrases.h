// SPDX-License-Identifier: GPL-3.0-or-later
// The phrases a selected word may stand in, read from its sentence: the multi-word headwords
// that the reader's lookup tries for a word whose text around it is known (TURNS in "turns the
// heating off": TURN OFF; GAVE in "gave it up": GIVE UP).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "forms/exceptiontable.h"
#include "forms/lemmatable.h"
#include "lookup/runlookup.h"

namespace zefirano {

// The most words of a phrase read as a run of the sentence's words (AS A MATTER OF FACT).
inline constexpr std::size_t kMaxPhraseWords = 5;
// The most words between a verb and its particle ("we must put the meeting off").
inline constexpr std::size_t kMaxWordsBeforeParticle = 3;
// The most phrases made for one selection.
inline constexpr std::size_t kMaxSentencePhrases = 128;
// How far from the selection, in bytes, the text is read for the ends of its sentence.
inline constexpr std::size_t kSentenceReach = 1000;

// Returns the multi-word headwords to look for when query (Windows-1252, letters in capitals)
// was selected where context says, in the order their entries are to be shown.
//
// The sentence is the text around the selection up to the nearest . ! ? or … (a full stop
// inside a word, as in 3.5, is none) or empty line on either side, read no further than
// kSentenceReach bytes away. Its words are runs of letters and digits, joined by an apostrophe
// (’ as '), a hyphen or a full stop with no blank around it (DON'T, WELL-KNOWN), put in
// capitals. Any other punctuation (commas, colons, brackets, quotes, dashes) cuts the sentence
// into parts, and a phrase lies within one part. The selected words are those the selection
// overlaps; when they differ from query (words in capitals, joined by blanks; line ends and
// doubled blanks in query count as one blank), the selection is not where context says and
// there are no phrases.
//
// The phrases, longest first, without duplicates and without query, at most
// kMaxSentencePhrases:
//  1. Every run of two to kMaxPhraseWords words that holds the selected words, left to right
//     among those of one length: as it stands, then with its words' base forms (realBaseForms
//     of the run: LOOKED AFTER: LOOK AFTER).
//  2. For one selected word, after the runs of two words: a verb and its particle with one to
//     kMaxWordsBeforeParticle words between them, the selected word being either; the nearest
//     pairs first, a selected verb's before a selected particle's. The particle is a word of
//     the class kParticle (wordclass.h) that no determiner or object pronoun follows in its part
//     (ON in "put the book on the table" is a preposition); no word between is a preposition,
//     particle, conjunction or auxiliary unless it is also a pronoun or determiner (THAT, HER).
//     The pair
//     as it stands and with base forms (TURNS OFF, TURN OFF), kept where the lemmas have it as a
//     verb (phrasal verbs are WordNet verbs), or every one when the lemma table is empty.
// The base forms are those of realBaseForms with exceptions and lemmas.
std::vector<std::string> sentencePhrases(std::string_view query, const LookupContext& context,
                                         const ExceptionTable& exceptions,
                                         const LemmaTable& lemmas);

// As above with the tables compiled from WordNet, the base forms those of realBaseForms(query):
// a build without WordNet tries the rules' guesses, and every verb and particle pair.
std::vector<std::string> sentencePhrases(std::string_view query, const LookupContext& context);

}  // namespace zefirano
