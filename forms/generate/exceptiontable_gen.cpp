// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the table of irregular forms from WordNet's exception lists:
//   zefirano-exception-table OUTPUT [LIST...]
// With no list the table is empty and the program finds base forms by its rules alone.
#include <fstream>
#include <iostream>
#include <sstream>

#include "forms/exceptionlist.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: zefirano-exception-table OUTPUT [LIST...]\n";
    return 2;
  }
  zefirano::ExceptionList list;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "zefirano-exception-table: cannot read " << argv[i] << '\n';
      return 1;
    }
    list.addList(in);
    if (in.bad()) {
      std::cerr << "zefirano-exception-table: error reading " << argv[i] << '\n';
      return 1;
    }
  }
  std::ostringstream source;
  list.writeSource(source, argc > 2);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << source.str();
  out.close();
  if (!out) {
    std::cerr << "zefirano-exception-table: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
