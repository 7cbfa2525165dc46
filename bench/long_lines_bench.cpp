// SPDX-License-Identifier: GPL-3.0-or-later
// long_lines_bench: sweeps whose matches are very long lines. Measures the peak memory of
// zefirano-lookup --sweep and of the window (offscreen) when 50 lines of 20 MB match, and how
// long the window's event loop is held when the results are 38 lines of about 64 KiB, with
// blanks and without.
//
// Each case runs in a child process, measured with wait4; the window's cases run this program
// itself in its window mode. Every program given is measured, so that two builds compare.
// Usage: long_lines_bench [ZEFIRANO_LOOKUP...] [-- RUNS]
//        long_lines_bench --window DIR SELECTION   (the window's mode, one lookup)
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/textpane.h"
#include "app/zefiranoapplication.h"
#include "lookup/dictionaryfolder.h"

using zefirano::MainWindow;

namespace {

namespace fs = std::filesystem;

// Writes a dictionary folder: every file of the sweep, empty but for ei_A.txt, which holds
// count lines "ACAT == " and then body, after one line that does not match.
void writeDictionary(const std::string& folder, int count, const std::string& body) {
  fs::create_directories(folder);
  for (unsigned char initial : zefirano::kSweepInitials) {
    std::ofstream(folder + "/" + zefirano::DictionaryFolder::fileName(initial), std::ios::binary);
  }
  std::ofstream out(folder + "/ei_A.txt", std::ios::binary);
  out << "ABACUS == abaco\r\n";
  for (int i = 0; i < count; ++i) out << "ACAT == " << body << "\r\n";
  std::ofstream(folder + "/ei_C.txt", std::ios::binary) << "CAT == gatto\r\n";
}

// A text of about size bytes: words of eight letters, separated by blanks or not.
std::string words(std::size_t size, bool blanks) {
  std::string text;
  text.reserve(size + 9);
  for (std::size_t i = 0; text.size() < size; ++i) {
    if (blanks && !text.empty()) text += ' ';
    text += "parola" + std::to_string(10 + i % 90);
  }
  text.resize(size);
  return text;
}

// The window's mode: one F2 with the sweep ticked. Prints the longest time the event loop was
// held and the time until the results were shown and the loop idle again.
int runWindow(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  zefirano::ZefiranoApplication application(argc, argv);
  MainWindow form;
  form.setDictionaryFolder(argv[2]);
  form.show();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 200) QCoreApplication::processEvents();
  form.sweepBox()->setChecked(true);
  form.sourcePane()->setPlainText(QString::fromUtf8(argv[3]));
  form.sourcePane()->selectAll();

  // A tick every 10 ms: the longest gap between ticks is the longest the loop was held.
  QElapsedTimer clock;
  qint64 lastTick = 0;
  qint64 longestHold = 0;
  qint64 lastChange = 0;
  int lastCount = -1;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longestHold = std::max(longestHold, now - lastTick);
    lastTick = now;
    const int count = form.resultPane()->blockCount();
    if (count != lastCount) {
      lastCount = count;
      lastChange = now;
    }
    // Shown and settled: nothing changed for half a second.
    if (now - lastChange > 500) QCoreApplication::quit();
  });
  clock.start();
  ticks.start(10);
  QTimer::singleShot(0, [&] { form.translateAction()->trigger(); });
  QCoreApplication::exec();
  std::printf("%lld %lld %d\n", static_cast<long long>(longestHold),
              static_cast<long long>(lastChange), form.resultPane()->blockCount());
  return 0;
}

struct Measure {
  long maxRssKb = 0;
  double seconds = 0;
  std::string output;  // the window mode's line
};

Measure run(const std::vector<std::string>& args, bool keepOutput) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::dup2(keepOutput ? pipeFds[1] : ::open("/dev/null", O_WRONLY), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  Measure measure;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    measure.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  measure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measure.maxRssKb = usage.ru_maxrss;
  return measure;
}

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--window") == 0) return runWindow(argc, argv);
  std::vector<std::string> programs;
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[i + 1]));
      break;
    }
    programs.push_back(fs::absolute(argv[i]).string());
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  std::string folder = (fs::temp_directory_path() / "zefirano-long-lines-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return 1;
  // Written by a child, so that this process stays small.
  const pid_t writer = ::fork();
  if (writer == 0) {
    writeDictionary(folder + "/huge", 50, std::string(20 << 20, 'x'));
    writeDictionary(folder + "/wide", 38, words(65000, false));
    writeDictionary(folder + "/wide-blanks", 38, words(65000, true));
    ::_exit(0);
  }
  ::waitpid(writer, nullptr, 0);

  std::printf("%-44s %-24s %12s %10s %10s\n", "case", "program", "peak RSS KB", "seconds",
              "held ms");
  struct Case {
    const char* name;
    const char* dictionary;
    bool lookupPrograms;
  };
  const Case cases[] = {
      {"sweep, 50 matching lines of 20 MB", "huge", true},
      {"sweep, 38 result lines of 64 KiB, no blanks", "wide", false},
      {"sweep, 38 result lines of 64 KiB, blanks", "wide-blanks", false},
  };
  for (const Case& test : cases) {
    const std::string dictionary = folder + "/" + test.dictionary;
    if (test.lookupPrograms) {
      for (const std::string& program : programs) {
        std::vector<long> rss;
        std::vector<double> seconds;
        for (int r = 0; r < runs; ++r) {
          const Measure measure = run({program, "--sweep", "-d", dictionary, "cat"}, false);
          rss.push_back(measure.maxRssKb);
          seconds.push_back(measure.seconds);
        }
        std::printf("%-44s %-24s %12ld %10.2f %10s\n", test.name,
                    fs::path(program).filename().c_str(), median(rss), median(seconds), "-");
      }
    }
    std::vector<long> rss;
    std::vector<double> seconds;
    std::vector<long> held;
    for (int r = 0; r < runs; ++r) {
      const Measure measure = run({self, "--window", dictionary, "cat"}, true);
      rss.push_back(measure.maxRssKb);
      seconds.push_back(measure.seconds);
      held.push_back(std::atol(measure.output.c_str()));
    }
    std::printf("%-44s %-24s %12ld %10.2f %10ld\n", test.name, "window (offscreen)", median(rss),
                median(seconds), median(held));
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
