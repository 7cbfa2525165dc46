// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/channelsocket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "tests/support/casename.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

// One row of the path table: the X11 and Wayland display names and the base folder passed to
// channelPath for user 1000, and the socket path it must return.
struct PathCase {
  const char* name;
  std::string x11;
  std::string wayland;
  std::string folder;
  std::string path;
};

class ChannelPathTable : public ::testing::TestWithParam<PathCase> {};

// The rows show the rules: ":0" and ":0.1" both give "x%3A0" because the screen number is dropped,
// a colon becomes %3A, a slash becomes %2F, the Wayland name follows "-w", and a trailing slash on
// the folder is not doubled.
TEST_P(ChannelPathTable, NamesTheUserAndTheDisplay) {
  const PathCase& c = GetParam();
  EXPECT_EQ(channelPath(1000, c.x11, c.wayland, c.folder), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelPathTable,
    ::testing::Values(PathCase{"X11", ":0", "", "/run/user/1000",
                               "/run/user/1000/zefirano-1000-x%3A0-w"},
                      PathCase{"ScreenNumberIsTheSameDisplay", ":0.1", "", "/run/user/1000",
                               "/run/user/1000/zefirano-1000-x%3A0-w"},
                      PathCase{"RemoteDisplay", "host.lan:10.0", "", "/run/user/1000",
                               "/run/user/1000/zefirano-1000-xhost.lan%3A10-w"},
                      PathCase{"Wayland", "", "wayland-0", "/run/user/1000",
                               "/run/user/1000/zefirano-1000-x-wwayland-0"},
                      PathCase{"XWaylandSession", ":1", "wayland-1", "/run/user/1000/",
                               "/run/user/1000/zefirano-1000-x%3A1-wwayland-1"},
                      PathCase{"SlashInADisplayIsEscaped", "", "../x", "/run/user/1000",
                               "/run/user/1000/zefirano-1000-x-w..%2Fx"},
                      PathCase{"PrivateTemporaryFolder", ":0", "", "/tmp/zefirano-1000",
                               "/tmp/zefirano-1000/zefirano-1000-x%3A0-w"}),
    testing::CaseName());

// Two paths that differ only in user id, or only in X11 display, must never collide.
TEST(ChannelPath, TellsUsersAndDisplaysApart) {
  EXPECT_NE(channelPath(1000, ":0", "", "/f"), channelPath(1001, ":0", "", "/f"));
  EXPECT_NE(channelPath(1000, ":0", "", "/f"), channelPath(1000, ":1", "", "/f"));
  // The escape keeps names apart that a plain replacement would merge.
  EXPECT_NE(channelPath(1000, "", "a/b", "/f"), channelPath(1000, "", "a_b", "/f"));
}

// The 300-character Wayland name cannot fit, so the result must stay below sun_path's size, which
// leaves room for the terminating zero. It must also be the same on every call and change when the
// name changes by one character.
TEST(ChannelPath, ALongDisplayNameIsHashedToFitASocketAddress) {
  const std::string display(300, 'w');
  const std::string path = channelPath(1000, ":0", display, "/run/user/1000");
  EXPECT_LT(path.size(), sizeof(sockaddr_un::sun_path));
  EXPECT_TRUE(path.starts_with("/run/user/1000/zefirano-1000-"));
  EXPECT_EQ(path, channelPath(1000, ":0", display, "/run/user/1000"));
  EXPECT_NE(path, channelPath(1000, ":0", display + "x", "/run/user/1000"));
  // A folder too long for any name leaves no path.
  EXPECT_EQ(channelPath(1000, ":0", "", "/" + std::string(120, 'f')), "");
}

// The session of this process's user, with the given folders.
ChannelSession session(std::string runtime, std::string temp) {
  // The X11 display is fixed at ":0" with no Wayland display, so each expected path below is
  // channelPath(::getuid(), ":0", "", folder).
  return {::getuid(), ":0", "", std::move(runtime), std::move(temp)};
}

std::string privateFolder(const testing::TempFolder& root, const std::string& name) {
  // makeFolder's mode depends on the umask, so chmod makes the folder private; a folder open to
  // others is refused (see the OpenToOthers case).
  const std::string folder = root.makeFolder(name);
  ::chmod(folder.c_str(), 0700);
  return folder;
}

// A runtime folder that is absolute, present, private and short enough is used directly, with no
// problem reported.
TEST(ChannelPlace, APrivateRuntimeFolderHoldsTheSocket) {
  testing::TempFolder root;
  const std::string runtime = privateFolder(root, "run");
  const ChannelPlace place = channelPlace(session(runtime, root.path()));
  EXPECT_EQ(place.path, channelPath(::getuid(), ":0", "", runtime));
  EXPECT_EQ(place.problem, "");
}

struct FallbackCase {
  const char* name;
  // Makes the runtime folder under root; returns its path.
  std::string (*runtime)(const testing::TempFolder& root);
};

class ChannelPlaceFallback : public ::testing::TestWithParam<FallbackCase> {};

// A runtime folder that is unset, missing, shared, not a folder or too long gives way to the
// user's private folder under the temporary folder, made with mode 0700.
TEST_P(ChannelPlaceFallback, GoesToThePrivateTemporaryFolder) {
  // The runtime folder is made under root, and the temporary folder is a separate "tmp" under it,
  // so the fallback lands in tmp/zefirano-<uid>.
  testing::TempFolder root;
  const std::string temp = root.makeFolder("tmp");
  const ChannelPlace place = channelPlace(session(GetParam().runtime(root), temp));
  const std::string own = temp + "/zefirano-" + std::to_string(::getuid());
  EXPECT_EQ(place.path, channelPath(::getuid(), ":0", "", own));
  EXPECT_EQ(place.problem, "");
  struct stat status {};
  ASSERT_EQ(::lstat(own.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  // Masking with 07777 rather than 0777 also checks that no setuid, setgid or sticky bit was set
  // on the new folder.
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  // The launcher and the window find the same place.
  EXPECT_EQ(channelPlace(session(GetParam().runtime(root), temp)).path, place.path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelPlaceFallback,
    ::testing::Values(
        FallbackCase{"Unset", [](const testing::TempFolder&) { return std::string(); }},
        FallbackCase{"Relative", [](const testing::TempFolder&) { return std::string("run"); }},
        FallbackCase{"Missing",
                     [](const testing::TempFolder& root) { return root.path() + "/none"; }},
        FallbackCase{"OpenToOthers",
                     [](const testing::TempFolder& root) {
                       const std::string folder = root.makeFolder("run");
                       ::chmod(folder.c_str(), 0755);
                       return folder;
                     }},
        FallbackCase{"AFile",
                     [](const testing::TempFolder& root) { return root.write("run", ""); }},
        FallbackCase{"TooLongForASocket",
                     [](const testing::TempFolder& root) {
                       // The 100-character folder name under the test root makes the socket path
                       // too long for sun_path, so even a private folder is passed over.
                       return privateFolder(root, std::string(100, 'r'));
                     }}),
    testing::CaseName());

// With no runtime folder and a 110-character temporary folder, channelPlace falls back to
// "/tmp/zefirano-<uid>" instead.
TEST(ChannelPlace, ATemporaryFolderTooLongForASocketGivesWayToTmp) {
  testing::TempFolder root;
  const std::string temp = root.makeFolder(std::string(110, 't'));
  const ChannelPlace place = channelPlace(session("", temp));
  EXPECT_EQ(place.path,
            channelPath(::getuid(), ":0", "", "/tmp/zefirano-" + std::to_string(::getuid())));
}

struct AttackCase {
  const char* name;
  // Puts something at path, the user's private temporary folder.
  void (*make)(const std::string& path);
  const char* problem;
};

class ChannelPlaceAttack : public ::testing::TestWithParam<AttackCase> {};

// Whatever another user (or a mistake) left where the private folder belongs is refused, named,
// and never used.
TEST_P(ChannelPlaceAttack, IsRefusedWithTheFolderNamed) {
  testing::TempFolder root;
  // own is where channelPlace looks for the private folder, because the empty runtime folder below
  // sends it to root.path() as the temporary folder.
  const std::string own = root.path() + "/zefirano-" + std::to_string(::getuid());
  GetParam().make(own);
  struct stat status {};
  // Without root, chown in the FolderOfAnotherUser case fails and leaves a private folder of this
  // user, which is not an attack at all, so the case is skipped.
  if (::lstat(own.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
      status.st_uid == ::getuid() && (status.st_mode & 077) == 0) {
    GTEST_SKIP() << "needs root to give a folder to another user";
  }
  // Both checks must hold: the path is empty, and the problem names the folder and begins with the
  // case's reason; text after that reason, such as the owner's id, is not checked.
  const ChannelPlace place = channelPlace(session("", root.path()));
  EXPECT_EQ(place.path, "");
  EXPECT_TRUE(
      place.problem.starts_with(own + ": not a private folder of this user (" + GetParam().problem))
      << place.problem;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelPlaceAttack,
    ::testing::Values(
        AttackCase{"File", [](const std::string& path) { ::close(::creat(path.c_str(), 0644)); },
                   "not a folder"},
        AttackCase{"FileOfMode000",
                   [](const std::string& path) { ::close(::creat(path.c_str(), 0)); },
                   "not a folder"},
        AttackCase{"ListeningSocket",
                   [](const std::string& path) {
                     // A socket is bound at path so that lstat finds a socket, not a folder,
                     // whether or not the listen succeeds.
                     const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                     sockaddr_un address{};
                     address.sun_family = AF_UNIX;
                     std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
                     (void)::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                     ::listen(fd, 1);
                     ::close(fd);
                   },
                   "not a folder"},
        AttackCase{"SymbolicLink",
                   [](const std::string& path) {
                     // The link points at a private folder of this user, so only the link itself
                     // can be the reason for refusal.
                     const std::string target = path + "-target";
                     ::mkdir(target.c_str(), 0700);
                     (void)::symlink(target.c_str(), path.c_str());
                   },
                   "a symbolic link"},
        AttackCase{"FolderOpenToOthers",
                   [](const std::string& path) {
                     ::mkdir(path.c_str(), 0700);
                     ::chmod(path.c_str(), 01777);
                   },
                   "open to others (mode 1777)"},
        AttackCase{"FolderOfAnotherUser",
                   [](const std::string& path) {
                     ::mkdir(path.c_str(), 0700);
                     (void)::chown(path.c_str(), ::getuid() + 4242, ::getgid());
                   },
                   "owned by user"}),
    testing::CaseName());

// A listening socket in a temporary folder, served by a thread that answers one connection.
class FakeWindow {
 public:
  // Binding creates the socket file at path, but nothing listens until listenOnly or serveOnce is
  // called. A failed bind is recorded as a test failure and construction goes on.
  explicit FakeWindow(const std::string& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE();
  }
  ~FakeWindow() {
    // The server thread is joined before fd_ is closed, so it is finished with the socket first;
    // when no thread was started, nothing is joined.
    if (server_.joinable()) server_.join();
    ::close(fd_);
  }

  // Listens, and never accepts.
  void listenOnly() { ::listen(fd_, 4); }

  // Accepts one connection, reads one frame's worth of bytes and answers with reply, or closes
  // without a word when reply is 0.
  std::future<std::string> serveOnce(char reply) {
    ::listen(fd_, 4);
    server_ = std::thread([this, reply] {
      const int connection = ::accept(fd_, nullptr, nullptr);
      std::string received;
      char buffer[256];
      // The loop treats the eighth byte as the length of what follows. For example, if received[7]
      // is 3, reading stops at 11 bytes, or earlier on end of file or an error.
      while (received.size() < 8 ||
             received.size() < 8u + static_cast<unsigned char>(received[7])) {
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
      }
      // A reply of 0 writes nothing, so the client sees the connection closed with no answer byte
      // (the ClosedWithoutAnswer case).
      if (reply != 0) (void)::write(connection, &reply, 1);
      ::close(connection);
      // The promise is set only after the connection is closed, so a test calling get() waits
      // until the whole exchange is over.
      received_.set_value(received);
    });
    return received_.get_future();
  }

 private:
  std::string path_;
  int fd_ = -1;
  std::thread server_;
  std::promise<std::string> received_;
};

// A path where no file exists reports kNoInstance, not a failure.
TEST(SendRequest, NoSocketMeansNoWindow) {
  testing::TempFolder folder;
  EXPECT_EQ(sendRequest(folder.path() + "/none", {RequestKind::kLookUp, "cat"}, 1000),
            SendOutcome::kNoInstance);
}

TEST(SendRequest, ASocketNobodyListensOnIsStale) {
  testing::TempFolder folder;
  // Bound but never listening: what a window that crashed leaves behind.
  FakeWindow crashed(folder.path() + "/s");
  // A bound socket that never listens counts as no instance, just like a missing path.
  EXPECT_EQ(sendRequest(folder.path() + "/s", {RequestKind::kLookUp, "cat"}, 1000),
            SendOutcome::kNoInstance);
}

struct ReplyCase {
  const char* name;
  char reply;
  SendOutcome outcome;
};

class SendRequestReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(SendRequestReplies, TellsWhatTheWindowAnswered) {
  testing::TempFolder folder;
  FakeWindow window(folder.path() + "/s");
  std::future<std::string> received = window.serveOnce(GetParam().reply);
  const Request request{RequestKind::kLookUp, "cat"};
  EXPECT_EQ(sendRequest(folder.path() + "/s", request, 5000), GetParam().outcome);
  // The server must have received exactly the encoded request, which shows that sendRequest writes
  // one whole frame and nothing more.
  EXPECT_EQ(received.get(), encodeRequest(request));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SendRequestReplies,
    ::testing::Values(ReplyCase{"Taken", kRequestTaken, SendOutcome::kTaken},
                      ReplyCase{"Refused", kRequestRefused, SendOutcome::kRefused},
                      ReplyCase{"Busy", kChannelBusy, SendOutcome::kBusy},
                      ReplyCase{"UnknownAnswer", 'x', SendOutcome::kFailed},
                      ReplyCase{"ClosedWithoutAnswer", 0, SendOutcome::kFailed}),
    testing::CaseName());

TEST(SendRequest, AWindowThatNeverAnswersIsGivenUpOnInTime) {
  testing::TempFolder folder;
  FakeWindow hung(folder.path() + "/s");
  hung.listenOnly();  // connections wait in the backlog, and nobody reads them
  const auto start = std::chrono::steady_clock::now();
  // Withdrawn: a window that comes to it later finds the caller gone and drops it.
  EXPECT_EQ(sendRequest(folder.path() + "/s", {RequestKind::kLookUp, "cat"}, 300),
            SendOutcome::kWithdrawn);
  // The bounds allow timer slack under the 300 ms limit, while still proving the call neither
  // returned at once nor hung.
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST(PeerUser, TellsTheUserAtTheOtherEnd) {
  int pair[2];
  // Both ends of the pair belong to this process, so the peer's user is this process's own uid.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(peerUser(pair[0]), ::getuid());
  ::close(pair[0]);
  ::close(pair[1]);
  // An invalid descriptor gives no user rather than a guess.
  EXPECT_EQ(peerUser(-1), std::nullopt);
}

}  // namespace
}  // namespace zefirano
