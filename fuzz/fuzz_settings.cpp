// Reads every value the game stores from a settings file of any content, as the game
// does at start-up: each read returns a value or raises SettingsError, nothing else.
#include "FuzzFolder.h"
#include "settings/GameSettings.h"
#include "settings/SettingsStore.h"
#include "settings/StoredSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tellaby;

QTemporaryDir* dir = nullptr;
QString gameFile;
qint64 stamp = 1'000'000'000;

[[noreturn]] void stop(const char* why)
{
    std::fprintf(stderr, "fuzz_settings: %s\n", why);
    std::abort();
}

// Qt's warnings about odd contents (unknown variant types and the like) are expected
// here and would only slow the run down.
void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void putGameFile(const char* data, std::size_t size)
{
    QFile file(gameFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size) || !file.flush())
        stop("cannot write the settings file");
    // QSettings keeps every file it has read in a process-wide cache and reads it again
    // only when its size or modification time has changed: each input gets a new time,
    // so that it is read even when it is as long as the one before.
    if (!file.setFileTime(QDateTime::fromSecsSinceEpoch(++stamp, Qt::UTC),
                          QFileDevice::FileModificationTime))
        stop("cannot set the time of the settings file");
}

const SettingsStore& gameStore()
{
    static const SettingsStore store(QString::fromLatin1(StoredSettings::Path),
                                     QString::fromLatin1(StoredSettings::Section),
                                     StoredSettings::RegistryKey);
    return store;
}

// Proves that the store reads the file written here, and reads it again after each
// rewrite: two files of the same size, one after the other, give their own values.
void checkEveryInputIsRead()
{
    struct Case {
        const char* text;
        const char* top;
    };
    for (const Case& c : {Case{"[General]\nTop=1\n", "1"}, Case{"[General]\nTop=2\n", "2"}}) {
        putGameFile(c.text, qstrlen(c.text));
        if (gameStore().stringValue(QString::fromLatin1(StoredSettings::Top)) !=
            QLatin1String(c.top))
            stop("a new settings file of the same size was not read again");
    }
}

} // namespace

// A corrupt @Variant value (a list said to hold billions of elements, say) makes Qt
// reserve room for that many before it finds the elements missing. The system refuses
// such a request, or grants address space that is never touched, and Qt goes on: the
// read ends in "Invalid data type". Under AddressSanitizer even an untouched reservation
// costs an eighth of its size in shadow memory, so the run would report it as running
// out of memory. The run models a system that refuses any request above 1 GB, which a
// few kilobytes of settings never need: such a request returns null for Qt to handle.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quietMessages);
    dir = new QTemporaryDir(
        QString::fromStdString((fuzz::workFolderBase() / "tellaby-fuzz-settings-XXXXXX").string()));
    if (!dir->isValid())
        stop("cannot create a temporary folder");
    // The store and every place QSettings could fall back to lie in the temporary folder.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, dir->filePath(QStringLiteral("user")));
        QSettings::setPath(format, QSettings::SystemScope, dir->filePath(QStringLiteral("system")));
    }
    // Where the game's values live: <user>/Quenfold Software/Tellaby.conf.
    gameFile = dir->filePath(QStringLiteral("user/Quenfold Software/Tellaby.conf"));
    if (!QDir().mkpath(dir->filePath(QStringLiteral("user/Quenfold Software"))))
        stop("cannot create the settings folder");
    checkEveryInputIsRead();
    std::atexit([] { delete dir; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    putGameFile(reinterpret_cast<const char*>(data), size);
    // As the game reads them at start-up, and each on its own.
    const StoredGameSettings stored = readGameSettings(gameStore());
    if (!stored.error.isEmpty() && !stored.error.startsWith(QLatin1String("Invalid data type")))
        stop("a read failed with an unexpected message");
    for (const char* name : StoredSettings::ValueNames) {
        const QString key = QString::fromLatin1(name);
        try {
            gameStore().integerValue(key);
        } catch (const SettingsError&) {
        }
        try {
            gameStore().boolValue(key);
        } catch (const SettingsError&) {
        }
        try {
            gameStore().stringValue(key);
        } catch (const SettingsError&) {
        }
    }
    return 0;
}
