// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktoplookup.h"

#include <QApplication>
#include <QWidget>
#include <exception>

#include "app/errorbox.h"
#include "app/mainwindow.h"

namespace zefirano {

void bringForward(QWidget* window) {
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    // A Wayland client may not take the focus: the compositor marks the window instead.
    QApplication::alert(window);
    return;
  }
  window->raise();
  window->activateWindow();
}

void answerRequest(MainWindow* form, const Request& request) {
  bringForward(form);
  // The lookup runs here, from the channel, not from a key: its errors are shown here.
  try {
    if (request.kind == RequestKind::kSelection) {
      form->lookUpSelection();
    } else {
      form->lookUpText(QString::fromStdString(request.text));
    }
  } catch (const std::exception& error) {
    showLookupError(error);
  }
}

}  // namespace zefirano
