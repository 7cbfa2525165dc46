// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/dictionaryfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "lookup/ioerror.h"

namespace zefirano {

DictionaryFile::DictionaryFile(const std::string& path) : path_(path) {
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw IoError::fromHostError(errno, path_);
}

DictionaryFile::DictionaryFile(DictionaryFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_) {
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
