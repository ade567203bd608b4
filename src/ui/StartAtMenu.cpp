#include "ui/StartAtMenu.h"

#include "session/LineSession.h"

#include <QActionGroup>

namespace tellaby {

StartAtMenu::StartAtMenu(QWidget* parent) : QMenu(QStringLiteral("Start &At"), parent)
{
    setObjectName(QStringLiteral("startAtMenu"));
    setStatusTip(QStringLiteral("Start the line at one of the bell's place bells"));
    // The menu that holds it shows why this menu or One Lead Only is off.
    if (auto* holder = qobject_cast<QMenu*>(parent))
        holder->setToolTipsVisible(true);
}

void StartAtMenu::setOptions(const StartOptions& options, QAction* oneLead)
{
    clear();
    qDeleteAll(findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(this);
    QMenu* groupMenu = nullptr;
    for (const StartPoint& point : options.points) {
        QMenu* into = this;
        if (!point.group.isEmpty()) {
            if (groupMenu == nullptr || groupMenu->title() != point.group)
                groupMenu = addMenu(point.group);
            into = groupMenu;
        }
        QAction* action = into->addAction(point.text);
        action->setCheckable(true);
        action->setChecked(point.current);
        action->setData(point.key);
        group->addAction(action);
        const int key = point.key;
        connect(action, &QAction::triggered, this, [this, key] { emit chosen(key); });
    }
    const bool sixes = options.unit == QLatin1String("six");
    setStatusTip(sixes ? QStringLiteral("Start the line at one of its sixes")
                       : QStringLiteral("Start the line at one of the bell's place bells"));
    setEnabled(options.points.size() > 1);
    menuAction()->setToolTip(isEnabled() ? QString() : options.why);

    if (oneLead == nullptr)
        return;
    oneLead->setText(sixes ? QStringLiteral("&One Six Only") : QStringLiteral("&One Lead Only"));
    oneLead->setStatusTip(sixes ? QStringLiteral("Trace one six, from the six started at")
                                : QStringLiteral("Trace one lead, from the place bell started at"));
    oneLead->setEnabled(!options.unit.isEmpty());
    oneLead->setToolTip(options.unit.isEmpty() ? options.unitWhy : QString());
}

} // namespace tellaby
