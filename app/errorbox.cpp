// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/errorbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace zefirano {

QString errorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

void showErrorBox(const QString& message) {
  // A window holding the mouse would keep it from the box.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  QWidget* active = QApplication::activeWindow();
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                  errorBoxText(message), QMessageBox::Ok, active);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  if (active != nullptr) active->activateWindow();
}

void showMessage(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), message,
                  QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace zefirano
