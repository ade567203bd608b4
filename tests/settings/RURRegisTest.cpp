// The settings store over the native per-user store of a desktop other than Windows:
// values live in "<settings path>/<Path>/<Section>.conf" as plain top-level keys.
#include "settings/RURRegis.h"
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
template <typename TAction> QByteArray ErrorOf(TAction Action)
{
    // Only ERegistryError is caught; any other exception leaves the helper and fails the case.
    try {
        Action();
    } catch (const ERegistryError& E) {
        // The message is compared as raw bytes, so rows give non-ASCII messages in their UTF-8
        // form.
        return E.what();
    }
    return "(no error)";
}

// Points a cursor at the game's value: root key, path and section come from StoredSettings, with
// Top unless another value name is given. Root and path go through setters, while section and
// value name are plain fields.
void AimAtGame(TCDKRegistry& Registry, const QString& ValueName = QStringLiteral("Top"))
{
    Registry.SetRegistryKey(StoredSettings::RegistryKey);
    Registry.SetPath(StoredSettings::Path);
    Registry.Section = StoredSettings::Section;
    Registry.ValueName = ValueName;
}

// Writes through the setter that matches the value's type.
void Write(TCDKRegistry& Registry, const QVariant& Value)
{
    // Bool is tested first; an int goes to the integer setter, and anything else, text included,
    // is stored through the string setter.
    if (Value.typeId() == QMetaType::Bool)
        Registry.SetBoolValue(Value.toBool());
    else if (Value.typeId() == QMetaType::Int)
        Registry.SetIntegerValue(Value.toInt());
    else
        Registry.SetStringValue(Value.toString());
}

// Creates the parent folders and writes exactly the bytes given, replacing any content; a failed
// check marks the case failed and returns from this helper only.
void PutFile(const QString& Name, const QByteArray& Content)
{
    QVERIFY(QDir().mkpath(QFileInfo(Name).absolutePath()));
    QFile File(Name);
    QVERIFY(File.open(QIODevice::WriteOnly));
    QCOMPARE(File.write(Content), Content.size());
}

QByteArray FileText(const QString& Name)
{
    QFile File(Name);
    // A file that cannot be opened yields "(cannot read)", so a missing file never equals an
    // expected content, not even an empty one.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(cannot read)");
}

// Every file below a folder, relative to it.
QStringList FilesBelow(const QString& Folder)
{
    QStringList Files;
    // Only files are listed, hidden ones included, so an empty folder shows as nothing while any
    // stray file left by a write does show.
    QDirIterator It(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (It.hasNext())
        Files << QDir(Folder).relativeFilePath(It.next());
    // Sorted so lists compare independently of directory order.
    Files.sort();
    return Files;
}

// A one-key file in the form QSettings writes it: TopLine("5") gives "[General]\nTop=5\n".
QByteArray TopLine(const QByteArray& Raw)
{
    return "[General]\nTop=" + Raw + "\n";
}

#ifdef Q_OS_UNIX
// Lowers the largest file this process may write, as a full disk would; root is bound too.
class TFileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard limit read by getrlimit, so the destructor can
    // raise it back; if getrlimit fails, Ok stays false.
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        FSignal = std::signal(SIGXFSZ, SIG_IGN); // report EFBIG instead of killing us
        if (getrlimit(RLIMIT_FSIZE, &FOld) == 0) {
            const rlimit Lower{Bytes, FOld.rlim_max};
            // Ok is set only if the new limit took effect, and the caller checks it before relying
            // on the limit.
            Ok = setrlimit(RLIMIT_FSIZE, &Lower) == 0;
        }
    }
    // Restores the old limit only when it was changed, and always puts back the previous SIGXFSZ
    // handler.
    ~TFileSizeLimit()
    {
        if (Ok)
            setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FSignal);
    }
    // Copying is forbidden because every copy would restore the process-wide limit and signal
    // handler again when destroyed.
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    bool Ok = false;

private:
    rlimit FOld{};
    void (*FSignal)(int) = nullptr;
};
#endif

// The three ways WriteFailures makes a write fail: the organisation folder is a plain file, the
// section's .conf path is a folder, or the file size limit is too small for the value.
enum TBreak { FolderIsAFile, FileIsAFolder, DiskFull };

} // namespace

