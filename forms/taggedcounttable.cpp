// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/taggedcounttable.h"

#include <bit>

namespace zefirano {
namespace {

#include "forms/taggedcounttable.inc"

// The count of lemma in the sorted lines of list ("LEMMA\tCOUNT\n"), 0 when it is not listed: a
// binary search over byte offsets, each probe widened to the line around it. A tab sorts before
// every byte of a lemma, so the lines are in the order of their lemmas.
unsigned countIn(std::string_view list, std::string_view lemma) {
  std::size_t low = 0;             // the start of a line
  std::size_t high = list.size();  // the start of a line, or the end
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t start = middle == 0 ? 0 : list.rfind('\n', middle - 1) + 1;
    std::size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view line = list.substr(start, end - start);
    const std::size_t tab = line.find('\t');
    const std::string_view listed = line.substr(0, tab);
    if (listed == lemma) {
      unsigned count = 0;
      if (tab == std::string_view::npos) return 0;
      for (char c : line.substr(tab + 1)) {
        if (c < '0' || c > '9') break;
        count = count * 10 + static_cast<unsigned>(c - '0');
      }
      return count;
    }
    if (listed < lemma) {
      low = end + 1;
    } else {
      high = start;
    }
  }
  return 0;
}

}  // namespace

const TaggedCountTable& TaggedCountTable::wordNet() {
  static const TaggedCountTable table(kNounCounts, kVerbCounts, kAdjectiveCounts, kAdverbCounts);
  return table;
}

const TaggedCountTable& TaggedCountTable::none() {
  static const TaggedCountTable table("", "", "", "");
  return table;
}

bool TaggedCountTable::empty() const {
  for (std::string_view list : lists_) {
    if (!list.empty()) return false;
  }
  return true;
}

unsigned TaggedCountTable::countOf(std::string_view lemma, PartOfSpeech part) const {
  const auto bit = static_cast<unsigned>(part);
  if (lemma.empty() || !std::has_single_bit(bit) || bit > kAdverb) return 0;
  return countIn(lists_[std::countr_zero(bit)], lemma);
}

}  // namespace zefirano
