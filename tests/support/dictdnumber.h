// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of a dictd index, for the tests and the importer's benchmark.
#pragma once

#include <cstddef>
#include <string>

namespace zefirano::testing {

// Returns a dictd number: base 64, most significant digit first.
inline std::string base64Number(std::size_t value) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 64]);
    value /= 64;
  } while (value > 0);
  return digits;
}

}  // namespace zefirano::testing
