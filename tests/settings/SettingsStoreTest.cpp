// The settings store over the native per-user store of a desktop other than Windows:
// values live in "<settings path>/<Path>/<Section>.conf" as plain top-level keys.
#include "settings/SettingsStore.h"
#include "QtTestRegistry.h"
#include "settings/StoredSettings.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>
#include <array>
#include <csignal>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace tellaby;

namespace {

// What the action raised, or "(no error)".
template <typename Action> QByteArray errorOf(Action action)
{
    // Only SettingsError is caught, so any other exception still ends the case; the message comes
    // back as bytes so QCOMPARE checks the exact text, and "(no error)" makes a write that
    // unexpectedly succeeds show up as a readable mismatch.
    try {
        action();
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "(no error)";
}

// The game's own section, as the game opens it.
SettingsStore gameStore(const QString& section = StoredSettings::Section)
{
    // The section parameter lets writeFailures open a section other than the game's under the same
    // path and root.
    return SettingsStore(StoredSettings::Path, section, StoredSettings::RegistryKey);
}

// Writes through the setter that matches the value's type.
void write(SettingsStore& store, const QString& name, const QVariant& value)
{
    // QVariant(true) has type Bool and QVariant(5) has type Int; anything else, such as a QString,
    // goes to setStringValue through toString.
    if (value.typeId() == QMetaType::Bool)
        store.setBoolValue(name, value.toBool());
    else if (value.typeId() == QMetaType::Int)
        store.setIntegerValue(name, value.toInt());
    else
        store.setStringValue(name, value.toString());
}

// Missing parent folders are made first, so a file can be placed at any depth in the case's
// folder; opening WriteOnly truncates a file that is already there.
void putFile(const QString& name, const QByteArray& content)
{
    QVERIFY(QDir().mkpath(QFileInfo(name).absolutePath()));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// An unreadable file gives a marker text instead of empty bytes, so a comparison against an
// expected empty file cannot pass by accident.
QByteArray fileText(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
}

// Every file below a folder, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Hidden files are included so stray dot files count, and only files are listed, so an empty
    // folder left behind does not show; writeFailures relies on that when the .conf path is itself
    // a folder.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // Sorting makes the comparison independent of the order the iterator visits entries.
    files.sort();
    return files;
}

QByteArray topLine(const QByteArray& raw)
{
    // The raw bytes go in unquoted, so callers control the quoting; topLine("5") gives
    // "[General]\nTop=5\n", the exact text a store writes for a single top-level integer.
    return "[General]\nTop=" + raw + "\n";
}

#ifdef Q_OS_UNIX
// Lowers the largest file this process may write, as a full disk would; root is bound too.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit drops, so an oversized write fails with an error rather
    // than ending the process; only the soft limit is lowered, with the hard limit kept, and ok is
    // true only when setrlimit succeeded.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN); // report EFBIG instead of killing us
        if (getrlimit(RLIMIT_FSIZE, &m_old) == 0) {
            const rlimit lower{bytes, m_old.rlim_max};
            ok = setrlimit(RLIMIT_FSIZE, &lower) == 0;
        }
    }
    ~FileSizeLimit()
    {
        // The limit is put back only if it was changed, but the previous SIGXFSZ handler is
        // restored either way.
        if (ok)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    // Copying is refused so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok = false;

private:
    // Stays zeroed if getrlimit fails; ok is then false and the destructor leaves the limit alone.
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
};
#endif

// The three ways writeFailures makes a write fail: a file where the section's folder should be, a
// folder where the .conf file should be, and a file size limit that the new contents exceed.
enum Break { FolderIsAFile, FileIsAFolder, DiskFull };

} // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void reads_data();
    void reads();
    void nonTextValueCannotBeRead_data();
    void nonTextValueCannotBeRead();
    void onlyTheSectionsOwnFileIsRead();
    void writesStoreText_data();
    void writesStoreText();
    void gameValuesRoundTrip();
    void textRoundTrip_data();
    void textRoundTrip();
    void fileLocation_data();
    void fileLocation();
    void eachStoreKeepsToItsOwnFile();
    void writeFailures_data();
    void writeFailures();

