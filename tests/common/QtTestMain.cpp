// Runs every registered Qt Test class headless, with the settings store and the
// configuration folders pointed at a temporary folder, so no test can touch the
// real user's settings or files. An argument names the classes to run; none runs all.
#include "QtTestRegistry.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#ifdef TELLABY_TEST_APPLICATION
#include "ui/TellabyApplication.h"
using TTestApplication = tellaby::TTellabyApplication;
#else
using TTestApplication = QApplication;
#endif

namespace tellaby::test {

std::vector<std::pair<std::string, TTestFactory>>& Registry()
{
    static std::vector<std::pair<std::string, TTestFactory>> Tests;
    return Tests;
}

bool RegisterTest(const char* Name, TTestFactory Factory)
{
    Registry().emplace_back(Name, Factory);
    return true;
}

} // namespace tellaby::test

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir Home;
    if (!Home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder for the tests\n");
        return 1;
    }
    const QByteArray HomePath = QFile::encodeName(Home.path());
    qputenv("HOME", HomePath);
    qputenv("XDG_CONFIG_HOME", HomePath + "/config");
    qputenv("XDG_DATA_HOME", HomePath + "/data");
    qputenv("XDG_CACHE_HOME", HomePath + "/cache");
    qputenv("XDG_RUNTIME_DIR", HomePath + "/runtime");
    QDir().mkpath(Home.path() + "/runtime");
    QFile::setPermissions(Home.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    TTestApplication App(argc, argv);
    App.setApplicationName(QStringLiteral("Tellaby"));
    for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto Scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(Format, Scope, Home.path() + "/settings");

    // Arguments that name a registered class choose the classes to run; the rest go
    // to Qt Test (test functions, options).
    QStringList Wanted;
    QStringList Args{App.arguments().value(0)};
    for (const QString& A : App.arguments().mid(1)) {
        const bool IsClass = std::any_of(
            tellaby::test::Registry().begin(), tellaby::test::Registry().end(),
            [&A](const auto& Entry) { return QString::fromStdString(Entry.first) == A; });
        (IsClass ? Wanted : Args) << A;
    }

    int Failures = 0;
    for (const auto& [Name, Factory] : tellaby::test::Registry()) {
        if (!Wanted.isEmpty() && !Wanted.contains(QString::fromStdString(Name)))
            continue;
        std::unique_ptr<QObject> Test(Factory());
        Failures += QTest::qExec(Test.get(), Args);
    }
    return Failures == 0 ? 0 : 1;
}
