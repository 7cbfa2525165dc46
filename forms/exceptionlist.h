// SPDX-License-Identifier: GPL-3.0-or-later
// WordNet's exception lists (noun.exc, verb.exc, adj.exc, adv.exc) turned into the table of
// irregular forms that is compiled into the program.
#pragma once

#include <cstddef>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace zefirano {

// One irregular form and its base forms, in the order the lists give them.
struct ExceptionEntry {
  std::string form;
  std::vector<std::string> bases;

  friend bool operator==(const ExceptionEntry&, const ExceptionEntry&) = default;
};

// Collects the entries of several exception lists into one table sorted by form.
class ExceptionList {
 public:
  // Adds the lines of one list ("went go", "better good well", "took_off take_off"). Letters
  // a-z go into capitals and '_' becomes a blank; a base equal to its form is left out; a line
  // with a byte outside printable ASCII is skipped whole, so that every entry is the same in
  // Windows-1252. A form already listed gets the new bases after its old ones.
  void addList(std::istream& lines);

  // The entries, sorted by form (byte order).
  std::vector<ExceptionEntry> entries() const;

  // Writes the table as C++ source: the definition of kExceptionLines, a sorted
  // std::array<const char*, N> of lines "FORM\tBASE\tBASE", and of kExceptionsFromWordNet.
  void writeSource(std::ostream& out, bool fromWordNet) const;

 private:
  std::vector<ExceptionEntry> entries_;
  std::map<std::string, std::size_t> index_;  // form -> its place in entries_
};

}  // namespace zefirano
