// SPDX-License-Identifier: GPL-3.0-or-later
// A dictionary file open for reading.
#pragma once

#include <cstddef>
#include <string>

namespace zefirano {

// A file opened read-only; closed on every path. Failures throw IoError.
class DictionaryFile {
 public:
  // Opens an existing file for reading.
  explicit DictionaryFile(const std::string& path);
  ~DictionaryFile();

  DictionaryFile(const DictionaryFile&) = delete;
  DictionaryFile& operator=(const DictionaryFile&) = delete;
  DictionaryFile(DictionaryFile&& other) noexcept;
  DictionaryFile& operator=(DictionaryFile&&) = delete;

  // Reads up to size bytes; returns 0 at the end of the file.
  std::size_t read(char* data, std::size_t size);

  // Closes the file, reporting a failure of the close.
  void close();

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace zefirano
