// SPDX-License-Identifier: GPL-3.0-or-later
#include "notebook/history.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

using testing::TempFolder;

TEST(History, BackAndForwardAddNothing) {
  TempFolder folder;
  History history(folder.path());
  EXPECT_FALSE(history.back());
  for (const char* query : {"cat", "dog", "house"}) EXPECT_TRUE(history.record(query));
  EXPECT_FALSE(history.canGoForward());
  EXPECT_TRUE(history.canGoBack());
  EXPECT_EQ(history.back(), "dog");
  EXPECT_EQ(history.back(), "cat");
  EXPECT_FALSE(history.canGoBack());
  EXPECT_EQ(history.back(), std::nullopt);
  EXPECT_EQ(history.forward(), "dog");
  EXPECT_EQ(history.forward(), "house");
  EXPECT_EQ(history.forward(), std::nullopt);
  EXPECT_EQ(history.entries().size(), 3u);
  // A new lookup after going back goes at the end; nothing is dropped.
  history.back();
  EXPECT_TRUE(history.record("mouse"));
  EXPECT_EQ(history.entries(), (std::vector<std::string>{"cat", "dog", "house", "mouse"}));
  EXPECT_EQ(history.back(), "house");
}

TEST(History, KeepsNoLongQueryNorRepeat) {
  TempFolder folder;
  History history(folder.path());
  EXPECT_FALSE(history.record(""));
  EXPECT_FALSE(history.record(std::string(101, 'a')));
  // 100 characters, some of two bytes: kept.
  std::string accented;
  for (int i = 0; i < 100; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(history.record(accented));
  EXPECT_FALSE(history.record(accented));
  EXPECT_TRUE(history.record("line\nend"));
  EXPECT_EQ(history.entries().back(), "line end");
  EXPECT_EQ(history.pendingCount(), 2u);
}

// A query of about 95 characters, so that the file outgrows its size limit.
std::string longQuery(int n) {
  return std::to_string(n) + " " + std::string(90, 'x');
}

TEST(History, KeepsTheLastThousandAcrossRuns) {
  TempFolder folder;
  {
    History history(folder.path());
    // Flushed in batches of 50, as a window would.
    for (int n = 0; n < 2600; ++n) {
      history.record(longQuery(n));
      if (n % 50 == 49) {
        ASSERT_FALSE(history.flush());
      }
    }
    ASSERT_FALSE(history.flush());
    EXPECT_EQ(history.entries().size(), History::kKept);
  }
  History again(folder.path());
  ASSERT_FALSE(again.load());
  ASSERT_EQ(again.entries().size(), History::kKept);
  EXPECT_EQ(again.entries().front(), longQuery(1600));
  EXPECT_EQ(again.entries().back(), longQuery(2599));
  EXPECT_EQ(again.back(), longQuery(2598));
  // The file stays small: cut back to its last thousand lines when twice as large.
  const std::string text = testing::readFile(folder.path() + "/" + kHistoryFile);
  EXPECT_LE(text.size(), 2 * History::kKept * (History::kLongestQuery + 1));
}

TEST(History, ClearForgetsOnDisk) {
  TempFolder folder;
  History history(folder.path());
  history.record("cat");
  ASSERT_FALSE(history.flush());
  history.record("dog");
  ASSERT_FALSE(history.clear());
  EXPECT_TRUE(history.entries().empty());
  EXPECT_EQ(history.pendingCount(), 0u);
  History again(folder.path());
  ASSERT_FALSE(again.load());
  EXPECT_TRUE(again.entries().empty());
}

TEST(History, PendingWrittenByAnotherThreadOrPutBack) {
  TempFolder folder;
  History history(folder.path());
  history.record("cat");
  history.record("dog");
  std::vector<std::string> batch = history.takePending();
  EXPECT_EQ(history.pendingCount(), 0u);
  history.record("house");
  // The batch failed: it goes back before what was recorded since.
  history.restorePending(batch);
  EXPECT_EQ(history.takePending(), (std::vector<std::string>{"cat", "dog", "house"}));
}

}  // namespace
}  // namespace zefirano
