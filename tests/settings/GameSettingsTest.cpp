// The game's stored values as one value: read from a settings file of any content and
// written back, keeping what a value that cannot be read (and those after it) held.
#include "settings/GameSettings.h"
#include "QtTestRegistry.h"
#include "settings/SettingsStore.h"
#include "settings/StoredSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>
#include <algorithm>

using namespace tellaby;

namespace {

// Path of the native user-scope settings file for the game's organisation and application names;
// no case redirects that path, so every case works on that one file.
QString gameFile()
{
    // The QSettings object lives only for this statement and is asked just for its file name.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Quenfold Software"), QStringLiteral("Tellaby"))
        .fileName();
}

// Replaces the game's file with a "[General]" group line followed by the given lines, so each case
// controls the whole file before reading.
void store(const QByteArray& lines)
{
    // Creates the parent folder so the write also works where the settings folder does not exist
    // yet.
    QDir().mkpath(QFileInfo(gameFile()).absolutePath());
    QFile file(gameFile());
    // Truncate drops any earlier content; the 10 is the length of "[General]\n", so a short write
    // of header plus lines counts as failure, and qFatal stops the run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write("[General]\n" + lines) != lines.size() + 10)
        qFatal("cannot write the test's settings");
}

// The file's lines after its group line, sorted (QSettings sorts them too).
QList<QByteArray> storedLines()
{
    QFile file(gameFile());
    // A missing file yields an empty list, which is what a case expecting no keys compares
    // against.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Splitting leaves an empty last element after the final newline; that, blank lines and the
    // group line are removed, so only key lines remain.
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeAll(QByteArray());
    lines.removeAll(QByteArray("[General]"));
    // Sorting lets cases compare against lists built in any order.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Values that differ from what any of the files below hold.
GameSettings changedValues()
{
    // Fields not set below keep their GameSettings defaults, so writing these values adds no sound
    // or handbell keys beyond the eleven in ChangedLines.
    GameSettings v;
    v.top = 11;
    v.left = 12;
    v.method = 13;
    v.bell = 4;
    v.show = 1;
    v.formula = true;
    v.soundOff = true;
    v.chosenMethod = QStringLiteral("Own:Mine");
    v.height = 600;
    v.workPanel = true;
    v.oneLead = true;
    return v;
}

// The lines that writing changedValues() leaves in the file, already in the sorted order
// storedLines returns; booleans appear as 1, and soundOff is stored under Sound.
const QList<QByteArray> ChangedLines{"Bell=4",  "Formula=1",  "Height=600",
                                     "Left=12", "Method=13",  "OneLead=1",
                                     "Show=1",  "Sound=1",    "StoredMethod=Own:Mine",
                                     "Top=11",  "WorkPanel=1"};

} // namespace

class GameSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each case, so every case starts with no game file and reads defaults unless it
    // stores one.
    void init() { QFile::remove(gameFile()); }

    // Stores one line for each of 25 keys and checks every field, including those whose field name
    // differs from its key, such as PealSpeed into pealMinutes and Sound into soundOff.
    void readsEveryValue()
    {
        store("Top=-20\nLeft=30\nMethod=5\nBell=2\nShow=1\nFormula=1\nSound=0\n"
              "StoredMethod=Library:Bristol Surprise Major\nHeight=700\nWorkPanel=1\nOneLead=0\n"
              "TenorHz=330\nPealSpeed=195\nRingSize=2\nRoom=0\nZoom=150\n"
              "BandFollows=0\nCover=0\nBandStriking=2\n"
              "RoundsPulls=4\nRingingEnd=1\nHandbells=1\n"
              "HandbellPair=5-8\nStrikeKeys=DK\nHandbellGap=1\n");
        const StoredGameSettings s = readGameSettings(gameSettingsStore());
        QVERIFY(s.error.isEmpty());
        // Both Top and Left are present, so a position is reported even though Top is negative.
        QVERIFY(s.hasPosition);
        const GameSettings& v = s.values;
        QCOMPARE(QList<int>({v.top, v.left, v.method, v.bell, v.show, v.height, v.zoom}),
                 QList<int>({-20, 30, 5, 2, 1, 700, 150}));
        QCOMPARE(QList<bool>({v.formula, v.soundOff, v.workPanel, v.oneLead}),
                 QList<bool>({true, false, true, false}));
        QCOMPARE(v.chosenMethod, QStringLiteral("Library:Bristol Surprise Major"));
        QCOMPARE(v.tenorHz, 330);
        QCOMPARE(v.pealMinutes, 195);
        QCOMPARE(v.ringSize, 2);
        // Room=0 turns room off, away from its default.
        QCOMPARE(v.room, false);
        QCOMPARE(QList<bool>({v.bandFollows, v.cover}), QList<bool>({false, false}));
        QCOMPARE(v.bandStriking, 2);
        QCOMPARE(v.roundsPulls, 4);
        QCOMPARE(v.ringingEnd, 1);
        QCOMPARE(QList<bool>({v.handbells, v.handbellGap}), QList<bool>({true, true}));
        QCOMPARE(v.handbellPair, QStringLiteral("5-8"));
        QCOMPARE(v.strikeKeys, QStringLiteral("DK"));
        // Every one of the 25 keys in the file is listed as read.
        QCOMPARE(s.read.size(), 25);
    }

