// SPDX-License-Identifier: GPL-3.0-or-later
// What the command-line programs share: their names, their usage errors and the checked close
// of standard output.
#pragma once

#include <string>
#include <string_view>

namespace zefirano::cli {

// The programs, as their messages name them.
inline constexpr const char* kLauncherProgram = "zefirano";
inline constexpr const char* kWindowProgram = "zefirano-window";
inline constexpr const char* kLookupProgram = "zefirano-lookup";
inline constexpr const char* kImportProgram = "zefirano-import";

// The exit status of a usage error.
inline constexpr int kUsageError = 64;

// Writes "program: message" and a line end to standard error.
void printError(std::string_view program, std::string_view message);

// Returns the text of a usage error as GNU tools report one: the reason and where to find
// help, no usage dump ("program: message\nTry 'program --help' for more information.\n").
std::string usageErrorText(std::string_view program, std::string_view message);

// Writes usageErrorText to standard error; returns kUsageError.
int usageError(std::string_view program, std::string_view message);

// Flushes standard output and checks that nothing written to it was lost: returns 0, or errno
// as the flush or an earlier failed write left it (EIO when it is 0).
int closeStandardOutput();

}  // namespace zefirano::cli
