// GoogleTest for the store, inside a QCoreApplication (Qt SQL loads its driver as a
// plugin), with HOME and the XDG folders pointed at a temporary folder so that no test
// can touch the real user's data.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!tellaby::test::useTemporaryHome(home))
        return 1;

    QCoreApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Quenfold Software"));
    app.setApplicationName(QStringLiteral("Tellaby"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