// Each case runs with the user and system folders of QSettings redirected into a fresh temporary
// folder, so the files written or left there can be listed exactly.
class RURRegisTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void Reads_data();
    void Reads();
    void NonTextValueCannotBeRead_data();
    void NonTextValueCannotBeRead();
    void OnlyTheSectionsOwnFileIsRead();
    void WritesStoreText_data();
    void WritesStoreText();
    void GameValuesRoundTrip();
    void TextRoundTrip_data();
    void TextRoundTrip();
    void FileLocation_data();
    void FileLocation();
    void NewPathAndRootMoveTheCursor();
    void WriteFailures_data();
    void WriteFailures();

private:
    // The folders that init makes the user-scope and system-scope paths of QSettings.
    QString User() const { return FDir->path() + "/user"; }
    QString System() const { return FDir->path() + "/system"; }
    // Where the game's section lands in the user scope.
    QString GameFile() const { return User() + "/Quenfold Software/Tellaby.conf"; }

    // Recreated by init and destroyed by cleanup, which deletes the folder with everything in it.
    std::unique_ptr<QTemporaryDir> FDir;
    // The folders QSettings used before the run, put back by cleanupTestCase.
    QString FSharedUserPath;
    QString FSharedSystemPath;
};

void RURRegisTest::initTestCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // On these platforms the native format is not a .conf file, so the whole class is skipped.
    QSKIP("these cases describe the .conf file store");
#endif
    // Each case gets folders of its own; the shared temporary ones come back at the end.
    FSharedUserPath =
        QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, "probe").fileName())
            .absolutePath();
    // As above for the system scope: the folder of a throwaway settings file's name is the current
    // path.
    FSharedSystemPath =
        QFileInfo(QSettings(QSettings::NativeFormat, QSettings::SystemScope, "probe").fileName())
            .absolutePath();
}

void RURRegisTest::cleanupTestCase()
{
    // Restores both scopes so any later test in the same run sees the original paths.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSharedUserPath);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FSharedSystemPath);
}

void RURRegisTest::init()
{
    // A new folder per case, so files from one case never reach another.
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // QSettings objects made after this call use these folders, so every file the cases write
    // lands inside the case's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, User());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, System());
}

void RURRegisTest::cleanup()
{
    // QTemporaryDir deletes its folder and all files in it when destroyed.
    FDir.reset();
}

// Rows cover how one stored text reads through each getter: the integer getter takes the whole
// text as a signed 32-bit decimal or falls back to DefaultInteger; the boolean getter gives true
// for a nonzero integer, false for 0 and DefaultBool otherwise; the string getter returns the
// text, or DefaultString when the value is missing.
void RURRegisTest::Reads_data()
{
    QTest::addColumn<QByteArray>("Conf"); // the game's .conf file; none when null
    QTest::addColumn<int>("DefInt");
    QTest::addColumn<bool>("DefBool");
    QTest::addColumn<QString>("DefStr");
    QTest::addColumn<int>("Int");
    QTest::addColumn<bool>("Bool");
    QTest::addColumn<QString>("Str");

    const QString None = QStringLiteral("none");
    // clang-format off
    QTest::newRow("no section, zero defaults") << QByteArray() << 0 << false << QString() << 0 << false << QString();
    QTest::newRow("no section, own defaults") << QByteArray() << 7 << true << None << 7 << true << None;
    // The section exists but holds no Top, which reads the same as no section.
    QTest::newRow("no value") << QByteArray("[General]\nLeft=5\n") << 7 << true << None << 7 << true << None;
    QTest::newRow("1") << TopLine("1") << 7 << false << None << 1 << true << "1";
    QTest::newRow("0") << TopLine("0") << 7 << true << None << 0 << false << "0";
    QTest::newRow("2 reads true") << TopLine("2") << 7 << false << None << 2 << true << "2";
    QTest::newRow("-1 reads true") << TopLine("-1") << 7 << false << None << -1 << true << "-1";
    // "abc" is no integer, so the integer and boolean getters both fall back, here to 0 and true.
    QTest::newRow("abc, default true") << TopLine("abc") << 0 << true << None << 0 << true << "abc";
    QTest::newRow("abc, default false") << TopLine("abc") << 7 << false << None << 7 << false << "abc";
    QTest::newRow("12x") << TopLine("12x") << 7 << true << None << 7 << true << "12x";
    // An empty value is present: the string getter returns "" rather than the default "none",
    // while the other two fall back.
    QTest::newRow("empty text") << TopLine("") << 7 << true << None << 7 << true << "";
    QTest::newRow("-20") << TopLine("-20") << 7 << false << None << -20 << true << "-20";
    QTest::newRow("+5") << TopLine("+5") << 7 << false << None << 5 << true << "+5";
    QTest::newRow("leading zeros") << TopLine("007") << 9 << false << None << 7 << true << "007";
    QTest::newRow("int32 max") << TopLine("2147483647") << 7 << false << None << 2147483647 << true << "2147483647";
    QTest::newRow("int32 min") << TopLine("-2147483648") << 7 << false << None << std::numeric_limits<int>::min() << true << "-2147483648";
    // One past the 32-bit maximum is out of range and falls back to 7 and false instead of
    // wrapping.
    QTest::newRow("2147483648") << TopLine("2147483648") << 7 << false << None << 7 << false << "2147483648";
    QTest::newRow("-2147483649") << TopLine("-2147483649") << 7 << false << None << 7 << false << "-2147483649";
    QTest::newRow("2^32 + 1 does not wrap") << TopLine("4294967297") << 7 << false << None << 7 << false << "4294967297";
    QTest::newRow("20 digits") << TopLine("99999999999999999999") << 7 << false << None << 7 << false << "99999999999999999999";
    // The quotes keep the space in the stored text, and a surrounding space makes it no integer.
    QTest::newRow("leading space") << TopLine("\" 5\"") << 7 << false << None << 7 << false << " 5";
    QTest::newRow("trailing space") << TopLine("\"5 \"") << 7 << false << None << 7 << false << "5 ";
    QTest::newRow("sign alone") << TopLine("-") << 7 << false << None << 7 << false << "-";
    QTest::newRow("hexadecimal") << TopLine("0x10") << 7 << false << None << 7 << false << "0x10";
    // The stored text reads back as QChar(0x663), which the integer getter does not accept as a
    // digit.
    QTest::newRow("non-ASCII digit") << TopLine("\xd9\xa3") << 7 << false << None << 7 << false << QString(QChar(0x663));
    // Quoted, the comma stays inside one text; unquoted, 1,2 reads as a list, as
    // NonTextValueCannotBeRead shows.
    QTest::newRow("quoted comma is text") << TopLine("\"1,2\"") << 7 << false << None << 7 << false << "1,2";
    // clang-format on
}

