// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/segmentedprogressbar.h"

#include <QPainter>
#include <algorithm>

namespace zefirano {

SegmentedProgressBar::SegmentedProgressBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  // Every pixel is painted: nothing behind the bar is repainted while a lookup moves it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int SegmentedProgressBar::blockWidth(int innerHeight) {
  return std::max(1, innerHeight * 2 / 3);
}

void SegmentedProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  const QRect outer = rect();
  painter.fillRect(outer, colours.color(QPalette::Button));
  // A one-pixel sunken edge: shadow above and left, light below and right.
  painter.setPen(colours.color(QPalette::Dark));
  painter.drawLine(outer.topLeft(), outer.topRight());
  painter.drawLine(outer.topLeft(), outer.bottomLeft());
  painter.setPen(colours.color(QPalette::Light));
  painter.drawLine(outer.bottomLeft(), outer.bottomRight());
  painter.drawLine(outer.topRight(), outer.bottomRight());

  // The blocks, one pixel inside the edge, up to the position's share of the width.
  const QRect inner = outer.adjusted(2, 2, -2, -2);
  const int span = maximum() - minimum();
  if (inner.isEmpty() || span <= 0 || value() <= minimum()) return;
  const double share = double(std::min(value(), maximum()) - minimum()) / span;
  const int filled = static_cast<int>(inner.width() * share + 0.5);
  const int block = blockWidth(inner.height());
  const QColor fill = colours.color(QPalette::Highlight);
  for (int x = 0; x < filled; x += block + kGap) {
    const int width = std::min(block, inner.width() - x);
    painter.fillRect(inner.left() + x, inner.top(), width, inner.height(), fill);
  }
}

}  // namespace zefirano
