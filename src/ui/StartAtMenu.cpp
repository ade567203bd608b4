/*
 * Fills the Start At menu from a StartOptions: each start point becomes a checkable action in one
 * exclusive group that carries its key as data and emits chosen with that key, and a long list of
 * sixes is split into submenus. setOptions also sets the menu's enabled state and tooltip, and
 * rewords, enables and explains the One Lead Only action passed in.
 */
#include "ui/StartAtMenu.h"

#include "session/LineSession.h"

#include <QActionGroup>

#include <algorithm>

namespace tellaby {

namespace {

// More sixes than this come in submenus, a course's worth at a time.
constexpr int MaxItemsAtTop = 24;

} // namespace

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
    // Each call rebuilds the menu from scratch: the old actions, the earlier exclusive group and
    // the submenus go first, so repeated calls do not pile up groups.
    clear();
    qDeleteAll(findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(this);
    // A touch of many sixes: a submenu for each course's worth ("Sixes 15-28").
    int lastSix = 0;
    for (const StartPoint& point : options.points)
        lastSix = std::max(lastSix, point.key);
    // Grouping needs both a known number of sixes per course and more points than fit at the top;
    // points keyed 0 stay at the top.
    const bool grouped = options.sixesPerCourse > 0 &&
                         static_cast<int>(options.points.size()) > MaxItemsAtTop;
    int perGroup = options.sixesPerCourse;
    // Fewer than 2 or more than 24 sixes per course gives groups of 24 instead.
    if (perGroup < 2 || perGroup > MaxItemsAtTop)
        perGroup = MaxItemsAtTop;
    QMenu* groupMenu = nullptr;
    for (const StartPoint& point : options.points) {
        QMenu* into = this;
        if (grouped && point.key > 0) {
            // Example: 14 sixes a course and key 17 give (16 / 14) * 14 + 1 = 15, so "Sixes
            // 15-28", the end cut down to the highest key; a title unlike the previous point's
            // opens a new submenu.
            const int first = (point.key - 1) / perGroup * perGroup + 1;
            const QString title = QStringLiteral("Sixes %1-%2").arg(first).arg(
                std::min(first + perGroup - 1, lastSix));
            if (groupMenu == nullptr || groupMenu->title() != title)
                groupMenu = addMenu(title);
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
    // With one point or none there is nothing to choose, so the menu is off and its tooltip gives
    // options.why.
    setEnabled(options.points.size() > 1);
    menuAction()->setToolTip(isEnabled() ? QString() : options.why);

    if (oneLead == nullptr)
        return;
    oneLead->setText(sixes ? QStringLiteral("&One Six Only") : QStringLiteral("&One Lead Only"));
    oneLead->setStatusTip(sixes ? QStringLiteral("Trace one six, from the six started at")
                                : QStringLiteral("Trace one lead, from the place bell started at"));
    // An empty unit means there is nothing to trace one of.
    oneLead->setEnabled(!options.unit.isEmpty());
    oneLead->setToolTip(options.unit.isEmpty() ? options.unitWhy : QString());
}

} // namespace tellaby
