// SPDX-License-Identifier: GPL-3.0-or-later
// Reading dictd dictionaries, sound and hostile.
#include "importer/dictdreader.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "importer/importerror.h"
#include "tests/support/casename.h"
#include "tests/support/dictd.h"
#include "tests/support/tempfolder.h"

namespace zefirano::import {
namespace {

using testing::base64Number;
using testing::TempFolder;
using testing::writeDictd;

// Gathers every entry readDictd passes to its callback, in the order they arrive; an ImportError
// is not caught here, so it reaches the caller, which is what failure() relies on.
std::vector<DictdEntry> readAll(const std::string& indexPath) {
  std::vector<DictdEntry> entries;
  readDictd(indexPath, [&](const DictdEntry& entry) { entries.push_back(entry); });
  return entries;
}

// The message of the ImportError that reading indexPath throws.
std::string failure(const std::string& indexPath) {
  try {
    readAll(indexPath);
  } catch (const ImportError& error) {
    return error.what();
  }
  // A read that succeeds returns this marker, so a test that expects a message fails and shows
  // that nothing was thrown.
  return "(no error)";
}

TEST(DictdReader, ReadsHeadwordsAndNumberedSensesFromEitherDataFile) {
  // The same entries are read once from a plain .dict and once from a .dict.dz. Sense numbers such
  // as "1. " and the trailing blank lines must not show up in the senses.
  for (bool compressed : {false, true}) {
    TempFolder temp;
    const std::string index = writeDictd(
        temp, "d", {{"cat", "cat /k/\n1. gatto\n2. micio\n\n"}, {"dog", "dog\ncane"}}, compressed);
    const auto entries = readAll(index);
    // The flag is printed so a failure tells which data file was read; the ASSERT stops the loop
    // before entries[0] or entries[1] is indexed on a short result.
    ASSERT_EQ(entries.size(), 2u) << compressed;
    EXPECT_EQ(entries[0].headword, "cat");
    EXPECT_EQ(entries[0].senses, (std::vector<std::string>{"gatto", "micio"}));
    EXPECT_EQ(entries[0].line, 2u);  // after the database's own entry
    EXPECT_EQ(entries[1].senses, std::vector<std::string>{"cane"});
  }
}

// The index lower-cases headwords and drops hyphens and apostrophes; the entry's own first line
// keeps them, and is the headword wherever it gives a pronunciation.
TEST(DictdReader, TheHeadwordIsTheOneTheEntryWrites) {
  TempFolder temp;
  // Each entry tests one rule. The U+2010 hyphens come back as ASCII '-'. "cat" has no
  // pronunciation, "dog /" has a lone slash, and " /x/" has nothing before its slashes, so all
  // three keep the index's word.
  const std::string index = writeDictd(temp, "d",
                                       {{"brotherinlaw", "brother\u2010in\u2010law /b/\ncognato"},
                                        {"laia", "L'Aia /l/\nThe Hague"},
                                        {"allestero", "all'estero /a/\nabroad"},
                                        {"cat", "cat\ngatto"},
                                        {"dog", "dog /\ncane"},
                                        {"bee", " /x/\nape"}},
                                       false);
  std::vector<std::string> headwords;
  for (const DictdEntry& entry : readAll(index)) headwords.push_back(entry.headword);
  EXPECT_EQ(headwords, (std::vector<std::string>{"brother-in-law", "L'Aia", "all'estero", "cat",
                                                 "dog", "bee"}));
}

TEST(DictdReader, EntriesThatComeBackInTheDataAreReadToo) {
  for (bool compressed : {false, true}) {
    TempFolder temp;
    const std::string data = "b\nbee\na\nay\nc\ncee\n";
    if (compressed) {
      testing::writeGzip(temp.path() + "/d.dict.dz", data);
    } else {
      temp.write("d.dict", data);
    }
    // a and c in the order of the data; b comes back to its start, c's twin to the middle.
    temp.write("d.index", "a\tG\tF\nb\tA\tG\nc\tL\tG\nc2\tL\tG\nbee\tC\tG\n");
    // The index numbers are dictd base64, where A is 0, B 1, C 2, F 5, G 6 and L 11. So a's "G F"
    // is offset 6, length 5, which is "a\nay\n". bee's "C G" is offset 2, length 6, which is
    // "bee\na\n", so its sense is "a".
    auto entries = readAll(temp.path() + "/d.index");
    // Entries arrive in the order of the data, not the index, so they are sorted by line. That
    // line is the index line, which runs from 1 to 5 in the order a, b, c, c2, bee.
    std::sort(entries.begin(), entries.end(),
              [](const DictdEntry& x, const DictdEntry& y) { return x.line < y.line; });
    ASSERT_EQ(entries.size(), 5u) << compressed;
    const std::vector<std::string> headwords = {"a", "b", "c", "c2", "bee"};
    const std::vector<std::string> senses = {"ay", "bee", "cee", "cee", "a"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].headword, headwords[i]);
      EXPECT_EQ(entries[i].line, i + 1);
      EXPECT_EQ(entries[i].senses, std::vector<std::string>{senses[i]}) << headwords[i];
    }
  }
}

