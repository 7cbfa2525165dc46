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
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lookup/dictionaryfile.h"
#include "lookup/filemapping.h"
#include "lookup/ioerror.h"
#include "lookup/linereader.h"
#include "lookup/runlookup.h"
#include "tests/support/casename.h"
#include "tests/support/dictionary.h"
#include "tests/support/ioerror.h"

namespace zefirano {
namespace {

using Lines = std::vector<std::string>;

// What the mapping hook does to a file, once, as soon as it is first mapped.
enum class Change {
  kCutToNothing,
  kCutInsideTheLastPage,  // the last three bytes cut off: the rest of the page reads as zeros
  kGrow,                  // the line it ends with written on
};

// The file that the mapping hook changes, and how.
char changedPath[4096];
std::atomic<ino_t> changedInode{0};
std::atomic<Change> change{Change::kCutToNothing};
constexpr std::string_view kWrittenOn = "TTO\n";

void changeWhenMapped(int fd) {
  struct stat mapped {};
  if (::fstat(fd, &mapped) != 0) return;
  ino_t expected = mapped.st_ino;
  if (!changedInode.compare_exchange_strong(expected, 0)) return;
  switch (change.load()) {
    case Change::kCutToNothing:
      if (::truncate(changedPath, 0) != 0) std::abort();
      break;
    case Change::kCutInsideTheLastPage:
      if (::truncate(changedPath, mapped.st_size - 3) != 0) std::abort();
      break;
    case Change::kGrow: {
      const int out = ::open(changedPath, O_WRONLY | O_APPEND);
      if (out < 0 || ::write(out, kWrittenOn.data(), kWrittenOn.size()) != 4) std::abort();
      ::close(out);
      break;
    }
  }
}

// Changes the file at path right after it is first mapped, for the life of the guard.
class ChangeWhenMapped {
 public:
  explicit ChangeWhenMapped(const std::string& path, Change how = Change::kCutToNothing) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    path.copy(changedPath, sizeof changedPath - 1);
    changedPath[path.size()] = '\0';
    change = how;
    changedInode = st.st_ino;
    FileMapping::setMappedHookForTesting(changeWhenMapped);
  }
  ~ChangeWhenMapped() {
    FileMapping::setMappedHookForTesting(nullptr);
    changedInode = 0;
  }
  ChangeWhenMapped(const ChangeWhenMapped&) = delete;
  ChangeWhenMapped& operator=(const ChangeWhenMapped&) = delete;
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
  const ChangeWhenMapped guard(cut);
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

// A file cut inside the last page of its window keeps that page, zeros past its new end, and
// no fault comes; a file written on while it is read may end in a line still being written.
// Either way the line at the end is no entry: the file's error, never its lines as whole.
struct ChangeCase {
  const char* name;
  bool sweep;
  unsigned char changedInitial;
  Change change;
  unsigned threads;
  std::size_t windowSize;
  IoError::Kind kind;
  Lines lines;   // what stays in the list
  int position;  // where the progress stays
};

class ChangedWhileMapped : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedWhileMapped, IsAnErrorOfThatFile) {
  const ChangeCase& test = GetParam();
  testing::TestDictionary dictionary;
  dictionary.file('C', pagesOfEntries("CAT == GATTO\n"));
  dictionary.file(0xC9,
                  "\xC9"
                  "CAT == X\n");
  dictionary.fillSweepList();
  // Its last line ends in the three bytes cut off, or lacks the three written on.
  const std::string prefix = test.changedInitial == 'A' ? "A" : "";
  const std::string changed = dictionary.file(
      test.changedInitial,
      pagesOfEntries(prefix + (test.change == Change::kGrow ? "CAT == GA" : "CAT == GATTO\n")));
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(changed));
  ASSERT_EQ((size - 3) / FileMapping::pageSize(), (size - 1) / FileMapping::pageSize());
  LineList list;
  testing::RecordingProgress progress;
  LookupOptions options;
  options.setReading({ReadMethod::kMap, test.windowSize});
  options.sweepThreads = test.threads;
  const ChangeWhenMapped guard(changed, test.change);
  EXPECT_IO_ERROR(RunLookup("CAT", test.sweep, dictionary.folder(), list, progress, options),
                  test.kind, "I/O error 5", changed);
  EXPECT_EQ(list.lines(), test.lines);
  EXPECT_EQ(progress.position(), test.position);
}

constexpr auto kCut = IoError::Kind::kFileTruncated;
constexpr auto kChanged = IoError::Kind::kFileChanged;
const Lines kBeforeA = {"CAT == GATTO", kDash,
                        "\xC9"
                        "CAT == X"};

