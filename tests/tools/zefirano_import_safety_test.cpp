// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano-import never loses a byte of anyone's data: the output folder it may replace, hostile
// inputs, interruption, and imports running alongside lookups and one another.
#include <fcntl.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/casename.h"
#include "tests/support/dictd.h"
#include "tests/support/process.h"
#include "tests/support/tempfolder.h"

// Passed to posix_spawn so each spawned import gets the test's environment.
extern char** environ;

namespace zefirano {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::readFile;
using testing::runProcess;
using testing::snapshot;
using testing::TempFolder;
using testing::temporaryFolders;
using testing::writeDictd;

std::string importer() {
  return testing::binFolder() + "/zefirano-import";
}

// Replaces every "{T}" in text with folder.
std::string expand(std::string text, const std::string& folder) {
  // Searches from the start after each replacement, so every "{T}" in text is replaced.
  for (std::size_t at; (at = text.find("{T}")) != std::string::npos;) text.replace(at, 3, folder);
  return text;
}

// Runs the importer under a time limit, so that a hang fails the test instead of stopping it.
ProcessResult importWithin(const std::vector<std::string>& args, const std::string& folder = {}) {
  // Runs as "timeout 20 zefirano-import ...": a hung import is killed after 20 seconds and the run
  // ends with a non-zero status.
  std::vector<std::string> all = {"20", importer()};
  all.insert(all.end(), args.begin(), args.end());
  return runProcess("/usr/bin/timeout", all, folder);
}

// What the importer writes for the small dictionary of these tests: 38 files, one line.
void expectImported(const std::map<std::string, std::string>& after, const std::string& folder) {
  // Counts only files directly in the folder: with folder "dizionari", "dizionari/ei_A.txt" counts
  // and "dizionari/sub/x" does not. The single entry must land in ei_C.txt with a CRLF ending.
  std::size_t files = 0;
  for (const auto& [path, bytes] : after) {
    if (path.rfind(folder + "/", 0) == 0 && path.find('/', folder.size() + 1) == std::string::npos)
      ++files;
  }
  EXPECT_EQ(files, 38u) << folder;
  const auto written = after.find(folder + "/ei_C.txt");
  ASSERT_NE(written, after.end()) << folder;
  EXPECT_EQ(written->second, "CAT == gatto\r\n");
}

// One use of -o: what is there before, the arguments, and what must come of it.
struct OutputCase {
  const char* name;
  std::function<void(const TempFolder&)> setUp;
  std::vector<std::string> args;  // "{T}" stands for the test's folder
  const char* workingFolder;      // relative to the test's folder; "" for the test's folder
  int exitStatus;
  const char* message;   // standard error, an fnmatch pattern; "{T}" as above
  const char* replaced;  // the folder (relative) that now holds the import, or "" for nothing
};

class ImportOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ImportOutput, ReplacesOnlyWhatItMayAndKeepsEverythingElse) {
  // Flow: write a one-entry dictd and a notes file under in/, run setUp, and take a snapshot. Then
  // run the importer, check its status and stderr, and compare every path outside the replaced
  // folder byte for byte.
  const OutputCase& test = GetParam();
  TempFolder temp;
  // Produces in/eng-ita.index, the file that kInput names.
  writeDictd(temp, "in/eng-ita", {{"cat", "cat\ngatto\n"}}, false);
  // A file that is not a dictionary file, which makes in/ a folder the importer must refuse to
  // replace.
  temp.write("in/notes.txt", "someone's notes");
  test.setUp(temp);
  std::vector<std::string> args;
  for (const std::string& arg : test.args) args.push_back(expand(arg, temp.path()));
  const auto before = snapshot(temp.path());

  // An empty workingFolder gives the test folder itself, with a trailing slash.
  const ProcessResult result = importWithin(args, temp.path() + "/" + test.workingFolder);
  EXPECT_EQ(result.exitStatus, test.exitStatus) << result.err;
  const std::string message = expand(test.message, temp.path());
  // fnmatch returns 0 on a match. The '*' in the refusal messages stands for whichever foreign
  // file the importer names.
  EXPECT_EQ(::fnmatch(message.c_str(), result.err.c_str(), 0), 0)
      << "standard error: " << result.err << "expected: " << message;

