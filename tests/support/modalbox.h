// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window's modal boxes in tests, as a user would.
#pragma once

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QTimer>

namespace zefirano::test {

// Closes the next modal box as a user would, keeping what it showed. It stops looking when it
// goes out of scope, so a box that never came cannot disturb a later test.
struct ModalBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QWidget* parent = nullptr;
  int width = 0;
  QFont font;
  bool seen = false;
  QTimer poll;

  void closeWhenShown() {
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      poll.stop();
      seen = true;
      parent = box->parentWidget();
      width = box->width();
      font = box->font();
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      box->accept();
    });
    poll.start();
  }
};

// Returns the control of window whose objectName is name (the window's described names: Memo1,
// Memo2, raduci1, ...); ends the test program when there is none.
template <class Control>
Control* controlNamed(const QObject* window, const char* name) {
  auto* control = window->findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("the window has no control %s of that type", name);
  return control;
}

}  // namespace zefirano::test
