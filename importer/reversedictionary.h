// SPDX-License-Identifier: GPL-3.0-or-later
// The Italian-English dictionary that an import writes beside the English-Italian one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zefirano::import {

// The most English headwords one line of the reverse dictionary gives.
inline constexpr std::size_t kMaxReverseHeadwords = 12;

// How common English words and phrases are, as counts of their uses.
class EnglishFrequencies {
 public:
  // Reads a list of counts: lines of blank-separated fields, the first a word or a WordNet sense
  // key (its lemma before '%', '_' for a blank), the last a count, as WordNet's cntlist.rev
  // writes them ("be%2:42:03:: 1 10742") or a plain "word count". The counts of one word add up.
  // Lines that do not end in a number are skipped. Throws ImportError when the file cannot be
  // read.
  void read(const std::string& path);

  // Adds count uses of word (UTF-8, any case; '_' stands for a blank).
  void add(std::string_view word, std::uint64_t count);

  // The uses of a headword (Windows-1252, as a query: capitals); 0 for one not listed.
  std::uint64_t count(std::string_view headword) const;

  bool empty() const { return counts_.empty(); }

 private:
  std::unordered_map<std::string, std::uint64_t> counts_;
};

// One Italian item of an English-Italian line, pointing back at an English headword.
struct ReverseItem {
  std::string italian;    // the item as a query finds it: capitals, no clarifier, no article
  std::string english;    // the headword it translates (for "(pass. di eat) mangiare": EAT)
  std::string hint;       // its clarifiers as written ("(di fiume)"), or empty
  std::size_t sense = 0;  // the place of its sense in the line, from 0
  bool pastForm = false;  // taken from a "(pass. di ...)" sense: not the headword's own
};

// Splits the Italian part of a line (Windows-1252) into its items: senses at "; ", items at
// ", ", neither inside brackets. An item's bracketed clarifiers become its hint and an article
// before it goes ("l'anno", "la casa": ANNO, CASA); a sense labelled "(pass. di VERB)" points at
// the verb's headword instead of english.
std::vector<ReverseItem> reverseItems(std::string_view english, std::string_view italian);

// Collects the items of every English-Italian line and writes them as a dictionary of the same
// form, Italian part first: "RIVA == SHORE; BANK (di fiume)". The English headwords of an item
// are ordered: those whose first sense it is first, then single words before phrases, then the
// commoner before the rarer (by frequencies), then by the place of the sense, then in the order
// they came; at most kMaxReverseHeadwords of them.
class ReverseDictionary {
 public:
  explicit ReverseDictionary(const EnglishFrequencies* frequencies = nullptr)
      : frequencies_(frequencies) {}

  // Adds the items of one English-Italian line (both parts Windows-1252, english as a query).
  void addLine(std::string_view english, std::string_view italian);

  // The Italian part and the English part of the line of every item, sorted by item.
  std::vector<std::pair<std::string, std::string>> lines() const;

  // Writes the lines into the folder folderFd as reverseDictionaryFileName names them, one file
  // per initial, every initial of the sweep included (empty where no item has it), ending CR LF,
  // each file flushed to the disk. Returns the number of lines per file name. Throws ImportError
  // naming the file under folderName.
  std::map<std::string, std::size_t> write(int folderFd, const std::string& folderName) const;

  std::size_t headwords() const { return items_.size(); }

 private:
  struct Target {
    std::string english;
    std::string hint;
    std::uint64_t frequency = 0;
    std::uint32_t sense = 0;
    std::uint32_t order = 0;  // when it came
    bool firstSense = false;
    bool phrase = false;
  };
  static bool better(const Target& a, const Target& b);

  const EnglishFrequencies* frequencies_;
  std::unordered_map<std::string, std::vector<Target>> items_;
  std::uint32_t order_ = 0;
};

}  // namespace zefirano::import
