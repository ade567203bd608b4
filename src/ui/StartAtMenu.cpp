#include "ui/StartAtMenu.h"

#include "session/LineSession.h"

#include <QActionGroup>

namespace tellaby {

StartAtMenu::StartAtMenu(QWidget* parent) : QMenu(QStringLiteral("Start &At"), parent)
{
    setObjectName(QStringLiteral("startAtMenu"));
    setStatusTip(QStringLiteral("Start the line at one of the bell's place bells"));
}

void StartAtMenu::setPoints(const std::vector<StartPoint>& points)
{
    clear();
    qDeleteAll(findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(this);
    for (const StartPoint& point : points) {
        QAction* action = addAction(point.text);
        action->setCheckable(true);
        action->setChecked(point.current);
        action->setData(point.placeBell);
        group->addAction(action);
        const int placeBell = point.placeBell;
        connect(action, &QAction::triggered, this, [this, placeBell] { emit chosen(placeBell); });
    }
    setEnabled(points.size() > 1);
}

} // namespace tellaby
