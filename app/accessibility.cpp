// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "app/groupframe.h"
#include "app/missrow.h"
#include "app/resizerpanel.h"

namespace zefirano {

namespace {

// A container whose accessible children are its shown child widgets.
class ShownChildrenAccessible : public QAccessibleWidget {
 public:
  ShownChildrenAccessible(QWidget* widget, QAccessible::Role role)
      : QAccessibleWidget(widget, role) {}

  int childCount() const override { return static_cast<int>(shownChildren().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = shownChildren();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(shownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> shownChildren() const {
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (child != nullptr && !child->isWindow() && !child->isHidden()) shown.push_back(child);
    }
    return shown;
  }
};

QAccessibleInterface* containers(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  // By the class itself, not its name: the name Qt hands over is the qualified one
  // (zefirano::GroupFrame), and is asked for each class the object derives from.
  const QString own = QString::fromLatin1(object->metaObject()->className());
  if (className != own) return nullptr;
  if (qobject_cast<GroupFrame*>(object) != nullptr) {
    return new ShownChildrenAccessible(widget, QAccessible::Grouping);
  }
  if (qobject_cast<ResizerPanel*>(object) != nullptr || qobject_cast<MissRow*>(object) != nullptr) {
    return new ShownChildrenAccessible(widget, QAccessible::Pane);
  }
  return nullptr;
}

}  // namespace

void installAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(containers);
}

}  // namespace zefirano
