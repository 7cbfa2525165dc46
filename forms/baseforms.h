// SPDX-License-Identifier: GPL-3.0-or-later
// The base forms of an inflected English word or phrase (HOUSES: HOUSE, WENT: GO).
//
// The candidates of one word, in the order they are tried:
//  1. Its irregular forms from WordNet's exception lists (WENT: GO; BETTER: GOOD, WELL).
//  2. A possessive loses its ending, and the word left is then treated as in 1 and 3:
//     DOG'S: DOG; DOGS': DOGS, DOG; CHILDREN'S: CHILDREN, CHILD. A possessive gets no other rule.
//  3. For a word of three or more letters A-Z only, WordNet's detachment rules: every rule whose
//     ending the word has, in this order:
//       -S      (HOUSES: HOUSE; not after S, GLASS keeps its S)
//       -IES: Y (CITIES: CITY; after -S, so that MOVIES is MOVIE first)
//       -ES     (BOXES: BOX, GOES: GO; this one candidate is also what the nouns' -SES: S,
//                -XES: X, -ZES: Z, -CHES: CH, -SHES: SH give)
//       -MEN: MAN (POLICEMEN: POLICEMAN)
//       -ED, then -IED: Y (STOPPED: STOP, HOPED: HOPE, WANTED: WANT, CRIED: CRY)
//       -ING    (RUNNING: RUN, MAKING: MAKE, SINGING: SING)
//       -ER, then -IER: Y, and -EST, then -IEST: Y (BIGGER: BIG, NICER: NICE, HAPPIEST: HAPPY)
//     For -ED, -ING, -ER and -EST the stem left (STOPP, HOP, WANT, RUNN) gives its candidates in
//     an order set by its last letters: a doubled consonant gives the stem, then the stem with
//     one consonant, then the stem with E (FILL, FIL, FILLE; RUNN, RUN, RUNNE); a consonant,
//     vowel, consonant (not W, X or Y; the start of a word counts as a consonant) gives the stem
//     with E first (HOPE, HOP; USE, US); any other ending gives the stem first (WANT, WANTE).
//     No candidate is shorter than two letters, and no stem either (BED, KING, HER give none).
// A word holding anything but A-Z and ' gets its exceptions alone.
//
// A phrase (words between blanks) is first looked up whole among the exceptions (GETS LOST: GET
// LOST); then one word at a time is replaced by each of its candidates, the other words kept as
// they are, the words taken in this order: the first, the last, then the others from left to
// right (TOOK OFF: TAKE OFF; BLACK CATS: BLACK CAT).
//
// Every list is free of duplicates and of the query itself, and holds at most
// kMaxBaseFormCandidates candidates, so that a long selection costs no more than a short one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "forms/exceptiontable.h"
#include "forms/lemmatable.h"
#include "forms/taggedcounttable.h"
#include "lookup/runlookup.h"

namespace zefirano {

// The most candidates made for one query.
inline constexpr std::size_t kMaxBaseFormCandidates = 64;

// The least tagged count (TaggedCountTable) of a base that a rule makes for it to be shown beside
// the word's own entry: WordNet's tagged texts use the base at least this often in the rule's
// part of speech (the verb WELCOME 21 times, JUDGE 26, END 92; the verb EVEN never, the noun
// DOE never). Two, as a sense WordNet counts as common is one tagged twice or more.
inline constexpr unsigned kCommonBaseCount = 2;

// Returns the candidate base forms of query (Windows-1252, letters in capitals), in the order in
// which they are to be tried, without duplicates and without the query itself. The candidates
// are guesses: only those the dictionary holds are real words.
std::vector<std::string> baseFormCandidates(std::string_view query);

// As above, with the irregular forms of the given table.
std::vector<std::string> baseFormCandidates(std::string_view query,
                                            const ExceptionTable& exceptions);

// Returns the real base forms of query (Windows-1252, letters in capitals): for a word in
// WordNet's exception lists, its bases there (LEAVES: LEAF, LEAVE; BETTER: GOOD, WELL), all
// irregular; otherwise a possessive's owner, and the candidates of the rules above that are
// WordNet lemmas of the part of speech their rule belongs to (-S, -IES, -ES: nouns and verbs;
// -MEN: nouns; -ED, -ING: verbs; -ER, -EST: adjectives), nouns first, then verbs, adjectives
// and adverbs, each once: USER gives no USE and SERVER no SERVE, which are no adjectives. A
// phrase gets its own exceptions (irregular), then its words replaced one at a time by their
// real bases, in the order of baseFormCandidates. The irregular bases come first and are shown
// beside the word's own entry (besideEntry); the others only stand in for a word with none.
//
// With counts, a word that is no possessive and has no irregular base also gets one base that a
// rule makes beside its own entry (WELCOMING: WELCOME; JUDGES: JUDGE; ENDING: END), placed
// first: the first candidate, in the rules' order, that is a lemma of its rule's part of speech
// (HOPED: HOPE, not HOP), when
//  - its tagged count in that part of speech is kCommonBaseCount or more (EVENING: no EVEN);
//  - neither the word nor the base is a pronoun, determiner, preposition or conjunction, and the
//    word is no auxiliary (wordclass.h: ITS: no IT; DOES: no DOE or DO; INNER: no IN);
//  - for -ER and -EST, the word is no WordNet noun or verb, or is a WordNet adverb too (OWNER:
//    no OWN; CLOSER: CLOSE).
BaseFormList realBaseForms(std::string_view query, const ExceptionTable& exceptions,
                           const LemmaTable& lemmas, const TaggedCountTable& counts);

// As above without counts: only the irregular bases are shown beside the word's own entry.
BaseFormList realBaseForms(std::string_view query, const ExceptionTable& exceptions,
                           const LemmaTable& lemmas);

// As above with the tables compiled from WordNet (its tagged counts included), followed, for a
// query with accented letters, by the query with plain letters (CAFÉ: CAFE) and its bases. A
// build without WordNet's lemmas gives baseFormCandidates with everyBase false: the first that
// has an entry stands in.
BaseFormList realBaseForms(std::string_view query);

// The lookup options of the programs: with baseForms, the real base forms of the query
// (realBaseForms) come with its entry, or in its place, and, once a context is set, the phrases
// of its sentence (sentencePhrases) before it.
LookupOptions readerLookupOptions(bool baseForms);

}  // namespace zefirano
