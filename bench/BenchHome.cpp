/*
 * Points HOME, the XDG folders and every QSettings path into one temporary folder, so the
 * benchmark's process reads and writes settings and files only there.
 */
#include "BenchHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace tellaby::bench {

BenchHome::BenchHome()
{
    // Without the folder, nothing is redirected and valid() reports false.
    if (!m_folder.isValid())
        return;
    const QString home = m_folder.path();
    const QByteArray homePath = QFile::encodeName(home);
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/config");
    qputenv("XDG_DATA_HOME", homePath + "/data");
    qputenv("XDG_CACHE_HOME", homePath + "/cache");
    qputenv("XDG_RUNTIME_DIR", homePath + "/runtime");
    // The runtime folder is made and opened to its owner alone.
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, home + "/settings");
}

} // namespace tellaby::bench
