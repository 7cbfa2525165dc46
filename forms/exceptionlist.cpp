// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/exceptionlist.h"

#include <algorithm>
#include <sstream>

namespace zefirano {
namespace {

bool isPrintableAscii(char c) {
  return c > ' ' && c < 0x7F;
}

// The word of the table: capitals, and blanks between the words of a phrase.
std::string tableWord(const std::string& listWord) {
  std::string word = listWord;
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '_') c = ' ';
  }
  return word;
}

// The text of a C++ string literal holding bytes that are all printable ASCII or tabs.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\t') {
      out += "\\t";
    } else {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  return out + '"';
}

}  // namespace

void ExceptionList::addList(std::istream& lines) {
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blanks separate the words of a line; every other byte must be printable ASCII.
    if (!std::all_of(line.begin(), line.end(),
                     [](char c) { return c == ' ' || isPrintableAscii(c); }))
      continue;
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    const std::string form = tableWord(word);
    std::vector<std::string> bases;
    while (words >> word) {
      std::string base = tableWord(word);
      if (base != form && std::find(bases.begin(), bases.end(), base) == bases.end())
        bases.push_back(std::move(base));
    }
    if (bases.empty()) continue;
    const auto [position, added] = index_.try_emplace(form, entries_.size());
    if (added) {
      entries_.push_back({form, std::move(bases)});
      continue;
    }
    std::vector<std::string>& known = entries_[position->second].bases;
    for (std::string& base : bases) {
      if (std::find(known.begin(), known.end(), base) == known.end())
        known.push_back(std::move(base));
    }
  }
}

std::vector<ExceptionEntry> ExceptionList::entries() const {
  std::vector<ExceptionEntry> sorted = entries_;
  std::sort(sorted.begin(), sorted.end(),
            [](const ExceptionEntry& a, const ExceptionEntry& b) { return a.form < b.form; });
  return sorted;
}

void ExceptionList::writeSource(std::ostream& out, bool fromWordNet) const {
  const std::vector<ExceptionEntry> sorted = entries();
  out << "// Generated from WordNet's exception lists: do not edit.\n"
      << "inline constexpr bool kExceptionsFromWordNet = " << (fromWordNet ? "true" : "false")
      << ";\n"
      << "inline constexpr std::array<const char*, " << sorted.size() << "> kExceptionLines = {{\n";
  for (const ExceptionEntry& entry : sorted) {
    std::string line = entry.form;
    for (const std::string& base : entry.bases) line += '\t' + base;
    out << "    " << literal(line) << ",\n";
  }
  out << "}};\n";
}

}  // namespace zefirano
