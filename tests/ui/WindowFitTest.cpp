// The window fits itself: at every zoom and stage the menu bar shows every menu and no
// control is cut, the grid keeps its width where the controls fit; the Touch dialog's
// message wraps below its boxes.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "store/StoredMethod.h"
#include "ui/DropDownList.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/TouchDialog.h"
#include "ui/ZoomSteps.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

// Lays out what the last changes asked for, as the event loop does before painting.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// Steps View > Zoom In or Zoom Out from the actual size to Percent, as the ringer does.
void zoomTo(Game& g, int percent)
{
    g.action("actualSizeAction")->trigger();
    while (g.gridWidget()->zoom() != percent) {
        const int before = g.gridWidget()->zoom();
        g.action(percent > before ? "zoomInAction" : "zoomOutAction")->trigger();
        if (g.gridWidget()->zoom() == before)
            QFAIL("the zoom does not step there");
    }
    settle();
}

// The widget is at least as wide as it asks to be at the least.
QByteArray cut(const QWidget* w)
{
    if (w->width() >= w->minimumSizeHint().width())
        return {};
    return w->objectName().toLatin1() + " is " + QByteArray::number(w->width()) + " wide of " +
           QByteArray::number(w->minimumSizeHint().width());
}

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT

private slots:
    void theMenusAndControlsFitAtEveryZoom_data()
    {
        QTest::addColumn<int>("bells");
        QTest::addColumn<int>("zoom");
        for (const int bells : {5, 16})
            for (const int zoom : ZoomSteps::Steps)
                QTest::addRow("%d bells at %d%%", bells, zoom) << bells << zoom;
    }

    void theMenusAndControlsFitAtEveryZoom()
    {
        QFETCH(int, bells);
        QFETCH(int, zoom);
        auto g = Game::withBuiltinMethods();
        const MethodRef hunt{MethodSource::BuiltIn, QStringLiteral("Plain Hunt on %1").arg(bells)};
        QVERIFY(g->window().chooseMethod(hunt));
        zoomTo(*g, zoom);

        // Every menu in the bar, none behind the extension's "»".
        QMenuBar* bar = g->window().menuBar();
        auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(extension != nullptr);
        QVERIFY(!extension->isVisible());
        for (QAction* menu : bar->actions())
            QVERIFY2(bar->rect().contains(bar->actionGeometry(menu)),
                     qPrintable(menu->text() + " is outside the menu bar"));

        // The label whole beside the bell list, the lists' choices whole, the sound bar whole.
        auto* label = g->part<QLabel>("bellLabel");
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY2(label->geometry().right() < g->bellList()->geometry().left(),
                 "the bell list covers its label");
        for (const QWidget* w :
             {static_cast<QWidget*>(g->showList()), g->part<QWidget>("soundControls"),
              static_cast<QWidget*>(g->part<QSpinBox>("tenorPitch"))})
            QVERIFY2(cut(w).isEmpty(), cut(w).constData());
        QVERIFY(g->showList()->width() >= g->showList()->sizeHint().width());

        // Every column beside the scroll bar; at actual size the window is the grid's width:
        // 32 pixels a place, the place bells' margin and 33 beside the columns.
        LineGrid* grid = g->gridWidget();
        QCOMPARE(grid->colCount(), bells);
        QVERIFY(grid->cellRect(bells - 1, 0).right() < grid->viewport()->width());
        if (zoom == ZoomSteps::ActualSize)
            QCOMPARE(g->window().width(), 32 * bells + 30 + 33);
    }

    // Where the window is wider than the grid needs, the grid keeps its left edge and its
    // cells beside the margin; the rest of its area is blank, as beyond the last column at any
    // width, with the scroll bar at the window's edge.
    void theGridKeepsItsPlaceInAWiderWindow()
    {
        auto g = Game::withBuiltinMethods();
        QVERIFY(
            g->window().chooseMethod({MethodSource::BuiltIn, QStringLiteral("Plain Hunt on 5")}));
        zoomTo(*g, 50);
        LineGrid* grid = g->gridWidget();
        QVERIFY2(g->window().width() > 16 * 5 + 15 + 33, "the controls need no more than the grid");
        QCOMPARE(grid->x(), 0);
        QCOMPARE(grid->width(), g->window().width());
        QCOMPARE(grid->viewport()->x(), grid->frameWidth() + grid->marginWidth());
        QCOMPARE(g->cellRect(0, 0).topLeft(), QPoint(0, 0));
    }

    // A message under the Touch dialog's boxes wraps there: the boxes keep their height and
    // the message is read whole.
    void aTouchMessageWrapsBelowTheBoxes()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        g->action("touchAction")->trigger();
        TouchDialog* d = g->dialog<TouchDialog>();
        QVERIFY(d != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const QSize opened = d->size();
        d->callingBox()->setEditText(QStringLiteral("H Q"));
        settle();
        QLabel* verdict = d->verdictLabel();
        QVERIFY2(!d->ringButton()->isEnabled(), qPrintable(verdict->text()));
        // Long enough to need more than one line.
        QVERIFY2(verdict->fontMetrics().horizontalAdvance(verdict->text()) > verdict->width(),
                 qPrintable(verdict->text()));
        QVERIFY(verdict->wordWrap());
        QCOMPARE(d->width(), opened.width());
        for (const QWidget* box :
             {static_cast<QWidget*>(d->callingBox()), static_cast<QWidget*>(d->bobEdit()),
              static_cast<QWidget*>(d->singleEdit())})
            QCOMPARE(box->height(), box->sizeHint().height());
        QVERIFY(verdict->geometry().top() > d->singleEdit()->geometry().bottom());
        QVERIFY2(verdict->height() >= verdict->heightForWidth(verdict->width()),
                 qPrintable(QStringLiteral("%1 high of %2")
                                .arg(verdict->height())
                                .arg(verdict->heightForWidth(verdict->width()))));
        QVERIFY(d->helpLabel()->geometry().top() >= verdict->geometry().bottom());
        d->reject();
    }
};

TELLABY_REGISTER_TEST(WindowFitTest);
#include "WindowFitTest.moc"
