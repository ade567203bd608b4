// The help and the menus it names: the About window's instructions name each command as
// the menus caption and key it, promise nothing the game already does, and each menu gives
// its items access keys of their own.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "ui/AboutDialog.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

// A caption as the help writes it: no access-key mark, no trailing dots.
QString spoken(const QString& caption)
{
    QString text = caption;
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

// The access key a caption marks, lower-cased, or a null character for none.
QChar accessKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

// The instructions as Help > About shows them: read from inside the window's modal loop,
// then OK pressed, as the user would.
QString aboutText(Game& g)
{
    QString text;
    QTimer::singleShot(0, [&text] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* about = qobject_cast<AboutDialog*>(top); about && about->isVisible()) {
                text = about->instructions->toPlainText();
                about->okButton->click();
            }
    });
    g.action("aboutAction")->trigger();
    return text;
}

struct MenuItem {
    QString menu; // the top-level menu it is in, as spoken: "File"
    QAction* action;
};

// Every item of the menu bar's menus, a submenu counted as an item of the menu holding it.
QList<MenuItem> menuItems(Game& g)
{
    QList<MenuItem> items;
    for (QAction* top : g.window().menuBar()->actions())
        for (QAction* a : top->menu()->actions())
            if (!a->isSeparator())
                items.append({spoken(top->text()), a});
    return items;
}

// The menu bar and every menu under it, submenus included.
QList<QWidget*> everyMenu(Game& g)
{
    QList<QWidget*> menus{g.window().menuBar()};
    for (qsizetype i = 0; i < menus.size(); ++i)
        for (QAction* a : menus[i]->actions())
            if (a->menu() != nullptr)
                menus.append(a->menu());
    return menus;
}

} // namespace

class HelpAndMenusTest : public QObject {
    Q_OBJECT

private slots:
    // A ringer who reads the help finds each command where it says, under the name and key
    // the menus give it: "File > Find Method (Ctrl+F)".
    void theHelpNamesEveryCommandAsTheMenusDo()
    {
        auto g = Game::withBuiltinMethods();
        const QString help = aboutText(*g);
        QVERIFY(!help.isEmpty());
        int named = 0;
        for (const MenuItem& item : menuItems(*g)) {
            // Exit needs no telling, and About is where the ringer is reading.
            if (item.action->objectName() == QLatin1String("exitAction") ||
                item.action->objectName() == QLatin1String("aboutAction"))
                continue;
            const QString name = spoken(item.action->text());
            const QString path = item.menu + QStringLiteral(" > ") + name;
            QVERIFY2(help.contains(path), qPrintable(QStringLiteral("no \"%1\"").arg(path)));
            const QList<QKeySequence> keys = item.action->shortcuts();
            for (qsizetype k = 0; k < keys.size(); ++k) {
                const QString key = keys[k].toString(QKeySequence::NativeText);
                // The first key right after the name, the others anywhere.
                const QString told = k == 0 ? name + QStringLiteral(" (") + key : key;
                QVERIFY2(help.contains(told), qPrintable(QStringLiteral("no \"%1\"").arg(told)));
            }
            ++named;
        }
        QVERIFY(named >= 20);
        for (const char* button : {"listenButton", "ringButton", "pauseButton", "stopButton"}) {
            const QString text = g->part<QToolButton>(button)->text();
            QVERIFY2(help.contains(text), qPrintable(text));
        }
        // One Lead Only is worded for what it traces: one six of Stedman.
        g->chooseMethod(QStringLiteral("Steadman Doubles"));
        const QString oneSix = spoken(g->action("oneLeadAction")->text());
        QCOMPARE(oneSix, QStringLiteral("One Six Only"));
        QVERIFY(help.contains(oneSix));
    }

    // What the help plans is still to come: no plan names a command of the menus, nor what
    // the game does without a command of its own (an old list promised these).
    void theHelpPlansNothingTheGameDoes()
    {
        auto g = Game::withBuiltinMethods();
        const QString help = aboutText(*g);
        const qsizetype from = help.indexOf(QStringLiteral("Planned Improvements"));
        const qsizetype to = help.indexOf(QStringLiteral("Your Input"));
        QVERIFY(from >= 0 && to > from);
        const QStringList plans =
            help.mid(from, to - from).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
        QVERIFY(!plans.isEmpty());

        QStringList done{QStringLiteral("triples"),     QStringLiteral("major"),
                         QStringLiteral("bobs"),        QStringLiteral("singles"),
                         QStringLiteral("own methods"), QStringLiteral("more methods"),
                         QStringLiteral("print"),       QStringLiteral("place notation"),
                         QStringLiteral("striking"),    QStringLiteral("history"),
                         QStringLiteral("Stedman")};
        for (const MenuItem& item : menuItems(*g))
            done << spoken(item.action->text());
        for (const QString& plan : plans)
            for (const QString& thing : done) {
                const QRegularExpression word(
                    QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(thing)),
                    QRegularExpression::CaseInsensitiveOption);
                QVERIFY2(!word.match(plan).hasMatch(),
                         qPrintable(QStringLiteral("\"%1\" plans %2").arg(plan, thing)));
            }
    }

    // Alt and a letter reaches one item only: within each menu, and along the menu bar, no
    // two items share an access key, whatever the line (One Lead Only is renamed for sixes).
    void noTwoItemsOfAMenuShareAnAccessKey_data()
    {
        QTest::addColumn<QString>("Method");
        QTest::newRow("plain course") << QStringLiteral("Plain Bob Minor");
        QTest::newRow("sixes") << QStringLiteral("Steadman Doubles");
    }

    void noTwoItemsOfAMenuShareAnAccessKey()
    {
        QFETCH(QString, Method);
        auto g = Game::withBuiltinMethods();
        g->chooseMethod(Method);
        for (QWidget* menu : everyMenu(*g)) {
            QHash<QChar, QString> taken;
            for (QAction* a : menu->actions()) {
                const QChar key = accessKey(a->text());
                if (a->isSeparator() || key.isNull())
                    continue;
                QVERIFY2(
                    !taken.contains(key),
                    qPrintable(QStringLiteral("%1: \"%2\" and \"%3\" both on %4")
                                   .arg(menu->objectName().isEmpty() ? QStringLiteral("menu bar")
                                                                     : menu->objectName(),
                                        taken.value(key), a->text(), QString(key))));
                taken.insert(key, a->text());
            }
        }
    }
};

TELLABY_REGISTER_TEST(HelpAndMenusTest);

#include "HelpAndMenusTest.moc"
