// SPDX-License-Identifier: GPL-3.0-or-later
// The writer of one dictionary file of an import.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/filedescriptor.h"

namespace zefirano::import {

// One dictionary file being written in the new folder, through a buffer.
class OutputFile {
 public:
  // Creates the file name in the folder folderFd; it must not exist yet. Throws ImportError
  // naming shownPath.
  OutputFile(int folderFd, std::string name, std::string shownPath);
  void append(std::string_view bytes);
  // Writes what is left and makes sure it is on the disk: a lost write is an error.
  void close();
  std::size_t lines = 0;

 private:
  void flush();
  std::string name_;
  std::string shownPath_;
  FileDescriptor fd_;
  std::string buffer_;
};

}  // namespace zefirano::import
