// SPDX-License-Identifier: GPL-3.0-or-later
// The form of a dictionary folder: its files' names and their entry lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace zefirano {

// The separator between the English and the Italian part of an entry line.
inline constexpr std::string_view kSeparator = " == ";

// The initials of the files that the sweep reads, in its order: É, À, 0-9, A-Z.
inline constexpr std::array<unsigned char, 38> kSweepInitials = {
    0xC9, 0xC0, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
    'B',  'C',  'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
    'O',  'P',  'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

// The beginning and the end of every dictionary file's name: "ei_" and ".txt".
inline constexpr std::string_view kFileNameStart = "ei_";
inline constexpr std::string_view kFileNameEnd = ".txt";

// The beginning of every file name of the reverse (Italian-English) dictionary, which the
// importer writes beside the English-Italian one: "ie_" ("ie_A.txt").
inline constexpr std::string_view kReverseFileNameStart = "ie_";

// True for a name of the form of dictionaryFileName's: kFileNameStart, anything,
// kFileNameEnd. It allocates nothing, so that a signal handler may call it.
constexpr bool isDictionaryFileName(std::string_view name) {
  return name.size() >= kFileNameStart.size() + kFileNameEnd.size() &&
         name.starts_with(kFileNameStart) && name.ends_with(kFileNameEnd);
}

// True for a name of a reverse dictionary's file: kReverseFileNameStart, anything,
// kFileNameEnd. It allocates nothing, so that a signal handler may call it.
constexpr bool isReverseDictionaryFileName(std::string_view name) {
  return name.size() >= kReverseFileNameStart.size() + kFileNameEnd.size() &&
         name.starts_with(kReverseFileNameStart) && name.ends_with(kFileNameEnd);
}

// True for a name of a file the importer writes: a dictionary's or a reverse dictionary's.
constexpr bool isImportedFileName(std::string_view name) {
  return isDictionaryFileName(name) || isReverseDictionaryFileName(name);
}

// True for an initial that a file name may hold: not the NUL byte, which would cut the path
// short, nor '/', which would step into another folder.
constexpr bool isFileNameInitial(unsigned char initial) {
  return initial != 0 && initial != '/';
}

// Returns the name of the file of a Windows-1252 initial: kFileNameStart, the initial's
// character in UTF-8, kFileNameEnd ("ei_É.txt"). The initial must pass isFileNameInitial.
std::string dictionaryFileName(unsigned char initial);

// Returns the name of the reverse dictionary's file of a Windows-1252 initial:
// kReverseFileNameStart, the initial's character in UTF-8, kFileNameEnd ("ie_À.txt").
std::string reverseDictionaryFileName(unsigned char initial);

// Splits a non-empty line for the headword phase: at its last equals sign, dropping the two
// characters before it and the one after it (for "CAT == GATTO": "CAT" and "GATTO").
std::pair<std::string_view, std::string_view> headwordSplit(std::string_view line);

// Joins an English and an Italian part into an entry line: english, kSeparator, italian.
std::string joinEntry(std::string_view english, std::string_view italian);

}  // namespace zefirano
