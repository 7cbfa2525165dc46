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
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw IoError::fromHostError(errno, path_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    throw IoError::fromHostError(error, path_);
  }
  // Only a plain file is a dictionary file: a FIFO or a socket may never end, a device such as
  // /dev/zero is an endless line, and a folder has no lines. They are refused before a byte is
  // read, as "File access denied", the error that opening a folder gives on the platform where
  // the dictionary format comes from.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw IoError(IoError::kAccessDenied, path_);
  }
  size_ = static_cast<std::size_t>(st.st_size);
}

DictionaryFile::DictionaryFile(DictionaryFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), size_(other.size_) {
  other.fd_ = -1;
}

DictionaryFile::~DictionaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t DictionaryFile::read(char* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, data, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw IoError::fromHostError(errno, path_);
  }
}

void DictionaryFile::close() {
  const int fd = fd_;
  fd_ = -1;
  // Linux releases the descriptor even when close fails, so it is never closed twice.
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) throw IoError::fromHostError(errno, path_);
}

}  // namespace zefirano
