// SPDX-License-Identifier: GPL-3.0-or-later
// The output folder: what may be replaced, the lock, and what is left behind.
#include "importer/outputfolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "importer/importerror.h"
#include "tests/support/dictd.h"
#include "tests/support/tempfolder.h"

namespace zefirano::import {
namespace {

using testing::readFile;
using testing::snapshot;
using testing::TempFolder;
using testing::temporaryFolders;

class Output : public ::testing::Test {
 protected:
  // The output folder sits inside the temporary folder, so the tests can inspect its parent, where
  // the lock and the temporary folders are.
  std::string out() const { return temp.path() + "/dizionari"; }
  // Writes one file into the new folder and puts it in place.
  void replace(OutputFolder& folder, const std::string& bytes) {
    // create returns a descriptor for the new folder, and the file is opened relative to it. If
    // the ASSERT fails it returns before commit, leaving the folder uncommitted.
    const int fd = folder.create();
    const int file = ::openat(fd, "ei_A.txt", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(file);
    folder.commit();
  }
  TempFolder temp;
};

TEST_F(Output, ReplacesAFolderOfDictionaryFilesWhole) {
  // The old folder holds ei_Q.txt and ei_.txt as well. Both are taken as dictionary files, and
  // both are gone afterwards because the new folder replaces the old one whole.
  temp.write("dizionari/ei_A.txt", "OLD\r\n");
  temp.write("dizionari/ei_Q.txt", "OLD\r\n");
  temp.write("dizionari/ei_.txt", "");
  {
    OutputFolder folder(out());
    replace(folder, "NEW\r\n");
    EXPECT_TRUE(folder.warnings().empty());
  }
  EXPECT_EQ(snapshot(out()), (std::map<std::string, std::string>{{"ei_A.txt", "NEW\r\n"}}));
  EXPECT_TRUE(temporaryFolders(temp.path()).empty());
  // The replaced folder must be readable by others.
  EXPECT_EQ(std::filesystem::status(out()).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::others_read);
}

TEST_F(Output, AnAbandonedImportLeavesNothing) {
  temp.write("dizionari/ei_A.txt", "OLD\r\n");
  const auto before = snapshot(temp.path());
  {
    // Destroying the OutputFolder without commit must remove the temporary folder and its file,
    // leaving the parent exactly as before.
    OutputFolder folder(out());
    const int fd = folder.create();
    ::close(::openat(fd, "ei_B.txt", O_WRONLY | O_CREAT, 0644));
    EXPECT_EQ(temporaryFolders(temp.path()).size(), 1u);
  }
  EXPECT_EQ(snapshot(temp.path()), before);
}

TEST_F(Output, AForeignFileThatAppearsMeanwhileStopsTheSwap) {
  temp.write("dizionari/ei_A.txt", "OLD\r\n");
  OutputFolder folder(out());
  // The foreign file is written after the constructor has looked at the folder, so only commit can
  // notice it. Both it and the old content must survive the refusal.
  temp.write("dizionari/notes.txt", "mine");
  const auto before = snapshot(temp.path());
  try {
    replace(folder, "NEW\r\n");
    FAIL() << "replaced a folder holding a foreign file";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()),
              out() +
                  ": holds notes.txt, which is not a dictionary file; refusing to replace "
                  "the folder");
  }
  EXPECT_EQ(readFile(out() + "/notes.txt"), "mine");
  EXPECT_EQ(readFile(out() + "/ei_A.txt"), "OLD\r\n");
}

TEST_F(Output, StaleTemporaryFoldersOfEarlierImportsAreCleared) {
  // Only names of the form ".dizionari.zefirano-" plus six letters or digits are cleared, whether
  // full or empty. keep01 holds a foreign file and stays with one warning; ".other" and the
  // three-letter "abc" are not touched.
  temp.write(".dizionari.zefirano-a1B2c3/ei_A.txt", "half\r\n");
  temp.makeFolder(".dizionari.zefirano-zzzzzz");
  temp.write(".dizionari.zefirano-keep01/ei_A.txt", "half\r\n");
  temp.write(".dizionari.zefirano-keep01/mine.txt", "not the importer's");
  temp.write(".other.zefirano-a1B2c3/ei_A.txt", "another folder's\r\n");
  temp.write(".dizionari.zefirano-abc/ei_A.txt", "not a name the importer makes\r\n");
  OutputFolder folder(out());
  EXPECT_FALSE(std::filesystem::exists(temp.path() + "/.dizionari.zefirano-a1B2c3"));
  EXPECT_FALSE(std::filesystem::exists(temp.path() + "/.dizionari.zefirano-zzzzzz"));
  EXPECT_EQ(readFile(temp.path() + "/.dizionari.zefirano-keep01/mine.txt"), "not the importer's");
  EXPECT_EQ(readFile(temp.path() + "/.other.zefirano-a1B2c3/ei_A.txt"), "another folder's\r\n");
  EXPECT_TRUE(std::filesystem::exists(temp.path() + "/.dizionari.zefirano-abc/ei_A.txt"));
  ASSERT_EQ(folder.warnings().size(), 1u);
  EXPECT_NE(folder.warnings()[0].find(".dizionari.zefirano-keep01: cannot remove an earlier "
                                      "import's temporary folder"),
            std::string::npos)
      << folder.warnings()[0];
}

TEST_F(Output, ALongNameStillHasRoomForItsTemporaryFolder) {
  const std::string name(250, 'd');
  temp.write(name + "/ei_A.txt", "OLD\r\n");
  // The stale name is "." plus 238 characters plus ".zefirano-" plus six, 1 + 238 + 10 + 6 = 255
  // characters. The name of 250 characters is shortened to make room.
  temp.write("." + name.substr(0, 238) + ".zefirano-x1y2z3/ei_A.txt", "stale\r\n");
  OutputFolder folder(temp.path() + "/" + name);
  replace(folder, "NEW\r\n");
  EXPECT_EQ(readFile(temp.path() + "/" + name + "/ei_A.txt"), "NEW\r\n");
  // temporaryFolders finds none afterwards, so the stale folder under the shortened name was
  // matched and removed too.
  EXPECT_TRUE(temporaryFolders(temp.path()).empty());
}

TEST_F(Output, ASecondImportWaitsForTheFirst) {
  temp.write("dizionari/ei_A.txt", "OLD\r\n");
  const int parent = ::open(temp.path().c_str(), O_RDONLY | O_DIRECTORY);
  // The lock is an flock on the parent folder, not on the output folder itself.
  ASSERT_EQ(::flock(parent, LOCK_EX), 0);  // as an import under way holds it
  std::atomic<bool> waited = false;
  std::atomic<bool> done = false;
  std::thread second([&] {
    // The callback runs when the constructor finds the lock held; the constructor then blocks
    // until the lock is free.
    OutputFolder folder(out(), [&] { waited = true; });
    done = true;
  });
  // After 200 ms the second import must have reported waiting but not finished. Once the lock is
  // released, join shows it completes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(waited);
  EXPECT_FALSE(done);
  ::flock(parent, LOCK_UN);
  second.join();
  EXPECT_TRUE(done);
  ::close(parent);
}

// Anyone who may read the parent folder may lock it: an import waits a bounded time, then
// gives up with nothing changed.
TEST_F(Output, ALockHeldForTooLongIsGivenUpOn) {
  temp.write("dizionari/ei_A.txt", "OLD\r\n");
  const auto before = snapshot(temp.path());
  const int parent = ::open(temp.path().c_str(), O_RDONLY | O_DIRECTORY);
  // A shared lock is enough to keep an import waiting.
  ASSERT_EQ(::flock(parent, LOCK_SH), 0);  // as `flock -s PARENT sleep 600` holds it
  const auto start = std::chrono::steady_clock::now();
  try {
    // The third argument bounds the wait; the empty callback asks for no notice of waiting.
    OutputFolder folder(out(), {}, std::chrono::milliseconds(300));
    ADD_FAILURE() << "the import did not give up";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()),
              temp.path() +
                  ": another import, or another program, has held the lock on this "
                  "folder for 300 ms; giving up, nothing changed");
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  // The give-up must come after the 300 ms bound but well within 5 s.
  EXPECT_LT(waited, std::chrono::seconds(5));
  ::close(parent);
  EXPECT_EQ(snapshot(temp.path()), before);
}

