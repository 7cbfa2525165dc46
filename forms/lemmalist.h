// SPDX-License-Identifier: GPL-3.0-or-later
// WordNet's index files (index.noun, index.verb, index.adj, index.adv) turned into the lists of
// lemmas that are compiled into the program.
#pragma once

#include <istream>
#include <ostream>
#include <set>
#include <string>

namespace zefirano {

// Collects the lemmas of one part of speech.
class LemmaList {
 public:
  // Adds the lemmas of an index file: the first word of every line that does not begin with a
  // blank (the licence). Letters a-z go into capitals and '_' becomes a blank; a lemma with a
  // byte outside printable ASCII is skipped.
  void addIndex(std::istream& lines);

  const std::set<std::string>& lemmas() const { return lemmas_; }

  // Writes the definition of a string literal named name holding the lemmas in byte order, each
  // followed by a line feed.
  void writeSource(std::ostream& out, const std::string& name) const;

 private:
  std::set<std::string> lemmas_;
};

}  // namespace zefirano
