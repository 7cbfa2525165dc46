// SPDX-License-Identifier: GPL-3.0-or-later
// WordNet's tagged counts (cntlist.rev) turned into the lists, by part of speech, of how often
// each lemma occurs in WordNet's tagged texts: what tells a common base form from a rare one.
#pragma once

#include <array>
#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace zefirano {

// Collects the tagged counts of every lemma, by part of speech.
class TaggedCountList {
 public:
  // Adds the lines of a cntlist.rev ("sense_key sense_number tag_count"): each sense's count goes
  // to the lemma and the part of speech of its sense key ("welcome%2:41:00:: 1 17" adds 17 to
  // the verb WELCOME; the satellite adjectives, 5, count as adjectives). Letters a-z go into
  // capitals and '_' becomes a blank; a line whose lemma has a byte outside printable ASCII, or
  // that is no sense key and count, is skipped.
  void addList(std::istream& lines);

  // The counts of one part of speech (0 nouns, 1 verbs, 2 adjectives, 3 adverbs) by lemma;
  // lemmas with no tagged sense are not listed.
  const std::map<std::string, unsigned>& counts(unsigned part) const { return counts_[part]; }

  // Writes the definitions of four string literals, kNounCounts, kVerbCounts, kAdjectiveCounts
  // and kAdverbCounts, each holding lines "LEMMA\tCOUNT\n" in byte order, and of
  // kCountsFromWordNet (fromWordNet).
  void writeSource(std::ostream& out, bool fromWordNet) const;

 private:
  std::array<std::map<std::string, unsigned>, 4> counts_;
};

}  // namespace zefirano
