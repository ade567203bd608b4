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
    QApplication App(argc, argv);
    App.setApplicationName(QStringLiteral("Minimal window"));
    TEndAfterFirstPaint EndAfterFirstPaint;

    QMainWindow Window;
    Window.setWindowTitle(QStringLiteral("Minimal window"));
    QMenu* File = Window.menuBar()->addMenu(QStringLiteral("&File"));
    File->addAction(QStringLiteral("E&xit"), &Window, &QMainWindow::close);
    Window.setCentralWidget(new QWidget(&Window));
    Window.resize(193, 595);
    Window.installEventFilter(&EndAfterFirstPaint);
    Window.show();
    return App.exec();
}
