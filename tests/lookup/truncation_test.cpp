// SPDX-License-Identifier: GPL-3.0-or-later
// Dictionary files cut short while they are mapped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "lookup/filemapping.h"
#include "lookup/ioerror.h"
#include "lookup/runlookup.h"
#include "tests/support/casename.h"
#include "tests/support/dictionary.h"
#include "tests/support/ioerror.h"

namespace zefirano {
namespace {

using Lines = std::vector<std::string>;

// The file that the mapping hook cuts to nothing, once, as soon as it is mapped.
char cutPath[4096];
std::atomic<ino_t> cutInode{0};

void cutWhenMapped(int fd) {
  struct stat mapped {};
  if (::fstat(fd, &mapped) != 0) return;
  ino_t expected = mapped.st_ino;
  if (cutInode.compare_exchange_strong(expected, 0)) {
    if (::truncate(cutPath, 0) != 0) std::abort();
  }
}

// Cuts the file at path to nothing right after it is first mapped, for the life of the guard.
class CutWhenMapped {
 public:
  explicit CutWhenMapped(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    path.copy(cutPath, sizeof cutPath - 1);
    cutPath[path.size()] = '\0';
    cutInode = st.st_ino;
    FileMapping::setMappedHookForTesting(cutWhenMapped);
  }
  ~CutWhenMapped() {
    FileMapping::setMappedHookForTesting(nullptr);
    cutInode = 0;
  }
  CutWhenMapped(const CutWhenMapped&) = delete;
  CutWhenMapped& operator=(const CutWhenMapped&) = delete;
};

// Lines enough for several pages, the entry CAT among the last of them.
std::string pagesOfEntries(const std::string& last) {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += "COW" + std::to_string(i) + " == MUCCA\n";
  return bytes + last;
}

struct CutCase {
  const char* name;
  bool sweep;
  unsigned char cutInitial;
  unsigned threads;
  std::size_t windowSize;
  Lines lines;   // what stays in the list
  int position;  // where the progress stays
};

class CutWhileMapped : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutWhileMapped, IsAnErrorOfThatFile) {
  testing::TestDictionary dictionary;
  dictionary.file('C', pagesOfEntries("CAT == GATTO\n"));
  dictionary.file('A', pagesOfEntries("ACAT == X\n"));
  dictionary.file(0xC9,
                  "\xC9"
                  "CAT == X\n");
  dictionary.fillSweepList();
  const std::string cut = dictionary.file(GetParam().cutInitial, pagesOfEntries("CAT == Y\n"));
  LineList list;
  testing::RecordingProgress progress;
  LookupOptions options;
  options.setReading({ReadMethod::kMap, GetParam().windowSize});
  options.sweepThreads = GetParam().threads;
  const CutWhenMapped guard(cut);
  EXPECT_IO_ERROR(RunLookup("CAT", GetParam().sweep, dictionary.folder(), list, progress, options),
                  IoError::Kind::kFileTruncated, "I/O error 5", cut);
  EXPECT_EQ(list.lines(), GetParam().lines);
  EXPECT_EQ(progress.position(), GetParam().position);
  EXPECT_FALSE(list.hasSweepEnded());
}

const std::string kDash(kDivider);
constexpr std::size_t kOnePage = 1;
constexpr std::size_t kWhole = ReadOptions::kDefaultWindowSize;

INSTANTIATE_TEST_SUITE_P(
    Table, CutWhileMapped,
    ::testing::Values(CutCase{"HeadwordFile", false, 'C', 1, kWhole, {}, 0},
                      CutCase{"HeadwordFileInOnePageWindows", false, 'C', 1, kOnePage, {}, 0},
                      CutCase{"SweepFileOnOneThread",
                              true,
                              'A',
                              1,
                              kWhole,
                              {"CAT == GATTO", kDash,
                               "\xC9"
                               "CAT == X"},
                              13},
                      CutCase{"SweepFileOnTwoThreads",
                              true,
                              'A',
                              2,
                              kWhole,
                              {"CAT == GATTO", kDash,
                               "\xC9"
                               "CAT == X"},
                              13},
                      CutCase{"SweepFileInOnePageWindows",
                              true,
                              'A',
                              3,
                              kOnePage,
                              {"CAT == GATTO", kDash,
                               "\xC9"
                               "CAT == X"},
                              13}),
    testing::CaseName());

TEST(CutWhileMapped, TheCommandLineNamesTheFileAndWhy) {
  const IoError error(IoError::Kind::kFileTruncated, "/d/ei_C.txt");
  EXPECT_STREQ(error.reason(), "file truncated while it was read");
  EXPECT_EQ(error.hostError(), EIO);
}

// Maps the first pages of a file of its own outside any FileMapping, cuts the file and touches
// them: the fault of a mapping that is not the lookup's.
void touchAForeignMapping() {
  testing::TempFolder temp;
  const std::string path = temp.write("font.bin", std::string(3 * 4096, 'x'));
  const int fd = ::open(path.c_str(), O_RDONLY);
  void* data = ::mmap(nullptr, 3 * 4096, PROT_READ, MAP_PRIVATE, fd, 0);
  if (::truncate(path.c_str(), 0) != 0) std::abort();
  std::printf("%d\n", static_cast<const volatile char*>(data)[2 * 4096]);
}

// A FileMapping of a file that is cut short, live on this thread.
void mapAFileThatIsCut(FileMapping& mapping, testing::TempFolder& temp) {
  const std::string path = temp.write("ei_C.txt", std::string(3 * 4096, 'x'));
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (!mapping.map(fd, 0, 3 * 4096)) std::abort();
  if (::truncate(path.c_str(), 0) != 0) std::abort();
}

TEST(BusErrorDeathTest, OtherFaultsKeepTheDefaultAction) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The handler is in place once a file has been mapped.
  const auto withHandler = [](auto then) {
    testing::TempFolder temp;
    FileMapping mapping;
    mapAFileThatIsCut(mapping, temp);
    then(mapping);
  };
  EXPECT_EXIT(withHandler([](FileMapping&) { touchAForeignMapping(); }),
              ::testing::KilledBySignal(SIGBUS), "");
  EXPECT_EXIT(withHandler([](FileMapping&) { ::raise(SIGBUS); }), ::testing::KilledBySignal(SIGBUS),
              "");
  // The lookup's mapping, but touched by a thread that does not hold it.
  EXPECT_EXIT(withHandler([](FileMapping& mapping) {
                std::thread([&] {
                  std::printf("%d\n", static_cast<const volatile char*>(mapping.data())[8192]);
                }).join();
              }),
              ::testing::KilledBySignal(SIGBUS), "");
}

