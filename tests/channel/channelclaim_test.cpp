// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/channelclaim.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "channel/channelsocket.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

bool isSocket(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

TEST(ChannelClaim, OneWindowListensAndTheNextTakesOverWhenItEnds) {
  testing::TempFolder folder;
  const std::string path = folder.path() + "/s";
  {
    ChannelClaim first(path);
    ASSERT_EQ(first.outcome(), ChannelClaim::Outcome::kListening) << first.problem();
    EXPECT_TRUE(isSocket(path));
    struct stat status {};
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u);
    // Another window, started at the same moment, finds it taken and leaves its socket alone.
    ChannelClaim second(path);
    EXPECT_EQ(second.outcome(), ChannelClaim::Outcome::kHeldByAnother);
    EXPECT_EQ(second.socket(), -1);
    EXPECT_TRUE(isSocket(path));
    // A claim moved elsewhere still holds.
    ChannelClaim moved = std::move(first);
    EXPECT_TRUE(moved.isListening());
    EXPECT_EQ(ChannelClaim(path).outcome(), ChannelClaim::Outcome::kHeldByAnother);
  }
  // The one that listened has ended: its socket is gone and the next one takes the channel.
  EXPECT_FALSE(isSocket(path));
  ChannelClaim next(path);
  EXPECT_TRUE(next.isListening());
}

TEST(ChannelClaim, TheSocketOfAWindowThatCrashedIsReplaced) {
  testing::TempFolder folder;
  const std::string path = folder.path() + "/s";
  // Bound and never listening: what a killed window leaves (its lock went with it).
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ChannelClaim claim(path);
  EXPECT_TRUE(claim.isListening()) << claim.problem();
  // Nobody accepts, yet the socket listens: the call waits, and then withdraws.
  EXPECT_EQ(sendRequest(path, {RequestKind::kLookUp, "cat"}, 200), SendOutcome::kWithdrawn);
}

// Something removes the socket and the lock file while a window listens (a cleaner of the
// runtime folder): a second window takes the channel, and the first, when it ends, leaves the
// second's socket alone.
TEST(ChannelClaim, AClaimWhoseFilesWereRemovedNeverRemovesTheNextOnes) {
  testing::TempFolder folder;
  const std::string path = folder.path() + "/s";
  auto first = std::make_unique<ChannelClaim>(path);
  ASSERT_TRUE(first->isListening()) << first->problem();
  EXPECT_TRUE(first->isWhole());
  ASSERT_EQ(::unlink(path.c_str()), 0);
  ASSERT_EQ(::unlink((path + ".lock").c_str()), 0);
  EXPECT_FALSE(first->isWhole());
  ChannelClaim second(path);
  ASSERT_TRUE(second.isListening()) << second.problem();
  first.reset();
  EXPECT_TRUE(isSocket(path));
  EXPECT_TRUE(second.isWhole());
}

// renew() makes a claim whole again after its socket, its lock file or both were removed, and
// gives way, touching nothing, to a window that took the channel meanwhile.
TEST(ChannelClaim, RenewingMakesTheClaimWholeOrGivesWay) {
  struct {
    const char* name;
    bool socket;   // the socket removed
    bool lock;     // the lock file removed
    bool another;  // another window took the channel then
  } const cases[] = {
      {"socket", true, false, false},
      {"lock file", false, true, false},
      {"both", true, true, false},
      {"both, and another took the channel", true, true, true},
  };
  for (const auto& test : cases) {
    testing::TempFolder folder;
    const std::string path = folder.path() + "/s";
    ChannelClaim claim(path);
    ASSERT_TRUE(claim.isListening()) << claim.problem();
    if (test.socket) {
      ASSERT_EQ(::unlink(path.c_str()), 0);
    }
    if (test.lock) {
      ASSERT_EQ(::unlink((path + ".lock").c_str()), 0);
    }
    std::optional<ChannelClaim> other;
    if (test.another) {
      other.emplace(path);
      ASSERT_TRUE(other->isListening()) << other->problem();
    }
    EXPECT_EQ(claim.renew(), !test.another) << test.name;
    if (test.another) {
      EXPECT_EQ(claim.outcome(), ChannelClaim::Outcome::kHeldByAnother) << test.name;
      EXPECT_TRUE(other->isWhole()) << test.name;
      continue;
    }
    EXPECT_TRUE(claim.isWhole()) << test.name;
    EXPECT_TRUE(isSocket(path)) << test.name;
    EXPECT_EQ(ChannelClaim(path).outcome(), ChannelClaim::Outcome::kHeldByAnother) << test.name;
    EXPECT_EQ(sendRequest(path, {RequestKind::kLookUp, "cat"}, 100), SendOutcome::kWithdrawn)
        << test.name << ": the new socket listens";
  }
}

TEST(ChannelClaim, ASocketThatCannotBeMadeIsToldWithItsPath) {
  testing::TempFolder folder;
  const std::string blocked =
      folder.makeFolder("s");  // a folder of the user's where the socket goes
  folder.write("s/x", "");
  ChannelClaim inTheWay(blocked);
  EXPECT_EQ(inTheWay.outcome(), ChannelClaim::Outcome::kFailed);
  EXPECT_TRUE(inTheWay.problem().starts_with(blocked + ": ")) << inTheWay.problem();

  const std::string missing = folder.path() + "/none/s";
  ChannelClaim noFolder(missing);
  EXPECT_EQ(noFolder.outcome(), ChannelClaim::Outcome::kFailed);
  EXPECT_TRUE(noFolder.problem().starts_with(missing + ": ")) << noFolder.problem();

  const std::string tooLong = folder.path() + "/" + std::string(120, 's');
  ChannelClaim long_(tooLong);
  EXPECT_EQ(long_.outcome(), ChannelClaim::Outcome::kFailed);
  EXPECT_EQ(long_.problem(), tooLong + ": cannot listen: File name too long");
}

}  // namespace
}  // namespace zefirano
