// SPDX-License-Identifier: GPL-3.0-or-later
// The window's command line, its end of the channel, and lookups handed to it from outside,
// under the offscreen platform.
#include "app/desktoplookup.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/instancechannel.h"
#include "app/mainwindow.h"
#include "app/objectnames.h"
#include "app/textpane.h"
#include "app/zefiranoapplication.h"
#include "channel/channelsocket.h"
#include "tests/support/modalbox.h"
#include "zefirano/version.h"

namespace objectname = zefirano::objectname;

using zefirano::MainWindow;
using zefirano::TextPane;

// Registers std::optional<Request> with Qt's meta-type system, so that parseCommandLine_data can
// declare it as a column and parseCommandLine can read it back with QFETCH.
Q_DECLARE_METATYPE(std::optional<zefirano::Request>)

namespace {

using zefirano::Request;
using zefirano::RequestKind;

using zefirano::test::ModalBox;

// A control of the window, by its described name.
template <class Control>
Control* named(const MainWindow& window, const char* name) {
  // Looks the control up by its object name through the test support helper, so tests reach the
  // window's panes, edits and actions without holding pointers into the window.
  return zefirano::test::controlNamed<Control>(&window, name);
}

// Sends raw bytes to a socket from another thread; gives what came back before it closed.
std::future<std::string> sendBytes(const QString& path, std::string bytes) {
  // The sending runs on its own thread because the channel accepts and answers from the test
  // thread's event loop. The lambda owns a std::string copy of the path and the moved-in bytes, so
  // it does not depend on the caller's objects once this returns.
  return std::async(std::launch::async, [path = path.toStdString(), bytes = std::move(bytes)] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is zeroed by the value-initialisation above, and at most its size minus one bytes
    // are copied, so its last byte stays zero and the path is always terminated; a longer path is
    // cut short.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    std::string answer;
    // When connect fails, nothing is sent or read and the future gives an empty string.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      // Reads in 64-byte pieces until recv returns 0 (the channel closed the connection) or -1, so
      // the future is ready only once the channel has ended the connection.
      char buffer[64];
      for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
      }
    }
    ::close(fd);
    // Everything the channel wrote before closing, e.g. "R" for the garbage row or "KR" for a good
    // frame followed by junk.
    return answer;
  });
}

// Sends requests one after the other from another thread, as quick calls of the program do.
std::future<std::vector<zefirano::SendOutcome>> sendAll(const QString& path,
                                                        std::vector<Request> requests) {
  // The requests are copied into the task and sent one by one on the same thread, so the second is
  // sent only after the first has its outcome; the outcomes come back in sending order.
  return std::async(std::launch::async, [path = path.toStdString(), requests] {
    std::vector<zefirano::SendOutcome> outcomes;
    for (const Request& request : requests) {
      outcomes.push_back(zefirano::sendRequest(path, request, 5000));
    }
    return outcomes;
  });
}

// Blocking on future.get() here would stall the event loop the channel needs and the sender would
// never be answered. QTest::qWaitFor instead processes events between zero-wait checks of the
// future, up to timeoutMs (10 s by default).
template <class T>
T waitFor(std::future<T>& future, int timeoutMs = 10000) {
  // The channel answers from this thread's event loop.
  const bool ready = QTest::qWaitFor(
      [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      timeoutMs);
  // A timeout stops the whole run instead of failing one test: returning would leave a std::async
  // future, whose destructor still blocks until the sending thread ends.
  if (!ready) qFatal("no answer within %d ms", timeoutMs);
  // The future is ready at this point, so get() returns at once; it moves the value out, and the
  // future cannot be read again.
  return future.get();
}

}  // namespace

