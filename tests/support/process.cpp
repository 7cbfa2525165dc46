// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zefirano::testing {

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder) {
  int outPipe[2];
  int errPipe[2];
  // O_CLOEXEC keeps these ends out of the executed program; dup2 below makes 1 and 2 without that
  // flag, so only they stay open.
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // Built before fork, so the child allocates nothing before execv.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    // Standard input is /dev/null, so a program that reads it gets end of file instead of waiting.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, 0);
    // Exit codes 126 for a folder that cannot be entered and 127 for a program that cannot run
    // tell these apart from the program's own statuses.
    if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) ::_exit(126);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  ProcessResult result;
  // The parent's write ends are closed above; otherwise read would never return 0 and the loop
  // would not end.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  // Both pipes are drained together, so a child that fills one pipe cannot block while the parent
  // waits on the other.
  while (open > 0) {
    // A failed poll, such as one interrupted by a signal, is simply retried.
    if (::poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char chunk[65536];
      const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal gets -1.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string binFolder() {
  const char* bin = std::getenv("ZEFIRANO_BIN");
  if (bin == nullptr) throw std::runtime_error("ZEFIRANO_BIN is not set");
  return bin;
}

std::string copyForOtherUsers(const std::string& program, const std::string& folder) {
  const std::string bin = folder + "/bin";
  std::filesystem::create_directories(bin);
  const std::string copy = bin + "/" + std::filesystem::path(program).filename().string();
  std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
  namespace fs = std::filesystem;
  for (const std::string& path : {folder, bin, copy}) {
    // Permissions are added to the existing bits; read and execute for group and others let them
    // enter the folders and run the copy.
    fs::permissions(path,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
  }
  return copy;
}

std::string sampleDictionary() {
  const char* sample = std::getenv("ZEFIRANO_SAMPLE");
  if (sample == nullptr) throw std::runtime_error("ZEFIRANO_SAMPLE is not set");
  return sample;
}

}  // namespace zefirano::testing