    // The room is on unless it was turned off; the ring is medium unless chosen; the band
    // follows, covers and strikes well unless told otherwise: none is written for a ringer
    // who never changed them.
    void theSoundsDefaultsAreWrittenOnlyOnceChanged()
    {
        // Only the position is held, so every sound value takes its default.
        store("Top=1\nLeft=2\n");
        const StoredGameSettings s = readGameSettings(gameSettingsStore());
        QCOMPARE(s.values.room, true);
        QCOMPARE(s.values.ringSize, 0);
        QCOMPARE(QList<bool>({s.values.bandFollows, s.values.cover}), QList<bool>({true, true}));
        QCOMPARE(s.values.bandStriking, 0);
        SettingsStore out = gameSettingsStore();
        // Writing back the values just read, together with the read state, must add none of the
        // sound keys.
        writeGameSettings(out, s.values, s);
        // The "Band" prefix covers both BandFollows and BandStriking.
        for (const QByteArray& line : storedLines())
            QVERIFY2(!line.startsWith("Room") && !line.startsWith("RingSize") &&
                         !line.startsWith("Band") && !line.startsWith("Cover"),
                     line.constData());
        // Each value is moved off its default, so each key now has to be written.
        GameSettings changed = s.values;
        changed.room = false;
        changed.ringSize = 1;
        changed.bandFollows = false;
        changed.cover = false;
        changed.bandStriking = 1;
        // The same store is reused for the second write; the check then reads through a new store
        // so the values come from the file.
        writeGameSettings(out, changed, s);
        const StoredGameSettings again = readGameSettings(gameSettingsStore());
        QCOMPARE(again.values.room, false);
        QCOMPARE(again.values.ringSize, 1);
        QCOMPARE(QList<bool>({again.values.bandFollows, again.values.cover}),
                 QList<bool>({false, false}));
        QCOMPARE(again.values.bandStriking, 1);
    }

    // The band's rounds and its end are written only once the ringer has changed them.
    void theBandsRoundsAreWrittenOnlyWhenChosen()
    {
        store("Top=1\nLeft=2\n");
        const StoredGameSettings s = readGameSettings(gameSettingsStore());
        QCOMPARE(s.values.roundsPulls, 0);
        QCOMPARE(s.values.ringingEnd, 0);
        SettingsStore out = gameSettingsStore();
        // Writing unchanged defaults must leave both keys out.
        writeGameSettings(out, s.values, s);
        for (const QByteArray& line : storedLines())
            QVERIFY2(!line.startsWith("RoundsPulls") && !line.startsWith("RingingEnd"),
                     line.constData());
        GameSettings changed = s.values;
        // 6 pulls and end 1 differ from the defaults 0 and 0 read above.
        changed.roundsPulls = 6;
        changed.ringingEnd = 1;
        writeGameSettings(out, changed, s);
        const StoredGameSettings again = readGameSettings(gameSettingsStore());
        QCOMPARE(again.values.roundsPulls, 6);
        QCOMPARE(again.values.ringingEnd, 1);
    }

