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
  // On Wayland the window's app id: the desktop entry and the icon it names are found by it.
  setDesktopFileName(QStringLiteral(ZEFIRANO_APP_ID));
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
