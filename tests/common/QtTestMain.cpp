// Runs every registered Qt Test class headless, with the settings store and the
// configuration folders pointed at a temporary folder, so no test can touch the
// real user's settings or files. An argument names the classes to run; none runs all.
#include "QtTestRegistry.h"
#include "TemporaryHome.h"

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
using TestApplication = tellaby::TellabyApplication;
#else
using TestApplication = QApplication;
#endif

namespace tellaby::test {

std::vector<std::pair<std::string, TestFactory>>& registry()
{
    static std::vector<std::pair<std::string, TestFactory>> tests;
    return tests;
}

bool registerTest(const char* name, TestFactory factory)
{
    registry().emplace_back(name, factory);
    return true;
}

} // namespace tellaby::test

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!tellaby::test::useTemporaryHome(home))
        return 1;

    TestApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tellaby"));
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, home.path() + "/settings");

    // Arguments that name a registered class choose the classes to run; the rest go
    // to Qt Test (test functions, options).
    QStringList wanted;
    QStringList args{app.arguments().value(0)};
    for (const QString& a : app.arguments().mid(1)) {
        const bool isClass = std::any_of(
            tellaby::test::registry().begin(), tellaby::test::registry().end(),
            [&a](const auto& entry) { return QString::fromStdString(entry.first) == a; });
        (isClass ? wanted : args) << a;
    }

    int failures = 0;
    for (const auto& [Name, Factory] : tellaby::test::registry()) {
        if (!wanted.isEmpty() && !wanted.contains(QString::fromStdString(Name)))
            continue;
        std::unique_ptr<QObject> test(Factory());
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
