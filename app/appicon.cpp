// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/appicon.h"

#include <QPainter>
#include <QPainterPath>

namespace zefirano {

QImage paintAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // Filled transparent first, so the corners that the rounded frame leaves unpainted stay
  // see-through.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 32.0, size / 32.0);  // drawn on the 32 x 32 grid of the scalable icon
  painter.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 1.5));
  painter.setBrush(QColor(0xf0, 0xca, 0xa6));
  // At size 64 the scale factor is 2, so this frame spans pixels 2 to 62 with a 3-pixel pen.
  painter.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xc0, 0xdc, 0xc0));
  painter.drawRoundedRect(QRectF(5, 5, 22, 8), 2, 2);
  painter.fillRect(QRectF(8, 8, 16, 2), QColor(0x1a, 0x3d, 0x1a));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(5, 20, 22, 8), 2, 2);
  painter.fillRect(QRectF(8, 23, 16, 2), QColor(0x8a, 0x1a, 0x1a));
  // An open path: a shaft at x = 16, then a chevron from (13, 16) through (16, 19) to (19, 16),
  // pointing from the upper bar down to the lower one.
  QPainterPath arrow;
  arrow.moveTo(16, 14.5);
  arrow.lineTo(16, 18.5);
  arrow.moveTo(13, 16);
  arrow.lineTo(16, 19);
  arrow.lineTo(19, 16);
  painter.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 1.8));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(arrow);
  return image;
}

}  // namespace zefirano
