// SPDX-License-Identifier: GPL-3.0-or-later
// Running the project's programs from tests.
#pragma once

#include <string>
#include <vector>

namespace zefirano::testing {

struct ProcessResult {
  int exitStatus = -1;  // the exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;
};

// Runs program with args in workingFolder (unchanged when empty) and collects its output.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder = {});

// Returns the folder of the built programs (set by the build for the tests).
std::string binFolder();

// Copies program into folder/bin and lets every user enter folder and folder/bin and run the
// copy (permissions are only added); returns the copy's path. A test that runs a program as another
// user runs the copy: the build folder may lie in a folder that user cannot enter.
std::string copyForOtherUsers(const std::string& program, const std::string& folder);

// Returns the project's sample dictionary folder (set by the build for the tests).
std::string sampleDictionary();

}  // namespace zefirano::testing
