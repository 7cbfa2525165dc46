// SPDX-License-Identifier: GPL-3.0-or-later
// The window's progress bar.
#pragma once

#include <QProgressBar>

namespace zefirano {

// A horizontal progress bar drawn as the classic desktop drew it: a sunken trough in the
// button-face colour, filled from the left with blocks of the selection colour, a small gap
// between them. Idle, it shows the empty trough. No text, no animation.
class SegmentedProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit SegmentedProgressBar(QWidget* parent = nullptr);

  // Returns the width of one block for a bar of the given inner height, and the gap after it.
  static int blockWidth(int innerHeight);
  static constexpr int kGap = 2;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zefirano