private:
    // Both scopes are redirected into the case's temporary folder by init, so every file a store
    // writes lands under these two folders.
    QString user() const { return m_dir->path() + "/user"; }
    QString system() const { return m_dir->path() + "/system"; }
    // Where the game's store is expected to land under the user scope.
    QString gameFile() const { return user() + "/Quenfold Software/Tellaby.conf"; }

    // Made afresh in init and dropped in cleanup, which deletes the folder and everything the case
    // wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The scope paths in force before the first case, put back in cleanupTestCase.
    QString m_sharedUserPath;
    QString m_sharedSystemPath;
};

void SettingsStoreTest::initTestCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // A skip in initTestCase skips every case, since on these systems the native format is not a
    // tree of .conf files.
    QSKIP("these cases describe the .conf file store");
#endif
    // Each case gets folders of its own; the shared temporary ones come back at the end.
    m_sharedUserPath =
        QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, "probe").fileName())
            .absolutePath();
    // A QSettings made only from an organisation name has its file directly in the scope's folder,
    // so absolutePath of that file name yields the folder currently set for the scope.
    m_sharedSystemPath =
        QFileInfo(QSettings(QSettings::NativeFormat, QSettings::SystemScope, "probe").fileName())
            .absolutePath();
}

void SettingsStoreTest::cleanupTestCase()
{
    // Restores both scopes so anything that runs later in the process does not write into a
    // deleted temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_sharedUserPath);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_sharedSystemPath);
}

void SettingsStoreTest::init()
{
    // A new folder per case, so no case sees another's files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system());
}

void SettingsStoreTest::cleanup()
{
    m_dir.reset();
}

void SettingsStoreTest::reads_data()
{
    // An empty but non-null QByteArray would mean an empty file, which differs from having none.
    QTest::addColumn<QByteArray>("Conf"); // the game's .conf file; none when null
    // The def* columns are the defaults passed to the three getters; Int, Bool and str are what
    // each getter must return.
    QTest::addColumn<int>("defInt");
    QTest::addColumn<bool>("defBool");
    QTest::addColumn<QString>("defStr");
    QTest::addColumn<int>("Int");
    QTest::addColumn<bool>("Bool");
    QTest::addColumn<QString>("str");

    // A non-empty string default tells an absent value apart from a stored empty one, as in the
    // "empty text" row.
    const QString none = QStringLiteral("none");
    // clang-format off
    QTest::newRow("no section, zero defaults") << QByteArray() << 0 << false << QString() << 0 << false << QString();
    QTest::newRow("no section, own defaults") << QByteArray() << 7 << true << none << 7 << true << none;
    // The file exists but has no Top, so all three getters return their defaults.
    QTest::newRow("no value") << QByteArray("[General]\nLeft=5\n") << 7 << true << none << 7 << true << none;
    // A boolean is read through the integer: any value that parses is true unless it is 0, and a
    // value that does not parse gives the boolean default.
    QTest::newRow("1") << topLine("1") << 7 << false << none << 1 << true << "1";
    QTest::newRow("0") << topLine("0") << 7 << true << none << 0 << false << "0";
    QTest::newRow("2 reads true") << topLine("2") << 7 << false << none << 2 << true << "2";
    QTest::newRow("-1 reads true") << topLine("-1") << 7 << false << none << -1 << true << "-1";
    // Text that is not an integer returns the integer default and the boolean default, while the
    // string getter still returns the text.
    QTest::newRow("abc, default true") << topLine("abc") << 0 << true << none << 0 << true << "abc";
    QTest::newRow("abc, default false") << topLine("abc") << 7 << false << none << 7 << false << "abc";
    // A number followed by other characters is not read as a number at all.
    QTest::newRow("12x") << topLine("12x") << 7 << true << none << 7 << true << "12x";
    QTest::newRow("empty text") << topLine("") << 7 << true << none << 7 << true << "";
    QTest::newRow("-20") << topLine("-20") << 7 << false << none << -20 << true << "-20";
    QTest::newRow("+5") << topLine("+5") << 7 << false << none << 5 << true << "+5";
    // Leading zeros are read as decimal, giving 7.
    QTest::newRow("leading zeros") << topLine("007") << 9 << false << none << 7 << true << "007";
    QTest::newRow("int32 max") << topLine("2147483647") << 7 << false << none << 2147483647 << true << "2147483647";
    QTest::newRow("int32 min") << topLine("-2147483648") << 7 << false << none << std::numeric_limits<int>::min() << true << "-2147483648";
    // One past the largest int is refused rather than clipped, so both the integer and the boolean
    // fall back to their defaults.
    QTest::newRow("2147483648") << topLine("2147483648") << 7 << false << none << 7 << false << "2147483648";
    QTest::newRow("-2147483649") << topLine("-2147483649") << 7 << false << none << 7 << false << "-2147483649";
    // 4294967297 is refused rather than wrapping to 1.
    QTest::newRow("2^32 + 1 does not wrap") << topLine("4294967297") << 7 << false << none << 7 << false << "4294967297";
    QTest::newRow("20 digits") << topLine("99999999999999999999") << 7 << false << none << 7 << false << "99999999999999999999";
    // Quoting keeps the spaces for the string getter, but the integer reader does not skip
    // whitespace.
    QTest::newRow("leading space") << topLine("\" 5\"") << 7 << false << none << 7 << false << " 5";
    QTest::newRow("trailing space") << topLine("\"5 \"") << 7 << false << none << 7 << false << "5 ";
    QTest::newRow("sign alone") << topLine("-") << 7 << false << none << 7 << false << "-";
    QTest::newRow("hexadecimal") << topLine("0x10") << 7 << false << none << 7 << false << "0x10";
    // Only ASCII digits count for the integer reader.
    QTest::newRow("non-ASCII digit") << topLine("\xd9\xa3") << 7 << false << none << 7 << false << QString(QChar(0x663));
    // Quoted, the comma stays inside one string; unquoted it becomes a list, as in
    // nonTextValueCannotBeRead.
    QTest::newRow("quoted comma is text") << topLine("\"1,2\"") << 7 << false << none << 7 << false << "1,2";
    // clang-format on
}

