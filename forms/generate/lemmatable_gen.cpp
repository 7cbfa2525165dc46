// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the lists of WordNet's lemmas by part of speech:
//   zefirano-lemma-table OUTPUT [NOUN_INDEX VERB_INDEX ADJ_INDEX ADV_INDEX]
// With no index the lists are empty and the program takes every base-form guess as it comes.
#include <fstream>
#include <iostream>
#include <sstream>

#include "forms/lemmalist.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::cerr << "usage: zefirano-lemma-table OUTPUT [NOUN_INDEX VERB_INDEX ADJ_INDEX ADV_INDEX]\n";
    return 2;
  }
  static const char* const kNames[] = {"kNounLemmas", "kVerbLemmas", "kAdjectiveLemmas",
                                       "kAdverbLemmas"};
  std::ostringstream source;
  source << "// Generated from WordNet's index files: do not edit.\n"
         << "#pragma GCC diagnostic push\n"
         << "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n"
         << "inline constexpr bool kLemmasFromWordNet = " << (argc == 6 ? "true" : "false")
         << ";\n";
  for (int part = 0; part < 4; ++part) {
    zefirano::LemmaList list;
    if (argc == 6) {
      std::ifstream in(argv[2 + part], std::ios::binary);
      if (!in) {
        std::cerr << "zefirano-lemma-table: cannot read " << argv[2 + part] << '\n';
        return 1;
      }
      list.addIndex(in);
      if (in.bad()) {
        std::cerr << "zefirano-lemma-table: error reading " << argv[2 + part] << '\n';
        return 1;
      }
    }
    list.writeSource(source, kNames[part]);
  }
  source << "#pragma GCC diagnostic pop\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << source.str();
  out.close();
  if (!out) {
    std::cerr << "zefirano-lemma-table: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
