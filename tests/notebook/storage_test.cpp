// SPDX-License-Identifier: GPL-3.0-or-later
// The notebook's files against hostile files, full disks, read-only folders and two writers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "notebook/history.h"
#include "notebook/keptwords.h"
#include "notebook/personalentries.h"
#include "notebook/storefile.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

using testing::TempFolder;

// One of the notebook's stores, seen alike by the tests.
class Store {
 public:
  virtual ~Store() = default;
  virtual StoreError load() = 0;
  // Makes change number n in memory.
  virtual void add(int n) = 0;
  virtual StoreError save() = 0;
  virtual std::size_t unsaved() const = 0;
  virtual std::size_t records() const = 0;
};

class WordStore : public Store {
 public:
  explicit WordStore(const std::string& folder) : words_(folder) {}
  StoreError load() override { return words_.load(); }
  void add(int n) override {
    words_.keep({"WORD" + std::to_string(n), "parola", "A word.\tWith a tab", "2026-12-17"});
  }
  StoreError save() override { return words_.save(); }
  std::size_t unsaved() const override { return words_.unsaved(); }
  std::size_t records() const override { return words_.words().size(); }

 private:
  KeptWords words_;
};

class PersonalStore : public Store {
 public:
  explicit PersonalStore(const std::string& folder) : entries_(folder) {}
  StoreError load() override { return entries_.load(); }
  void add(int n) override { entries_.set("word" + std::to_string(n), "voce mia"); }
  StoreError save() override { return entries_.save(); }
  std::size_t unsaved() const override { return entries_.unsaved(); }
  std::size_t records() const override { return entries_.size(); }

 private:
  PersonalEntries entries_;
};

class HistoryStore : public Store {
 public:
  explicit HistoryStore(const std::string& folder) : history_(folder) {}
  StoreError load() override { return history_.load(); }
  void add(int n) override { history_.record("query " + std::to_string(n)); }
  StoreError save() override { return history_.flush(); }
  std::size_t unsaved() const override { return history_.pendingCount(); }
  std::size_t records() const override { return history_.entries().size(); }

 private:
  History history_;
};

struct StoreKind {
  const char* name;
  const char* file;
  const char* validLine;
  std::function<std::unique_ptr<Store>(const std::string& folder)> make;
};

const StoreKind kStoreKinds[] = {
    {"KeptWords", kKeptWordsFile, "CAT\tgatto\tThe cat sat.\t2026-12-01",
     [](const std::string& f) { return std::make_unique<WordStore>(f); }},
    {"PersonalEntries", kPersonalEntriesFile, "CAT == gatto mio",
     [](const std::string& f) { return std::make_unique<PersonalStore>(f); }},
    {"History", kHistoryFile, "cat",
     [](const std::string& f) { return std::make_unique<HistoryStore>(f); }},
};

// Runs body in a child process; returns its exit status (-1 when it did not exit).
int inChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file the notebook must not trust, made at path; returns false when this user cannot make
// it (a file of another user needs root).
struct HostileCase {
  const char* name;
  StoreProblem problem;
  std::function<bool(const std::string& path)> make;
};

