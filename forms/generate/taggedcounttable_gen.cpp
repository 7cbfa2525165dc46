// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the lists of WordNet's tagged counts by part of speech:
//   zefirano-count-table OUTPUT [CNTLIST]
// With no list the lists are empty and no base form found by a rule counts as common.
#include <fstream>
#include <iostream>
#include <sstream>

#include "forms/taggedcountlist.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: zefirano-count-table OUTPUT [CNTLIST]\n";
    return 2;
  }
  zefirano::TaggedCountList list;
  if (argc == 3) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::cerr << "zefirano-count-table: cannot read " << argv[2] << '\n';
      return 1;
    }
    list.addList(in);
    if (in.bad()) {
      std::cerr << "zefirano-count-table: error reading " << argv[2] << '\n';
      return 1;
    }
  }
  std::ostringstream source;
  source << "// Generated from WordNet's tagged counts: do not edit.\n"
         << "#pragma GCC diagnostic push\n"
         << "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n";
  list.writeSource(source, argc == 3);
  source << "#pragma GCC diagnostic pop\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << source.str();
  out.close();
  if (!out) {
    std::cerr << "zefirano-count-table: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
