// SPDX-License-Identifier: GPL-3.0-or-later
// The link label that opens the program's web address.
#pragma once

#include <QLabel>
#include <QString>

namespace zefirano {

// A label showing a web address, underlined; a left click opens it with the desktop's default
// handler and, once the handler has reported success, the label turns purple for the rest of
// the run. The window does not wait for the handler meanwhile.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(const QString& address, QWidget* parent = nullptr);
  ~LinkLabel() override;

  bool isVisited() const { return visited_; }

  // Replaces the program that opens the address, xdg-open (tests). It is given the address as
  // its one argument and reports success by exit status 0.
  void setOpener(const QString& program) { opener_ = program; }

  // Opens the address as a left click does: starts the opener and returns at once.
  void open();

 signals:
  // The opener has ended: succeeded when it reported success.
  void openEnded(bool succeeded);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ended(bool succeeded);
  void showColour();

  QString opener_ = QStringLiteral("xdg-open");
  bool visited_ = false;
};

}  // namespace zefirano
