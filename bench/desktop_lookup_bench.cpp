// SPDX-License-Identifier: GPL-3.0-or-later
// The latency of the desktop-wide lookup: from starting `zefirano --lookup WORD` to the result
// shown in the pane of the window already open, with the window in this process (offscreen
// unless QT_QPA_PLATFORM says otherwise). For comparison, the same timing of
// `zefirano --version`, which starts the program and ends: the part that process start-up
// alone takes. The two are interleaved, since whole-process times drift between runs.
//
// Usage: desktop_lookup_bench [RUNS [DICTIONARY_FOLDER]]
// The defaults: 40 runs, the default dictionary beside the built programs.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/desktoplookup.h"
#include "app/instancechannel.h"
#include "app/mainwindow.h"
#include "app/textpane.h"
#include "app/zefiranoapplication.h"
#include "channel/channelsocket.h"

using zefirano::MainWindow;

namespace {

const char* const kWords[] = {"cat", "dog", "house", "water", "book", "tree", "bread", "run"};

struct Figures {
  std::vector<double> ms;

  double at(double fraction) {
    std::sort(ms.begin(), ms.end());
    return ms[static_cast<std::size_t>(fraction * static_cast<double>(ms.size() - 1) + 0.5)];
  }
  void print(const char* what) {
    std::printf("%-44s median %6.1f ms  p10 %6.1f  p90 %6.1f  min %6.1f  (%zu runs)\n", what,
                at(0.5), at(0.1), at(0.9), at(0.0), ms.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const std::string dictionary = argc > 2 ? argv[2] : ZEFIRANO_BIN_FOLDER "/dizionari";
  const QString program = QStringLiteral(ZEFIRANO_BIN_FOLDER "/zefirano");

  int one = 1;
  char* name[] = {argv[0], nullptr};
  zefirano::ZefiranoApplication application(one, name);
  // A channel of its own, away from any window the user has open; set once the application has
  // reached its display, which a Wayland platform finds in the same folder.
  QTemporaryDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
  MainWindow form;
  form.setDictionaryFolder(dictionary);

  QElapsedTimer clock;
  QEventLoop waiting;
  bool answered = false;
  zefirano::InstanceChannel channel([&](const zefirano::Request& request) {
    zefirano::answerRequest(&form, request);
    form.repaint();  // the result on screen, not only in the pane's document
    answered = true;
    waiting.quit();
  });
  if (!channel.listen(QString::fromStdString(zefirano::channelPlaceForThisSession().path))) {
    std::fprintf(stderr, "desktop_lookup_bench: cannot listen\n");
    return 1;
  }
  form.show();
  QTimer::singleShot(300, &waiting, &QEventLoop::quit);
  waiting.exec();  // shown, activated and maximised

  Figures lookups;
  Figures handOver;  // until the sending process has ended
  Figures versions;
  for (int run = 0; run < runs; ++run) {
    const QString word = QString::fromLatin1(kWords[run % std::size(kWords)]);
    QProcess sender;
    answered = false;
    clock.start();
    sender.start(program, {QStringLiteral("--lookup"), word});
    QTimer::singleShot(10000, &waiting, &QEventLoop::quit);
    if (!answered) waiting.exec();
    const double shown = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    sender.waitForFinished(10000);
    const double ended = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!answered || sender.exitCode() != 0 || form.resultPane()->toPlainText().isEmpty()) {
      std::fprintf(stderr, "desktop_lookup_bench: no result for %s\n", qPrintable(word));
      return 1;
    }
    lookups.ms.push_back(shown);
    handOver.ms.push_back(ended);

    QProcess version;
    clock.start();
    version.start(program, {QStringLiteral("--version")});
    version.waitForFinished(10000);
    versions.ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  std::printf("dictionary: %s\n", dictionary.c_str());
  lookups.print("start of `zefirano --lookup` to result shown");
  handOver.print("start of `zefirano --lookup` to its end");
  versions.print("`zefirano --version`, whole process");
  return 0;
}
