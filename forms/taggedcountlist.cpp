// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/taggedcountlist.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace zefirano {

void TaggedCountList::addList(std::istream& lines) {
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string key;
    unsigned long senseNumber = 0;
    unsigned long count = 0;
    if (!(fields >> key >> senseNumber >> count)) continue;
    const std::size_t percent = key.find('%');
    if (percent == 0 || percent == std::string::npos || percent + 1 >= key.size()) continue;
    unsigned part = 0;
    // The digit after '%' is the sense key's part of speech: 1 noun, 2 verb, 3 and 5 adjective, 4
    // adverb. Any other digit skips the line, because the continue inside the switch goes on to
    // the next line of the while loop.
    switch (key[percent + 1]) {
      case '1':
        part = 0;
        break;
      case '2':
        part = 1;
        break;
      case '3':
      case '5':
        part = 2;
        break;
      case '4':
        part = 3;
        break;
      default:
        continue;
    }
    std::string lemma = key.substr(0, percent);
    if (!std::all_of(lemma.begin(), lemma.end(), [](char c) { return c > ' ' && c < 0x7F; }))
      continue;
    for (char& c : lemma) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c == '_') c = ' ';
    }
    // This check comes before the map is touched, so a zero count creates no entry and a lemma
    // with no tagged sense stays unlisted.
    if (count == 0) continue;
    unsigned& total = counts_[part][lemma];
    // The sum is clamped rather than wrapped. A total of 4294967290 plus 10 stays at the unsigned
    // maximum, 4294967295.
    const unsigned long sum = total + count;
    total =
        static_cast<unsigned>(std::min<unsigned long>(sum, std::numeric_limits<unsigned>::max()));
  }
}

void TaggedCountList::writeSource(std::ostream& out, bool fromWordNet) const {
  static const char* const kNames[] = {"kNounCounts", "kVerbCounts", "kAdjectiveCounts",
                                       "kAdverbCounts"};
  out << "inline constexpr bool kCountsFromWordNet = " << (fromWordNet ? "true" : "false") << ";\n";
  for (unsigned part = 0; part < 4; ++part) {
    out << "inline constexpr char " << kNames[part] << "[] =";
    // One literal per lemma: the compiler joins them into one string.
    for (const auto& [lemma, count] : counts_[part]) {
      out << "\n    \"";
      for (char c : lemma) {
        // Escaping quotes and backslashes keeps each lemma inside its literal.
        if (c == '"' || c == '\\') out << '\\';
        out << c;
      }
      // This writes the escapes \t and \n, not raw bytes, so the compiled string holds a real tab
      // and newline.
      out << "\\t" << count << "\\n\"";
    }
    // An empty part still gets a literal, so the definition compiles.
    if (counts_[part].empty()) out << " \"\"";
    out << ";\n";
  }
}

}  // namespace zefirano
