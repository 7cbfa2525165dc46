// SPDX-License-Identifier: GPL-3.0-or-later
// Where the dictionary files lie and how they are named.
#pragma once

#include <string>
#include <string_view>

#include "format/entryformat.h"

namespace zefirano {

// A dictionary folder: the files ei_<initial>.txt, one per initial, or those of the reverse
// dictionary beside them, ie_<initial>.txt.
class DictionaryFolder {
 public:
  // The folder `dizionari` inside programFolder (which ends with '/').
  static DictionaryFolder besideProgram(const std::string& programFolder);

  // The folder at path.
  explicit DictionaryFolder(std::string path);

  // The reverse (Italian-English) dictionary in the same folder: the files ie_<initial>.txt.
  DictionaryFolder reverse() const;

  // True for the reverse dictionary's files.
  bool isReverse() const { return reverse_; }

  const std::string& path() const { return path_; }

  // Returns the name of the file of a Windows-1252 initial (dictionaryFileName). Throws IoError
  // "Invalid filename" for an initial that no file name may hold (the NUL byte and '/').
  static std::string fileName(unsigned char initial);

  // Returns the path of the file of a Windows-1252 initial, named by fileName (or by
  // reverseDictionaryFileName for the reverse dictionary).
  std::string filePath(unsigned char initial) const;

  // Returns the path of the file named by the first byte of text (a query); an empty text gives
  // "ei_.txt" ("ie_.txt").
  std::string filePath(std::string_view text) const;

 private:
  std::string path_;
  bool reverse_ = false;
};

}  // namespace zefirano
