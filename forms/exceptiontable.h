// SPDX-License-Identifier: GPL-3.0-or-later
// The irregular forms of English words and phrases (WENT: GO, CHILDREN: CHILD, TOOK OFF: TAKE
// OFF), from WordNet's exception lists, compiled into the program.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace zefirano {

// A sorted table of lines "FORM\tBASE\tBASE..." (letters in capitals).
class ExceptionTable {
 public:
  // A table over lines sorted by form; the lines must outlive the table.
  explicit ExceptionTable(std::span<const char* const> lines) : lines_(lines) {}

  // The table compiled from WordNet's exception lists; empty when the build had none.
  static const ExceptionTable& wordNet();

  // True when the compiled table came from WordNet's lists (false for a build without them).
  static bool builtWithWordNet();

  // Returns the base forms listed for form, in the order of the lists (nouns, verbs,
  // adjectives, adverbs; within a line as WordNet gives them).
  std::vector<std::string_view> basesOf(std::string_view form) const;

  std::size_t size() const { return lines_.size(); }

  // The form of the index-th line.
  std::string_view form(std::size_t index) const;

 private:
  std::span<const char* const> lines_;
};

}  // namespace zefirano
