// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/filemapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace zefirano {
namespace {

// The live mapping of a thread, as the signal handler sees it. Initial-exec TLS: reading it
// from a signal handler allocates nothing.
struct LiveMapping {
  const char* volatile begin = nullptr;
  const char* volatile end = nullptr;
  volatile sig_atomic_t faulted = 0;
};

__attribute__((tls_model("initial-exec"))) thread_local LiveMapping live;

std::atomic<FileMapping::MappedHook> mappedHook{nullptr};

std::size_t systemPageSize() {
  static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

void onBusError(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  const char* address = static_cast<const char*>(info->si_addr);
  if (info->si_code > 0 && live.begin != nullptr && address >= live.begin && address < live.end) {
    // The page lies past the file's new end: zeros in its place, and the fault noted.
    const auto page = reinterpret_cast<std::uintptr_t>(address) & ~(systemPageSize() - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(page), systemPageSize(), PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      live.faulted = 1;
      errno = savedErrno;
      return;
    }
  }
  // Not a fault of a dictionary mapping: the default action, as if there were no handler. A
  // fault of the processor comes again when the handler returns; a sent signal is sent again,
  // and arrives once the handler has returned.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  if (info->si_code <= 0) ::raise(signal);
  errno = savedErrno;
}

void installHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
  });
}

}  // namespace

FileMapping::~FileMapping() {
  unmap();
}

bool FileMapping::map(int fd, off_t offset, std::size_t size) {
  unmap();
  installHandler();
  if (size == 0) return true;
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, offset);
  if (data == MAP_FAILED) return false;
  data_ = static_cast<char*>(data);
  size_ = size;
  live.faulted = 0;
  live.end = data_ + size_;
  live.begin = data_;
  if (const MappedHook hook = mappedHook.load(std::memory_order_relaxed)) hook(fd);
  return true;
}

void FileMapping::unmap() {
  if (data_ == nullptr) return;
  if (live.begin == data_) {
    live.begin = nullptr;
    live.end = nullptr;
  }
  ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

bool FileMapping::faulted() {
  return live.faulted != 0;
}

std::size_t FileMapping::pageSize() {
  return systemPageSize();
}

void FileMapping::setMappedHookForTesting(MappedHook hook) {
  mappedHook.store(hook, std::memory_order_relaxed);
}

}  // namespace zefirano
