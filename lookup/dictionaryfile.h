// SPDX-License-Identifier: GPL-3.0-or-later
// A dictionary file open for reading.
#pragma once

#include <cstddef>
#include <string>

#include "base/filedescriptor.h"

namespace zefirano {

// A plain file opened read-only; closed on every path. Failures throw IoError, with the path.
class DictionaryFile {
 public:
  // Opens an existing plain file for reading; anything else (a folder, a FIFO, a socket, a
  // device) is refused with "File access denied" before a byte is read.
  explicit DictionaryFile(const std::string& path);

  DictionaryFile(const DictionaryFile&) = delete;
  DictionaryFile& operator=(const DictionaryFile&) = delete;
  DictionaryFile(DictionaryFile&& other) noexcept = default;
  DictionaryFile& operator=(DictionaryFile&&) = delete;

  // Reads up to size bytes; returns 0 at the end of the file.
  std::size_t read(char* data, std::size_t size);

  // Closes the file, reporting a failure of the close.
  void close();

  // The size the file had when it was opened.
  std::size_t size() const { return size_; }

  // The size the file has now.
  std::size_t currentSize() const;

  const std::string& path() const { return path_; }
  int descriptor() const { return fd_.get(); }

 private:
  std::string path_;
  FileDescriptor fd_;
  std::size_t size_ = 0;
};

}  // namespace zefirano