INSTANTIATE_TEST_SUITE_P(
    Table, ChangedWhileMapped,
    ::testing::Values(
        ChangeCase{"HeadwordCutInsideTheLastPage",
                   false,
                   'C',
                   Change::kCutInsideTheLastPage,
                   1,
                   kWhole,
                   kCut,
                   {},
                   0},
        ChangeCase{"HeadwordCutInsideTheLastPageOfOnePageWindows",
                   false,
                   'C',
                   Change::kCutInsideTheLastPage,
                   1,
                   kOnePage,
                   kCut,
                   {},
                   0},
        ChangeCase{"HeadwordWrittenOn", false, 'C', Change::kGrow, 1, kWhole, kChanged, {}, 0},
        ChangeCase{"HeadwordWrittenOnInOnePageWindows",
                   false,
                   'C',
                   Change::kGrow,
                   1,
                   kOnePage,
                   kChanged,
                   {},
                   0},
        ChangeCase{"SweepCutInsideTheLastPage", true, 'A', Change::kCutInsideTheLastPage, 1, kWhole,
                   kCut, kBeforeA, 13},
        ChangeCase{"SweepCutInsideTheLastPageOnTwoThreads", true, 'A',
                   Change::kCutInsideTheLastPage, 2, kWhole, kCut, kBeforeA, 13},
        ChangeCase{"SweepWrittenOn", true, 'A', Change::kGrow, 1, kWhole, kChanged, kBeforeA, 13},
        ChangeCase{"SweepWrittenOnOnTwoThreads", true, 'A', Change::kGrow, 2, kOnePage, kChanged,
                   kBeforeA, 13}),
    testing::CaseName());

// Read by copy, a file that ends before the size it had when it was opened, or holds more, has
// its last line at hand cut or still being written: the reading stops there with the file's
// error. Written on, the line at hand is longer than the buffer, which once cut it at the
// buffer's end (65,536 bytes) and gave it out whole.
TEST(ChangedWhileCopied, TheLineAtTheEndIsNeverGivenOutWhole) {
  struct {
    const char* name;
    std::string atOpen;
    std::string afterOpen;  // written on after the file was opened; empty: cut by three bytes
    IoError::Kind kind;
  } const cases[] = {
      {"cut short", pagesOfEntries("CAT == GATTO\n"), "", kCut},
      {"written on", "CAT == " + std::string(1000, 'x'), std::string(100'000, 'x') + "\n",
       kChanged},
      {"written on after whole lines", "CAT == GATTO\n", "COW == MUCCA\n", kChanged},
  };
  for (const auto& test : cases) {
    testing::TempFolder temp;
    const std::string path = temp.write("ei_C.txt", test.atOpen);
    DictionaryFile file(path);
    if (test.afterOpen.empty()) {
      ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(test.atOpen.size() - 3)), 0);
    } else {
      std::ofstream(path, std::ios::binary | std::ios::app) << test.afterOpen;
    }
    std::vector<char> buffer(LineReader::kDefaultBufferSize);
    LineReader reader(file, buffer);
    std::vector<std::string> whole;
    EXPECT_IO_ERROR(while (!reader.atEnd()) whole.emplace_back(reader.readLine()), test.kind,
                    "I/O error 5", path);
    for (const std::string& line : whole) {
      EXPECT_TRUE(test.atOpen.find(line + "\n") != std::string::npos)
          << test.name << ": a line given out whole that the file never held whole";
    }
  }
}

TEST(CutWhileMapped, TheCommandLineNamesTheFileAndWhy) {
  const IoError cut(IoError::Kind::kFileTruncated, "/d/ei_C.txt");
  EXPECT_STREQ(cut.reason(), "file truncated while it was read");
  EXPECT_EQ(cut.hostError(), EIO);
  const IoError changed(IoError::Kind::kFileChanged, "/d/ei_C.txt");
  EXPECT_STREQ(changed.reason(), "file changed while it was read");
  EXPECT_EQ(changed.hostError(), EIO);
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
      // Cut, or written again after a cut, while it was read.
      EXPECT_TRUE(error.kind() == IoError::Kind::kFileTruncated ||
                  error.kind() == IoError::Kind::kFileChanged)
          << error.what();
    }
    for (const std::string& line : list.lines()) {
      ASSERT_EQ(line.find('\0'), std::string::npos) << "a byte of a lost page";
    }
    ++lookups;
  }
  done = true;
  cutter.join();
  EXPECT_GT(lookups, 0);
  std::printf("%d lookups, %d with the file cut or changed\n", lookups, errors);
}

}  // namespace
}  // namespace zefirano