  const auto after = snapshot(temp.path());
  const std::string replaced = test.replaced;
  for (const auto& [path, bytes] : before) {
    // Paths under the replaced folder may change; every other path must survive with the same
    // bytes.
    if (!replaced.empty() && path.rfind(replaced + "/", 0) == 0) continue;
    const auto kept = after.find(path);
    ASSERT_NE(kept, after.end()) << path << " was lost";
    EXPECT_EQ(kept->second, bytes) << path << " was changed";
  }
  if (replaced.empty()) {
    // With nothing replaced, the whole tree must be unchanged, with no new paths either.
    EXPECT_EQ(after, before);
  } else {
    expectImported(after, replaced);
  }
  for (const auto& [path, bytes] : after) {
    // Names containing ".zefirano-" are the importer's working folders; none may remain after
    // success or refusal.
    if (path.find(".zefirano-") != std::string::npos) ADD_FAILURE() << path << " was left behind";
  }
}

const std::vector<std::string> kInput = {"-e", "{T}/in/eng-ita.index"};

// The input options come after the case's own arguments.
std::vector<std::string> withInput(std::vector<std::string> args) {
  args.insert(args.end(), kInput.begin(), kInput.end());
  return args;
}

void oldFolder(const TempFolder& temp, const std::string& name) {
  // Leaves two dictionary-named files, so the folder looks like an earlier import the importer may
  // replace.
  temp.write(name + "/ei_A.txt", "OLD == vecchio\r\n");
  temp.write(name + "/ei_Q.txt", "");
}

