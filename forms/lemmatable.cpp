// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/lemmatable.h"

namespace zefirano {
namespace {

#include "forms/lemmatable.inc"

// True when the sorted lines of list (each ended by a line feed) hold word: a binary search
// over byte offsets, each probe widened to the line around it.
bool holds(std::string_view list, std::string_view word) {
  std::size_t low = 0;             // the start of a line
  std::size_t high = list.size();  // the start of a line, or the end
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t start = middle == 0 ? 0 : list.rfind('\n', middle - 1) + 1;
    std::size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view line = list.substr(start, end - start);
    if (line == word) return true;
    if (line < word) {
      low = end + 1;
    } else {
      high = start;
    }
  }
  return false;
}

}  // namespace

const LemmaTable& LemmaTable::wordNet() {
  static const LemmaTable table(kNounLemmas, kVerbLemmas, kAdjectiveLemmas, kAdverbLemmas);
  return table;
}

bool LemmaTable::empty() const {
  for (std::string_view list : lists_) {
    if (!list.empty()) return false;
  }
  return true;
}

unsigned LemmaTable::partsOf(std::string_view word) const {
  if (word.empty()) return 0;
  unsigned parts = 0;
  for (unsigned part = 0; part < 4; ++part) {
    if (holds(lists_[part], word)) parts |= 1u << part;
  }
  return parts;
}

}  // namespace zefirano
