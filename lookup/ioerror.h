// SPDX-License-Identifier: GPL-3.0-or-later
// The input/output error that ends a lookup.
#pragma once

#include <stdexcept>
#include <string>

namespace zefirano {

// An input/output error: an error number and the message shown for it.
class IoError : public std::runtime_error {
 public:
  // The numbers that have messages of their own; any other number is shown as "I/O error N".
  static constexpr int kFileNotFound = 2;
  static constexpr int kInvalidFilename = 3;
  static constexpr int kTooManyOpenFiles = 4;
  static constexpr int kAccessDenied = 5;

  // Makes the error for a number of the table above ("File not found" and so on).
  explicit IoError(int number);

  // Makes the error for a failure that the host reported with errno, mapped onto the table:
  // ENOENT is told apart by whether the path's folder exists (file not found, invalid filename).
  static IoError fromHostError(int hostError, const std::string& path);

  // Returns the message of a table number.
  static std::string messageFor(int number);

  int number() const { return number_; }

 private:
  IoError(int number, const std::string& message);

  int number_;
};

}  // namespace zefirano