void SettingsStoreTest::reads()
{
    QFETCH(QByteArray, Conf);
    QFETCH(int, defInt);
    QFETCH(bool, defBool);
    QFETCH(QString, defStr);
    QFETCH(int, Int);
    QFETCH(bool, Bool);
    QFETCH(QString, str);

    // With no file written, the store reads from a section that does not exist.
    if (!Conf.isNull())
        putFile(gameFile(), Conf);
    const SettingsStore store = gameStore();
    QCOMPARE(store.integerValue("Top", defInt), Int);
    QCOMPARE(store.boolValue("Top", defBool), Bool);
    QCOMPARE(store.stringValue("Top", defStr), str);
    // Reading creates no section.
    QCOMPARE(filesBelow(m_dir->path()),
             Conf.isNull() ? QStringList() : QStringList{"user/Quenfold Software/Tellaby.conf"});
}

void SettingsStoreTest::nonTextValueCannotBeRead_data()
{
    QTest::addColumn<QByteArray>("Raw");

    // QSettings turns these raw forms into non-string values: a byte array, a rectangle, a string
    // list from the bare comma, and an invalid variant.
    QTest::newRow("byte array") << QByteArray("@ByteArray(5)");
    QTest::newRow("rectangle") << QByteArray("@Rect(0 0 1 1)");
    QTest::newRow("list") << QByteArray("1,2");
    QTest::newRow("invalid") << QByteArray("@Invalid()");
}

void SettingsStoreTest::nonTextValueCannotBeRead()
{
    QFETCH(QByteArray, Raw);

    putFile(gameFile(), topLine(Raw));
    const SettingsStore store = gameStore();
    // All three getters give the same message whatever type they read, and it names the key.
    const QByteArray expected = "Invalid data type for 'Top'";
    // The getters are called without a default; a value that cannot be read raises even though a
    // default exists.
    QCOMPARE(errorOf([&] { store.integerValue("Top"); }), expected);
    QCOMPARE(errorOf([&] { store.boolValue("Top"); }), expected);
    QCOMPARE(errorOf([&] { store.stringValue("Top"); }), expected);
}

// QSettings would otherwise look further: in the organisation's file and the system scope.
void SettingsStoreTest::onlyTheSectionsOwnFileIsRead()
{
    // The section's own file exists but lacks Top, while the organisation's file and the
    // system-scope file both have it.
    putFile(gameFile(), "[General]\nLeft=1\n");
    putFile(user() + "/Quenfold Software.conf", topLine("5"));
    putFile(system() + "/Quenfold Software/Tellaby.conf", topLine("6"));
    // Getting 7 rather than 5 or 6 shows neither fallback file was consulted.
    QCOMPARE(gameStore().integerValue("Top", 7), 7);
}

