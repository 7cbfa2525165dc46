// SPDX-License-Identifier: GPL-3.0-or-later
// "Le mie parole": the words a reader keeps, each with its senses, its sentence and the day.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notebook/keyedlinefile.h"

namespace zefirano {

// A kept word; every text in UTF-8.
struct KeptWord {
  std::string headword;  // as the dictionary writes it (CAT)
  std::string senses;    // the line of senses (gatto; micio)
  std::string sentence;  // the sentence in which it was met; may be empty
  std::string date;      // the day it was kept, YYYY-MM-DD

  bool operator==(const KeptWord&) const = default;
};

// The file of the kept words.
inline constexpr const char* kKeptWordsFile = "parole.txt";

// A kept word as a line of its file: the four fields separated by tabs, a backslash, tab, CR or
// LF inside a field written as \\, \t, \r, \n.
std::string keptWordLine(const KeptWord& word);
// The kept word of a line, or nothing for a line that is none.
std::optional<KeptWord> keptWordOfLine(std::string_view line);

// Today's date, YYYY-MM-DD, in local time.
std::string todaysDate();

// The kept words of a notebook folder, oldest first: one per headword, a word kept again taking
// the place of the earlier one. Saved as KeyedLineFile saves.
class KeptWords {
 public:
  explicit KeptWords(const std::string& folder);

  StoreError load();
  // Keeps word (in place of an earlier one of the same headword).
  void keep(const KeptWord& word);
  // Forgets the word of headword.
  void remove(const std::string& headword);
  StoreError save();

  // The words, oldest first, with the changes not yet saved.
  std::vector<KeptWord> words() const;
  bool contains(std::string_view headword) const;
  std::size_t unsaved() const { return file_.unsaved(); }
  const std::string& path() const { return file_.path(); }

 private:
  KeyedLineFile file_;
};

}  // namespace zefirano