TEST(DictdReader, ManyEntriesOverTheWholeDataAreReadOneAtATime) {
  // Every entry is the whole data (just under the limit): each is delivered in turn.
  TempFolder temp;
  std::string data = "w\n";
  while (data.size() < kMaxEntryBytes - 16) data += "senso\n";
  temp.write("d.dict", data);
  std::string index;
  for (int i = 0; i < 300; ++i)
    index += "w" + std::to_string(i) + "\tA\t" + base64Number(data.size()) + "\n";
  temp.write("d.index", index);
  std::size_t count = 0;
  readDictd(temp.path() + "/d.index", [&](const DictdEntry& entry) {
    ++count;
    // The data is the two-byte "w\n" headword line followed only by six-byte "senso\n" lines,
    // hence size minus 2, over 6.
    EXPECT_EQ(entry.senses.size(), (data.size() - 2) / 6);
  });
  EXPECT_EQ(count, 300u);
}

// One dictionary that readDictd must refuse, with the exact message expected for it.
struct BadDictd {
  const char* name;
  const char* index;    // "" to leave the .index unwritten
  const char* dict;     // written as .dict
  const char* message;  // the reason after "PATH:"
};

class DictdReaderRefuses : public ::testing::TestWithParam<BadDictd> {};

TEST_P(DictdReaderRefuses, NamesTheFileAndTheReason) {
  TempFolder temp;
  const BadDictd& bad = GetParam();
  if (*bad.index != 0) temp.write("d.index", bad.index);
  temp.write("d.dict", bad.dict);
  // The message always begins with the index path. For errors tied to a line, the reason starts
  // with ":N:", the 1-based index line.
  EXPECT_EQ(failure(temp.path() + "/d.index"), temp.path() + "/d.index" + bad.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DictdReaderRefuses,
    ::testing::Values(
        BadDictd{"Missing", "", "x", ": No such file or directory"},
        BadDictd{"NoNumbers", "cat\n", "cat\ngatto\n", ":1: malformed index line"},
        BadDictd{"BadDigit", "cat\tA\tF\ndog\tA!\tB\n", "cat\ngatto\n", ":2: malformed index line"},
        BadDictd{"NumberTooLong", "cat\tAAAAAAAAAAA\tB\n", "cat\n", ":1: malformed index line"},
        BadDictd{"OnlyTheDatabaseEntries", "00databaseinfo\tA\tB\n\n", "x\n", ": no entries"},
        BadDictd{"Empty", " \n", "", ": no entries"}),
    testing::CaseName());

TEST(DictdReader, OutsideTheDataNamesTheDataFile) {
  // 'z' as a length is far more than the ten bytes of data, so the error names both the index line
  // and the data file.
  TempFolder temp;
  temp.write("d.index", "cat\tA\tz\n");
  temp.write("d.dict", "cat\ngatto\n");
  EXPECT_EQ(failure(temp.path() + "/d.index"),
            temp.path() + "/d.index:1: entry lies outside the dictionary data " + temp.path() +
                "/d.dict");
}

TEST(DictdReader, AnEntryLargerThanTheLimitIsMalformed) {
  TempFolder temp;
  // The data is a single byte, yet the message is about the length and not the range. So the size
  // limit, 1048576 bytes as the message shows, is checked before the entry is looked for in the
  // data.
  temp.write("d.index", "ok\tA\tB\nbig\tA\t" + base64Number(kMaxEntryBytes + 1) + "\n");
  temp.write("d.dict", "x");
  EXPECT_EQ(failure(temp.path() + "/d.index"),
            temp.path() + "/d.index:2: malformed entry: longer than 1048576 bytes");
}

TEST(DictdReader, AnEndlessIndexLineIsMalformed) {
  TempFolder temp;
  // The second index line never ends and outgrows the limit; the first, sound line does not stop
  // the reader from reaching it.
  temp.write("d.index", "a\tA\tB\n" + std::string(kMaxEntryBytes + 10, 'x'));
  temp.write("d.dict", "ab");
  EXPECT_EQ(failure(temp.path() + "/d.index"),
            temp.path() + "/d.index:2: malformed index line: too long");
}

TEST(DictdReader, NoDataFileBesideTheIndex) {
  TempFolder temp;
  temp.write("d.index", "cat\tA\tB\n");
  const std::string base = temp.path() + "/d";
  // With neither data file present, the message names the .dict.dz before the .dict.
  EXPECT_EQ(failure(base + ".index"),
            base + ".index: no " + base + ".dict.dz or " + base + ".dict beside it");
}

// Special files as either input, each refused before a byte is read.
enum class Special { kFifo, kSocket, kDevZero, kFolder };

struct SpecialCase {
  const char* name;
  Special kind;
  bool asIndex;  // otherwise as the .dict.dz
  const char* reason;
};

void makeSpecial(const std::string& path, Special kind) {
  // An ASSERT here returns only from this helper, so the test goes on and reports its own
  // mismatch.
  switch (kind) {
    case Special::kFifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Special::kSocket: {
      // bind leaves a socket file at path, and it stays after close. The zero-initialised address,
      // with path shorter than sun_path, keeps the name NUL-terminated.
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof address.sun_path);
      path.copy(address.sun_path, path.size());
      ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      ::close(fd);
      break;
    }
    case Special::kDevZero:
      // A symlink, so the reader must look at what it points to, a character device, rather than
      // at the link.
      std::filesystem::create_symlink("/dev/zero", path);
      break;
    case Special::kFolder:
      std::filesystem::create_directory(path);
      break;
  }
}

