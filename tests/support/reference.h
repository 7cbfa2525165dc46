// SPDX-License-Identifier: GPL-3.0-or-later
// A deliberately plain lookup, written straight from the rules, byte by byte and with no
// search tricks, against which the fast lookup is checked.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zefirano::reference {

// The longest line read: the bytes between a line's start and its LF (or the end of the file),
// its CRs included. Reading a longer line fails with "I/O error 75".
inline constexpr std::size_t kMaxLineLength = std::size_t{64} << 20;

// Splits file bytes into the lines that a reader gets: one line, then the end test, and so on.
// Stops before a line longer than maxLineLength; tooLong, when given, tells whether it did.
std::vector<std::string> readLines(const std::string& bytes,
                                   std::size_t maxLineLength = kMaxLineLength,
                                   bool* tooLong = nullptr);

// What a lookup left behind.
struct Outcome {
  std::vector<std::string> lines;
  std::vector<int> positions;  // every position the progress was given, in order
  int maximum = 100;
  bool sweepEnded = false;
  std::string error;  // the message of the error that ended the lookup, if one did

  bool operator==(const Outcome&) const = default;
};

// The files of a dictionary folder: file name (UTF-8) to bytes; a missing name is a missing file.
using Files = std::map<std::string, std::string>;

// Runs the lookup on files; wrapWidth > 0 counts a line once per wrapWidth characters, as a
// window that wraps long lines does.
Outcome runLookup(const std::string& query, bool sweep, const Files& files, int wrapWidth = 0,
                  std::size_t maxLineLength = kMaxLineLength);

// The number of lines a list shows for line when it wraps at width (0: no wrapping).
int displayedLines(const std::string& line, int width);

}  // namespace zefirano::reference
