/*
 * Points HOME and the XDG config, data, cache and runtime variables at subfolders of a temporary
 * folder. Only the runtime folder is created here.
 */
#include "TemporaryHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace tellaby::test {

bool useTemporaryHome(const QTemporaryDir& home)
{
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder for the tests\n");
        return false;
    }
    // encodeName converts the path to the local 8-bit file name encoding, which is the form
    // environment variables hold.
    const QByteArray homePath = QFile::encodeName(home.path());
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/config");
    qputenv("XDG_DATA_HOME", homePath + "/data");
    qputenv("XDG_CACHE_HOME", homePath + "/cache");
    qputenv("XDG_RUNTIME_DIR", homePath + "/runtime");
    QDir().mkpath(home.path() + "/runtime");
    // The runtime folder is limited to its owner, as the XDG base directory rules ask of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(home.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace tellaby::test
