// SPDX-License-Identifier: GPL-3.0-or-later
// Where the dictionary files lie and how they are named.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zefirano {

// The separator between the English and the Italian part of an entry line.
inline constexpr std::string_view kSeparator = " == ";

// The initials of the files that the sweep reads, in its order: É, À, 0-9, A-Z.
inline constexpr std::array<unsigned char, 38> kSweepInitials = {
    0xC9, 0xC0, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
    'B',  'C',  'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
    'O',  'P',  'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

// A dictionary folder: the files ei_<initial>.txt, one per initial.
class DictionaryFolder {
 public:
  // The folder `dizionari` inside programFolder (which ends with '/').
  static DictionaryFolder besideProgram(const std::string& programFolder);

  // The folder at path.
  explicit DictionaryFolder(std::string path);

  const std::string& path() const { return path_; }

  // Returns the name of the file of a Windows-1252 initial: "ei_", the initial's character in
  // UTF-8, ".txt". Throws IoError "Invalid filename" for an initial that no file name may hold
  // (the NUL byte and '/').
  static std::string fileName(unsigned char initial);

  // The beginning and the end of every file name: "ei_" and ".txt".
  static constexpr std::string_view kFileNameStart = "ei_";
  static constexpr std::string_view kFileNameEnd = ".txt";

  // True for a name of the form of fileName's: kFileNameStart, anything, kFileNameEnd. It
  // allocates nothing, so that a signal handler may call it.
  static constexpr bool isFileName(std::string_view name) {
    return name.size() >= kFileNameStart.size() + kFileNameEnd.size() &&
           name.starts_with(kFileNameStart) && name.ends_with(kFileNameEnd);
  }

  // Returns the path of the file of a Windows-1252 initial, named by fileName.
  std::string filePath(unsigned char initial) const;

  // Returns the path of the file named by the first byte of text (a query); an empty text gives
  // "ei_.txt".
  std::string filePath(std::string_view text) const;

 private:
  std::string path_;
};

}  // namespace zefirano
