// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/linklabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

LinkLabel::LinkLabel(const QString& address, QWidget* parent)
    : QLabel(address, parent),
      opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  showColour();
}

void LinkLabel::open() {
  const QString address = text().trimmed();
  if (address.isEmpty()) return;
  // A failure shows nothing: the label simply stays as it was.
  if (opener_(QUrl::fromUserInput(address)) && !visited_) {
    visited_ = true;
    showColour();
    repaint();
  }
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    open();
    event->accept();
    return;
  }
  QLabel::mousePressEvent(event);
}

void LinkLabel::showColour() {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText,
                   visited_ ? QColor(128, 0, 128) : colours.color(QPalette::Highlight));
  setPalette(colours);
}