// A 250-byte relative name used as the -o folder.
const std::string kLongName(250, 'd');

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportOutput,
    ::testing::Values(
        OutputCase{"New", [](const TempFolder&) {}, withInput({"-o", "{T}/dizionari"}), "", 0, "",
                   "dizionari"},
        OutputCase{"OlderFolder", [](const TempFolder& folder) { oldFolder(folder, "dizionari"); },
                   withInput({"-o", "{T}/dizionari"}), "", 0, "", "dizionari"},
        OutputCase{"InputsOwnFolder", [](const TempFolder&) {}, withInput({"-o", "{T}/in"}), "", 1,
                   "zefirano-import: {T}/in: holds *, which is not a dictionary file; refusing "
                   "to replace the folder\n",
                   ""},
        OutputCase{"RegularFile",
                   [](const TempFolder& folder) { folder.write("dizionari", "a file"); },
                   withInput({"-o", "{T}/dizionari"}), "", 1,
                   "zefirano-import: {T}/dizionari: not a folder; refusing to replace it\n", ""},
        OutputCase{"TrailingSlash", [](const TempFolder& folder) { oldFolder(folder, "o1"); },
                   withInput({"-o", "o1/"}), "", 0, "", "o1"},
        OutputCase{"Dot", [](const TempFolder& folder) { oldFolder(folder, "o1"); },
                   withInput({"-o", "."}), "o1", 0, "", "o1"},
        OutputCase{"DotInTheInputsFolder", [](const TempFolder&) {}, withInput({"-o", "."}), "in",
                   1,
                   "zefirano-import: .: holds *, which is not a dictionary file; refusing to "
                   "replace the folder\n",
                   ""},
        OutputCase{"ParentRelative",
                   [](const TempFolder& folder) {
                     // With "work" as the working folder, "../x" resolves to the sibling folder x.
                     folder.makeFolder("work");
                     oldFolder(folder, "x");
                   },
                   withInput({"-o", "../x"}), "work", 0, "", "x"},
        OutputCase{"SymbolicLinkIsFollowed",
                   [](const TempFolder& folder) {
                     oldFolder(folder, "real");
                     // The relative target "real" resolves inside the test folder. The import must
                     // land in real, and the link itself must survive unchanged.
                     fs::create_symlink("real", folder.path() + "/dizionari");
                   },
                   withInput({"-o", "{T}/dizionari"}), "", 0, "", "real"},
        OutputCase{"SymbolicLinkToNothing",
                   [](const TempFolder& folder) {
                     // A dangling link is refused, and the message carries the system error.
                     fs::create_symlink("nowhere", folder.path() + "/dizionari");
                   },
                   withInput({"-o", "{T}/dizionari"}), "", 1,
                   "zefirano-import: {T}/dizionari: a symbolic link to nothing usable (No such "
                   "file or directory); refusing to follow it\n",
                   ""},
        OutputCase{"SymbolicLinkToTheInputs",
                   [](const TempFolder& folder) {
                     // The link leads to in/, which holds non-dictionary files, so the refusal
                     // names one of them.
                     fs::create_symlink("in", folder.path() + "/dizionari");
                   },
                   withInput({"-o", "{T}/dizionari"}), "", 1,
                   "zefirano-import: {T}/dizionari: holds *, which is not a dictionary file; "
                   "refusing to replace the folder\n",
                   ""},
        OutputCase{"ForeignFile",
                   [](const TempFolder& folder) {
                     oldFolder(folder, "dizionari");
                     // One foreign file is enough to refuse the whole folder.
                     folder.write("dizionari/LEGGIMI", "read me");
                   },
                   withInput({"-o", "{T}/dizionari"}), "", 1,
                   "zefirano-import: {T}/dizionari: holds LEGGIMI, which is not a dictionary "
                   "file; refusing to replace the folder\n",
                   ""},
        OutputCase{"SubfolderNamedLikeAFile",
                   [](const TempFolder& folder) {
                     oldFolder(folder, "dizionari");
                     // A dictionary file name on a folder is refused even though the name is
                     // valid.
                     folder.write("dizionari/ei_B.txt/kept", "kept");
                   },
                   withInput({"-o", "{T}/dizionari"}), "", 1,
                   "zefirano-import: {T}/dizionari: holds ei_B.txt, which is not a dictionary "
                   "file; refusing to replace the folder\n",
                   ""},
        OutputCase{"LinkNamedLikeAFile",
                   [](const TempFolder& folder) {
                     oldFolder(folder, "dizionari");
                     // A symbolic link that carries a dictionary file name is refused as well.
                     fs::create_symlink("../in/notes.txt", folder.path() + "/dizionari/ei_N.txt");
                   },
                   withInput({"-o", "{T}/dizionari"}), "", 1,
                   "zefirano-import: {T}/dizionari: holds ei_N.txt, which is not a dictionary "
                   "file; refusing to replace the folder\n",
                   ""},
        OutputCase{"SupplementInside",
                   [](const TempFolder& folder) {
                     oldFolder(folder, "dizionari");
                     // Replacing the folder would destroy the supplement, so the importer refuses
                     // before reading further.
                     folder.write("dizionari/ei_S.txt", "SUN == sole\n");
                   },
                   withInput({"-o", "{T}/dizionari", "-s", "{T}/dizionari/ei_S.txt"}), "", 1,
                   "zefirano-import: {T}/dizionari/ei_S.txt: lies inside the output folder "
                   "{T}/dizionari; refusing to replace it\n",
                   ""},
        OutputCase{"EmptyIndex",
                   [](const TempFolder& folder) {
                     oldFolder(folder, "dizionari");
                     // An index with no entries is an error, and the old folder stays.
                     writeDictd(folder, "in/empty", {}, false);
                   },
                   {"-o", "{T}/dizionari", "-e", "{T}/in/empty.index"},
                   "",
                   1,
                   "zefirano-import: {T}/in/empty.index: no entries\n",
                   ""},
        OutputCase{"LongName", [](const TempFolder& folder) { oldFolder(folder, kLongName); },
                   withInput({"-o", kLongName}), "", 0, "", kLongName.c_str()},
        OutputCase{"RootFolder", [](const TempFolder&) {}, withInput({"-o", "/"}), "", 1,
                   "zefirano-import: /: refusing to replace the root folder\n", ""}),
    testing::CaseName());

// Special files as importer inputs: each refused at once with its message.
struct SpecialInput {
  const char* name;
  const char* file;  // which input is special: "d.index" or "d.dict"
  const char* kind;  // "fifo", "socket", "zero"
  const char* reason;
};

class ImportSpecialInput : public ::testing::TestWithParam<SpecialInput> {};