void RURRegisTest::Reads()
{
    QFETCH(QByteArray, Conf);
    QFETCH(int, DefInt);
    QFETCH(bool, DefBool);
    QFETCH(QString, DefStr);
    QFETCH(int, Int);
    QFETCH(bool, Bool);
    QFETCH(QString, Str);

    // A null Conf means no file is made, while an empty non-null one would be written.
    if (!Conf.isNull())
        PutFile(GameFile(), Conf);
    TCDKRegistry Registry;
    AimAtGame(Registry);
    // The defaults are plain fields that the getters fall back on.
    Registry.DefaultInteger = DefInt;
    Registry.DefaultBool = DefBool;
    Registry.DefaultString = DefStr;

    QCOMPARE(Registry.IntegerValue(), Int);
    QCOMPARE(Registry.BoolValue(), Bool);
    QCOMPARE(Registry.StringValue(), Str);
    // Reading creates no section.
    QCOMPARE(FilesBelow(FDir->path()),
             Conf.isNull() ? QStringList() : QStringList{"user/Quenfold Software/Tellaby.conf"});
}

void RURRegisTest::NonTextValueCannotBeRead_data()
{
    QTest::addColumn<QByteArray>("Raw");

    // Each raw value is one QSettings reads as something other than text: a byte array, a
    // rectangle, a list of two strings and an invalid value.
    QTest::newRow("byte array") << QByteArray("@ByteArray(5)");
    QTest::newRow("rectangle") << QByteArray("@Rect(0 0 1 1)");
    QTest::newRow("list") << QByteArray("1,2");
    QTest::newRow("invalid") << QByteArray("@Invalid()");
}

void RURRegisTest::NonTextValueCannotBeRead()
{
    QFETCH(QByteArray, Raw);

    PutFile(GameFile(), TopLine(Raw));
    TCDKRegistry Registry;
    AimAtGame(Registry);
    // All three getters raise the same error, naming the value.
    const QByteArray Expected = "Invalid data type for 'Top'";
    QCOMPARE(ErrorOf([&] { Registry.IntegerValue(); }), Expected);
    QCOMPARE(ErrorOf([&] { Registry.BoolValue(); }), Expected);
    QCOMPARE(ErrorOf([&] { Registry.StringValue(); }), Expected);
}

