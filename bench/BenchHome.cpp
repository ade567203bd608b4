#include "BenchHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace tellaby::bench {

TBenchHome::TBenchHome()
{
    if (!FFolder.isValid())
        return;
    const QString Home = FFolder.path();
    const QByteArray HomePath = QFile::encodeName(Home);
    qputenv("HOME", HomePath);
    qputenv("XDG_CONFIG_HOME", HomePath + "/config");
    qputenv("XDG_DATA_HOME", HomePath + "/data");
    qputenv("XDG_CACHE_HOME", HomePath + "/cache");
    qputenv("XDG_RUNTIME_DIR", HomePath + "/runtime");
    QDir().mkpath(Home + "/runtime");
    QFile::setPermissions(Home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto Scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(Format, Scope, Home + "/settings");
}

} // namespace tellaby::bench
