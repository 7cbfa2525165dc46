// SPDX-License-Identifier: GPL-3.0-or-later
// The window's group box.
#pragma once

#include <QGroupBox>

namespace zefirano {

// A group box drawn as the classic desktop drew it: an etched frame whose top line runs through
// the middle of the caption, the caption standing in the line 8 pixels from the left on the
// box's own colour.
class GroupFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit GroupFrame(const QString& title, QWidget* parent = nullptr);

  // The caption's distance from the left edge.
  static constexpr int kCaptionLeft = 8;

  // Returns the y of the frame's top line (its dark line) for the current font.
  int frameTop() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zefirano