const HostileCase kHostileCases[] = {
    {"Fifo", StoreProblem::kNotPlainFile,
     [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
    {"Folder", StoreProblem::kNotPlainFile,
     [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }},
    {"SymbolicLink", StoreProblem::kNotPlainFile,
     [](const std::string& path) { return ::symlink("/etc/hostname", path.c_str()) == 0; }},
    {"Huge", StoreProblem::kTooLarge,
     [](const std::string& path) {
       const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
       const bool made = fd >= 0 && ::ftruncate(fd, kLargestStoreFile + 1) == 0;
       ::close(fd);
       return made;
     }},
    {"ForeignOwner", StoreProblem::kForeignOwner,
     [](const std::string& path) {
       const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
       ::close(fd);
       return ::geteuid() == 0 && ::chown(path.c_str(), 65534, 65534) == 0;
     }},
    {"Unreadable", StoreProblem::kUnreadable,
     [](const std::string& path) {
       const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0000);
       ::close(fd);
       return ::geteuid() != 0;  // root reads it all the same
     }},
};

class HostileFile : public ::testing::TestWithParam<std::tuple<StoreKind, HostileCase>> {};

// The file is reported, never read nor written over; the change stays in memory.
TEST_P(HostileFile, IsReportedAndLeftAlone) {
  const auto& [kind, hostile] = GetParam();
  TempFolder folder;
  const std::string path = folder.path() + "/" + kind.file;
  if (!hostile.make(path)) GTEST_SKIP() << "this user cannot make the file";
  struct stat before {};
  ASSERT_EQ(::lstat(path.c_str(), &before), 0);

  std::unique_ptr<Store> store = kind.make(folder.path());
  EXPECT_EQ(store->load().problem, hostile.problem);
  store->add(1);
  const StoreError error = store->save();
  EXPECT_EQ(error.problem, hostile.problem);
  EXPECT_EQ(error.path, path);
  EXPECT_FALSE(error.describe().empty());
  EXPECT_EQ(store->unsaved(), 1u);

  struct stat after {};
  ASSERT_EQ(::lstat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_size, before.st_size);
}

INSTANTIATE_TEST_SUITE_P(Stores, HostileFile,
                         ::testing::Combine(::testing::ValuesIn(kStoreKinds),
                                            ::testing::ValuesIn(kHostileCases)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) +
                                  std::get<1>(param.param).name;
                         });

class EveryStore : public ::testing::TestWithParam<StoreKind> {};

// Bad bytes are reported, the good lines read, and the bad ones kept as they were.
TEST_P(EveryStore, DamagedLinesAreReportedAndKept) {
  TempFolder folder;
  const char kBadBytes[] = "bad\xFF\xFE line\0with NUL";
  const std::string damaged(kBadBytes, sizeof kBadBytes - 1);
  const std::string path =
      folder.write(GetParam().file, std::string(GetParam().validLine) + "\n" + damaged + "\n");
  std::unique_ptr<Store> store = GetParam().make(folder.path());
  EXPECT_EQ(store->load().problem, StoreProblem::kDamaged);
  EXPECT_EQ(store->records(), 1u);
  store->add(1);
  EXPECT_FALSE(store->save()) << store->save().describe();
  EXPECT_EQ(store->unsaved(), 0u);
  const std::string text = testing::readFile(path);
  EXPECT_TRUE(text.starts_with(GetParam().validLine)) << text;
  if (std::string(GetParam().file) != kHistoryFile) {
    EXPECT_NE(text.find(damaged), std::string::npos) << "a damaged line was lost";
  }
}

