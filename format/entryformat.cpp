// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/entryformat.h"

#include "text/windows1252.h"

namespace zefirano {

namespace {

// Builds start, the initial's character in UTF-8, then kFileNameEnd, so the prefix alone tells a
// dictionary file from a reverse one.
std::string fileNameOf(std::string_view start, unsigned char initial) {
  std::string name(start);
  appendUtf8(name, unicodeFromWindows1252(initial));
  return name.append(kFileNameEnd);
}

}  // namespace

std::string dictionaryFileName(unsigned char initial) {
  return fileNameOf(kFileNameStart, initial);
}

std::string reverseDictionaryFileName(unsigned char initial) {
  return fileNameOf(kReverseFileNameStart, initial);
}

std::pair<std::string_view, std::string_view> headwordSplit(std::string_view line) {
  // The last equals sign is taken, so in "CAT == GATTO" rfind gives 5, the second of the pair.
  const std::size_t equals = line.rfind('=');
  if (equals == std::string_view::npos) {
    // A line with no equals sign gives an empty English part and the line past its first two
    // characters.
    return {std::string_view(), line.size() >= 2 ? line.substr(2) : std::string_view()};
  }
  // With equals 5, substr(0, 3) gives "CAT"; an equals sign before index 3 leaves English empty.
  const std::string_view english = equals >= 3 ? line.substr(0, equals - 2) : std::string_view();
  const std::string_view italian =
      equals + 2 <= line.size() ? line.substr(equals + 2) : std::string_view();
  return {english, italian};
}

std::string joinEntry(std::string_view english, std::string_view italian) {
  std::string line;
  // Reserving the full length lets the three appends fill the string without growing it again.
  line.reserve(english.size() + kSeparator.size() + italian.size());
  line.append(english).append(kSeparator).append(italian);
  return line;
}

}  // namespace zefirano
