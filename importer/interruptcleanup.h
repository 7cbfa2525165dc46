// SPDX-License-Identifier: GPL-3.0-or-later
// The clean-up of an import that a signal interrupts: only what a signal handler may do.
#pragma once

#include <signal.h>

#include <atomic>
#include <string>

namespace zefirano::import {

// Removes SIGINT's and SIGTERM's victims: once installed, a temporary folder of an import that
// is under way is removed before the process ends on either signal.
void installInterruptCleanup();

// Runs with SIGINT and SIGTERM held back, so that the handler never sees a half-made record.
template <typename Action>
void withSignalsBlocked(Action action) {
  sigset_t held;
  sigset_t before;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &held, &before);
  action();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Makes the folder `name` in parentFd (at most NAME_MAX bytes) the one that a signal removes.
// Called with the signals blocked, in the same step as the folder is made.
void setPendingFolder(int parentFd, const std::string& name);

// Leaves the folder to its owner again: a signal no longer removes it.
void clearPendingFolder();

// Removes the dictionary files of the folder `name` in parentFd, then the folder. Only system
// calls, so that a signal handler may call it; false (errno set) when something stays.
bool removeFolderOfDictionaryFiles(int parentFd, const char* name);

}  // namespace zefirano::import
