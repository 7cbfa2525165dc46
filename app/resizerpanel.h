// SPDX-License-Identifier: GPL-3.0-or-later
// The container that rescales the window's controls in proportion to its size.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QSize>
#include <vector>

namespace zefirano {

// A client-filling panel that rescales the bounds and fonts of the controls added to it whenever
// its size changes. The proportions are captured once, at the first size change, against the
// designed size for its own children and against the current size for deeper ones; every
// later layout is computed afresh from them, so resizing never drifts. Controls are rescaled in
// the order they were added: a control's parent must be added before it (or be the panel).
class ResizerPanel : public QFrame {
  Q_OBJECT

 public:
  ResizerPanel(QSize designSize, QWidget* parent = nullptr);

  // Rescales control, a child of the panel or of a control added before it. With autoSize, a label
  // takes the size of its text in its new font after each rescaling (its place stays). Controls
  // are added before the panel's first size change.
  void addControl(QWidget* control, bool autoSize = false);

  // Raises every rescaled font to floorPoints where it falls below (0: fonts in proportion
  // down to 1 point), multiplies it by scale, and lays the controls out again.
  void setTextScale(double scale, double floorPoints);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Record {
    QPointer<QWidget> control;
    bool autoSize = false;
    bool rescaled = false;
    double left = 0, top = 0, width = 0, height = 0;
    bool fontRescaled = false;
    double pointsPerWidth = 0, pointsPerHeight = 0;
  };

  void capture();
  void rescale();

  QSize designSize_;
  bool captured_ = false;
  double textScale_ = 1.0;
  double floorPoints_ = 0.0;
  std::vector<Record> records_;
};

}  // namespace zefirano
