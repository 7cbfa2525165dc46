// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary folders of dictionary files for tests.
#pragma once

#include <string>
#include <string_view>

namespace zefirano::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

  // Writes a file of raw bytes at a path relative to the folder; returns its full path.
  std::string write(std::string_view name, std::string_view bytes) const;

  // Makes a subfolder; returns its full path.
  std::string makeFolder(std::string_view name) const;

 private:
  std::string path_;
};

// Returns the name of the dictionary file for a Windows-1252 initial, in UTF-8.
std::string dictionaryFileName(unsigned char initial);

// Reads a whole file; fails the test when it cannot.
std::string readFile(const std::string& path);

}  // namespace zefirano::testing
