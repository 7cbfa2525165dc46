// SPDX-License-Identifier: GPL-3.0-or-later
// Where the dictionary files lie and how they are named.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zefirano {

// The initials of the files that the sweep reads, in its order: É, À, 0-9, A-Z.
inline constexpr std::array<unsigned char, 38> kSweepInitials = {
    0xC9, 0xC0, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
    'B',  'C',  'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
    'O',  'P',  'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

// Returns the folder that holds the running executable, ending with '/'. It comes from
// /proc/self/exe, never from the working directory. Throws std::runtime_error when unknown.
std::string programFolder();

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

  // Returns the path of the file of a Windows-1252 initial, named by fileName.
  std::string filePath(unsigned char initial) const;

  // Returns the path of the file named by the first byte of text (a query); an empty text gives
  // "ei_.txt".
  std::string filePath(std::string_view text) const;

 private:
  std::string path_;
};

}  // namespace zefirano
