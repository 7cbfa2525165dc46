// SPDX-License-Identifier: GPL-3.0-or-later
// How often WordNet's tagged texts use each lemma in each part of speech, compiled into the
// program: what tells a common base form (the verb WELCOME) from a rare one (the verb EVEN).
#pragma once

#include <string_view>

#include "forms/lemmatable.h"

namespace zefirano {

// The tagged counts of each part of speech: lines "LEMMA\tCOUNT\n" (capitals, blanks between
// words, the sum of the counts of the lemma's senses), sorted in byte order; a lemma with no
// tagged sense is not listed.
class TaggedCountTable {
 public:
  // A table over four such lists, which must outlive the table.
  TaggedCountTable(std::string_view nouns, std::string_view verbs, std::string_view adjectives,
                   std::string_view adverbs)
      : lists_{nouns, verbs, adjectives, adverbs} {}

  // The table compiled from WordNet's cntlist.rev; empty when the build had none.
  static const TaggedCountTable& wordNet();

  // A table with no count at all.
  static const TaggedCountTable& none();

  // True when the table holds no count at all.
  bool empty() const;

  // Returns how often lemma is tagged as part (one PartOfSpeech); 0 when never.
  unsigned countOf(std::string_view lemma, PartOfSpeech part) const;

 private:
  std::string_view lists_[4];
};

}  // namespace zefirano
