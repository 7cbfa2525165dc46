// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/groupframe.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace zefirano {

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

int GroupFrame::frameTop() const {
  return QFontMetrics(font()).height() / 2 - 1;
}

void GroupFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  // Etched: a dark rectangle with a light one a pixel below and to the right.
  const QRect frame = rect().adjusted(0, std::max(0, frameTop()), -1, -1);
  painter.setPen(colours.color(QPalette::Light));
  painter.drawRect(frame.adjusted(1, 1, 0, 0));
  painter.setPen(colours.color(QPalette::Dark));
  painter.drawRect(frame.adjusted(0, 0, -1, -1));

  // The caption on the box's colour, over the line.
  const QFontMetrics metrics(font());
  const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()), metrics.height());
  painter.fillRect(caption, colours.color(QPalette::Window));
  painter.setPen(colours.color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

}  // namespace zefirano