void SettingsStoreTest::writesStoreText_data()
{
    QTest::addColumn<QByteArray>("Before"); // the game's .conf file; none when null
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QVariant>("Value");
    QTest::addColumn<QByteArray>("After");

    // clang-format off
    QTest::newRow("true") << QByteArray() << "Formula" << QVariant(true) << QByteArray("[General]\nFormula=1\n");
    QTest::newRow("false") << QByteArray() << "Sound" << QVariant(false) << QByteArray("[General]\nSound=0\n");
    QTest::newRow("negative") << QByteArray() << "Top" << QVariant(-20) << QByteArray("[General]\nTop=-20\n");
    QTest::newRow("int32 min") << QByteArray() << "Left" << QVariant(std::numeric_limits<int>::min()) << QByteArray("[General]\nLeft=-2147483648\n");
    QTest::newRow("int32 max") << QByteArray() << "Left" << QVariant(std::numeric_limits<int>::max()) << QByteArray("[General]\nLeft=2147483647\n");
    QTest::newRow("text") << QByteArray() << "Method" << QVariant(QStringLiteral("Plain Bob")) << QByteArray("[General]\nMethod=Plain Bob\n");
    // A non-text value is overwritten in place and the other keys in the file are kept.
    QTest::newRow("replaces a non-text value") << QByteArray("[General]\nLeft=4\nTop=@ByteArray(5)\n") << "Top" << QVariant(3) << QByteArray("[General]\nLeft=4\nTop=3\n");
    QTest::newRow("replaces text") << QByteArray("[General]\nFormula=1\n") << "Formula" << QVariant(false) << QByteArray("[General]\nFormula=0\n");
    // clang-format on
}

void SettingsStoreTest::writesStoreText()
{
    QFETCH(QByteArray, Before);
    QFETCH(QString, Name);
    QFETCH(QVariant, Value);
    QFETCH(QByteArray, After);

    if (!Before.isNull())
        putFile(gameFile(), Before);
    // Made before writing, and still alive when the file is read below.
    SettingsStore store = gameStore();
    write(store, Name, Value);

    // On disk at once, before the store is destroyed.
    QCOMPARE(fileText(gameFile()), After);
}

// The main window's first exit: all seven values as text (QSettings sorts them), read back alike.
void SettingsStoreTest::gameValuesRoundTrip()
{
    // Written under the first five ValueNames in order; the expected file maps them to Top, Left,
    // Method, Bell and Show, since each value is distinct.
    const std::array<std::int32_t, 5> integers{-20, 1500, 28, 5, 1};
    {
        // The inner block destroys this store before the file is read.
        SettingsStore out = gameStore();
        for (std::size_t i = 0; i < integers.size(); ++i)
            out.setIntegerValue(StoredSettings::ValueNames[i], integers[i]);
        out.setBoolValue(StoredSettings::Formula, true);
        out.setBoolValue(StoredSettings::Sound, false);
    }
    // QSettings writes the keys in alphabetical order, not in the order they were set.
    QCOMPARE(fileText(gameFile()), QByteArray("[General]\nBell=5\nFormula=1\nLeft=1500\nMethod=28\n"
                                              "Show=1\nSound=0\nTop=-20\n"));

    // Defaults of 99 and of the opposite booleans make any value that failed to read show up.
    const SettingsStore in = gameStore();
    for (std::size_t i = 0; i < integers.size(); ++i)
        QCOMPARE(in.integerValue(StoredSettings::ValueNames[i], 99), integers[i]);
    QCOMPARE(in.boolValue(StoredSettings::Formula, false), true);
    QCOMPARE(in.boolValue(StoredSettings::Sound, true), false);
}

