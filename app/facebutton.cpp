// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/facebutton.h"

#include <QKeyEvent>
#include <QPainter>

namespace zefirano {

FaceButton::FaceButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // Neither default nor auto-default, so an Enter pressed in another widget of the same dialog
  // never clicks this button.
  setAutoDefault(false);
  setDefault(false);
}

void FaceButton::keyPressEvent(QKeyEvent* event) {
  // Only a plain Return or Enter clicks; with a modifier the key goes on to QPushButton.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    animateClick();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void FaceButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!hasFocus()) return;
  // The focus rectangle is drawn 4 pixels inside the edge.
  QPainter painter(this);
  QPen pen(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
  painter.setPen(pen);
  painter.drawRect(rect().adjusted(4, 4, -5, -5));
}

}  // namespace zefirano
