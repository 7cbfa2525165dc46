// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/dictionaryfolder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/programfolder.h"
#include "lookup/dictionaryfile.h"
#include "lookup/ioerror.h"
#include "tests/support/casename.h"
#include "tests/support/ioerror.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

// Only the first byte names the file. A byte above 0x7F is treated as one single-byte character
// and written in the name as its UTF-8 sequence, two or three bytes long. An empty headword gives
// "ei_.txt", and a trailing slash on the folder is not doubled.
TEST(DictionaryFolder, NamesFilesAfterTheInitialInUtf8) {
  const DictionaryFolder folder("/dict/");
  EXPECT_EQ(folder.filePath("CAT"), "/dict/ei_C.txt");
  EXPECT_EQ(folder.filePath("5"), "/dict/ei_5.txt");
  EXPECT_EQ(folder.filePath("\xC9T\xC9"), "/dict/ei_\xC3\x89.txt");
  EXPECT_EQ(folder.filePath("\xC0"), "/dict/ei_\xC3\x80.txt");
  EXPECT_EQ(folder.filePath("\x80"), "/dict/ei_\xE2\x82\xAC.txt");
  EXPECT_EQ(folder.filePath(""), "/dict/ei_.txt");
  EXPECT_EQ(folder.filePath("."), "/dict/ei_..txt");
  // The byte overload gives the same name as a headword that starts with that byte.
  EXPECT_EQ(folder.filePath(static_cast<unsigned char>(0xC9)), "/dict/ei_\xC3\x89.txt");
  EXPECT_EQ(DictionaryFolder::fileName('Z'), "ei_Z.txt");
}

TEST(DictionaryFolder, BesideTheProgram) {
  // The program folder ends in a slash, and "dizionari/" is appended directly after it.
  EXPECT_EQ(DictionaryFolder::besideProgram("/opt/z/").filePath("A"), "/opt/z/dizionari/ei_A.txt");
}

TEST(DictionaryFolder, InitialsThatNoFileNameHoldsAreInvalid) {
  const DictionaryFolder folder("/dict");
  // Only the initial is checked: a NUL or '/' as the first byte cannot be part of a file name,
  // whatever follows.
  EXPECT_IO_ERROR(folder.filePath(std::string("\0AB", 3)), IoError::Kind::kInvalidFilename,
                  "Invalid filename");
  EXPECT_IO_ERROR(folder.filePath("/etc/passwd"), IoError::Kind::kInvalidFilename,
                  "Invalid filename");
  EXPECT_IO_ERROR(DictionaryFolder::fileName('/'), IoError::Kind::kInvalidFilename,
                  "Invalid filename");
}

TEST(DictionaryFolder, ProgramFolderEndsWithASlash) {
  const std::string folder = programFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  // besideProgram relies on this trailing slash.
  EXPECT_EQ(folder.back(), '/');
}

class OpenErrors : public ::testing::Test {
 protected:
  testing::TempFolder temp;
};

TEST_F(OpenErrors, MissingFileInAnExistingFolderIsFileNotFound) {
  const DictionaryFolder folder(temp.makeFolder("dizionari"));
  // Only a missing file inside a folder that exists is kFileNotFound, and the error carries the
  // path.
  EXPECT_IO_ERROR(DictionaryFile(folder.filePath("Q")), IoError::Kind::kFileNotFound,
                  "File not found", temp.path() + "/dizionari/ei_Q.txt");
}

TEST_F(OpenErrors, MissingFolderIsInvalidFilename) {
  const DictionaryFolder folder(temp.path() + "/dizionari");
  // A missing folder, even several levels deep, is reported as kInvalidFilename rather than
  // kFileNotFound.
  EXPECT_IO_ERROR(DictionaryFile(folder.filePath("Q")), IoError::Kind::kInvalidFilename,
                  "Invalid filename");
  EXPECT_IO_ERROR(DictionaryFile(temp.path() + "/a/b/c/ei_Q.txt"), IoError::Kind::kInvalidFilename,
                  "Invalid filename");
}

TEST_F(OpenErrors, FolderPartThatIsAFileIsInvalidFilename) {
  // A plain file stands where the folder should be, so the path through it is not a valid name.
  temp.write("dizionari", "not a folder");
  EXPECT_IO_ERROR(DictionaryFile(DictionaryFolder(temp.path() + "/dizionari").filePath("Q")),
                  IoError::Kind::kInvalidFilename, "Invalid filename");
}

// Anything but a plain file is refused when it is opened, before a byte is read: a FIFO would
// block the open for ever, /dev/zero is an endless line.
struct SpecialFileCase {
  const char* name;
  // Creates the special file at the path; an ASSERT failing inside it stops that helper only.
  void (*make)(const std::string& path);
};

class SpecialFiles : public ::testing::TestWithParam<SpecialFileCase> {};

