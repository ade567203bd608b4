// Suggested touches in the Touch dialog: the list the search fills off the window's thread,
// each entry proved again here, chosen into the calling box and rung; and a dialog closed or
// deleted while the search runs.
#include "ui/TouchSuggestions.h"
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "engine/Calls.h"
#include "engine/PlaceNotation.h"
#include "engine/Touch.h"
#include "engine/TouchProof.h"
#include "ui/MainWindow.h"
#include "ui/TouchDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

TouchDialog* openTouch(Game& g)
{
    g.action("touchAction")->trigger();
    return g.dialog<TouchDialog>();
}

} // namespace

class TouchSuggestionsTest : public QObject {
    Q_OBJECT
private slots:
    void theListFillsWithTrueTouchesThatComeRound()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        TouchDialog* d = openTouch(*g);
        QVERIFY(d != nullptr);
        TouchSuggestions* s = d->suggestions();
        QCOMPARE(s->lengthBox()->value(), 600);
        s->suggestButton()->click();
        QVERIFY(s->isSearching());
        QTRY_VERIFY_WITH_TIMEOUT(!s->isSearching(), 60000);
        QVERIFY(s->statusLabel()->text().contains(QStringLiteral("callings tried")));
        QVERIFY(s->list()->count() > 10);

        // Each entry rung and proved apart from the search, as the ringer would type it.
        std::vector<PlaceSet> lead;
        std::string error;
        QVERIFY(expandPlaceNotation("x16x16x16,12", 6, lead, error));
        const MethodCalls calls = defaultCalls(lead, 6);
        Touch touch;
        RowSet seen;
        int previous = 0;
        bool single = false;
        for (int i = 0; i < s->list()->count(); ++i) {
            const QListWidgetItem* item = s->list()->item(i);
            const QString calling = item->data(Qt::UserRole).toString();
            QVERIFY2(buildTouch(lead, 6, calls, calling.toStdString(), touch, error),
                     qPrintable(calling));
            QVERIFY2(proveRows(touch.rows, seen).isTrue, qPrintable(calling));
            QVERIFY(touch.changes() <= 600);
            QVERIFY(touch.changes() >= previous);
            previous = touch.changes();
            QVERIFY2(item->text().contains(QStringLiteral(" %1 changes").arg(touch.changes())),
                     qPrintable(item->text()));
            single = single || calling.contains(QLatin1Char('s'));
        }
        QVERIFY(single);

        // Chosen, it is the calling; Ring Touch rings it.
        s->list()->setCurrentRow(2);
        const QString chosen = s->list()->item(2)->data(Qt::UserRole).toString();
        QCOMPARE(d->calling(), chosen);
        QVERIFY(d->verdictLabel()->text().endsWith(QStringLiteral("true")));
        QVERIFY(d->ringButton()->isEnabled());
        d->ringButton()->click();
        QCOMPARE(g->window().session().calling(), chosen);
        QVERIFY(g->messages.isEmpty());
    }

    // Stop, closing the dialog and deleting it each end the search there and then.
    void aSearchStopsWithTheDialog()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        TouchDialog* d = openTouch(*g);
        TouchSuggestions* s = d->suggestions();
        s->lengthBox()->setValue(720);

        s->suggestButton()->click();
        QVERIFY(s->isSearching());
        QCOMPARE(s->suggestButton()->text(), QStringLiteral("S&top"));
        s->suggestButton()->click();
        QVERIFY(!s->isSearching());
        QCOMPARE(s->list()->count(), 0);

        s->suggestButton()->click();
        QVERIFY(s->isSearching());
        d->reject();
        QVERIFY(!s->isSearching());

        d = openTouch(*g);
        d->suggestions()->suggestButton()->click();
        QVERIFY(d->suggestions()->isSearching());
        delete d;
        QTest::qWait(100);
        QVERIFY(g->messages.isEmpty());
    }
};

TELLABY_REGISTER_TEST(TouchSuggestionsTest);
#include "TouchSuggestionsTest.moc"
