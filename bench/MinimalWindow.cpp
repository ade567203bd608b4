// The yardstick for the game's start-up: the least a Qt Widgets program with a menu bar
// does to show its first frame. A main window about the game's size, with a menu bar
// holding one menu and a central widget; it ends as soon as its first frame is painted,
// as the game does under TELLABY_QUIT_AFTER_FIRST_PAINT=1, so that the two are timed and
// measured the same way.
#include "app/EndAfterFirstPaint.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Minimal window"));
    EndAfterFirstPaint endAfterFirstPaint;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &window, &QMainWindow::close);
    window.setCentralWidget(new QWidget(&window));
    window.resize(193, 595);
    window.installEventFilter(&endAfterFirstPaint);
    window.show();
    return app.exec();
}