// One input is swapped for a special file. The importer must refuse within 5 seconds, well under
// the 20-second timeout, and must not create out.
TEST_P(ImportSpecialInput, IsRefusedAtOnce) {
  const SpecialInput& special = GetParam();
  TempFolder temp;
  temp.write("d.index", "cat\tA\tK\n");
  temp.write("d.dict", "cat\ngatto\n");
  const std::string path = temp.path() + "/" + special.file;
  // The regular file goes first so the special one can take its name.
  fs::remove(path);
  const std::string kind = special.kind;
  if (kind == "fifo") {
    // Opening a FIFO to read blocks until a writer appears, so an importer that opens it fails the
    // time check.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  } else if (kind == "socket") {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most size - 1 bytes into the zeroed struct, so the path stays zero-terminated.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  } else {
    // Reads from /dev/zero never end; the importer must follow the link and see a device.
    fs::create_symlink("/dev/zero", path);
  }
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult result =
      importWithin({"-o", temp.path() + "/out", "-e", temp.path() + "/d.index"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "zefirano-import: " + path + special.reason + "\n");
  EXPECT_FALSE(fs::exists(temp.path() + "/out"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportSpecialInput,
    ::testing::Values(
        SpecialInput{"FifoIndex", "d.index", "fifo", ": a FIFO, not a regular file"},
        SpecialInput{"SocketIndex", "d.index", "socket", ": a socket, not a regular file"},
        SpecialInput{"DevZeroIndex", "d.index", "zero", ": a device, not a regular file"},
        SpecialInput{"FifoDict", "d.dict", "fifo", ": a FIFO, not a regular file"},
        SpecialInput{"SocketDict", "d.dict", "socket", ": a socket, not a regular file"},
        SpecialInput{"DevZeroDict", "d.dict", "zero", ": a device, not a regular file"}),
    testing::CaseName());

// A dictionary big enough that an import takes a while: entries w0..w(count-1), each with one
// sense that carries tag.
std::string writeLargeDictd(const TempFolder& temp, const std::string& name, int count,
                            const std::string& tag) {
  // Each entry wN carries the sense "senso <tag> N", so the imported text shows which dictionary
  // produced it.
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string word = "w" + std::to_string(i);
    entries.push_back({word, word + "\nsenso " + tag + " " + std::to_string(i) + "\n"});
  }
  return writeDictd(temp, name, entries, true);
}

pid_t spawnImport(const std::vector<std::string>& args) {
  std::vector<std::string> all = {importer()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into all, which must live until posix_spawn has returned.
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output and error go to /dev/null.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // argv[0] is used as the path itself, with no PATH search. A spawn failure gives -1.
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

TEST(ImportInterrupted, TerminatedAtAnyMomentLeavesTheOldOrTheNewFolderWholeAndNothingElse) {
  TempFolder temp;
  const std::string index = writeLargeDictd(temp, "in/big", 150000, "nuovo");
  const std::string out = temp.path() + "/dizionari";
  temp.write("dizionari/ei_W.txt", "OLD == vecchio\r\n");
  const auto old = snapshot(out);
  // A finished import into another folder gives the exact "new" state that each interrupted run is
  // compared with.
  ASSERT_EQ(runProcess(importer(), {"-o", temp.path() + "/complete", "-e", index}).exitStatus, 0);
  const auto complete = snapshot(temp.path() + "/complete");
  int killed = 0;
  int finished = 0;
  // Delays run from 0 to 1200 ms in steps of 60, at most 21 runs. The loop ends early once there
  // are 8 kills and at least one finished run.
  for (int delay = 0; delay <= 1200 && (killed < 8 || finished == 0); delay += 60) {
    const pid_t pid = spawnImport({"-o", out, "-e", index});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ::kill(pid, delay % 120 == 0 ? SIGTERM : SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A run that handles the signal and exits non-zero counts as neither killed nor finished.
    if (WIFSIGNALED(status)) ++killed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++finished;
    const auto now = snapshot(out);
    EXPECT_TRUE(now == old || now == complete) << "after " << delay << " ms";
    EXPECT_EQ(temporaryFolders(temp.path()), std::vector<std::string>{}) << delay << " ms";
    // After a completed run the old folder is restored, so the next run again replaces old
    // content.
    if (now == complete)
      fs::remove_all(out), temp.write("dizionari/ei_W.txt", "OLD == vecchio\r\n");
  }
  // Without at least 4 signal deaths, every run ended before its signal and nothing was tested.
  EXPECT_GE(killed, 4) << "the imports ended before the signals came: nothing was tested";
}

// SIGKILL cannot be caught, so killed runs may leave working folders behind; the next normal
// import must clear them all.
TEST(ImportInterrupted, ATemporaryFolderLeftByAKilledImportIsClearedByTheNext) {
  TempFolder temp;
  const std::string index = writeLargeDictd(temp, "in/big", 150000, "nuovo");
  const std::string out = temp.path() + "/dizionari";
  // Three runs, each killed after 100, 200 and 300 ms.
  for (int delay : {100, 200, 300}) {
    const pid_t pid = spawnImport({"-o", out, "-e", index});
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  const ProcessResult result = runProcess(importer(), {"-o", out, "-e", index});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(temporaryFolders(temp.path()), std::vector<std::string>{});
}

TEST(ImportAlongside, LookupsNeverFindTheFolderMissingOrHalfWritten) {
  TempFolder temp;
  const std::string first = writeLargeDictd(temp, "in/first", 20000, "uno");
  const std::string second = writeLargeDictd(temp, "in/second", 20000, "due");
  const std::string out = temp.path() + "/dizionari";
  ASSERT_EQ(runProcess(importer(), {"-o", out, "-e", first}).exitStatus, 0);
  // The two whole versions of ei_W.txt; every read below must match one of them exactly.
  const std::string firstFile = readFile(out + "/ei_W.txt");
  ASSERT_EQ(runProcess(importer(), {"-o", out, "-e", second}).exitStatus, 0);
  const std::string secondFile = readFile(out + "/ei_W.txt");

  std::atomic<bool> running = true;
  std::atomic<int> reads = 0;
  std::atomic<int> failures = 0;
  std::thread reader([&] {
    while (running) {
      std::ifstream in(out + "/ei_W.txt", std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      // A missing file makes the stream fail without reaching eof, so a moment with no folder
      // counts as a failure.
      if (!in.good() && !in.eof()) {
        ++failures;
      } else if (bytes != firstFile && bytes != secondFile) {
        ++failures;
      }
      ++reads;
    }
  });
  for (int i = 0; i < 12; ++i) {
    // Even rounds import first and odd rounds second. The folder starts as second, so every round
    // changes the content.
    const ProcessResult result = runProcess(importer(), {"-o", out, "-e", i % 2 ? second : first});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
  }
  running = false;
  reader.join();
  // The reader must have run more times than there were imports.
  EXPECT_GT(reads, 12);
  EXPECT_EQ(failures, 0) << "of " << reads << " reads";
}

TEST(ImportAlongside, ImportsIntoOneFolderTakeTurns) {
  TempFolder temp;
  std::vector<std::string> indexes;
  for (const char* tag : {"uno", "due", "tre"})
    indexes.push_back(writeLargeDictd(temp, std::string("in/") + tag, 30000, tag));
  const std::string out = temp.path() + "/dizionari";
  std::vector<ProcessResult> results(indexes.size());
  std::vector<std::thread> imports;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    imports.emplace_back([&, i] {
      // Three imports start together on one folder; the 60-second timeout turns a deadlock into a
      // failure.
      results[i] = runProcess("/usr/bin/timeout", {"60", importer(), "-o", out, "-e", indexes[i]});
    });
  }
  for (std::thread& import : imports) import.join();
  for (const ProcessResult& result : results) {
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // A waiting import may say so on stderr and must still succeed.
    EXPECT_TRUE(result.err.empty() || result.err == "zefirano-import: " + out +
                                                        ": another import is writing it; waiting\n")
        << result.err;
  }
  const std::string written = readFile(out + "/ei_W.txt");
  // The final file comes whole from exactly one of the three dictionaries.
  EXPECT_TRUE(written.find("senso uno 0") != std::string::npos ||
              written.find("senso due 0") != std::string::npos ||
              written.find("senso tre 0") != std::string::npos);
  EXPECT_EQ(temporaryFolders(temp.path()), std::vector<std::string>{});
}

TEST(ImportReport, ALostReportIsAFailure) {
  TempFolder temp;
  const std::string index = writeDictd(temp, "in/d", {{"cat", "cat\ngatto\n"}}, false);
  // With sh -c, the importer path becomes $0 and the remaining arguments become "$@". Writes to
  // /dev/full fail with ENOSPC, and the importer must report that and exit 1.
  const ProcessResult result = runProcess(
      "/bin/sh",
      {"-c", "exec \"$0\" \"$@\" >/dev/full", importer(), "-o", temp.path() + "/out", "-e", index});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "zefirano-import: standard output: No space left on device\n");
  const ProcessResult help =
      runProcess("/bin/sh", {"-c", "exec \"$0\" --help >/dev/full", importer()});
  EXPECT_EQ(help.exitStatus, 1);
  EXPECT_EQ(help.err, "zefirano-import: standard output: No space left on device\n");
}

TEST(ImportReport, AnOldFolderThatCannotBeRemovedIsOnlyAWarning) {
  // An unprivileged user may exchange the folders but not empty the old one, which it cannot
  // write.
  TempFolder temp;
  // Mode 0777, so the other user can rename entries in the test folder.
  fs::permissions(temp.path(), fs::perms::all);
  const std::string index = writeDictd(temp, "in/d", {{"cat", "cat\ngatto\n"}}, false);
  temp.write("dizionari/ei_A.txt", "OLD == vecchio\r\n");
  // Mode 0755: user 65534 can read the old folder but cannot delete ei_A.txt inside it.
  fs::permissions(temp.path() + "/dizionari", fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);
  const std::string copy = testing::copyForOtherUsers(importer(), temp.path());
  const ProcessResult result =
      runProcess("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", copy,
                                      "-o", temp.path() + "/dizionari", "-e", index});
  // Without root, setpriv cannot change user, so the run above is left unchecked.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  // The old folder stays under a ".dizionari.zefirano-" name with only a warning, and the exit
  // status is 0.
  EXPECT_EQ(::fnmatch(("zefirano-import: warning: " + temp.path() +
                       "/.dizionari.zefirano-*: cannot remove the old folder: Permission denied\n")
                          .c_str(),
                      result.err.c_str(), 0),
            0)
      << result.err;
  // The new folder is in place despite the warning.
  EXPECT_EQ(readFile(temp.path() + "/dizionari/ei_C.txt"), "CAT == gatto\r\n");
}

TEST(ImportSupplement, ItsEntriesReplaceTheDictdSensesWithItsErrorsByLine) {
  TempFolder temp;
  const std::string index = writeDictd(
      temp, "in/d",
      {{"cat", "cat\n1. gatto\n2. micio\n"}, {"it", "it\nesso\n"}, {"dog", "dog\ncane\n"}}, true);
  const std::string supplement =
      temp.write("in/supplemento.txt",
                 "# parole comuni\nIT == esso; lo; la\nCAT == micio; felino\n\nWHO == chi\n");
  const std::string out = temp.path() + "/dizionari";
  ProcessResult result = runProcess(importer(), {"-s", supplement, "-o", out, "-e", index});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(readFile(out + "/ei_C.txt"), "CAT == micio; felino\r\n");
  EXPECT_EQ(readFile(out + "/ei_D.txt"), "DOG == cane\r\n");
  EXPECT_EQ(readFile(out + "/ei_I.txt"), "IT == esso; lo; la\r\n");
  EXPECT_EQ(readFile(out + "/ei_W.txt"), "WHO == chi\r\n");

  const auto before = snapshot(out);
  const std::string bad =
      temp.write("in/cattivo.txt", "IT == esso\nTHEM == loro\nWHY == perch\xE9\n");
  result = runProcess(importer(), {"-o", out, "-e", index, "-s", bad});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "zefirano-import: " + bad + ":3: invalid UTF-8 at byte 13\n");
  // A rejected supplement leaves the output exactly as it was.
  EXPECT_EQ(snapshot(out), before);
}

}  // namespace
}  // namespace zefirano

namespace zefirano {
namespace {

// The reviewed corrections decide the dictd lines no supplement has; a malformed file is an
// error by line, and nothing changes.
TEST(ImportCorrections, KeepReplaceOrDropTheDictdLinesNoSupplementHas) {
  TempFolder temp;
  const std::string index = writeDictd(temp, "in/d",
                                       {{"cat", "cat\ngatto\n"},
                                        {"handlebars", "handlebars\nremo\n"},
                                        {"frindge", "frindge\nfrangia\n"},
                                        {"tea", "tea\nt\xC3\xA8\n"},
                                        {"dog", "dog\ncane\n"}},
                                       false);
  const std::string supplement = temp.write("in/s.txt", "DOG == cane; segugio\n");
  // "= CAT" keeps the dictd line and "HANDLEBARS == manubrio" replaces it. "- FRINDGE # ..." drops
  // its line with a reason, and TEA appears nowhere, so it is left out.
  const std::string corrections = temp.write(
      "in/c.txt", "# reviewed\n= CAT\nHANDLEBARS == manubrio\n- FRINDGE # misspelt headword\n");
  const std::string out = temp.path() + "/dizionari";
  ProcessResult result =
      runProcess(importer(), {"-o", out, "-e", index, "-s", supplement, "-c", corrections});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(readFile(out + "/ei_C.txt"), "CAT == gatto\r\n");
  EXPECT_EQ(readFile(out + "/ei_H.txt"), "HANDLEBARS == manubrio\r\n");
  // A dropped headword leaves its file empty.
  EXPECT_EQ(readFile(out + "/ei_F.txt"), "");
  EXPECT_EQ(readFile(out + "/ei_T.txt"), "");  // not reviewed
  EXPECT_EQ(readFile(out + "/ei_D.txt"), "DOG == cane; segugio\r\n");
  // One each: CAT kept, HANDLEBARS corrected, FRINDGE dropped, TEA left out. DOG comes from the
  // supplement and is in none of these counts.
  EXPECT_NE(result.out.find("1 kept, 1 corrected, 1 dropped on review, 1 left out unreviewed"),
            std::string::npos)
      << result.out;

  // Headwords are compared as the dictionary keys them, cleaned as a selection: decisions on
  // one headword written two ways contradict each other.
  const auto before = snapshot(out);
  struct {
    const char* option;
    const char* bytes;
    const char* error;  // after "FILE:"
  } const bad[] = {
      {"-c", "- CAT\n", "1: a dropped line needs its reason after \" # \""},
      {"-c", "= CAT\n= CAT\n", "2: CAT is named twice (first on line 1)"},
      {"-c", "# ok\n= cat\n- CAT # not a cat\n", "3: CAT is named twice (first on line 2)"},
      {"-c", "= CAT.\nCAT == gatto\n", "2: CAT is named twice (first on line 1)"},
      {"-c", "= Cat  \n= cAT?!\n", "2: CAT is named twice (first on line 1)"},
      {"-c", "= CAT == gatto\n", "1: a kept line names its headword alone, without \" == \""},
      {"-c", "- CAT == gatto # wrong\n",
       "1: a dropped line names its headword alone, without \" == \""},
      {"-c", "= ...\n", "1: '...' names no headword"},
      {"-c", "CAT gatto\n", "1: missing separator \" == \""},
      {"-s", "CAT == gatto\n?! == punti\n", "2: '?!' names no headword"},
  };
  // Each bad file overwrites in/bad.txt, and the output must stay unchanged after every refusal.
  for (const auto& test : bad) {
    const std::string file = temp.write("in/bad.txt", test.bytes);
    // The option is -c for the corrections rows and -s for the last row.
    result = runProcess(importer(), {"-o", out, "-e", index, test.option, file});
    EXPECT_EQ(result.exitStatus, 1) << test.bytes;
    EXPECT_EQ(result.err, "zefirano-import: " + file + ":" + test.error + "\n") << test.bytes;
    EXPECT_EQ(snapshot(out), before) << test.bytes;
  }
}

}  // namespace
}  // namespace zefirano