    void aPositionNeedsBothValues_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<bool>("hasPosition");
        // Zero for both still gives a position: the presence of both keys counts, not their
        // values.
        QTest::newRow("both") << QByteArray("Top=0\nLeft=0\n") << true;
        QTest::newRow("top only") << QByteArray("Top=5\n") << false;
        // An empty Left counts as missing, so Top alone cannot give a position.
        QTest::newRow("left empty") << QByteArray("Top=5\nLeft=\n") << false;
        // Non-numeric text still counts as present for both keys.
        QTest::newRow("text is a position at 0") << QByteArray("Top=x\nLeft=y\n") << true;
    }
    void aPositionNeedsBothValues()
    {
        QFETCH(QByteArray, conf);
        QFETCH(bool, hasPosition);
        store(conf);
        QCOMPARE(readGameSettings(gameSettingsStore()).hasPosition, hasPosition);
    }

    // A value of the seven or the chosen method that is not text stops the reading there:
    // it and every later value, the learning aids' too, keep what the file holds.
    void aValueThatIsNotTextStopsTheReading_data()
    {
        // One row per value that can stop the reading, carrying its index into the list held in
        // the case.
        QTest::addColumn<int>("failing");
        const char* names[] = {"Top",  "Left",    "Method", "Bell",
                               "Show", "Formula", "Sound",  "StoredMethod"};
        // The eight names follow the order of the first eight entries of held, so index i names
        // the key made unreadable.
        for (int i = 0; i < 8; ++i)
            QTest::newRow(names[i]) << i;
    }
    void aValueThatIsNotTextStopsTheReading()
    {
        QFETCH(int, failing);
        // The seven and the chosen method in the order they are read, then the three learning
        // aids; each value differs from changedValues().
        QList<QByteArray> held{"Top=1",      "Left=2",      "Method=3", "Bell=3",
                               "Show=0",     "Formula=0",   "Sound=0",  "StoredMethod=Own:Old",
                               "Height=500", "WorkPanel=0", "OneLead=0"};
        // The key name is the text before '='.
        const QByteArray name = held[failing].left(held[failing].indexOf('='));
        // "@ByteArray(5)" is how QSettings stores a byte array, so this value reads as a non-text
        // type.
        held[failing] = name + "=@ByteArray(5)";
        store(held.join('\n') + '\n');

        SettingsStore settings = gameSettingsStore();
        const StoredGameSettings s = readGameSettings(settings);
        // The error names the key that stopped the reading.
        QCOMPARE(s.error, "Invalid data type for '" + QString::fromLatin1(name) + "'");
        // Only the keys before the failing one are read: for failing 3 (Bell) these are Top, Left
        // and Method, so three.
        QCOMPARE(s.read.size(), failing);
        writeGameSettings(settings, changedValues(), s);

        // Keys that were read are written with the changed values; for failing 3 that keeps
        // Left=12, Method=13 and Top=11.
        QList<QByteArray> expected = ChangedLines;
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&](const QByteArray& line) {
                                          const QByteArray key = line.left(line.indexOf('='));
                                          return !s.read.contains(QString::fromLatin1(key));
                                      }),
                       expected.end());
        // The failing line and every later one, the learning aids' too, must stay as the file held
        // them; for failing 3 these are Bell=@ByteArray(5) through OneLead=0.
        for (int i = failing; i < held.size(); ++i)
            expected << held[i];
        std::sort(expected.begin(), expected.end());
        QCOMPARE(storedLines(), expected);
    }

    // A learning aid's value that cannot be read keeps its default and what the file holds;
    // the others are read and written as usual.
    void anAidsValueThatIsNotTextIsLeftAlone()
    {
        // Height holds a byte array while WorkPanel is readable text.
        store("Height=@ByteArray(5)\nWorkPanel=1\n");
        SettingsStore settings = gameSettingsStore();
        const StoredGameSettings s = readGameSettings(settings);
        // Unlike one of the seven, an unreadable aid raises no error.
        QVERIFY(s.error.isEmpty());
        // Height keeps its default 0 instead of any value from the file.
        QCOMPARE(s.values.height, 0);
        QVERIFY(s.values.workPanel);
        QVERIFY(!s.wasRead(StoredSettings::Height));
        writeGameSettings(settings, changedValues(), s);
        QList<QByteArray> expected = ChangedLines;
        // Every changed value is written except Height, whose raw byte-array line stays.
        expected.replace(expected.indexOf("Height=600"), "Height=@ByteArray(5)");
        QCOMPARE(storedLines(), expected);
    }

    // Beyond the seven, a key is written once there is something to say: a value other
    // than its default, or a key the file already held.
    void theAidsKeysAreWrittenOnceThereIsSomethingToSay_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QList<QByteArray>>("beyondTheSeven");
        // An empty file with default values: only the seven are written.
        QTest::newRow("nothing held, defaults") << QByteArray() << false << QList<QByteArray>();
        // With no file, the four aids that differ from their defaults are written, while the sound
        // and handbell fields stay at defaults and are left out.
        QTest::newRow("nothing held, changed")
            << QByteArray() << true
            << QList<QByteArray>{"Height=600", "OneLead=1", "StoredMethod=Own:Mine", "WorkPanel=1"};
        // Each aid key the file held is written again even at its default, so the chosen method
        // becomes an empty value and the others 0.
        QTest::newRow("held, back to defaults")
            << QByteArray("StoredMethod=Own:Old\nHeight=500\nWorkPanel=1\nOneLead=1\n") << false
            << QList<QByteArray>{"Height=0", "OneLead=0", "StoredMethod=", "WorkPanel=0"};
    }
    void theAidsKeysAreWrittenOnceThereIsSomethingToSay()
    {
        QFETCH(QByteArray, conf);
        QFETCH(bool, changed);
        QFETCH(QList<QByteArray>, beyondTheSeven);
        store(conf);
        SettingsStore settings = gameSettingsStore();
        const StoredGameSettings s = readGameSettings(settings);
        // GameSettings{} gives every field its default.
        GameSettings values = changed ? changedValues() : GameSettings{};
        writeGameSettings(settings, values, s);
        QList<QByteArray> lines = storedLines();
        // Each of the seven names must appear in the file whatever the row, and is then removed so
        // only the keys beyond them remain to compare.
        for (const char* seven : StoredSettings::ValueNames) {
            const auto at = std::find_if(lines.begin(), lines.end(), [&](const QByteArray& l) {
                return l.startsWith(QByteArray(seven) + '=');
            });
            QVERIFY2(at != lines.end(), seven);
            lines.erase(at);
        }
        // storedLines sorted the lines, so the remainder compares in sorted order.
        QCOMPARE(lines, beyondTheSeven);
    }
};

TELLABY_REGISTER_TEST(GameSettingsTest);
#include "GameSettingsTest.moc"