void SettingsStoreTest::textRoundTrip_data()
{
    QTest::addColumn<QString>("Text");

    // Each of these needs quoting or escaping in the .conf text, so a round trip checks that the
    // store writes it back exactly as given.
    QTest::newRow("empty") << QString("");
    QTest::newRow("spaces") << QString(" 5 ");
    QTest::newRow("comma") << QString("1,2");
    QTest::newRow("looks like a byte array") << QString("@ByteArray(5)");
    QTest::newRow("non-ASCII") << QStringLiteral(u"Stedman Größe");
    QTest::newRow("quotes, backslash, equals") << QString("\"a\\b\"=c;d");
    QTest::newRow("two lines") << QString("one\ntwo");
}

void SettingsStoreTest::textRoundTrip()
{
    QFETCH(QString, Text);

    SettingsStore out = gameStore();
    out.setStringValue("Top", Text);

    // Read by a second store while the writing store is still alive, so the value must already be
    // in the file.
    QCOMPARE(gameStore().stringValue("Top", QStringLiteral("none")), Text);
}

void SettingsStoreTest::fileLocation_data()
{
    QTest::addColumn<int>("Root");
    QTest::addColumn<QString>("Path");
    QTest::addColumn<QString>("Section");
    QTest::addColumn<QString>("File"); // below the case's folder

    // The root is carried as an int and cast back to SettingsRoot in fileLocation.
    const int user = int(SettingsRoot::CurrentUser);
    // clang-format off
    QTest::newRow("the game's") << user << "\\Quenfold Software" << "Tellaby" << "user/Quenfold Software/Tellaby.conf";
    QTest::newRow("no leading backslash") << user << "Quenfold Software" << "Tellaby" << "user/Quenfold Software/Tellaby.conf";
    QTest::newRow("deeper path") << user << "\\Quenfold Software\\Games" << "Tellaby" << "user/Quenfold Software/Games/Tellaby.conf";
    // With an empty path the section's file sits directly in the scope's folder.
    QTest::newRow("section below the root") << user << "" << "Tellaby" << "user/Tellaby.conf";
    // LocalMachine maps to the system scope's folder.
    QTest::newRow("local machine") << int(SettingsRoot::LocalMachine) << "\\Quenfold Software" << "Tellaby" << "system/Quenfold Software/Tellaby.conf";
    // clang-format on
}

void SettingsStoreTest::fileLocation()
{
    QFETCH(int, Root);
    QFETCH(QString, Path);
    QFETCH(QString, Section);
    QFETCH(QString, File);

    SettingsStore out(Path, Section, static_cast<SettingsRoot>(Root));
    out.setIntegerValue("Top", 5);

    // Exactly one file, so nothing else such as an organisation-level file is created.
    QCOMPARE(filesBelow(m_dir->path()), QStringList{File});
    QCOMPARE(fileText(m_dir->path() + "/" + File), topLine("5"));
}

// Stores of other paths, roots and sections live side by side, each in its own file.
void SettingsStoreTest::eachStoreKeepsToItsOwnFile()
{
    SettingsStore game = gameStore();
    // Without a root this store lands under the user scope, as the expected file below shows.
    SettingsStore other(QStringLiteral("\\Other"), StoredSettings::Section);
    SettingsStore machine(QStringLiteral("\\Other"), StoredSettings::Section,
                          SettingsRoot::LocalMachine);
    game.setIntegerValue("Top", 1);
    other.setIntegerValue("Top", 2);
    machine.setIntegerValue("Top", 3);

    QCOMPARE(fileText(gameFile()), topLine("1"));
    QCOMPARE(fileText(user() + "/Other/Tellaby.conf"), topLine("2"));
    QCOMPARE(fileText(system() + "/Other/Tellaby.conf"), topLine("3"));
    // Reading back through each store returns its own value, not that of another store with the
    // same section.
    QCOMPARE(other.integerValue("Top"), 2);
    QCOMPARE(game.integerValue("Top"), 1);
}

