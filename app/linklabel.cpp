// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/linklabel.h"

#include <QMouseEvent>
#include <QProcess>
#include <QUrl>

namespace zefirano {

LinkLabel::LinkLabel(const QString& address, QWidget* parent) : QLabel(address, parent) {
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  showColour();
}

LinkLabel::~LinkLabel() {
  // An opener still running when the window closes is ended without a report; a browser it
  // has started runs on.
  for (QProcess* opener : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    opener->disconnect(this);
    opener->kill();
    opener->waitForFinished(1000);
  }
}

void LinkLabel::open() {
  const QString address = text().trimmed();
  if (address.isEmpty()) return;
  // The opener's own messages are not the program's: a failure shows nothing, and the label
  // simply stays as it was.
  auto* opener = new QProcess(this);
  opener->setProgram(opener_);
  opener->setArguments({QUrl::fromUserInput(address).toString()});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  connect(opener, &QProcess::finished, this, [this, opener](int status, QProcess::ExitStatus exit) {
    opener->deleteLater();
    ended(exit == QProcess::NormalExit && status == 0);
  });
  connect(opener, &QProcess::errorOccurred, this, [this, opener](QProcess::ProcessError error) {
    // Only a failed start ends without finished().
    if (error != QProcess::FailedToStart) return;
    opener->deleteLater();
    ended(false);
  });
  opener->start();
}

void LinkLabel::ended(bool succeeded) {
  if (succeeded && !visited_) {
    visited_ = true;
    showColour();
    repaint();
  }
  emit openEnded(succeeded);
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

}  // namespace zefirano
