// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ioerror.h"

#include <sys/stat.h>

#include <cerrno>
#include <iterator>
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

// The messages of the kinds, in the order of IoError::Kind.
constexpr const char* kMessages[] = {"File not found", "Invalid filename", "Too many open files",
                                     "File access denied"};

const char* messageOf(IoError::Kind kind) {
  const auto index = static_cast<std::size_t>(kind);
  // A host error is made from its error number, by fromHostError.
  if (kind == IoError::Kind::kHost) throw std::logic_error("a host error needs its number");
  return kMessages[index];
}

// The host error that shows one of the program's own refusals, or 0 for the other kinds.
int hostErrorOf(IoError::Kind kind) {
  switch (kind) {
    case IoError::Kind::kLineTooLong:
      return EOVERFLOW;
    case IoError::Kind::kFileTruncated:
    case IoError::Kind::kFileChanged:
      return EIO;
    default:
      return 0;
  }
}

}  // namespace

IoError::IoError(Kind kind, std::string path)
    : std::runtime_error(hostErrorOf(kind) != 0 ? "I/O error " + std::to_string(hostErrorOf(kind))
                                                : std::string(messageOf(kind))),
      kind_(kind),
      hostError_(hostErrorOf(kind)),
      path_(std::move(path)) {}

const char* IoError::reason() const {
  switch (kind_) {
    case Kind::kLineTooLong:
      return "line too long";
    case Kind::kFileTruncated:
      return "file truncated while it was read";
    case Kind::kFileChanged:
      return "file changed while it was read";
    default:
      return what();
  }
}

IoError::IoError(int hostError, std::string path)
    : std::runtime_error("I/O error " + std::to_string(hostError)),
      kind_(Kind::kHost),
      hostError_(hostError),
      path_(std::move(path)) {}

IoError IoError::fromHostError(int hostError, const std::string& path) {
  switch (hostError) {
    case ENOENT:
      // Linux says ENOENT both for a missing file and for a missing folder on its path.
      return IoError(isDirectory(folderOf(path)) ? Kind::kFileNotFound : Kind::kInvalidFilename,
                     path);
    case ENOTDIR:
      return IoError(Kind::kInvalidFilename, path);
    case EMFILE:
    case ENFILE:
      return IoError(Kind::kTooManyOpenFiles, path);
    case EACCES:
    case EPERM:
    // Opening a socket gives ENXIO: like any other file that is not a plain file, it is one
    // the program may not read.
    case ENXIO:
      return IoError(Kind::kAccessDenied, path);
    default:
      return IoError(hostError, path);
  }
}

}  // namespace zefirano