void SettingsStoreTest::writeFailures_data()
{
    QTest::addColumn<int>("Break");
    QTest::addColumn<QString>("Section");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QVariant>("Value");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("readBack"); // by a new cursor after the failure

    // clang-format off
    QTest::newRow("folder is a file, integer") << int(FolderIsAFile) << "Tellaby" << "Top" << QVariant(5) << QByteArray("Failed to create key Tellaby") << "none";
    QTest::newRow("folder is a file, boolean") << int(FolderIsAFile) << "Tellaby" << "Sound" << QVariant(true) << QByteArray("Failed to create key Tellaby") << "none";
    // The message is the UTF-8 encoding of the section name, since what() returns bytes.
    QTest::newRow("folder is a file, non-ASCII section") << int(FolderIsAFile) << QStringLiteral(u"Glöckner") << "Top" << QVariant(QStringLiteral("x")) << QStringLiteral(u"Failed to create key Glöckner").toUtf8() << "none";
    QTest::newRow("store is a folder, integer") << int(FileIsAFolder) << "Tellaby" << "Top" << QVariant(5) << QByteArray("Failed to set data for 'Top'") << "none";
    QTest::newRow("store is a folder, boolean") << int(FileIsAFolder) << "Tellaby" << "Formula" << QVariant(false) << QByteArray("Failed to set data for 'Formula'") << "none";
    QTest::newRow("store is a folder, non-ASCII name") << int(FileIsAFolder) << "Tellaby" << QStringLiteral(u"Höhe") << QVariant(QStringLiteral("x")) << QStringLiteral(u"Failed to set data for 'Höhe'").toUtf8() << "none";
#ifdef Q_OS_UNIX
    // A 4096-character value cannot fit under the 64-byte limit set in writeFailures; the file
    // already holds Top=1, so that old value is still read back.
    QTest::newRow("disk full, value there") << int(DiskFull) << "Tellaby" << "Top" << QVariant(QString(4096, u'9')) << QByteArray("Failed to set data for 'Top'") << "1";
    // Left was never in the file, so after the failure it reads as the default.
    QTest::newRow("disk full, new value") << int(DiskFull) << "Tellaby" << "Left" << QVariant(QString(4096, u'9')) << QByteArray("Failed to set data for 'Left'") << "none";
#endif
    // clang-format on
}

void SettingsStoreTest::writeFailures()
{
    QFETCH(int, Break);
    QFETCH(QString, Section);
    QFETCH(QString, Name);
    QFETCH(QVariant, Value);
    QFETCH(QByteArray, message);
    QFETCH(QString, readBack);

    const QString folder = user() + "/Quenfold Software";
    const QString store = folder + "/" + Section + ".conf";
    // FolderIsAFile puts a file where the section's folder belongs; FileIsAFolder puts a folder at
    // the .conf path; DiskFull starts from a real file holding Top=1.
    if (Break == FolderIsAFile)
        putFile(folder, topLine("1"));
    else if (Break == FileIsAFolder)
        QVERIFY(QDir().mkpath(store));
    else
        putFile(store, topLine("1"));
    // Made before the limit is set, so only the write itself runs under it.
    SettingsStore settings = gameStore(Section);

#ifdef Q_OS_UNIX
    // Held in an optional so only the DiskFull case is limited, and a failed QVERIFY below still
    // restores the limit when the case returns.
    std::optional<FileSizeLimit> limit;
    if (Break == DiskFull) {
        // 64 bytes leave room for the existing 16-byte file "[General]\nTop=1\n" but not for a
        // 4096-character value.
        limit.emplace(64);
        QVERIFY(limit->ok);
    }
#endif
    QCOMPARE(errorOf([&] { write(settings, Name, Value); }), message);
#ifdef Q_OS_UNIX
    // The limit and signal handler are lifted as soon as the write has failed, before the checks
    // run.
    limit.reset();
#endif

    // What was there is left as it was, with nothing half-written beside it.
    if (Break == FileIsAFolder) {
        // The folder is untouched and no file of any kind, temporary or otherwise, is left
        // anywhere in the case's folder.
        QVERIFY(QFileInfo(store).isDir());
        QCOMPARE(filesBelow(m_dir->path()), QStringList());
    } else {
        // Whichever file was there before the write is the only file afterwards, with its original
        // text.
        const QString kept = Break == FolderIsAFile ? folder : store;
        QCOMPARE(fileText(kept), topLine("1"));
        QCOMPARE(filesBelow(m_dir->path()),
                 QStringList{QDir(m_dir->path()).relativeFilePath(kept)});
    }
    // Nor does the value that failed linger to be read back.
    QCOMPARE(gameStore(Section).stringValue(Name, QStringLiteral("none")), readBack);
}

TELLABY_REGISTER_TEST(SettingsStoreTest);

#include "SettingsStoreTest.moc"
