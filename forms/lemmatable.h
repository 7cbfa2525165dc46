// SPDX-License-Identifier: GPL-3.0-or-later
// WordNet's lemmas by part of speech, compiled into the program: what tells a real base form
// (USER: no verb USE is made by -ER) from a guess.
#pragma once

#include <string_view>

namespace zefirano {

// The parts of speech, as bits of a mask.
enum PartOfSpeech : unsigned {
  kNoun = 1,
  kVerb = 2,
  kAdjective = 4,
  kAdverb = 8,
};

// The lemmas of each part of speech, each list sorted in byte order, each lemma (capitals,
// blanks between words) followed by a line feed.
class LemmaTable {
 public:
  // A table over four such lists, which must outlive the table.
  LemmaTable(std::string_view nouns, std::string_view verbs, std::string_view adjectives,
             std::string_view adverbs)
      : lists_{nouns, verbs, adjectives, adverbs} {}

  // The table compiled from WordNet's index files; empty when the build had none.
  static const LemmaTable& wordNet();

  // True when the table holds no lemma at all.
  bool empty() const;

  // Returns the parts of speech (a mask of PartOfSpeech) of which word is a lemma; 0 for none.
  unsigned partsOf(std::string_view word) const;

 private:
  std::string_view lists_[4];
};

}  // namespace zefirano