// QSettings would otherwise look further: in the organisation's file and the system scope.
void RURRegisTest::OnlyTheSectionsOwnFileIsRead()
{
    // The game's own file holds no Top, while the organisation-wide file and the system-scope file
    // both do.
    PutFile(GameFile(), "[General]\nLeft=1\n");
    PutFile(User() + "/Quenfold Software.conf", TopLine("5"));
    PutFile(System() + "/Quenfold Software/Tellaby.conf", TopLine("6"));
    TCDKRegistry Registry;
    AimAtGame(Registry);
    Registry.DefaultInteger = 7;

    // 7 is the default, so neither 5 nor 6 from the other files was used.
    QCOMPARE(Registry.IntegerValue(), 7);
}

// Each row writes one value through the setter for its type and expects the whole file afterwards:
// booleans become 1 and 0, integers decimal text.
void RURRegisTest::WritesStoreText_data()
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
    // A byte-array Top is replaced by text while Left stays as it was.
    QTest::newRow("replaces a non-text value") << QByteArray("[General]\nLeft=4\nTop=@ByteArray(5)\n") << "Top" << QVariant(3) << QByteArray("[General]\nLeft=4\nTop=3\n");
    QTest::newRow("replaces text") << QByteArray("[General]\nFormula=1\n") << "Formula" << QVariant(false) << QByteArray("[General]\nFormula=0\n");
    // clang-format on
}

void RURRegisTest::WritesStoreText()
{
    QFETCH(QByteArray, Before);
    QFETCH(QString, Name);
    QFETCH(QVariant, Value);
    QFETCH(QByteArray, After);

    if (!Before.isNull())
        PutFile(GameFile(), Before);
    TCDKRegistry Registry;
    AimAtGame(Registry, Name);
    Write(Registry, Value);

    // On disk at once, before the store is destroyed.
    QCOMPARE(FileText(GameFile()), After);
}

// The main window's first exit: all seven values as text (QSettings sorts them), read back alike.
void RURRegisTest::GameValuesRoundTrip()
{
    // The first five value names are Top, Left, Method, Bell and Show, as the expected file shows;
    // -20 and 1500 check a negative and a four-digit value.
    const std::array<std::int32_t, 5> Integers{-20, 1500, 28, 5, 1};
    {
        TCDKRegistry Out;
        AimAtGame(Out);
        for (std::size_t I = 0; I < Integers.size(); ++I) {
            Out.ValueName = StoredSettings::ValueNames[I];
            Out.SetIntegerValue(Integers[I]);
        }
        // Formula and Sound follow the five integers and go through the boolean setter.
        Out.ValueName = StoredSettings::Formula;
        Out.SetBoolValue(true);
        Out.ValueName = StoredSettings::Sound;
        Out.SetBoolValue(false);
    }
    QCOMPARE(FileText(GameFile()), QByteArray("[General]\nBell=5\nFormula=1\nLeft=1500\nMethod=28\n"
                                              "Show=1\nSound=0\nTop=-20\n"));

    TCDKRegistry In;
    AimAtGame(In);
    // 99 and false differ from every expected result, so each comparison proves the value came
    // from the file.
    In.DefaultInteger = 99;
    In.DefaultBool = false;
    for (std::size_t I = 0; I < Integers.size(); ++I) {
        In.ValueName = StoredSettings::ValueNames[I];
        QCOMPARE(In.IntegerValue(), Integers[I]);
    }
    In.ValueName = StoredSettings::Formula;
    QCOMPARE(In.BoolValue(), true);
    // With the default switched to true, Sound's false can only come from the stored 0.
    In.DefaultBool = true;
    In.ValueName = StoredSettings::Sound;
    QCOMPARE(In.BoolValue(), false);
}

void RURRegisTest::TextRoundTrip_data()
{
    QTest::addColumn<QString>("Text");

    // Each text needs quoting or escaping in the file, or looks like another type, and must still
    // read back unchanged as text.
    QTest::newRow("empty") << QString("");
    QTest::newRow("spaces") << QString(" 5 ");
    QTest::newRow("comma") << QString("1,2");
    QTest::newRow("looks like a byte array") << QString("@ByteArray(5)");
    QTest::newRow("non-ASCII") << QStringLiteral(u"Stedman Größe");
    QTest::newRow("quotes, backslash, equals") << QString("\"a\\b\"=c;d");
    QTest::newRow("two lines") << QString("one\ntwo");
}

