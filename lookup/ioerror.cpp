// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ioerror.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace zefirano {
namespace {

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

IoError::IoError(int number, std::string path)
    : std::runtime_error(messageFor(number)), number_(number), path_(std::move(path)) {}

IoError::IoError(PlainNumber, int number, std::string path)
    : std::runtime_error("I/O error " + std::to_string(number)),
      number_(number),
      path_(std::move(path)) {}

std::string IoError::messageFor(int number) {
  switch (number) {
    case kFileNotFound:
      return "File not found";
    case kInvalidFilename:
      return "Invalid filename";
    case kTooManyOpenFiles:
      return "Too many open files";
    case kAccessDenied:
      return "File access denied";
    default:
      return "I/O error " + std::to_string(number);
  }
}

IoError IoError::fromHostError(int hostError, const std::string& path) {
  switch (hostError) {
    case ENOENT:
      // Linux says ENOENT both for a missing file and for a missing folder on its path.
      return IoError(isDirectory(folderOf(path)) ? kFileNotFound : kInvalidFilename, path);
    case ENOTDIR:
      return IoError(kInvalidFilename, path);
    case EMFILE:
    case ENFILE:
      return IoError(kTooManyOpenFiles, path);
    case EACCES:
    case EPERM:
    // Opening a socket gives ENXIO: like any other file that is not a plain file, it is one
    // the program may not read.
    case ENXIO:
      return IoError(kAccessDenied, path);
    default:
      // Host numbers may equal a table number (EIO is 5): the message keeps the number plain.
      return IoError(PlainNumber{}, hostError, path);
  }
}

}  // namespace zefirano
