// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/dictionaryfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lookup/ioerror.h"

namespace zefirano {

DictionaryFile::DictionaryFile(const std::string& path) : path_(path) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, for ever. On a plain file the
  // flag changes nothing, so it is left set.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw IoError::fromHostError(errno, path_);
  fd_ = FileDescriptor(fd);
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) throw IoError::fromHostError(errno, path_);
  // Only a plain file is a dictionary file: a FIFO or a socket may never end, a device such as
  // /dev/zero is an endless line, and a folder has no lines. They are refused before a byte is
  // read, as "File access denied", the error that opening a folder gives on the platform where
  // the dictionary format comes from.
  if (!S_ISREG(st.st_mode)) throw IoError(IoError::Kind::kAccessDenied, path_);
  size_ = static_cast<std::size_t>(st.st_size);
}

std::size_t DictionaryFile::read(char* data, std::size_t size) {
  const ssize_t n = fd_.read(data, size);
  if (n < 0) throw IoError::fromHostError(errno, path_);
  return static_cast<std::size_t>(n);
}

std::size_t DictionaryFile::currentSize() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) throw IoError::fromHostError(errno, path_);
  return static_cast<std::size_t>(st.st_size);
}

void DictionaryFile::close() {
  if (fd_.close() != 0 && errno != EINTR) throw IoError::fromHostError(errno, path_);
}

}  // namespace zefirano
