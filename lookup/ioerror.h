// SPDX-License-Identifier: GPL-3.0-or-later
// The input/output error that ends a lookup.
#pragma once

#include <stdexcept>
#include <string>

namespace zefirano {

// An input/output error: an error number, the message shown for it and, when known, the path
// of the file that failed. The message is the bare text of the table; a command-line program
// puts the path before it.
class IoError : public std::runtime_error {
 public:
  // The numbers that have messages of their own; any other number is shown as "I/O error N".
  static constexpr int kFileNotFound = 2;
  static constexpr int kInvalidFilename = 3;
  static constexpr int kTooManyOpenFiles = 4;
  static constexpr int kAccessDenied = 5;

  // Makes the error for a number of the table above ("File not found" and so on), about path.
  explicit IoError(int number, std::string path = {});

  // Makes the error for a failure that the host reported with errno, mapped onto the table:
  // ENOENT is told apart by whether the path's folder exists (file not found, invalid filename).
  static IoError fromHostError(int hostError, const std::string& path);

  // Returns the message of a table number.
  static std::string messageFor(int number);

  int number() const { return number_; }

  // The file that failed; empty when the error concerns no single file.
  const std::string& path() const { return path_; }

 private:
  struct PlainNumber {};
  IoError(PlainNumber, int number, std::string path);

  int number_;
  std::string path_;
};

}  // namespace zefirano