// One object serves every test function. The temporary folder lives as long as this object, while
// init() sets the socket path and empties the record of received requests before each test.
class DesktopLookupTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the arguments without the program name, the expected exit status, the expected
  // error text, the dictionary folder and the request, if any.
  void parseCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");  // -1: the window starts
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<std::optional<Request>>("request");
    const std::optional<Request> none;
    const QString tryHelp = "Try 'zefirano --help' for more information.\n";
    QTest::newRow("nothing") << QStringList{} << -1 << ""
                             << "" << none;
    // A command-line error gives status 64 and the error line followed by the hint to try --help.
    QTest::newRow("unknown long") << QStringList{"--bogus"} << 64
                                  << "zefirano: unknown option '--bogus'\n" + tryHelp << "" << none;
    // A value attached with '=' is not part of the name in the message. The error is reported even
    // though a valid --lookup follows, and the row expects no request.
    QTest::newRow("unknown with value")
        << QStringList{"--bogus=1", "--lookup", "cat"} << 64
        << "zefirano: unknown option '--bogus'\n" + tryHelp << "" << none;
    QTest::newRow("unknown short")
        << QStringList{"-x"} << 64 << "zefirano: unknown option '-x'\n" + tryHelp << "" << none;
    QTest::newRow("missing value")
        << QStringList{"--lookup"} << 64 << "zefirano: missing value after '--lookup'\n" + tryHelp
        << "" << none;
    QTest::newRow("argument") << QStringList{"cat"} << 64
                              << "zefirano: unexpected argument 'cat'\n" + tryHelp << "" << none;
    // An explicitly empty folder after -d is an error, unlike leaving -d out, which gives an empty
    // dictionary and no error.
    QTest::newRow("empty dictionary")
        << QStringList{"-d", ""} << 64 << "zefirano: the dictionary folder is empty\n" + tryHelp
        << "" << none;
    QTest::newRow("both requests")
        << QStringList{"--lookup", "cat", "--selection"} << 64
        << "zefirano: give --lookup or --selection, not both\n" + tryHelp << "" << none;
    // This row and the next fix the bound: 65537 bytes is refused, while exactly 65536 bytes is
    // accepted as a lookup.
    QTest::newRow("text too long")
        << QStringList{"--lookup", QString(65537, 'a')} << 64
        << "zefirano: the text to look up is longer than 65536 bytes\n" + tryHelp << "" << none;
    QTest::newRow("text at the limit")
        << QStringList{"--lookup", QString(65536, 'a')} << -1 << ""
        << "" << std::optional<Request>(Request{RequestKind::kLookUp, std::string(65536, 'a')});
    QTest::newRow("dictionary short") << QStringList{"-d", "/x/diz"} << -1 << ""
                                      << "/x/diz" << none;
    QTest::newRow("dictionary long") << QStringList{"--dictionary=/x/diz"} << -1 << ""
                                     << "/x/diz" << none;
    // The argument arrives as a QString, and the request holds its UTF-8 bytes, so the accented
    // letter takes two bytes.
    QTest::newRow("lookup") << QStringList{"--lookup", "caf\u00e9 au lait"} << -1 << ""
                            << ""
                            << std::optional<Request>(
                                   Request{RequestKind::kLookUp, "caf\xC3\xA9 au lait"});
    // The value after --lookup is taken as text even when it looks like an option.
    QTest::newRow("lookup of an option-like text")
        << QStringList{"--lookup", "-x"} << -1 << ""
        << "" << std::optional<Request>(Request{RequestKind::kLookUp, "-x"});
    // "--lookup=" is a lookup of empty text, accepted here; the empty-text message comes later,
    // when the request is answered (anEmptyTextOrSelectionGetsTheMessage).
    QTest::newRow("lookup of an empty text")
        << QStringList{"--lookup="} << -1 << ""
        << "" << std::optional<Request>(Request{RequestKind::kLookUp, ""});
    // A selection request carries no text, and -d may follow it.
    QTest::newRow("selection") << QStringList{"--selection", "-d", "d"} << -1 << ""
                               << "d"
                               << std::optional<Request>(Request{RequestKind::kSelection, ""});
    // Qt's own options, with separate or attached values, pass without error and set neither
    // dictionary nor request.
    QTest::newRow("Qt options stay")
        << QStringList{"-platform", "offscreen", "-style=Fusion", "--reverse", "-qwindowtitle", "t"}
        << -1 << ""
        << "" << none;
    // With an unknown option before --help, the row expects the unknown-option error and status
    // 64, not the help text.
    QTest::newRow("help wins") << QStringList{"--bogus", "--help"} << 64
                               << "zefirano: unknown option '--bogus'\n" + tryHelp << "" << none;
  }

  void parseCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, errors);
    QFETCH(QString, dictionary);
    QFETCH(std::optional<Request>, request);
    // parseCommandLine takes an argv-like list whose first item is the program name, so the rows
    // leave it out and it is added here.
    arguments.prepend("zefirano");
    const zefirano::CommandLine line = zefirano::parseCommandLine(arguments);
    // value_or(-1) maps "no exit status", which means the window starts, onto the -1 used in the
    // rows.
    QCOMPARE(line.exitStatus.value_or(-1), exitStatus);
    QCOMPARE(line.errors, errors);
    QCOMPARE(line.dictionary, dictionary);
    QVERIFY(line.request == request);
  }

  // The program itself: these end before any window or display is needed.
  void programAnswersWithoutADisplay_data() {
    // These rows run the built program itself, found through ZEFIRANO_BIN, and check its exit code
    // and both output streams.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QString("zefirano " ZEFIRANO_VERSION "\n") << "";
    // "-platform xcb" names a display platform, while the test removes every display variable; the
    // row still expects the version and status 0.
    QTest::newRow("version after a Qt option") << QStringList{"-platform", "xcb", "--version"} << 0
                                               << QString("zefirano " ZEFIRANO_VERSION "\n") << "";
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 64 << ""
        << "zefirano: unknown option '--bogus'\nTry 'zefirano --help' for more information.\n";
  }

  void programAnswersWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    // Removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM leaves the program no display to open,
    // so these cases pass only if it ends before it needs one.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("ZEFIRANO_BIN") + "/zefirano", arguments);
    // A program that waits for a display or hangs fails here after 10 s, rather than holding up
    // the run.
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitStatus);
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), output);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), errors);
  }

  // Checks the usage line at the very start of the help text and each option's spelling somewhere
  // in it; QVERIFY2 prints the option that is missing.
  void helpListsBothDesktopOptions() {
    const zefirano::CommandLine line = zefirano::parseCommandLine({"zefirano", "--help"});
    QCOMPARE(line.exitStatus.value_or(-1), 0);
    QVERIFY(line.output.startsWith("Usage: zefirano [OPTION]...\n"));
    for (const char* option : {"--lookup TEXT", "--selection", "-d, --dictionary DIR", "--version"})
      QVERIFY2(line.output.contains(QLatin1String(option)), option);
  }

  // Runs before each test function. Every test listens on the same path inside the shared
  // temporary folder, and received_ starts empty.
  void init() {
    QVERIFY(folder_.isValid());
    path_ = folder_.path() + "/channel";
    received_.clear();
  }

  // Three requests from one thread, back to back: each must be taken, and the handler must see
  // them in sending order. QTRY_COMPARE waits because the handler may run after the senders have
  // their outcomes.
  void twoQuickCallsAreBothAnsweredInOrder() {
    zefirano::InstanceChannel channel(recorder());
    QVERIFY(channel.listen(path_));
    auto outcomes = sendAll(path_, {{RequestKind::kLookUp, "cat"},
                                    {RequestKind::kSelection, ""},
                                    {RequestKind::kLookUp, "dog"}});
    QCOMPARE(waitFor(outcomes),
             std::vector<zefirano::SendOutcome>(3, zefirano::SendOutcome::kTaken));
    QTRY_COMPARE(received_.size(), std::size_t{3});
    QVERIFY(received_[0] == (Request{RequestKind::kLookUp, "cat"}));
    QVERIFY(received_[1] == (Request{RequestKind::kSelection, ""}));
    QVERIFY(received_[2] == (Request{RequestKind::kLookUp, "dog"}));
  }

  // Each row pairs raw bytes with the reply expected before the channel closes the connection: one
  // 'K' for each frame taken and an 'R' where the stream is refused.
  void badStreamsAreRefusedAndTheChannelGoesOn_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("answer");
    const auto frame = [](const Request& request) {
      return QByteArray::fromStdString(zefirano::encodeRequest(request));
    };
    QTest::newRow("garbage") << QByteArray("GET / HTTP/1.0\r\n\r\n") << QByteArray("R");
    // A frame header followed by 70000 bytes of text.
    QTest::newRow("too long") << QByteArray("ZEFL\x00\x01\x00\x01", 8) + QByteArray(70000, 'a')
                              << QByteArray("R");
    // A single 0xE9 byte is not valid UTF-8 on its own.
    QTest::newRow("not UTF-8") << QByteArray("ZEFL\x00\x00\x00\x01\xE9", 9) << QByteArray("R");
    // One well-formed frame, which is taken ('K'), then junk, which is refused ('R').
    QTest::newRow("good then garbage")
        << frame({RequestKind::kLookUp, "cat"}) + "xyz" << QByteArray("KR");
  }

  // After the raw stream, a normal call must still be taken, and received_ must hold the good
  // frames of the stream plus "dog": for "KR", two requests.
  void badStreamsAreRefusedAndTheChannelGoesOn() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, answer);
    zefirano::InstanceChannel channel(recorder());
    QVERIFY(channel.listen(path_));
    auto reply = sendBytes(path_, bytes.toStdString());
    QCOMPARE(QByteArray::fromStdString(waitFor(reply)), answer);
    auto outcomes = sendAll(path_, {{RequestKind::kLookUp, "dog"}});
    QCOMPARE(waitFor(outcomes).at(0), zefirano::SendOutcome::kTaken);
    QTRY_VERIFY(!received_.empty() && received_.back().text == "dog");
    // Only the good frames of the bad streams came through.
    QCOMPARE(received_.size(), std::size_t(answer.count('K') + 1));
  }

  // Clients that close without reading their answers: the answer then goes into a closed
  // connection, which Qt aborts while the channel is still reading from it.
  void clientsThatCloseWithoutReadingLeaveTheChannelWhole_data() {
    // Rows give how many whole frames each client sends, and whether the first six bytes of one
    // more frame follow, leaving an incomplete frame at the end.
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("halfFrameAfter");
    QTest::newRow("one frame") << 1 << false;
    QTest::newRow("three frames") << 3 << false;
    QTest::newRow("forty frames") << 40 << false;
    QTest::newRow("half a frame") << 0 << true;
    QTest::newRow("three frames and half a frame") << 3 << true;
  }

  // Three clients in a row each send and close at once; qWait(50) gives the channel time to read
  // and try to answer into the closed connection before the next client connects.
  void clientsThatCloseWithoutReadingLeaveTheChannelWhole() {
    QFETCH(int, frames);
    QFETCH(bool, halfFrameAfter);
    zefirano::InstanceChannel channel(recorder());
    QVERIFY(channel.listen(path_));
    std::string bytes;
    for (int i = 0; i < frames; ++i)
      bytes += zefirano::encodeRequest({RequestKind::kLookUp, "cat"});
    // Only the first six bytes of a frame: the stream ends in the middle of a frame.
    if (halfFrameAfter)
      bytes += zefirano::encodeRequest({RequestKind::kLookUp, "cat"}).substr(0, 6);
    for (int client = 0; client < 3; ++client) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, path_.toUtf8().constData(), sizeof address.sun_path - 1);
      QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      QCOMPARE(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
      ::close(fd);
      QTest::qWait(50);
    }
    auto outcomes = sendAll(path_, {{RequestKind::kLookUp, "dog"}});
    QCOMPARE(waitFor(outcomes).at(0), zefirano::SendOutcome::kTaken);
    QTRY_VERIFY(!received_.empty() && received_.back().text == "dog");
    // Every request before the last must be "cat": a half frame or a closed connection never turns
    // into a different request.
    for (std::size_t i = 0; i + 1 < received_.size(); ++i) QCOMPARE(received_[i].text, "cat");
    // Only an upper bound is checked, 3 clients times frames plus "dog", since the test does not
    // fix how many "cat" frames are read before each connection goes.
    QVERIFY(received_.size() <= std::size_t(3 * frames + 1));
  }

  // Binds a socket file and closes it without listening. A sender must then get kNoInstance, and a
  // channel must still be able to listen on that same path.
  void aStaleSocketIsReplaced() {
    // What a window that crashed leaves: a socket file nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.toUtf8().constData(), sizeof address.sun_path - 1);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // The third argument 1000 bounds how long this call waits; with nobody listening, the outcome
    // is kNoInstance.
    QCOMPARE(zefirano::sendRequest(path_.toStdString(), {RequestKind::kLookUp, "cat"}, 1000),
             zefirano::SendOutcome::kNoInstance);

    zefirano::InstanceChannel channel(recorder());
    QVERIFY(channel.listen(path_));
    auto outcomes = sendAll(path_, {{RequestKind::kLookUp, "cat"}});
    QCOMPARE(waitFor(outcomes).at(0), zefirano::SendOutcome::kTaken);
    QTRY_COMPARE(received_.size(), std::size_t{1});
  }

  // While the first channel listens, the other cannot, and takeOverWhenFree leaves it waiting. For
  // two poll periods it stays idle and receives nothing; once the first is destroyed it must take
  // the path over within 5 s and answer alone.
  void onlyOneWindowAnswersAndTheNextTakesOverWhenItCloses() {
    std::vector<Request> second;
    zefirano::InstanceChannel other([&](const Request& request) { second.push_back(request); });
    {
      zefirano::InstanceChannel first(recorder());
      QVERIFY(first.listen(path_));
      QVERIFY(!other.listen(path_));
      QVERIFY(!other.isListening());
      other.takeOverWhenFree(path_);
      auto outcomes = sendAll(path_, {{RequestKind::kLookUp, "cat"}});
      QCOMPARE(waitFor(outcomes).at(0), zefirano::SendOutcome::kTaken);
      QTRY_COMPARE(received_.size(), std::size_t{1});
      // Two poll periods let the waiting channel check at least once while the first still holds
      // the path.
      QTest::qWait(2 * zefirano::InstanceChannel::kTakeOverPollMs);
      QVERIFY(!other.isListening());
      QVERIFY(second.empty());
    }
    // The first window has closed: the one left takes the channel over and answers.
    QTRY_VERIFY_WITH_TIMEOUT(other.isListening(), 5000);
    auto outcomes = sendAll(path_, {{RequestKind::kLookUp, "dog"}});
    QCOMPARE(waitFor(outcomes).at(0), zefirano::SendOutcome::kTaken);
    QTRY_COMPARE(second.size(), std::size_t{1});
    QCOMPARE(second[0].text, std::string("dog"));
    QCOMPARE(received_.size(), std::size_t{1});
    // The socket the channel made must give group and others neither read nor write permission.
    QFileInfo socket(path_);
    QCOMPARE(socket.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
  }

  // Something removes the socket and the lock file while the window answers (a cleaner of the
  // runtime folder): the window makes them anew and answers again; or, when another window has
  // taken the channel meanwhile, the first leaves it to that one and takes over when it ends.
  void aRemovedSocketIsMadeAnew_data() {
    // "alone": only the first window runs; "another window starts meanwhile": a second channel
    // listens on the freed path before the first notices.
    QTest::addColumn<bool>("another");
    QTest::newRow("alone") << false;
    QTest::newRow("another window starts meanwhile") << true;
  }

  // Deletes the socket and its ".lock" file under a listening channel, then waits two check
  // periods. Exactly one of the two channels must get "cat": the second if it listens, otherwise
  // the first after making the socket anew.
  void aRemovedSocketIsMadeAnew() {
    QFETCH(bool, another);
    std::vector<Request> second;
    auto first = std::make_unique<zefirano::InstanceChannel>(recorder());
    QVERIFY(first->listen(path_));
    QVERIFY(QFile::remove(path_));
    QVERIFY(QFile::remove(path_ + ".lock"));
    zefirano::InstanceChannel other([&](const Request& request) { second.push_back(request); });
    if (another) QVERIFY(other.listen(path_));
    QTest::qWait(2 * zefirano::InstanceChannel::kCheckPlaceMs);
    auto outcomes = sendAll(path_, {{RequestKind::kLookUp, "cat"}});
    QCOMPARE(waitFor(outcomes).at(0), zefirano::SendOutcome::kTaken);
    QTRY_COMPARE(received_.size() + second.size(), std::size_t{1});
    QCOMPARE(second.size(), std::size_t(another ? 1 : 0));
    if (!another) return;
    // The first, closing now, leaves the other's socket alone.
    first.reset();
    auto next = sendAll(path_, {{RequestKind::kLookUp, "dog"}});
    QCOMPARE(waitFor(next).at(0), zefirano::SendOutcome::kTaken);
    QTRY_COMPARE(second.size(), std::size_t{2});
  }

  // The bystander fails to listen and never calls takeOverWhenFree. Three poll periods after the
  // first closes, it is still not listening and a sender gets kNoInstance: nothing takes the path
  // over on its own.
  void aWindowThatDoesNotWaitLeavesTheChannelFree() {
    zefirano::InstanceChannel bystander(recorder());
    {
      zefirano::InstanceChannel first(recorder());
      QVERIFY(first.listen(path_));
      QVERIFY(!bystander.listen(path_));
    }
    QTest::qWait(3 * zefirano::InstanceChannel::kTakeOverPollMs);
    QVERIFY(!bystander.isListening());
    QCOMPARE(zefirano::sendRequest(path_.toStdString(), {RequestKind::kLookUp, "cat"}, 1000),
             zefirano::SendOutcome::kNoInstance);
  }

  // Many calls at once: each is taken, or told the window is busy; none is left without an
  // answer, and the channel goes on.
  void fortyConnectionsAtOnceAreTakenOrToldBusy() {
    // kMaxConnections connections that send nothing fill every slot. The 40 calls that follow must
    // all be told kBusy, even though the loop accepts either outcome; once the idle connections
    // close, calls are answered again and a final "dog" is taken.
    zefirano::InstanceChannel channel(recorder());
    QVERIFY(channel.listen(path_));
    // Connections that hold their place without sending anything fill the window's room.
    std::vector<int> idle;
    for (std::size_t i = 0; i < zefirano::InstanceChannel::kMaxConnections; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, path_.toUtf8().constData(), sizeof address.sun_path - 1);
      QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      idle.push_back(fd);
    }
    // Gives the channel 100 ms to accept the idle connections before the calls arrive.
    QTest::qWait(100);
    std::vector<std::future<std::vector<zefirano::SendOutcome>>> calls;
    for (int i = 0; i < 40; ++i) calls.push_back(sendAll(path_, {{RequestKind::kLookUp, "cat"}}));
    int busy = 0;
    for (auto& call : calls) {
      const zefirano::SendOutcome outcome = waitFor(call).at(0);
      QVERIFY(outcome == zefirano::SendOutcome::kBusy || outcome == zefirano::SendOutcome::kTaken);
      busy += outcome == zefirano::SendOutcome::kBusy;
    }
    QCOMPARE(busy, 40);
    // The report for kBusy; unlike the kWithdrawn report, this message holds no path.
    QCOMPARE(zefirano::handOverReport(zefirano::SendOutcome::kBusy, path_.toStdString()).message,
             std::string("the open window is busy with too many calls at once; try again"));
    for (int fd : idle) ::close(fd);
    // With the room free again, 40 calls at once are all answered.
    QTest::qWait(100);
    calls.clear();
    // Both outcomes are accepted here: the test requires only that each of the 40 calls gets an
    // answer.
    for (int i = 0; i < 40; ++i) calls.push_back(sendAll(path_, {{RequestKind::kLookUp, "cat"}}));
    for (auto& call : calls) {
      const zefirano::SendOutcome outcome = waitFor(call).at(0);
      QVERIFY(outcome == zefirano::SendOutcome::kBusy || outcome == zefirano::SendOutcome::kTaken);
    }
    auto last = sendAll(path_, {{RequestKind::kLookUp, "dog"}});
    QCOMPARE(waitFor(last).at(0), zefirano::SendOutcome::kTaken);
    QTRY_VERIFY(!received_.empty() && received_.back().text == "dog");
  }

  // Clients that send many requests and never read their answers hold no slot past the time
  // limit: the window closes them, and a call after is taken, not told the window is busy.
  void clientsThatNeverReadAreClosedAtTheTimeLimit() {
    // kMaxConnections clients each send 400 frames and never read. Each then waits for the channel
    // to close its connection; the final call must be taken, so no slot stays held.
    zefirano::InstanceChannel channel(recorder());
    QVERIFY(channel.listen(path_));
    std::string frames;
    for (int i = 0; i < 400; ++i) frames += zefirano::encodeRequest({RequestKind::kLookUp, "cat"});
    std::vector<std::future<bool>> clients;
    for (std::size_t i = 0; i < zefirano::InstanceChannel::kMaxConnections; ++i) {
      // Each sends, reads nothing, and waits for the window to close the connection.
      clients.push_back(std::async(std::launch::async, [this, frames] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.toUtf8().constData(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        (void)::send(fd, frames.data(), frames.size(), MSG_NOSIGNAL);
        // POLLRDHUP reports that the channel closed its end. poll returns 1 only then, within
        // three times the connection time limit; on timeout it returns 0, and the client returns
        // false.
        pollfd closed{fd, POLLRDHUP, 0};
        const bool ended =
            ::poll(&closed, 1, 3 * zefirano::InstanceChannel::kConnectionTimeoutMs) == 1;
        ::close(fd);
        return ended;
      }));
    }
    // 20 s per client, more than the three limits the clients themselves wait.
    for (auto& client : clients) QVERIFY2(waitFor(client, 20000), "still open after the limit");
    auto last = sendAll(path_, {{RequestKind::kLookUp, "dog"}});
    QCOMPARE(waitFor(last).at(0), zefirano::SendOutcome::kTaken);
  }

  // A call that gave up waiting withdraws its request and says so: the window, busy until
  // then, drops the request when it comes to it.
  void aCallThatGaveUpIsNeverShown() {
    // The call waits at most 300 (the third argument of sendRequest) on its own thread, while the
    // test thread blocks in wait_for without running events, so the channel cannot answer. The
    // call gives up with kWithdrawn; when events run again, the channel must drop the request.
    zefirano::InstanceChannel channel(recorder());
    QVERIFY(channel.listen(path_));
    auto call = std::async(std::launch::async, [this] {
      return zefirano::sendRequest(path_.toStdString(), {RequestKind::kLookUp, "cat"}, 300);
    });
    // The window holds its event loop, as a long lookup does.
    QCOMPARE(call.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    QCOMPARE(call.get(), zefirano::SendOutcome::kWithdrawn);
    // Runs the event loop for 500 ms, so the channel reads both the request and its withdrawal;
    // nothing must reach the handler.
    QTest::qWait(500);
    QVERIFY(received_.empty());
    // The report for a withdrawn call is exit status 1 with a message naming the given path.
    const zefirano::HandOver report =
        zefirano::handOverReport(zefirano::SendOutcome::kWithdrawn, "/run/x");
    QCOMPARE(report.exitStatus.value_or(-1), 1);
    QCOMPARE(report.message,
             std::string("the open window at /run/x did not answer within 10 s; the lookup was "
                         "withdrawn"));
    // The channel goes on.
    auto next = sendAll(path_, {{RequestKind::kLookUp, "dog"}});
    QCOMPARE(waitFor(next).at(0), zefirano::SendOutcome::kTaken);
    QTRY_COMPARE(received_.size(), std::size_t{1});
  }

  // The box's exec runs a nested modal loop. The single-shot timer sends kMaxPending + 1 requests
  // from inside it and waits 300 ms; none may reach the handler while the box is open. Afterwards
  // the outcomes must be kMaxPending taken and one refused, and the taken ones arrive in order.
  void requestsWaitWhileABoxIsOpenAndTooManyAreRefused() {
    zefirano::InstanceChannel channel(recorder());
    QVERIFY(channel.listen(path_));
    QMessageBox box(QMessageBox::NoIcon, "box", "text", QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<Request> many;
    for (std::size_t i = 0; i <= zefirano::InstanceChannel::kMaxPending; ++i) {
      many.push_back({RequestKind::kLookUp, std::to_string(i)});
    }
    std::vector<zefirano::SendOutcome> outcomes;
    // The starting value 99 cannot match 0, so the test fails if the timer's lambda never ran.
    std::size_t seenWhileOpen = 99;
    QTimer::singleShot(0, &box, [&] {
      auto sent = sendAll(path_, many);
      // waitFor keeps processing events inside the modal loop, so the channel can answer each
      // request while the box stays open.
      outcomes = waitFor(sent);
      QTest::qWait(300);
      seenWhileOpen = received_.size();
      box.accept();
    });
    box.exec();
    QCOMPARE(seenWhileOpen, std::size_t{0});
    std::vector<zefirano::SendOutcome> expected(zefirano::InstanceChannel::kMaxPending,
                                                zefirano::SendOutcome::kTaken);
    expected.push_back(zefirano::SendOutcome::kRefused);
    QVERIFY(outcomes == expected);
    QTRY_COMPARE(received_.size(), zefirano::InstanceChannel::kMaxPending);
    for (std::size_t i = 0; i < received_.size(); ++i)
      QCOMPARE(received_[i].text, std::to_string(i));
  }

  void anotherUserIsRefused() {
    // Only root can switch the child to another user, so the test is skipped otherwise.
    if (::getuid() != 0) QSKIP("needs root to act as another user");
    zefirano::InstanceChannel channel(recorder());
    QVERIFY(channel.listen(path_));
    // Open the way to the socket, which the channel itself never does.
    ::chmod(folder_.path().toUtf8().constData(), 0755);
    ::chmod(path_.toUtf8().constData(), 0777);
    // The child sets its group before its user, because after it gives up root it can no longer
    // change its group. Exit 2 means the switch failed, 3 means connect failed, 0 means the
    // connection closed with nothing to read, and 1 means a byte came back.
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, path_.toUtf8().constData(), sizeof address.sun_path - 1);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
      const std::string frame = zefirano::encodeRequest({RequestKind::kLookUp, "cat"});
      (void)::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
      char answer = 0;
      // The connection is closed without an answer.
      ::_exit(::recv(fd, &answer, 1, 0) <= 0 ? 0 : 1);
    }
    int status = -1;
    // Polls waitpid without blocking inside qWaitFor, so the channel's event loop keeps running
    // and can handle the child's connection.
    QVERIFY(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // 200 ms for the channel to act on the frame; the other user's request must never reach the
    // handler.
    QTest::qWait(200);
    QVERIFY(received_.empty());
  }

  // Rows give the text handed over, the expected query field and the expected result pane. The
  // text is cleaned of punctuation and blanks and put in capitals. Text that cleans to nothing
  // leaves the query empty and the old result "old" untouched.
  void lookUpTextLeavesTheClipboardAndTheSourcePane_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("results");
    QTest::newRow("word") << "cat"
                          << "CAT"
                          << "CAT == GATTO";
    QTest::newRow("punctuation and blanks") << "dog?! "
                                            << "DOG"
                                            << "DOG == CANE";
    QTest::newRow("accented") << "caf\u00e9."
                              << "CAF\u00c9"
                              << "CAF\u00c9 == BAR";
    QTest::newRow("not found") << "zebra"
                               << "ZEBRA"
                               << "";
    QTest::newRow("cleans to nothing") << " ?! "
                                       << ""
                                       << "old";
  }

  // The source pane is filled and fully selected, and the clipboard is set to "held". After
  // answering, all three must be as they were: the request's text goes through the query field,
  // not through the clipboard or the source pane.
  void lookUpTextLeavesTheClipboardAndTheSourcePane() {
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(QString, results);
    MainWindow form;
    form.setDictionaryFolder(writeDictionary());
    form.show();
    named<TextPane>(form, objectname::kSourcePane)->setPlainText("the source");
    named<TextPane>(form, objectname::kSourcePane)->selectAll();
    named<TextPane>(form, objectname::kResultPane)->setPlainText("old");
    QGuiApplication::clipboard()->setText("held");
    zefirano::answerRequest(&form, {RequestKind::kLookUp, text.toStdString()});
    QCOMPARE(named<QLineEdit>(form, objectname::kQueryEdit)->text(), query);
    QCOMPARE(named<TextPane>(form, objectname::kResultPane)->toPlainText(), results);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("held"));
    QCOMPARE(named<TextPane>(form, objectname::kSourcePane)->toPlainText(), QString("the source"));
    QCOMPARE(named<TextPane>(form, objectname::kSourcePane)->textCursor().selectedText(),
             QString("the source"));
  }

  // The request kind is stored as an int and cast back to RequestKind in the test.
  void anEmptyTextOrSelectionGetsTheMessage_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("empty text") << int(RequestKind::kLookUp);
    QTest::newRow("empty selection") << int(RequestKind::kSelection);
  }

  // Both the clipboard and the primary selection are emptied, so an empty selection request has
  // nothing to read either. ModalBox closes the box as soon as it is shown and records its text,
  // and the result pane must stay empty.
  void anEmptyTextOrSelectionGetsTheMessage() {
    QFETCH(int, kind);
    MainWindow form;
    form.setDictionaryFolder(writeDictionary());
    form.show();
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    ModalBox box;
    box.closeWhenShown();
    zefirano::answerRequest(&form, {static_cast<RequestKind>(kind), ""});
    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("Non hai copiato alcun testo"));
    QCOMPARE(named<TextPane>(form, objectname::kResultPane)->toPlainText(), QString());
  }

  // The text goes into the primary selection where the platform has one, and into the clipboard
  // otherwise. The selection request looks up "dog." as DOG and must leave that text unchanged.
  void theSelectionIsLookedUp() {
    MainWindow form;
    form.setDictionaryFolder(writeDictionary());
    form.show();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Offscreen has no primary selection: the clipboard stands in for it.
    const QClipboard::Mode mode =
        clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard;
    clipboard->setText("dog.", mode);
    zefirano::answerRequest(&form, {RequestKind::kSelection, ""});
    QCOMPARE(named<TextPane>(form, objectname::kResultPane)->toPlainText(), QString("DOG == CANE"));
    QCOMPARE(clipboard->text(mode), QString("dog."));
  }

  // With the base-form item unchecked, a failed lookup shows a box. writeDictionary writes no file
  // for the letter B, so "bat" fails with "File not found.".
  void aFailedLookupShowsTheErrorBox() {
    MainWindow form;
    // The plain mode's error box; the reader's mode says errors in its row.
    named<QAction>(form, objectname::kBaseFormItem)->setChecked(false);
    form.setDictionaryFolder(writeDictionary());
    form.show();
    ModalBox box;
    box.closeWhenShown();
    zefirano::answerRequest(&form, {RequestKind::kLookUp, "bat"});  // no file ei_B.txt
    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("File not found."));
  }

  // The box keeps its text; standard error names the file, which the box has no room for.
  void aDictionaryFolderRemovedWhileOpenIsNamedOnStandardError() {
    MainWindow form;
    // The plain mode's error box; the reader's mode says errors in its row.
    named<QAction>(form, objectname::kBaseFormItem)->setChecked(false);
    const std::string folder = writeDictionary();
    form.setDictionaryFolder(folder);
    form.show();
    QVERIFY(QDir(QString::fromStdString(folder)).removeRecursively());
    QTemporaryFile errors;
    QVERIFY(errors.open());
    // Flushing before the swap keeps earlier output out of the temporary file; the flush after it
    // keeps this lookup's output in the file before the old descriptor is put back.
    std::fflush(stderr);
    // Saves the real standard error, points descriptor 2 at the temporary file, and restores it
    // after the lookup, so later tests write to the real stream again.
    const int saved = ::dup(2);
    ::dup2(errors.handle(), 2);
    ModalBox box;
    box.closeWhenShown();
    zefirano::answerRequest(&form, {RequestKind::kLookUp, "cat"});
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("Invalid filename."));
    errors.seek(0);
    QCOMPARE(QString::fromUtf8(errors.readAll()),
             QString::fromStdString("zefirano: " + folder + "/ei_C.txt: Invalid filename\n"));
  }

 private:
  // The handler captures this and appends to received_. It stays valid because every channel is a
  // local of a test function and is destroyed before the test object.
  zefirano::InstanceChannel::Handler recorder() {
    return [this](const Request& request) { received_.push_back(request); };
  }

  // One file per initial, named ei_<letter>.txt, with CRLF lines of the form "HEADWORD ==
  // translation". Binary mode writes the bytes as given. The accented headword is the single byte
  // \xC9, which the accented row expects to show as É.
  std::string writeDictionary() {
    const std::string folder = (folder_.path() + "/dizionari").toStdString();
    QDir().mkpath(QString::fromStdString(folder));
    std::ofstream(folder + "/ei_C.txt", std::ios::binary) << "CAT == GATTO\r\nCAF\xC9 == BAR\r\n";
    std::ofstream(folder + "/ei_D.txt", std::ios::binary) << "DOG == CANE\r\n";
    std::ofstream(folder + "/ei_Z.txt", std::ios::binary) << "ZOO == ZOO\r\n";
    return folder;
  }

  // Created once with the test object; holds the socket, its lock file and the dictionary folder
  // for every test.
  QTemporaryDir folder_;
  // The socket path, set again by init() before each test.
  QString path_;
  // Requests the recorder handler has received, in order of arrival; init() empties it before each
  // test.
  std::vector<Request> received_;
};

// XDG_CONFIG_HOME is set before the application object is built, so that the settings are read
// from and written to the temporary folder. The folder is removed when main returns, after all
// tests have run.
int main(int argc, char** argv) {
  // The settings (the base-form item) go to a private folder, never to the user's own.
  QTemporaryDir configHome;
  // Without a private settings folder the run stops with status 1 before any test.
  if (!configHome.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
  zefirano::ZefiranoApplication application(argc, argv);
  DesktopLookupTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "desktoplookup_test.moc"