class DictdReaderSpecialFile : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(DictdReaderSpecialFile, IsRefusedWithoutReadingIt) {
  const SpecialCase& special = GetParam();
  TempFolder temp;
  const std::string index = temp.path() + "/d.index";
  const std::string data = temp.path() + "/d.dict.dz";
  // The other input is always sound: a gzip data file, or an index line "cat A K" (offset 0,
  // length 10) that covers "cat\ngatto\n" exactly. Only the special file can cause the refusal.
  if (special.asIndex) {
    makeSpecial(index, special.kind);
    testing::writeGzip(data, "cat\ngatto\n");
  } else {
    temp.write("d.index", "cat\tA\tK\n");
    makeSpecial(data, special.kind);
  }
  // The message starts with the path of whichever file is special.
  EXPECT_EQ(failure(index), (special.asIndex ? index : data) + special.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DictdReaderSpecialFile,
    ::testing::Values(
        SpecialCase{"FifoIndex", Special::kFifo, true, ": a FIFO, not a regular file"},
        SpecialCase{"SocketIndex", Special::kSocket, true, ": a socket, not a regular file"},
        SpecialCase{"DevZeroIndex", Special::kDevZero, true, ": a device, not a regular file"},
        SpecialCase{"FolderIndex", Special::kFolder, true, ": a folder, not a regular file"},
        SpecialCase{"FifoData", Special::kFifo, false, ": a FIFO, not a regular file"},
        SpecialCase{"SocketData", Special::kSocket, false, ": a socket, not a regular file"},
        SpecialCase{"DevZeroData", Special::kDevZero, false, ": a device, not a regular file"}),
    testing::CaseName());

// A .dict.dz that is cut short, damaged or not compressed at all.
class DictdReaderCompressed : public ::testing::Test {
 protected:
  // A dictionary of many entries whose .dict.dz the test then spoils; returns the .dz's bytes.
  std::string write() {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 5000; ++i) {
      // 10007 is prime and i stays below it, so i*7919 % 10007 is different for each i. The 5000
      // headwords are distinct and in scattered order.
      const std::string word = "w" + std::to_string(i * 7919 % 10007);
      entries.push_back({word, word + "\nsenso " + std::to_string(i) + "\n"});
    }
    // The index path is kept for failure(); the tests then overwrite only the .dict.dz.
    index = writeDictd(temp, "d", entries, true);
    return testing::readFile(dz());
  }
  std::string dz() const { return temp.path() + "/d.dict.dz"; }
  TempFolder temp;
  std::string index;
};

TEST_F(DictdReaderCompressed, TruncatedDataSaysSo) {
  const std::string bytes = write();
  // The cuts are: just the 8-byte gzip trailer plus one byte, half the stream, and only 20 bytes.
  // Each must be reported as truncated, not as corrupt.
  for (std::size_t keep : {bytes.size() - 9, bytes.size() / 2, std::size_t{20}}) {
    temp.write("d.dict.dz", bytes.substr(0, keep));
    EXPECT_EQ(failure(index), dz() + ": truncated: the compressed data ends early") << keep;
  }
}

TEST_F(DictdReaderCompressed, CorruptDataSaysSo) {
  std::string bytes = write();
  bytes[bytes.size() - 6] ^= 0x55;  // the checksum at the end
  temp.write("d.dict.dz", bytes);
  // rfind at 0 tests only the prefix, because the detail inside the parentheses is not fixed.
  EXPECT_EQ(failure(index).rfind(dz() + ": corrupt compressed data (", 0), 0u) << failure(index);
}

TEST_F(DictdReaderCompressed, UncompressedDataIsRefused) {
  write();
  // One hundred 'x' bytes do not begin with the gzip magic, so the file is refused before any
  // decompression is attempted.
  temp.write("d.dict.dz", std::string(100, 'x'));
  EXPECT_EQ(failure(index), dz() + ": not a gzip or dictzip file");
}

}  // namespace
}  // namespace zefirano::import
