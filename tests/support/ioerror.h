// SPDX-License-Identifier: GPL-3.0-or-later
// An assertion for the input/output errors of the lookup.
#pragma once

#include <gtest/gtest.h>

#include "lookup/ioerror.h"

// Expects statement to throw zefirano::IoError with the given number and message.
#define EXPECT_IO_ERROR(statement, expectedNumber, expectedMessage) \
  do {                                                              \
    try {                                                           \
      statement;                                                    \
      ADD_FAILURE() << "no IoError from " #statement;               \
    } catch (const ::zefirano::IoError& error) {                    \
      EXPECT_EQ(error.number(), expectedNumber);                    \
      EXPECT_STREQ(error.what(), expectedMessage);                  \
    }                                                               \
  } while (false)

// The same, and the error names the file at expectedPath.
#define EXPECT_IO_ERROR_AT(statement, expectedNumber, expectedMessage, expectedPath) \
  do {                                                                               \
    try {                                                                            \
      statement;                                                                     \
      ADD_FAILURE() << "no IoError from " #statement;                                \
    } catch (const ::zefirano::IoError& error) {                                     \
      EXPECT_EQ(error.number(), expectedNumber);                                     \
      EXPECT_STREQ(error.what(), expectedMessage);                                   \
      EXPECT_EQ(error.path(), expectedPath);                                         \
    }                                                                                \
  } while (false)
