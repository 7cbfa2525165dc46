// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktoplookup.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <exception>

#include "app/errorbox.h"
#include "app/tform1.h"
#include "channel/channelsocket.h"

namespace zefirano {

namespace {

// How long a new process waits for the open window to take its request.
constexpr int kSendTimeoutMs = 10000;

}  // namespace

std::optional<int> handToRunningWindow(const std::string& channelPath, const Request& request) {
  switch (sendRequest(channelPath, request, kSendTimeoutMs)) {
    case SendOutcome::taken:
      return 0;
    case SendOutcome::noInstance:
      return std::nullopt;
    case SendOutcome::refused:
      std::fputs("zefirano: the open window refused the lookup (too many waiting)\n", stderr);
      return 1;
    case SendOutcome::failed:
      break;
  }
  std::fprintf(stderr, "zefirano: the open window does not answer at %s\n", channelPath.c_str());
  return 1;
}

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

void answerRequest(TForm1* form, const Request& request) {
  bringForward(form);
  // The lookup runs here, from the channel, not from a key: its errors are shown here.
  try {
    if (request.kind == RequestKind::selection) {
      form->lookUpSelection();
    } else {
      form->lookUpText(QString::fromStdString(request.text));
    }
  } catch (const std::exception& error) {
    showErrorBox(QString::fromUtf8(error.what()));
  }
}

}  // namespace zefirano
