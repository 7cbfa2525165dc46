// SPDX-License-Identifier: GPL-3.0-or-later
// The one error of an import.
#pragma once

#include <stdexcept>
#include <string>

namespace zefirano::import {

// A failure of the import: a missing or malformed input, or a folder that cannot be written or
// may not be replaced. The message names the file and the reason ("PATH: REASON").
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Makes the error "path: reason" for the error number errorNumber.
ImportError systemError(const std::string& path, int errorNumber);

}  // namespace zefirano::import
