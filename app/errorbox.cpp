// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/errorbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

#include "base/commandline.h"
#include "lookup/ioerror.h"

namespace zefirano {

namespace {

// The window a box is centred on: the active window, or else the program's main window. A box
// with no parent window is placed anywhere on Wayland, where only a transient child is centred.
QWidget* ownerWindow(QWidget* parent) {
  if (parent != nullptr) return parent->window();
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowType() == Qt::Window) return window;
  }
  return nullptr;
}

// A box is at least wide enough for the window manager to show its whole caption beside its
// icon and buttons: a message box otherwise fits its text alone, and a short message cuts the
// caption.
void fitCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  QFont captionFont = box.font();
  captionFont.setBold(true);
  const QFontMetrics caption(captionFont);
  const int width = caption.horizontalAdvance(box.windowTitle()) + 8 * caption.height();
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QString errorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

void showErrorBox(const QString& message, QWidget* parent) {
  // A window holding the mouse would keep it from the box.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  QWidget* owner = ownerWindow(parent);
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                  errorBoxText(message), QMessageBox::Ok, owner);
  box.setWindowModality(Qt::ApplicationModal);
  fitCaption(box);
  box.exec();
  if (owner != nullptr) owner->activateWindow();
}

void showMessage(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), message,
                  QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  fitCaption(box);
  box.exec();
}

void showLookupError(const std::exception& error, QWidget* parent) {
  if (const auto* ioError = dynamic_cast<const IoError*>(&error);
      ioError && !ioError->path().empty()) {
    cli::printError(cli::kLauncherProgram, ioError->path() + ": " + error.what());
  }
  showErrorBox(QString::fromUtf8(error.what()), parent);
}

}  // namespace zefirano
