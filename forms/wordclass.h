// SPDX-License-Identifier: GPL-3.0-or-later
// The closed classes of English words (pronouns, determiners, prepositions, conjunctions,
// auxiliaries) and the particles of phrasal verbs: what the rules of base forms and of the phrases
// of a sentence need to know of the words WordNet leaves out.
#pragma once

#include <string_view>

namespace zefirano {

// The classes of a word, as bits of a mask.
enum WordClass : unsigned {
  kPronoun = 1,      // ITS, HIS, THEM, WHO, THIS
  kDeterminer = 2,   // THE, A, EVERY, HIS, THIS
  kPreposition = 4,  // OF, AT, INTO, UP
  kConjunction = 8,  // AND, BECAUSE, LEST
  kAuxiliary = 16,   // IS, WAS, HAS, DOES, MUST
  kParticle = 32,    // the adverb after a verb's object: OFF, UP, OUT, AWAY, BACK
};

// The closed classes: every class but kParticle (AWAY and BACK are open-class words).
inline constexpr unsigned kClosedClasses =
    kPronoun | kDeterminer | kPreposition | kConjunction | kAuxiliary;

// Returns the classes of word (letters in capitals) as a mask of WordClass; 0 for a word of
// none of them (a noun, a verb, an adjective, an adverb other than a particle).
unsigned wordClassesOf(std::string_view word);

// True for a pronoun, determiner, preposition, conjunction or auxiliary (THIS, ITS, OF, AND,
// DOES).
inline bool isClosedClass(std::string_view word) {
  return (wordClassesOf(word) & kClosedClasses) != 0;
}

}  // namespace zefirano
