// SPDX-License-Identifier: GPL-3.0-or-later
// Owners of the system's handles that the importer uses: each closes on every path.
#pragma once

#include <iconv.h>
#include <zlib.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/filedescriptor.h"

namespace zefirano::import {

using zefirano::FileDescriptor;

// Opens the regular file at path for reading, relative to the folder folderFd (AT_FDCWD for the
// working folder). It never blocks and never reads a byte of anything but a regular file: a
// FIFO, a socket, a device or a folder is refused. Throws ImportError.
FileDescriptor openRegularFile(const std::string& path, int folderFd = -100);

// Reads up to size bytes, retrying when interrupted; 0 at the end. Throws ImportError for path.
std::size_t readSome(const FileDescriptor& fd, char* buffer, std::size_t size,
                     const std::string& path);

// Hands each line of the open file fd (without its LF) to onLine, in order; the last line may
// lack its LF. A line longer than maxLine bytes ends the reading: tooLong(number of that line)
// then throws. Throws ImportError for path when reading fails.
void forEachLine(const FileDescriptor& fd, const std::string& path, std::size_t maxLine,
                 const std::function<void(std::string_view)>& onLine,
                 const std::function<void(std::size_t)>& tooLong);

// Writes every byte, retrying short writes. Throws ImportError naming path.
void writeAll(int fd, std::string_view bytes, const std::string& path);

// A gzip file open for reading.
class GzFile {
 public:
  // Takes over fd (a regular file) for reading its decompressed bytes. Throws ImportError.
  GzFile(FileDescriptor fd, std::string path);
  ~GzFile();
  GzFile(const GzFile&) = delete;
  GzFile& operator=(const GzFile&) = delete;

  // Reads up to size decompressed bytes; 0 at the end of the data. A stream that is cut
  // short, corrupt or not gzip at all throws ImportError naming the file.
  std::size_t read(char* buffer, std::size_t size);

 private:
  gzFile file_ = nullptr;
  std::string path_;
};

// A conversion of iconv, opened once.
class Iconv {
 public:
  // Opens the conversion from one encoding to another. Throws ImportError.
  Iconv(const char* to, const char* from);
  ~Iconv();
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts text whole; false when the conversion fails on any of it.
  bool convert(std::string_view text, std::string& out);

 private:
  iconv_t converter_;
};

}  // namespace zefirano::import
