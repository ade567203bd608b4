// GoogleTest for the store, inside a QCoreApplication (Qt SQL loads its driver as a
// plugin), with HOME and the XDG folders pointed at a temporary folder so that no test
// can touch the real user's data.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder for the tests\n");
        return 1;
    }
    const QByteArray homePath = QFile::encodeName(home.path());
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/config");
    qputenv("XDG_DATA_HOME", homePath + "/data");
    qputenv("XDG_CACHE_HOME", homePath + "/cache");

    QCoreApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Quenfold Software"));
    app.setApplicationName(QStringLiteral("Tellaby"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
