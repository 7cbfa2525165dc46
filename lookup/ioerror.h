// SPDX-License-Identifier: GPL-3.0-or-later
// The input/output error that ends a lookup.
#pragma once

#include <stdexcept>
#include <string>

namespace zefirano {

// An input/output error: its kind, the message shown for it and, when known, the path of the
// file that failed. The message is the bare text of the kind's table; a command-line program
// puts the path before it.
class IoError : public std::runtime_error {
 public:
  // What went wrong. The first four kinds have a message of their own; host stands for any
  // other failure the system reported, shown as "I/O error N" with the system's error number.
  // The last two are the program's own refusals, which the table of messages has no text for:
  // they are shown as the host error nearest to them, and a command line tells them by reason().
  enum class Kind {
    kFileNotFound,
    kInvalidFilename,
    kTooManyOpenFiles,
    kAccessDenied,
    kHost,
    // A line longer than the reader takes: "I/O error 75" (EOVERFLOW, which getline gives for
    // a line that does not fit).
    kLineTooLong,
    // The file became shorter while it was read: "I/O error 5" (EIO, as a failed read).
    kFileTruncated,
    // The file grew while it was read, so that its last line may be one still being written:
    // "I/O error 5" too.
    kFileChanged,
  };

  // Makes the error of a kind other than host, about path.
  explicit IoError(Kind kind, std::string path = {});

  // Makes the error for a failure that the host reported with errno, mapped onto the kinds:
  // ENOENT is told apart by whether the path's folder exists (file not found, invalid filename).
  static IoError fromHostError(int hostError, const std::string& path);

  Kind kind() const { return kind_; }

  // The system's error number of a host error, or the one shown for a refusal; 0 for the
  // kinds with a message of their own.
  int hostError() const { return hostError_; }

  // The file that failed; empty when the error concerns no single file.
  const std::string& path() const { return path_; }

  // What a command line says after the path: the message, or for the program's own refusals
  // what was refused ("line too long").
  const char* reason() const;

 private:
  IoError(int hostError, std::string path);

  Kind kind_;
  int hostError_ = 0;
  std::string path_;
};

}  // namespace zefirano
