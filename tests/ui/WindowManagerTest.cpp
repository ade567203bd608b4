// The window under a real window manager, which frames it with a title bar: run on an X
// display of its own by with-window-manager.sh.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "ui/MainWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(Game::settingsFile()); }

    void theWindowOpensWhereItWasLeft_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QPoint>("firstFrame"); // null: centred
        QTest::newRow("first run") << QByteArray() << QPoint();
        QTest::newRow("placed before")
            << QByteArray("[General]\nTop=2\nLeft=30\n") << QPoint(30, 2);
    }

    // Where the window's frame is, start after start: the stored position is the frame's,
    // so restoring it as the inner position would move the title bar by the frame each time.
    void theWindowOpensWhereItWasLeft()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QPoint, firstFrame);
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "this test runs on X11 under a window manager");
        if (!settings.isEmpty())
            Game::storeSettings(settings);
        QList<QPoint> frames;
        for (int start = 0; start < 3; ++start) {
            Game game({}, false, true);
            game.show();
            MainWindow& w = game.window();
            // Framed once the window manager has said how thick the frame is.
            if (!QTest::qWaitFor([&] { return w.frameGeometry().top() < w.geometry().top(); },
                                 15000))
                QSKIP("the window manager did not frame the window within 15 s");
            if (start == 0 && firstFrame.isNull()) {
                // Let the window manager settle where it put the window.
                QTest::qWait(500);
                frames << w.frameGeometry().topLeft();
            } else {
                // Where it was left, however long a busy machine takes to put it there.
                const QPoint want = start == 0 ? firstFrame : frames[0];
                QTRY_COMPARE_WITH_TIMEOUT(w.frameGeometry().topLeft(), want, 15000);
                frames << want;
            }
            game.destroyWindows();
        }
    }
};

TELLABY_REGISTER_TEST(WindowManagerTest);
#include "WindowManagerTest.moc"