TEST_P(SpecialFiles, AreRefusedAsAccessDenied) {
  testing::TempFolder temp;
  const std::string path = temp.makeFolder("dizionari") + "/ei_Q.txt";
  GetParam().make(path);
  // The error is raised by the constructor and carries the path.
  EXPECT_IO_ERROR(DictionaryFile{path}, IoError::Kind::kAccessDenied, "File access denied", path);
}

void makeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the path and its terminating NUL, which the memcpy copies with the size +
  // 1.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Binding creates the socket file at the path.
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);  // the socket file stays
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialFiles,
    ::testing::Values(
        SpecialFileCase{"Folder",
                        [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }},
        SpecialFileCase{
            "Fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        SpecialFileCase{"Socket", makeSocket},
        SpecialFileCase{
            "LinkToDevZero",
            [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
        SpecialFileCase{
            "LinkToDevNull",
            [](const std::string& path) { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); }}),
    testing::CaseName());

TEST_F(OpenErrors, LinkToAPlainFileIsRead) {
  const std::string target = temp.write("target.txt", "Q == X\n");
  const std::string path = temp.makeFolder("dizionari") + "/ei_Q.txt";
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
  DictionaryFile file(path);
  char bytes[16];
  // The link is followed, and the read and the size both report the target's 7 bytes.
  EXPECT_EQ(file.read(bytes, sizeof bytes), 7u);
  EXPECT_EQ(file.size(), 7u);
}

TEST_F(OpenErrors, UnreadableFileIsAccessDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = temp.write("dizionari/ei_Q.txt", "Q == X\n");
  ::chmod(path.c_str(), 0);
  EXPECT_IO_ERROR(DictionaryFile{path}, IoError::Kind::kAccessDenied, "File access denied");
}

struct HostErrorCase {
  int hostError;
  IoError::Kind kind;
  // hostError() is 0 for the kinds mapped below, and the errno value for kHost.
  int kept;  // the host's number kept with the error: only for a host error
  const char* message;
};

class HostErrors : public ::testing::TestWithParam<HostErrorCase> {};

TEST_P(HostErrors, MapOntoTheKinds) {
  // The path is kept for every kind.
  const IoError error = IoError::fromHostError(GetParam().hostError, "/nonexistent-folder/file");
  EXPECT_EQ(error.kind(), GetParam().kind);
  EXPECT_EQ(error.hostError(), GetParam().kept);
  EXPECT_STREQ(error.what(), GetParam().message);
  EXPECT_EQ(error.path(), "/nonexistent-folder/file");
}

using Kind = IoError::Kind;

// ENOENT maps to kInvalidFilename here, and kFileNotFound comes only from the open of a missing
// file in an existing folder. Numbers with no kind of their own become kHost, and their message
// gives the number.
INSTANTIATE_TEST_SUITE_P(
    Table, HostErrors,
    ::testing::Values(HostErrorCase{ENOENT, Kind::kInvalidFilename, 0, "Invalid filename"},
                      HostErrorCase{ENOTDIR, Kind::kInvalidFilename, 0, "Invalid filename"},
                      HostErrorCase{EMFILE, Kind::kTooManyOpenFiles, 0, "Too many open files"},
                      HostErrorCase{ENFILE, Kind::kTooManyOpenFiles, 0, "Too many open files"},
                      HostErrorCase{EACCES, Kind::kAccessDenied, 0, "File access denied"},
                      HostErrorCase{EPERM, Kind::kAccessDenied, 0, "File access denied"},
                      HostErrorCase{ENXIO, Kind::kAccessDenied, 0, "File access denied"},
                      // EIO is 5 on Linux, ESRCH 3: neither is taken for a kind of its own.
                      HostErrorCase{EIO, Kind::kHost, EIO, "I/O error 5"},
                      HostErrorCase{ESRCH, Kind::kHost, ESRCH, "I/O error 3"},
                      HostErrorCase{ENAMETOOLONG, Kind::kHost, ENAMETOOLONG, "I/O error 36"}));

TEST(IoError, AHostErrorIsMadeOnlyFromItsNumber) {
  // kHost can only be made through fromHostError, which supplies the number.
  EXPECT_THROW(IoError(IoError::Kind::kHost), std::logic_error);
}

TEST(DictionaryFolder, IsDictionaryFileNameTellsTheFolderOwnNames) {
  // Any text between "ei_" and ".txt" passes, even none, blanks or bytes above 0x7F.
  for (const char* name : {"ei_A.txt", "ei_.txt", "ei_\xC3\x89.txt", "ei_long name.txt"})
    EXPECT_TRUE(isDictionaryFileName(name)) << name;
  // The prefix and suffix must match exactly, case included, with nothing before or after them.
  for (const char* name : {"ei_A.txt~", "ei_A.TXT", "EI_A.txt", "ei.txt", "xei_A.txt", "A.txt"})
    EXPECT_FALSE(isDictionaryFileName(name)) << name;
  // Every name the folder gives passes.
  for (unsigned char initial : kSweepInitials)
    EXPECT_TRUE(isDictionaryFileName(DictionaryFolder::fileName(initial))) << initial;
}

}  // namespace
}  // namespace zefirano
