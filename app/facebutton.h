// SPDX-License-Identifier: GPL-3.0-or-later
// The push button of the window's "ESCI".
#pragma once

#include <QPushButton>

namespace zefirano {

// A push button that Space or Enter presses while it has the focus, and Escape never does.
class FaceButton : public QPushButton {
  Q_OBJECT

 public:
  explicit FaceButton(const QString& text, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zefirano
