// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/fileowners.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "importer/importerror.h"

namespace zefirano::import {

ImportError systemError(const std::string& path, int errorNumber) {
  return ImportError(path + ": " + std::strerror(errorNumber));
}

namespace {

// What a file other than a regular one is, for the message that refuses it.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a special file";
}

}  // namespace

FileDescriptor openRegularFile(const std::string& path, int folderFd) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer for ever.
  FileDescriptor fd(::openat(folderFd, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (!fd) {
    // The error number is saved at once, because the fstatat call below may overwrite errno.
    const int error = errno;
    // A socket cannot be opened at all; say what it is rather than "No such device".
    if (error == ENXIO && ::fstatat(folderFd, path.c_str(), &status, 0) == 0 &&
        !S_ISREG(status.st_mode)) {
      throw ImportError(path + ": " + kindOf(status.st_mode) + ", not a regular file");
    }
    throw systemError(path, error);
  }
  // The type is checked on the opened descriptor, not on the path, so the file checked is the one
  // that will be read.
  if (::fstat(fd.get(), &status) != 0) throw systemError(path, errno);
  if (!S_ISREG(status.st_mode)) {
    throw ImportError(path + ": " + kindOf(status.st_mode) + ", not a regular file");
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  // O_NONBLOCK only kept the open from waiting; clearing it lets later reads block as usual. If
  // F_GETFL fails, the flag is left set.
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::size_t readSome(const FileDescriptor& fd, char* buffer, std::size_t size,
                     const std::string& path) {
  const ssize_t n = fd.read(buffer, size);
  if (n < 0) throw systemError(path, errno);
  return static_cast<std::size_t>(n);
}

void forEachLine(const FileDescriptor& fd, const std::string& path, std::size_t maxLine,
                 const std::function<void(std::string_view)>& onLine,
                 const std::function<void(std::size_t)>& tooLong) {
  std::string pending;
  std::size_t lines = 0;
  char chunk[1 << 16];
  for (;;) {
    const std::size_t n = readSome(fd, chunk, sizeof chunk, path);
    if (n == 0) break;
    pending.append(chunk, n);
    std::size_t begin = 0;
    // Each LF found from begin ends one line. A CR before the LF stays in the line handed on.
    for (std::size_t end; (end = pending.find('\n', begin)) != std::string::npos; begin = end + 1) {
      ++lines;
      onLine(std::string_view(pending).substr(begin, end - begin));
    }
    // The consumed prefix is erased once per chunk rather than once per line, so each chunk costs
    // one shift of the tail.
    pending.erase(0, begin);
    // Only a line that has not ended is held: it may not grow without bound.
    if (pending.size() > maxLine) tooLong(lines + 1);
  }
  // A last line without its LF is handed on here. A file that is empty or ends in LF yields no
  // extra empty line.
  if (!pending.empty()) onLine(pending);
}

void writeAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    // A short write advances the view, and the loop writes the rest. An interrupted write is
    // simply tried again.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw systemError(path, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

GzFile::GzFile(FileDescriptor fd, std::string path) : path_(std::move(path)) {
  file_ = ::gzdopen(fd.get(), "rb");
  if (file_ == nullptr) throw ImportError(path_ + ": cannot decompress: out of memory");
  // The descriptor is released only after gzdopen succeeds, so on failure fd's owner still closes
  // it.
  fd.release();
}

GzFile::~GzFile() {
  if (file_ != nullptr) ::gzclose_r(file_);
}

std::size_t GzFile::read(char* buffer, std::size_t size) {
  // gzread takes an unsigned count and returns an int, so the request is capped at INT_MAX to keep
  // the result representable.
  const auto wanted = static_cast<unsigned>(size > INT_MAX ? INT_MAX : size);
  const int n = ::gzread(file_, buffer, wanted);
  int error = Z_OK;
  // The error state is queried even when n is not negative, since a read can return bytes and
  // still record an error.
  const char* message = ::gzerror(file_, &error);
  if (n < 0 || (error != Z_OK && error != Z_STREAM_END)) {
    if (error == Z_BUF_ERROR)
      throw ImportError(path_ + ": truncated: the compressed data ends early");
    if (error == Z_ERRNO) throw systemError(path_, errno);
    throw ImportError(path_ + ": corrupt compressed data (" + message + ")");
  }
  // zlib hands on bytes that are not gzip as they are; a .dz file must be compressed.
  if (n > 0 && ::gzdirect(file_) == 1) throw ImportError(path_ + ": not a gzip or dictzip file");
  return static_cast<std::size_t>(n);
}

Iconv::Iconv(const char* to, const char* from) : converter_(::iconv_open(to, from)) {
  // iconv_open reports failure as (iconv_t)-1, not as a null handle.
  if (converter_ == reinterpret_cast<iconv_t>(-1)) {
    throw ImportError(std::string("iconv: cannot convert from ") + from + " to " + to + ": " +
                      std::strerror(errno));
  }
}

Iconv::~Iconv() {
  ::iconv_close(converter_);
}

bool Iconv::convert(std::string_view text, std::string& out) {
  ::iconv(converter_, nullptr, nullptr, nullptr, nullptr);  // a fresh state each time
  // The input is copied because iconv advances a non-const char pointer through it.
  std::string input(text);
  char* in = input.data();
  std::size_t inLeft = input.size();
  char buffer[256];
  out.clear();
  while (inLeft > 0) {
    char* outPointer = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = ::iconv(converter_, &in, &inLeft, &outPointer, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPointer - buffer));
    // E2BIG only means the 256-byte buffer filled; its bytes are already appended, so the loop
    // goes on. Any other error returns false, with out holding what was converted before it.
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
  }
  return true;
}

}  // namespace zefirano::import
