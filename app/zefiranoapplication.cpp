// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/zefiranoapplication.h"

#include <exception>

#include "app/errorbox.h"
#include "app/terminationsignal.h"
#include "zefirano/version.h"

namespace zefirano {

ZefiranoApplication::ZefiranoApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("zefirano"));
  setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
  setApplicationVersion(QStringLiteral(ZEFIRANO_VERSION));
  new TerminationSignal(this);
}

bool ZefiranoApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    showErrorBox(QString::fromUtf8(error.what()));
  } catch (...) {
    showErrorBox(QStringLiteral("Unknown error"));
  }
  return true;
}

}  // namespace zefirano
