// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/lemmalist.h"

#include <algorithm>

namespace zefirano {

void LemmaList::addIndex(std::istream& lines) {
  std::string line;
  while (std::getline(lines, line)) {
    // Empty lines and lines opening with a blank are skipped; the lemma ends at the first blank,
    // and a line with none is taken whole.
    if (line.empty() || line.front() == ' ') continue;
    std::string lemma = line.substr(0, line.find(' '));
    if (!std::all_of(lemma.begin(), lemma.end(), [](char c) { return c > ' ' && c < 0x7F; }))
      continue;
    for (char& c : lemma) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c == '_') c = ' ';
    }
    // The set keeps each lemma once and in byte order, which the binary search over the written
    // lists depends on.
    lemmas_.insert(std::move(lemma));
  }
}

void LemmaList::writeSource(std::ostream& out, const std::string& name) const {
  out << "inline constexpr char " << name << "[] =";
  // One literal per lemma: the compiler joins them into one string.
  for (const std::string& lemma : lemmas_) {
    out << "\n    \"";
    for (char c : lemma) {
      if (c == '"' || c == '\\') out << '\\';
      out << c;
    }
    out << "\\n\"";
  }
  // With no lemma, an empty literal keeps the definition valid C++.
  if (lemmas_.empty()) out << " \"\"";
  out << ";\n";
}

}  // namespace zefirano