void RURRegisTest::TextRoundTrip()
{
    QFETCH(QString, Text);

    // Two separate cursors, so the read goes through the file rather than through any state of the
    // writer.
    TCDKRegistry Out;
    AimAtGame(Out);
    Out.SetStringValue(Text);
    TCDKRegistry In;
    AimAtGame(In);
    // "none" differs from every row, the empty one included.
    In.DefaultString = QStringLiteral("none");

    QCOMPARE(In.StringValue(), Text);
}

void RURRegisTest::FileLocation_data()
{
    // The root key travels through the data table as an int and is cast back in the case.
    QTest::addColumn<int>("Root");
    QTest::addColumn<QString>("Path");
    QTest::addColumn<QString>("Section");
    QTest::addColumn<QString>("File"); // below the case's folder

    const int User = int(TRegistryKeys::CURRENT_USER);
    // clang-format off
    QTest::newRow("the game's") << User << "\\Quenfold Software" << "Tellaby" << "user/Quenfold Software/Tellaby.conf";
    QTest::newRow("no leading backslash") << User << "Quenfold Software" << "Tellaby" << "user/Quenfold Software/Tellaby.conf";
    QTest::newRow("deeper path") << User << "\\Quenfold Software\\Games" << "Tellaby" << "user/Quenfold Software/Games/Tellaby.conf";
    // An empty path puts the section's file directly in the root's folder.
    QTest::newRow("section below the root") << User << "" << "Tellaby" << "user/Tellaby.conf";
    // LOCAL_MACHINE maps to the system-scope folder, and CLASSES_ROOT to the user-scope one.
    QTest::newRow("local machine") << int(TRegistryKeys::LOCAL_MACHINE) << "\\Quenfold Software" << "Tellaby" << "system/Quenfold Software/Tellaby.conf";
    QTest::newRow("classes root") << int(TRegistryKeys::CLASSES_ROOT) << "\\Quenfold Software" << "Tellaby" << "user/Quenfold Software/Tellaby.conf";
    // clang-format on
}

void RURRegisTest::FileLocation()
{
    QFETCH(int, Root);
    QFETCH(QString, Path);
    QFETCH(QString, Section);
    QFETCH(QString, File);

    TCDKRegistry Out;
    Out.SetRegistryKey(static_cast<TRegistryKeys>(Root));
    Out.SetPath(Path);
    Out.Section = Section;
    Out.ValueName = QStringLiteral("Top");
    Out.SetIntegerValue(5);

    // The write makes exactly one file, at the row's path.
    QCOMPARE(FilesBelow(FDir->path()), QStringList{File});
    QCOMPARE(FileText(FDir->path() + "/" + File), TopLine("5"));
}

void RURRegisTest::NewPathAndRootMoveTheCursor()
{
    TCDKRegistry Registry;
    AimAtGame(Registry);
    // Each write goes where the cursor points at that moment: a path or root set later moves later
    // writes without touching files already written.
    Registry.SetIntegerValue(1);
    Registry.SetPath(QStringLiteral("\\Other"));
    Registry.SetIntegerValue(2);
    Registry.SetRegistryKey(TRegistryKeys::LOCAL_MACHINE);
    Registry.SetIntegerValue(3);

    QCOMPARE(FileText(GameFile()), TopLine("1"));
    QCOMPARE(FileText(User() + "/Other/Tellaby.conf"), TopLine("2"));
    QCOMPARE(FileText(System() + "/Other/Tellaby.conf"), TopLine("3"));
    // With the root back on the user scope and the path still "\\Other", the read finds 2; the
    // game's path then finds the first write's 1.
    Registry.SetRegistryKey(TRegistryKeys::CURRENT_USER);
    QCOMPARE(Registry.IntegerValue(), 2);
    Registry.SetPath(StoredSettings::Path);
    QCOMPARE(Registry.IntegerValue(), 1);
}