// The folder is made private, the files readable by their owner alone.
TEST_P(EveryStore, MakesAPrivateFolderAndFiles) {
  TempFolder home;
  const std::string folder = home.path() + "/share/zefirano";
  std::unique_ptr<Store> store = GetParam().make(folder);
  EXPECT_FALSE(store->load());
  store->add(1);
  ASSERT_FALSE(store->save());
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat((folder + "/" + GetParam().file).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(GetParam().make(folder)->load().problem, StoreProblem::kNone);
}

// Two programs, each with its own stale copy, saving one change after the other at the same
// time: every change of both is in the file.
TEST_P(EveryStore, TwoWritersLoseNothing) {
  TempFolder folder;
  constexpr int kEach = 60;
  const auto writer = [&](int first) {
    return [&, first] {
      std::unique_ptr<Store> store = GetParam().make(folder.path());
      if (store->load()) return 1;
      for (int n = first; n < first + kEach; ++n) {
        store->add(n);
        if (store->save()) return 2;
      }
      return 0;
    };
  };
  const pid_t a = ::fork();
  if (a == 0) ::_exit(writer(0)());
  const pid_t b = ::fork();
  if (b == 0) ::_exit(writer(kEach)());
  for (const pid_t pid : {a, b}) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::unique_ptr<Store> store = GetParam().make(folder.path());
  EXPECT_FALSE(store->load());
  EXPECT_EQ(store->records(), 2u * kEach);
}

// A disk that fills up (a file-size limit stands for it): an error, the change kept in memory
// and tried again, the file as it was.
TEST_P(EveryStore, FullDiskKeepsTheChangeInMemory) {
  TempFolder folder;
  std::string content;
  for (int n = 0; n < 300; ++n) content += std::string(GetParam().validLine) + "\n";
  // The history appends: its file is left a few bytes short of the limit.
  const std::size_t limit = content.size() + 4;
  const std::string path = folder.write(GetParam().file, content);
  const int status = inChild([&] {
    rlimit old{};
    if (::getrlimit(RLIMIT_FSIZE, &old) != 0) return 9;
    const rlimit small{limit, old.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 10;
    std::unique_ptr<Store> store = GetParam().make(folder.path());
    store->load();
    store->add(1);
    if (store->save().problem != StoreProblem::kNoSpace) return 11;
    if (store->unsaved() != 1) return 12;
    // The disk has room again: the same change is saved.
    if (::setrlimit(RLIMIT_FSIZE, &old) != 0) return 13;
    if (store->save()) return 14;
    return store->unsaved() == 0 ? 0 : 15;
  });
  EXPECT_EQ(status, 0);
  const std::string text = testing::readFile(path);
  EXPECT_TRUE(text.starts_with(content));
  EXPECT_GT(text.size(), content.size());
}

// A folder that cannot be written: an error, the change kept in memory.
TEST_P(EveryStore, ReadOnlyFolderKeepsTheChangeInMemory) {
  TempFolder top;
  const std::string folder = top.makeFolder("zefirano");
  ::chmod(top.path().c_str(), 0755);
  const int status = inChild([&] {
    // Root writes everywhere: the test takes an ordinary user's place.
    if (::geteuid() == 0 && (::chown(folder.c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 ||
                             ::setuid(65534) != 0)) {
      return 10;
    }
    if (::chmod(folder.c_str(), 0500) != 0) return 11;
    std::unique_ptr<Store> store = GetParam().make(folder);
    store->load();
    store->add(1);
    const StoreError error = store->save();
    if (error.problem != StoreProblem::kReadOnly) return 12;
    return store->unsaved() == 1 ? 0 : 13;
  });
  EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, EveryStore, ::testing::ValuesIn(kStoreKinds),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(StoreLock, AnotherHolderMakesItBusyNotStuck) {
  TempFolder folder;
  auto [held, error] = StoreLock::acquire(folder.path());
  ASSERT_FALSE(error);
  const int status = inChild([&] {
    return StoreLock::acquire(folder.path(), 50).second.problem == StoreProblem::kBusy ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST(StoreFile, FolderFollowsXdgDataHome) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home != nullptr ? home : "";
  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(notebookFolder(), "/data/home/zefirano");
  // A relative path is no base directory: the default takes its place.
  ::setenv("XDG_DATA_HOME", "relative", 1);
  ::setenv("HOME", "/home/reader", 1);
  EXPECT_EQ(notebookFolder(), "/home/reader/.local/share/zefirano");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(notebookFolder(), "/home/reader/.local/share/zefirano");
  if (home != nullptr) ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(ReportOnce, TellsEachFileProblemOnce) {
  ReportOnce once;
  const StoreError fifo{StoreProblem::kNotPlainFile, "/x/voci.txt", 0};
  EXPECT_TRUE(once.isNew(fifo));
  EXPECT_FALSE(once.isNew(fifo));
  EXPECT_TRUE(once.isNew(StoreError{StoreProblem::kNotPlainFile, "/x/parole.txt", 0}));
  EXPECT_FALSE(once.isNew(StoreError{}));
}

}  // namespace
}  // namespace zefirano
