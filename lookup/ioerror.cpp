// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ioerror.h"

#include <sys/stat.h>

#include <cerrno>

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

IoError::IoError(int number) : IoError(number, messageFor(number)) {}

IoError::IoError(int number, const std::string& message)
    : std::runtime_error(message), number_(number) {}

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
      return IoError(isDirectory(folderOf(path)) ? kFileNotFound : kInvalidFilename);
    case ENOTDIR:
      return IoError(kInvalidFilename);
    case EMFILE:
    case ENFILE:
      return IoError(kTooManyOpenFiles);
    case EACCES:
    case EPERM:
      return IoError(kAccessDenied);
    default:
      // Host numbers may equal a table number (EIO is 5): the message keeps the number plain.
      return IoError(hostError, "I/O error " + std::to_string(hostError));
  }
}

}  // namespace zefirano
