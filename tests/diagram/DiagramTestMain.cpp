// GoogleTest for the line diagram, inside a QGuiApplication on the offscreen platform (the
// diagram needs fonts, not a display), with HOME and the XDG folders in a temporary folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!tellaby::test::useTemporaryHome(home))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
