// SPDX-License-Identifier: GPL-3.0-or-later
// The window's memory over many lookups: F2 with the sweep ticked, again and again in one window
// under the offscreen platform, on the dictionary beside this program (the project's sample,
// copied there by the build). Prints the resident set and the heap in use after 10 lookups and
// after every further 100, so that growth shows as a trend rather than as one figure.
// Usage: window_memory [LOOKUPS]   (default 1000)
#include <malloc.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/mainwindow.h"
#include "app/textpane.h"
#include "app/zefiranoapplication.h"

using zefirano::MainWindow;

namespace {

// The resident set of this process in KiB, from /proc/self/status.
long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// The bytes the allocator has handed out and not had back.
double heapInUseKiB() {
  return double(mallinfo2().uordblks) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int lookups = argc > 1 ? std::atoi(argv[1]) : 1000;
  zefirano::ZefiranoApplication application(argc, argv);
  MainWindow form;
  form.show();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 200) QCoreApplication::processEvents();
  form.sweepBox()->setChecked(true);

  const QStringList words = {"cat", "a", "education", "qqqz", "the", "e"};
  std::printf("%8s %14s %16s %14s\n", "lookups", "resident_KiB", "heap_in_use_KiB", "result_lines");
  std::printf("%8d %14ld %16.1f %14s\n", 0, residentKiB(), heapInUseKiB(), "-");
  for (int done = 1; done <= lookups; ++done) {
    form.sourcePane()->setPlainText(words[done % words.size()]);
    form.sourcePane()->selectAll();
    form.translateAction()->trigger();
    QCoreApplication::processEvents();  // the repaint that shows the results
    if (done == 10 || done % 100 == 0) {
      std::printf("%8d %14ld %16.1f %14d\n", done, residentKiB(), heapInUseKiB(),
                  form.resultPane()->displayedLineCount());
    }
  }
  return 0;
}