TEST(BusError, OnTheHoldingThreadGivesZerosAndIsNoted) {
  testing::TempFolder temp;
  FileMapping mapping;
  mapAFileThatIsCut(mapping, temp);
  EXPECT_FALSE(FileMapping::faulted());
  EXPECT_EQ(static_cast<const volatile char*>(mapping.data())[8192], 0);
  EXPECT_TRUE(FileMapping::faulted());
  // Another mapping starts with no fault noted.
  const std::string path = temp.write("ei_D.txt", "DOG == CANE\n");
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_TRUE(mapping.map(fd, 0, 12));
  ::close(fd);
  EXPECT_FALSE(FileMapping::faulted());
  EXPECT_EQ(std::string(mapping.data(), 12), "DOG == CANE\n");
}

// Files cut and written again over and over while lookups read them: every lookup ends with
// its lines or with an error of the file, and no line holds a byte that the file never had.
TEST(CutWhileMappedStress, LookupsEndWithLinesOrAnErrorOfTheFile) {
  testing::TestDictionary dictionary;
  dictionary.fillSweepList();
  const std::string content = pagesOfEntries("CAT == GATTO\n") + "SCAT == X\n";
  const std::string path = dictionary.file('C', content);
  dictionary.file('S', content);
  std::atomic<bool> done{false};
  std::thread cutter([&] {
    while (!done) {
      if (::truncate(path.c_str(), 0) != 0) std::abort();
      const int fd = ::open(path.c_str(), O_WRONLY);
      // Written in pieces, so that readers find it at every length.
      for (std::size_t at = 0; at < content.size(); at += 4096) {
        const std::size_t n = std::min<std::size_t>(4096, content.size() - at);
        if (::write(fd, content.data() + at, n) != static_cast<ssize_t>(n)) std::abort();
      }
      ::close(fd);
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int lookups = 0;
  int errors = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    LineList list;
    testing::RecordingProgress progress;
    LookupOptions options;
    options.setReading({lookups % 3 == 0 ? ReadMethod::kCopy : ReadMethod::kMap,
                        lookups % 2 == 0 ? 1 : ReadOptions::kDefaultWindowSize});
    options.sweepThreads = 1 + static_cast<unsigned>(lookups % 2);
    try {
      RunLookup("CAT", true, dictionary.folder(), list, progress, options);
    } catch (const IoError& error) {
      ++errors;
      EXPECT_EQ(error.kind(), IoError::Kind::kFileTruncated) << error.what();
    }
    for (const std::string& line : list.lines()) {
      ASSERT_EQ(line.find('\0'), std::string::npos) << "a byte of a lost page";
    }
    ++lookups;
  }
  done = true;
  cutter.join();
  EXPECT_GT(lookups, 0);
  std::printf("%d lookups, %d cut short while mapped\n", lookups, errors);
}

}  // namespace
}  // namespace zefirano
