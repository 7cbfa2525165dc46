// SPDX-License-Identifier: GPL-3.0-or-later
// An assertion for the input/output errors of the lookup.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lookup/ioerror.h"

namespace zefirano::test {

// Checks error against the expected kind and message and, when given, the path it names.
inline void expectIoError(const IoError& error, IoError::Kind kind, const char* message,
                          const std::optional<std::string>& path = std::nullopt) {
  EXPECT_EQ(error.kind(), kind);
  EXPECT_STREQ(error.what(), message);
  if (path) {
    EXPECT_EQ(error.path(), *path);
  }
}

}  // namespace zefirano::test

// Expects statement to throw zefirano::IoError of the given kind (an IoError::Kind) with the
// given message, and naming the file at the path when one is given:
// EXPECT_IO_ERROR(statement, kind, message[, path]).
#define EXPECT_IO_ERROR(statement, ...)                    \
  do {                                                     \
    try {                                                  \
      statement;                                           \
      ADD_FAILURE() << "no IoError from " #statement;      \
    } catch (const ::zefirano::IoError& error) {           \
      ::zefirano::test::expectIoError(error, __VA_ARGS__); \
    }                                                      \
  } while (false)