// A failed import leaves no folder it made on the way to the output folder; folders that were
// there, or that hold something else meanwhile, stay.
TEST_F(Output, AFailedImportRemovesTheParentFoldersItMade) {
  temp.makeFolder("n1");
  const auto before = snapshot(temp.path());
  { OutputFolder folder(temp.path() + "/n1/n2/n3/diz"); }
  EXPECT_EQ(snapshot(temp.path()), before);
  {
    OutputFolder folder(temp.path() + "/n1/n2/n3/diz");
    // A file appearing in n2 keeps n2 in place; only n3, which stays empty, is removed.
    temp.write("n1/n2/other", "");
  }
  EXPECT_TRUE(std::filesystem::exists(temp.path() + "/n1/n2/other"));
  EXPECT_FALSE(std::filesystem::exists(temp.path() + "/n1/n2/n3"));
  std::filesystem::remove(temp.path() + "/n1/n2/other");
  {
    OutputFolder folder(temp.path() + "/n1/n2/n3/diz");
    // With the intruding file gone, a committed import creates the whole chain down to diz.
    replace(folder, "NEW\r\n");
  }
  EXPECT_EQ(readFile(temp.path() + "/n1/n2/n3/diz/ei_A.txt"), "NEW\r\n");
}

TEST_F(Output, AnInputInsideTheFolderIsRefused) {
  temp.write("dizionari/ei_A.txt", "OLD\r\n");
  OutputFolder folder(out());
  // A sibling whose name only begins with the folder's name is not inside it, and a path that does
  // not exist is accepted too.
  EXPECT_NO_THROW(folder.checkNotInside(temp.write("dizionari-2/x.index", "")));
  EXPECT_NO_THROW(folder.checkNotInside(temp.path() + "/none.index"));
  try {
    // The ".." path resolves into the folder and is refused; the message repeats the path as
    // given.
    folder.checkNotInside(out() + "/../dizionari/ei_A.txt");
    FAIL() << "an input inside the folder was accepted";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()), out() +
                                             "/../dizionari/ei_A.txt: lies inside the output "
                                             "folder " +
                                             out() + "; refusing to replace it");
  }
}

}  // namespace
}  // namespace zefirano::import
