// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/stringroutines.h"

#include <climits>

namespace zefirano {

// Only these 13 bytes count, and '-', '/' and letters do not, so StripTrailingPunctuation turns
// "(word)." into "(word" but leaves "word-" unchanged.
bool isTrailingPunctuation(char c) {
  switch (c) {
    case '!':
    case '"':
    case '\'':
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
      return true;
    default:
      return false;
  }
}

std::string_view trim(std::string_view s, std::string_view characters) {
  const std::size_t begin = s.find_first_not_of(characters);
  if (begin == std::string_view::npos) return {};
  // find_last_not_of cannot return npos once begin was found, so the length is last - begin + 1;
  // trim("  ab ", " ") gives begin 2, last 3, "ab".
  return s.substr(begin, s.find_last_not_of(characters) - begin + 1);
}

std::string_view TrimTrailingBlanks(std::string_view s) {
  std::size_t i = s.size();
  while (i > 0 && s[i - 1] == kBlank) --i;
  return s.substr(0, i);
}

std::string_view StripTrailingPunctuation(std::string_view s) {
  std::size_t i = s.size();
  while (i > 0 && isTrailingPunctuation(s[i - 1])) --i;
  return s.substr(0, i);
}

namespace {

// The separator's first position, or npos when it is absent or either text is empty.
std::size_t separatorPosition(std::string_view line, std::string_view separator) {
  // string_view::find reports an empty separator at position 0, so without this guard TextBefore
  // would return nothing and TextAfter the whole line.
  if (line.empty() || separator.empty()) return std::string_view::npos;
  return line.find(separator);
}

}  // namespace

std::string_view TextBefore(std::string_view line, std::string_view separator) {
  const std::size_t p = separatorPosition(line, separator);
  return p == std::string_view::npos ? line : line.substr(0, p);
}

std::string_view TextAfter(std::string_view line, std::string_view separator) {
  const std::size_t p = separatorPosition(line, separator);
  return p == std::string_view::npos ? std::string_view() : line.substr(p + separator.size());
}

int CountOccurrences(std::string_view text, std::string_view part) {
  if (part.empty()) return text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
  int n = 0;
  // Restarting one byte after each match counts overlaps: "aaa" with "aa" matches at 0 and 1,
  // giving 2; the count stops at INT_MAX.
  for (std::size_t i = text.find(part); i != std::string_view::npos; i = text.find(part, i + 1)) {
    if (n == INT_MAX) break;
    ++n;
  }
  return n;
}

}  // namespace zefirano
