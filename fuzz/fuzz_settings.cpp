// Reads every value the game stores from a settings file of any content, as the game
// does at start-up: each read returns a value or raises ERegistryError, nothing else.
#include "FuzzFolder.h"
#include "settings/RURRegis.h"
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

QTemporaryDir* Dir = nullptr;
QString GameFile;
qint64 Stamp = 1'000'000'000;

[[noreturn]] void Stop(const char* Why)
{
    std::fprintf(stderr, "fuzz_settings: %s\n", Why);
    std::abort();
}

// Qt's warnings about odd contents (unknown variant types and the like) are expected
// here and would only slow the run down.
void QuietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void PutGameFile(const char* Data, std::size_t Size)
{
    QFile File(GameFile);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        File.write(Data, static_cast<qint64>(Size)) != static_cast<qint64>(Size) || !File.flush())
        Stop("cannot write the settings file");
    // QSettings keeps every file it has read in a process-wide cache and reads it again
    // only when its size or modification time has changed: each input gets a new time,
    // so that it is read even when it is as long as the one before.
    if (!File.setFileTime(QDateTime::fromSecsSinceEpoch(++Stamp, Qt::UTC),
                          QFileDevice::FileModificationTime))
        Stop("cannot set the time of the settings file");
}

TCDKRegistry& GameRegistry()
{
    static TCDKRegistry Registry;
    return Registry;
}

void AimAt(const char* ValueName)
{
    TCDKRegistry& Registry = GameRegistry();
    Registry.SetRegistryKey(StoredSettings::RegistryKey);
    Registry.SetPath(QString::fromLatin1(StoredSettings::Path));
    Registry.Section = QString::fromLatin1(StoredSettings::Section);
    Registry.ValueName = QString::fromLatin1(ValueName);
    Registry.DefaultInteger = StoredSettings::DefaultInteger;
    Registry.DefaultBool = StoredSettings::DefaultBool;
}

// Proves that the registry reads the file written here, and reads it again after each
// rewrite: two files of the same size, one after the other, give their own values.
void CheckEveryInputIsRead()
{
    struct TCase {
        const char* Text;
        const char* Top;
    };
    AimAt(StoredSettings::Top);
    for (const TCase& C : {TCase{"[General]\nTop=1\n", "1"}, TCase{"[General]\nTop=2\n", "2"}}) {
        PutGameFile(C.Text, qstrlen(C.Text));
        if (GameRegistry().StringValue() != QLatin1String(C.Top))
            Stop("a new settings file of the same size was not read again");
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
    qInstallMessageHandler(QuietMessages);
    Dir = new QTemporaryDir(
        QString::fromStdString((fuzz::WorkFolderBase() / "tellaby-fuzz-settings-XXXXXX").string()));
    if (!Dir->isValid())
        Stop("cannot create a temporary folder");
    // The store and every place QSettings could fall back to lie in the temporary folder.
    for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(Format, QSettings::UserScope, Dir->filePath(QStringLiteral("user")));
        QSettings::setPath(Format, QSettings::SystemScope, Dir->filePath(QStringLiteral("system")));
    }
    // Where the game's values live: <user>/Quenfold Software/Tellaby.conf.
    GameFile = Dir->filePath(QStringLiteral("user/Quenfold Software/Tellaby.conf"));
    if (!QDir().mkpath(Dir->filePath(QStringLiteral("user/Quenfold Software"))))
        Stop("cannot create the settings folder");
    CheckEveryInputIsRead();
    std::atexit([] { delete Dir; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    PutGameFile(reinterpret_cast<const char*>(Data), Size);
    for (const char* Name : StoredSettings::ValueNames) {
        AimAt(Name);
        const TCDKRegistry& Registry = GameRegistry();
        try {
            Registry.IntegerValue();
        } catch (const ERegistryError&) {
        }
        try {
            Registry.BoolValue();
        } catch (const ERegistryError&) {
        }
        try {
            Registry.StringValue();
        } catch (const ERegistryError&) {
        }
    }
    return 0;
}