void RURRegisTest::WriteFailures_data()
{
    // Holds a TBreak as an int.
    QTest::addColumn<int>("Break");
    QTest::addColumn<QString>("Section");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QVariant>("Value");
    QTest::addColumn<QByteArray>("Message");
    QTest::addColumn<QString>("ReadBack"); // by a new cursor after the failure

    // clang-format off
    QTest::newRow("folder is a file, integer") << int(FolderIsAFile) << "Tellaby" << "Top" << QVariant(5) << QByteArray("Failed to create key Tellaby") << "none";
    QTest::newRow("folder is a file, boolean") << int(FolderIsAFile) << "Tellaby" << "Sound" << QVariant(true) << QByteArray("Failed to create key Tellaby") << "none";
    // Non-ASCII names appear in the expected message as UTF-8, the form ErrorOf returns.
    QTest::newRow("folder is a file, non-ASCII section") << int(FolderIsAFile) << QStringLiteral(u"Glöckner") << "Top" << QVariant(QStringLiteral("x")) << QStringLiteral(u"Failed to create key Glöckner").toUtf8() << "none";
    QTest::newRow("store is a folder, integer") << int(FileIsAFolder) << "Tellaby" << "Top" << QVariant(5) << QByteArray("Failed to set data for 'Top'") << "none";
    QTest::newRow("store is a folder, boolean") << int(FileIsAFolder) << "Tellaby" << "Formula" << QVariant(false) << QByteArray("Failed to set data for 'Formula'") << "none";
    QTest::newRow("store is a folder, non-ASCII name") << int(FileIsAFolder) << "Tellaby" << QStringLiteral(u"Höhe") << QVariant(QStringLiteral("x")) << QStringLiteral(u"Failed to set data for 'Höhe'").toUtf8() << "none";
#ifdef Q_OS_UNIX
    // 4096 characters cannot fit under the 64-byte limit set in the case; a key already in the
    // file keeps its old 1, while a new key reads as missing.
    QTest::newRow("disk full, value there") << int(DiskFull) << "Tellaby" << "Top" << QVariant(QString(4096, u'9')) << QByteArray("Failed to set data for 'Top'") << "1";
    QTest::newRow("disk full, new value") << int(DiskFull) << "Tellaby" << "Left" << QVariant(QString(4096, u'9')) << QByteArray("Failed to set data for 'Left'") << "none";
#endif
    // clang-format on
}

void RURRegisTest::WriteFailures()
{
    QFETCH(int, Break);
    QFETCH(QString, Section);
    QFETCH(QString, Name);
    QFETCH(QVariant, Value);
    QFETCH(QByteArray, Message);
    QFETCH(QString, ReadBack);

    // The organisation folder below the user scope, and the section's file inside it.
    const QString Folder = User() + "/Quenfold Software";
    const QString Store = Folder + "/" + Section + ".conf";
    // FolderIsAFile puts a one-key file where the folder should be, FileIsAFolder makes a folder
    // at the file's path, and DiskFull starts from a valid file holding Top=1.
    if (Break == FolderIsAFile)
        PutFile(Folder, TopLine("1"));
    else if (Break == FileIsAFolder)
        QVERIFY(QDir().mkpath(Store));
    else
        PutFile(Store, TopLine("1"));
    TCDKRegistry Registry;
    AimAtGame(Registry, Name);
    // Set after AimAtGame so each row's own section, the non-ASCII one included, is used.
    Registry.Section = Section;

#ifdef Q_OS_UNIX
    // Present only in disk-full rows; std::optional lets the limit begin after the file above was
    // written and end before the checks.
    std::optional<TFileSizeLimit> Limit;
    if (Break == DiskFull) {
        Limit.emplace(64);
        // Without the lowered limit the write would succeed, so the case fails here instead.
        QVERIFY(Limit->Ok);
    }
#endif
    QCOMPARE(ErrorOf([&] { Write(Registry, Value); }), Message);
#ifdef Q_OS_UNIX
    // Ended before the checks so their reads and the reader below are not bound by it.
    Limit.reset();
#endif

    // What was there is left as it was, with nothing half-written beside it.
    if (Break == FileIsAFolder) {
        // The folder at the file's path is still a folder and holds no file at all.
        QVERIFY(QFileInfo(Store).isDir());
        QCOMPARE(FilesBelow(FDir->path()), QStringList());
    } else {
        // The path that held content before the write: the file standing where the folder should
        // be, or the section's file.
        const QString Kept = Break == FolderIsAFile ? Folder : Store;
        QCOMPARE(FileText(Kept), TopLine("1"));
        // The listing must hold that single path, so the failed write left no other file behind.
        QCOMPARE(FilesBelow(FDir->path()), QStringList{QDir(FDir->path()).relativeFilePath(Kept)});
    }
    // Nor does the value that failed linger to be read back.
    TCDKRegistry Reader;
    // A new cursor on the row's section and name, reading as text with default "none", so a
    // missing value shows as "none".
    AimAtGame(Reader, Name);
    Reader.Section = Section;
    Reader.DefaultString = QStringLiteral("none");
    QCOMPARE(Reader.StringValue(), ReadBack);
}

TELLABY_REGISTER_TEST(RURRegisTest);

#include "RURRegisTest.moc"
