// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/resizerpanel.h"

#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace zefirano {

namespace {

bool hasFont(const QWidget* control) {
  return qobject_cast<const QProgressBar*>(control) == nullptr;
}

QSize clientSize(const QWidget* control) {
  if (const auto* frame = qobject_cast<const QFrame*>(control)) return frame->contentsRect().size();
  return control->size();
}

// Rounds halves to even, as the layout always has.
int roundToInt(double value) {
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

ResizerPanel::ResizerPanel(QSize designSize, QWidget* parent)
    : QFrame(parent), designSize_(designSize) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

void ResizerPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (!captured_) capture();
  rescale();
}

void ResizerPanel::addControl(QWidget* control, bool autoSize) {
  Record record;
  record.control = control;
  record.autoSize = autoSize;
  records_.push_back(record);
}

void ResizerPanel::setTextScale(double scale, double floorPoints) {
  if (scale == textScale_ && floorPoints == floorPoints_) return;
  textScale_ = scale;
  floorPoints_ = floorPoints;
  if (captured_) rescale();
}

void ResizerPanel::capture() {
  for (Record& record : records_) {
    QWidget* control = record.control;
    if (control == nullptr) continue;
    const QWidget* parent = control->parentWidget();
    const QSize parentSize = parent == this ? designSize_ : parent->size();
    if (parentSize.width() > 0 && parentSize.height() > 0) {
      record.rescaled = true;
      record.left = double(control->x()) / parentSize.width();
      record.top = double(control->y()) / parentSize.height();
      record.width = double(control->width()) / parentSize.width();
      record.height = double(control->height()) / parentSize.height();
    }
    const QSize client = clientSize(control);
    if (hasFont(control) && client.width() > 0 && client.height() > 0) {
      record.fontRescaled = true;
      record.pointsPerWidth = double(control->font().pointSize()) / client.width();
      record.pointsPerHeight = double(control->font().pointSize()) / client.height();
    }
  }
  captured_ = true;
}

void ResizerPanel::rescale() {
  // Painting waits until every control has its place: one repaint per size change. The panel
  // is not hidden meanwhile, which would take the keyboard focus away.
  setUpdatesEnabled(false);
  for (const Record& record : records_) {
    QWidget* control = record.control;
    if (control == nullptr) continue;
    if (record.rescaled) {
      const QWidget* parent = control->parentWidget();
      const double w = parent->width();
      const double h = parent->height();
      control->setGeometry(roundToInt(record.left * w), roundToInt(record.top * h),
                           roundToInt(record.width * w), roundToInt(record.height * h));
    }
    if (record.fontRescaled) {
      const QSize client = clientSize(control);
      // A hair above the product, so that exact multiples do not fall short by rounding.
      const double points = std::min(record.pointsPerWidth * client.width(),
                                     record.pointsPerHeight * client.height()) +
                            1e-9;
      QFont font = control->font();
      // The floor first, then the zoom: a zoomed text grows in the smallest window too.
      const double floored = std::max(points, std::ceil(floorPoints_));
      font.setPointSize(std::max(1, static_cast<int>(floored * textScale_ + 1e-9)));
      control->setFont(font);
    }
    // Labels that fit their text take its size in the new font; their place stays.
    if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && record.autoSize) {
      label->resize(label->sizeHint());
    }
  }
  setUpdatesEnabled(true);
}

}  // namespace zefirano
