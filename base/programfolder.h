// SPDX-License-Identifier: GPL-3.0-or-later
// Where the running program lies.
#pragma once

#include <string>

namespace zefirano {

// Returns the folder that holds the running executable, ending with '/'. It comes from
// /proc/self/exe, never from the working directory. Throws std::runtime_error when unknown.
std::string programFolder();

}  // namespace zefirano
