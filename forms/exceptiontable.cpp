// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/exceptiontable.h"

#include <algorithm>
#include <array>

namespace zefirano {
namespace {

#include "forms/exceptiontable.inc"

// The form of a table line: the text before its first tab.
std::string_view formOf(const char* line) {
  // Without a tab, find gives npos and substr keeps the whole line as the form.
  const std::string_view text(line);
  return text.substr(0, text.find('\t'));
}

}  // namespace

const ExceptionTable& ExceptionTable::wordNet() {
  static const ExceptionTable table{std::span<const char* const>(kExceptionLines)};
  return table;
}

bool ExceptionTable::builtWithWordNet() {
  return kExceptionsFromWordNet;
}

std::string_view ExceptionTable::form(std::size_t index) const {
  return formOf(lines_[index]);
}

// Binary search on each line's form, which needs lines_ sorted by form in byte order; a form with
// no line gives an empty list.
std::vector<std::string_view> ExceptionTable::basesOf(std::string_view form) const {
  const auto found = std::lower_bound(
      lines_.begin(), lines_.end(), form,
      [](const char* line, std::string_view wanted) { return formOf(line) < wanted; });
  std::vector<std::string_view> bases;
  if (found == lines_.end() || formOf(*found) != form) return bases;
  // For "BETTER\tGOOD\tWELL", rest starts as "\tGOOD\tWELL"; each turn drops the tab and takes up
  // to the next one (npos for the last base, hence the min), giving GOOD, then WELL.
  std::string_view rest = std::string_view(*found).substr(form.size());
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the tab
    const std::size_t end = std::min(rest.find('\t'), rest.size());
    bases.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  return bases;
}

}  // namespace zefirano
