// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/channelsocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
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

struct PathCase {
  const char* name;
  std::string x11;
  std::string wayland;
  std::string runtime;
  std::string path;
};

class ChannelPathTable : public ::testing::TestWithParam<PathCase> {};

TEST_P(ChannelPathTable, NamesTheUserAndTheDisplay) {
  const PathCase& c = GetParam();
  EXPECT_EQ(channelPath(1000, c.x11, c.wayland, c.runtime, "/tmp"), c.path);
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
                      PathCase{"NoRuntimeFolder", ":0", "", "", "/tmp/zefirano-1000-x%3A0-w"}),
    testing::CaseName());

TEST(ChannelPath, TellsUsersAndDisplaysApart) {
  EXPECT_NE(channelPath(1000, ":0", "", "", "/tmp"), channelPath(1001, ":0", "", "", "/tmp"));
  EXPECT_NE(channelPath(1000, ":0", "", "", "/tmp"), channelPath(1000, ":1", "", "", "/tmp"));
  // The escape keeps names apart that a plain replacement would merge.
  EXPECT_NE(channelPath(1000, "", "a/b", "", "/tmp"), channelPath(1000, "", "a_b", "", "/tmp"));
}

TEST(ChannelPath, ALongDisplayNameIsHashedToFitASocketAddress) {
  const std::string display(300, 'w');
  const std::string path = channelPath(1000, ":0", display, "/run/user/1000", "/tmp");
  EXPECT_LT(path.size(), sizeof(sockaddr_un::sun_path));
  EXPECT_TRUE(path.starts_with("/run/user/1000/zefirano-1000-"));
  EXPECT_EQ(path, channelPath(1000, ":0", display, "/run/user/1000", "/tmp"));
  EXPECT_NE(path, channelPath(1000, ":0", display + "x", "/run/user/1000", "/tmp"));
}

// A listening socket in a temporary folder, served by a thread that answers one connection.
class FakeWindow {
 public:
  explicit FakeWindow(const std::string& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE();
  }
  ~FakeWindow() {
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
      while (received.size() < 8 ||
             received.size() < 8u + static_cast<unsigned char>(received[7])) {
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
      }
      if (reply != 0) (void)::write(connection, &reply, 1);
      ::close(connection);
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

TEST(SendRequest, NoSocketMeansNoWindow) {
  testing::TempFolder folder;
  EXPECT_EQ(sendRequest(folder.path() + "/none", {RequestKind::lookUp, "cat"}, 1000),
            SendOutcome::noInstance);
}

TEST(SendRequest, ASocketNobodyListensOnIsStale) {
  testing::TempFolder folder;
  // Bound but never listening: what a window that crashed leaves behind.
  FakeWindow crashed(folder.path() + "/s");
  EXPECT_EQ(sendRequest(folder.path() + "/s", {RequestKind::lookUp, "cat"}, 1000),
            SendOutcome::noInstance);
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
  const Request request{RequestKind::lookUp, "cat"};
  EXPECT_EQ(sendRequest(folder.path() + "/s", request, 5000), GetParam().outcome);
  EXPECT_EQ(received.get(), encodeRequest(request));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SendRequestReplies,
    ::testing::Values(ReplyCase{"Taken", kRequestTaken, SendOutcome::taken},
                      ReplyCase{"Refused", kRequestRefused, SendOutcome::refused},
                      ReplyCase{"UnknownAnswer", 'x', SendOutcome::failed},
                      ReplyCase{"ClosedWithoutAnswer", 0, SendOutcome::failed}),
    testing::CaseName());

TEST(SendRequest, AWindowThatNeverAnswersIsGivenUpOnInTime) {
  testing::TempFolder folder;
  FakeWindow hung(folder.path() + "/s");
  hung.listenOnly();  // connections wait in the backlog, and nobody reads them
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sendRequest(folder.path() + "/s", {RequestKind::lookUp, "cat"}, 300),
            SendOutcome::failed);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST(PeerUser, TellsTheUserAtTheOtherEnd) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(peerUser(pair[0]), ::getuid());
  ::close(pair[0]);
  ::close(pair[1]);
  EXPECT_EQ(peerUser(-1), std::nullopt);
}

}  // namespace
}  // namespace zefirano
