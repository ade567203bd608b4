// The practice history: recording and reading back across a restart, the progress and
// Practise next figures, CSV, clearing, the upgrade to format 3, and the file under a
// killed writer, a lock, damage, and the companion's read-only connection.
#include "store/PracticeHistory.h"
#include "FileSizeLimit.h"
#include "OtherConnection.h"
#include "StoreFixture.h"
#include "TempFolder.h"
#include "store/MethodDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace tellaby {

// Lets GoogleTest print what it compares.
void PrintTo(const MistakeMark& m, std::ostream* out)
{
    *out << m.row << '@' << m.placeBell;
}
void PrintTo(const PractiseNext& n, std::ostream* out)
{
    *out << static_cast<int>(n.method.source) << ':' << n.method.title.toStdString() << " stage "
         << n.stage << " bell " << n.bell << " place bell " << n.placeBell << ", " << n.mistakes
         << " mistakes";
}

namespace {

using test::FileSizeLimit;
using test::OtherConnection;
using test::TempFolder;

const MethodRef PlainBob{MethodSource::File, QStringLiteral("Plain Bob Minor")};
const MethodRef Cambridge{MethodSource::File, QStringLiteral("Cambridge Surprise Minor")};
const MethodRef Kent{MethodSource::File, QStringLiteral("Kent Treble Bob Minor")};

QString pathIn(const TempFolder& folder, const char* name)
{
    return QString::fromStdString((folder / name).string());
}

QVariant valueOf(const MethodDatabase& db, const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database(db.connectionName(), false));
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

Attempt attempt(const MethodRef& method, int changes, int mistakes, int bell = 2)
{
    Attempt a;
    a.method = method;
    a.stage = 6;
    a.bell = bell;
    a.changes = changes;
    a.mistakes = mistakes;
    a.milliseconds = changes * 700;
    a.when = QDateTime(QDate(2024, 12, 3), QTime(19, 30), Qt::UTC);
    a.finished = true;
    return a;
}

// Every field of an attempt but its id.
void expectSame(const Attempt& got, const Attempt& want)
{
    EXPECT_EQ(got.method, want.method);
    EXPECT_EQ(got.stage, want.stage);
    EXPECT_EQ(got.bell, want.bell);
    EXPECT_EQ(got.touch, want.touch);
    EXPECT_EQ(got.startPlaceBell, want.startPlaceBell);
    EXPECT_EQ(got.oneLead, want.oneLead);
    EXPECT_EQ(got.changes, want.changes);
    EXPECT_EQ(got.mistakes, want.mistakes);
    EXPECT_EQ(got.mistakeMarks, want.mistakeMarks);
    EXPECT_EQ(got.milliseconds, want.milliseconds);
    EXPECT_EQ(got.when, want.when);
    EXPECT_EQ(got.when.timeSpec(), Qt::UTC);
    EXPECT_EQ(got.finished, want.finished);
    EXPECT_EQ(got.striking, want.striking);
    EXPECT_EQ(got.secondBell, want.secondBell);
}

class History : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }
    // A restart: a new database object, and a new history over it, on the same file.
    void reopen()
    {
        history.reset();
        db.reset();
        db = std::make_unique<MethodDatabase>(path);
        ASSERT_TRUE(db->open()) << db->errorString().toStdString();
        history = std::make_unique<PracticeHistory>(*db);
    }
    void record(const Attempt& a)
    {
        QString error;
        ASSERT_TRUE(history->record(a, &error)) << error.toStdString();
    }

    TempFolder folder;
    QString path = pathIn(folder, "tellaby.sqlite");
    std::unique_ptr<MethodDatabase> db;
    std::unique_ptr<PracticeHistory> history;
};

// A rate counts one mistake a row at most, and never more than the changes rung.
TEST(AttemptRate, CountsOneMistakeARowAtMost)
{
    struct Case {
        int changes;
        int mistakes;
        std::vector<MistakeMark> marks;
        double per100;
    };
    const Case cases[] = {
        {12, 13, {}, 100.0},                    // 13 rows missed over 12 changes
        {40, 3, {{5, 2}, {5, 2}, {9, 3}}, 5.0}, // two tries in row 5
        {40, 2, {{5, 2}, {9, 3}}, 5.0},         // the same, each once
        {0, 4, {}, 100.0},                      // none rung: at most one a row
        {200, 5, {}, 2.5},                      // not marked: the count stands
    };
    for (const Case& c : cases) {
        Attempt a;
        a.changes = c.changes;
        a.mistakes = c.mistakes;
        a.mistakeMarks = c.marks;
        EXPECT_DOUBLE_EQ(a.mistakesPer100(), c.per100)
            << c.mistakes << " mistakes over " << c.changes << " changes";
    }
}

TEST_F(History, FinishedAndAbandonedLinesAreReadBackAfterARestart)
{
    Attempt finished = attempt(Cambridge, 120, 3, 4);
    finished.startPlaceBell = 4;
    finished.mistakeMarks = {{0, 4}, {17, 5}, {119, 3}};
    finished.milliseconds = 95'432;
    finished.when = QDateTime(QDate(2024, 12, 3), QTime(19, 30, 12, 345), Qt::UTC);
    Attempt abandoned = attempt(Cambridge, 31, 1, 3);
    abandoned.touch = QStringLiteral("W B H, 3 parts");
    abandoned.startPlaceBell = 2;
    abandoned.oneLead = true;
    abandoned.mistakeMarks = {{30, 0}};
    abandoned.finished = false;
    // Given in local time, kept as UTC.
    abandoned.when = QDateTime(QDate(2024, 12, 4), QTime(8, 0), Qt::OffsetFromUTC, 3600);
    record(finished);
    record(attempt(PlainBob, 60, 0));
    record(abandoned);

    reopen();
    const auto list =
        history->attempts({MethodSource::File, QStringLiteral("CAMBRIDGE surprise minor")});
    ASSERT_EQ(list.size(), 2u);
    expectSame(list[0], finished);
    abandoned.when = abandoned.when.toUTC();
    expectSame(list[1], abandoned);
    EXPECT_EQ(list[1].when, QDateTime(QDate(2024, 12, 4), QTime(7, 0), Qt::UTC));
    EXPECT_LT(list[0].id, list[1].id);
    EXPECT_GT(list[0].id, 0);
    // The same title from another source is another method.
    EXPECT_TRUE(history->attempts({MethodSource::Library, Cambridge.title}).empty());
    EXPECT_EQ(history->attempts(PlainBob).size(), 1u);
}

TEST_F(History, AnAttemptWithoutATimeIsDatedNow)
{
    Attempt a = attempt(PlainBob, 60, 0);
    a.when = QDateTime();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    record(a);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
    const auto list = history->attempts(PlainBob);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_GE(list[0].when, before);
    EXPECT_LE(list[0].when, after);
}

TEST_F(History, RefusesAnAttemptItCannotName)
{
    struct Case {
        const char* what;
        QString title;
        int stage;
        int bell;
        const char* message;
    };
    const Case cases[] = {
        {"no title", QStringLiteral("  "), 6, 2, "the method has no title"},
        {"stage 0", PlainBob.title, 0, 1, "the stage 0 is not 1 to 16 bells"},
        {"stage 17", PlainBob.title, 17, 2, "the stage 17 is not 1 to 16 bells"},
        {"bell 0", PlainBob.title, 6, 0, "there is no bell 0 on 6 bells"},
        {"bell beyond the stage", PlainBob.title, 6, 7, "there is no bell 7 on 6 bells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attempt a = attempt({MethodSource::File, c.title}, 60, 1, c.bell);
        a.stage = c.stage;
        QString error;
        EXPECT_FALSE(history->record(a, &error));
        EXPECT_EQ(error, QStringLiteral("The practice could not be recorded: %1.")
                             .arg(QString::fromUtf8(c.message)));
    }
    EXPECT_TRUE(history->progress().empty());
    EXPECT_EQ(valueOf(*db, QStringLiteral("SELECT count(*) FROM attempt")).toInt(), 0);
}

// Attempts of one method, oldest first, as changes and mistakes (and whether the line
// was rung to its end); what progress() makes of them: the best and the latest by their
// place in the list (-1: no best).
TEST_F(History, ProgressNamesTheBestAndTheLatest)
{
    struct Figures {
        int changes;
        int mistakes;
        bool finished = true;
    };
    struct Case {
        const char* what;
        std::vector<Figures> attempts;
        int best;
        int latest;
    };
    const Case cases[] = {
        {"one attempt", {{60, 2}}, 0, 0},
        {"fewest per 100 changes, not fewest mistakes", {{20, 1}, {200, 4}, {60, 2}}, 1, 2},
        {"of equal figures the longer", {{100, 2}, {50, 1}}, 0, 1},
        {"of equal figures and length the later", {{60, 1}, {60, 1}, {60, 3}}, 1, 2},
        {"a line with no change traced is never best", {{0, 0}, {60, 5}}, 1, 1},
        {"no change traced at all: no best", {{0, 0}, {0, 1}}, -1, 1},
        {"no mistakes beats any", {{120, 1}, {12, 0}, {240, 1}}, 1, 2},
        {"a line abandoned after a few changes is never best",
         {{60, 3}, {6, 0, false}, {200, 0, false}},
         0,
         2},
        {"nothing finished: no best", {{6, 0, false}, {40, 1, false}}, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        ASSERT_TRUE(history->clear(&error)) << error.toStdString();
        std::vector<qint64> ids;
        int finished = 0;
        for (const Figures& f : c.attempts) {
            Attempt a = attempt(Kent, f.changes, f.mistakes);
            a.finished = f.finished;
            finished += f.finished ? 1 : 0;
            record(a);
            ids.push_back(history->attempts(Kent).back().id);
        }
        const auto progress = history->progress();
        ASSERT_EQ(progress.size(), 1u);
        EXPECT_EQ(progress[0].method, Kent);
        EXPECT_EQ(progress[0].stage, 6);
        EXPECT_EQ(progress[0].attempts, static_cast<int>(c.attempts.size()));
        EXPECT_EQ(progress[0].finished, finished);
        EXPECT_EQ(progress[0].best.id, c.best < 0 ? 0 : ids[c.best]);
        EXPECT_EQ(progress[0].latest.id, ids[c.latest]);
        if (c.best >= 0) {
            EXPECT_EQ(progress[0].best.changes, c.attempts[c.best].changes);
            EXPECT_EQ(progress[0].best.mistakes, c.attempts[c.best].mistakes);
        }
    }
}

TEST_F(History, ProgressListsTheLatestPractisedFirstAndFoldsTitlesCase)
{
    record(attempt(PlainBob, 60, 1));
    record(attempt(Cambridge, 120, 2));
    record(attempt(Kent, 60, 0));
    record(attempt({MethodSource::File, QStringLiteral("plain bob minor")}, 60, 0));
    record(attempt({MethodSource::Own, QStringLiteral("Plain Bob Minor")}, 60, 0));
    const auto progress = history->progress();
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress[0].method, (MethodRef{MethodSource::Own, PlainBob.title}));
    // The methods file's title, as it was last recorded.
    EXPECT_EQ(progress[1].method,
              (MethodRef{MethodSource::File, QStringLiteral("plain bob minor")}));
    EXPECT_EQ(progress[1].attempts, 2);
    EXPECT_EQ(progress[2].method, Kent);
    EXPECT_EQ(progress[3].method, Cambridge);
    for (const MethodProgress& p : progress)
        EXPECT_EQ(p.latest.method, p.method);
}

// Small histories, oldest first, and what to practise next from the last few attempts.
TEST_F(History, PractiseNextChoosesTheMethodAndPlaceBellWithTheMostRecentMistakes)
{
    struct Line {
        MethodRef method;
        int bell;
        std::vector<int> placeBells; // one mistake at each
    };
    struct Case {
        const char* what;
        std::vector<Line> lines;
        int recent;
        std::optional<PractiseNext> expected;
    };
    const Case cases[] = {
        {"no attempts", {}, 20, std::nullopt},
        {"no mistakes", {{PlainBob, 2, {}}, {Cambridge, 3, {}}}, 20, std::nullopt},
        {"one mistake",
         {{PlainBob, 2, {}}, {Cambridge, 3, {4}}},
         20,
         PractiseNext{Cambridge, 6, 3, 4, 1}},
        {"added up over attempts, by place bell",
         {{Cambridge, 2, {4, 5}}, {Cambridge, 3, {4}}, {PlainBob, 2, {5, 6}}},
         20,
         PractiseNext{Cambridge, 6, 3, 4, 2}},
        {"the bell of the latest attempt with a mistake there",
         {{Cambridge, 5, {3}}, {Cambridge, 2, {3}}, {Cambridge, 4, {6}}},
         20,
         PractiseNext{Cambridge, 6, 2, 3, 2}},
        {"of equal counts the later mistake",
         {{PlainBob, 2, {2, 2}}, {Cambridge, 3, {6}}, {Cambridge, 3, {6}}},
         20,
         PractiseNext{Cambridge, 6, 3, 6, 2}},
        {"within one attempt, the place bell of its later mistake",
         {{PlainBob, 2, {5, 3}}},
         20,
         PractiseNext{PlainBob, 6, 2, 3, 1}},
        {"only the recent attempts count",
         {{PlainBob, 2, {4, 4, 4, 4}}, {Cambridge, 3, {2}}, {Kent, 4, {}}},
         2,
         PractiseNext{Cambridge, 6, 3, 2, 1}},
        {"recent attempts without mistakes: none",
         {{PlainBob, 2, {4, 4}}, {Cambridge, 3, {}}},
         1,
         std::nullopt},
        {"titles compare without case",
         {{PlainBob, 2, {3}},
          {{MethodSource::File, QStringLiteral("PLAIN BOB MINOR")}, 4, {3}},
          {Kent, 2, {5}}},
         20,
         PractiseNext{{MethodSource::File, QStringLiteral("PLAIN BOB MINOR")}, 6, 4, 3, 2}},
        {"mistakes whose place bell is not known",
         {{Kent, 2, {0, 0}}},
         20,
         PractiseNext{Kent, 6, 2, 0, 2}},
        {"no recent attempts asked for", {{Kent, 2, {3}}}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        ASSERT_TRUE(history->clear(&error)) << error.toStdString();
        for (const Line& line : c.lines) {
            Attempt a =
                attempt(line.method, 60, static_cast<int>(line.placeBells.size()), line.bell);
            for (std::size_t i = 0; i < line.placeBells.size(); ++i)
                a.mistakeMarks.push_back({static_cast<int>(i) * 7 + 1, line.placeBells[i]});
            record(a);
        }
        EXPECT_EQ(history->practiseNext(c.recent), c.expected);
    }
}

TEST_F(History, PractiseNextPassesOverAMethodThatIsGone)
{
    const MethodRef mine{MethodSource::Own, QStringLiteral("Mine Bob Minor")};
    QString error;
    ASSERT_TRUE(db->addOwnMethod(mine.title, 6, QStringLiteral("x16x16x16,12"), &error));
    Attempt a = attempt(mine, 60, 3, 5);
    a.mistakeMarks = {{1, 2}, {2, 2}, {3, 2}};
    record(a);
    Attempt b = attempt(PlainBob, 60, 1, 3);
    b.mistakeMarks = {{9, 6}};
    record(b);
    const PractiseNext ours{mine, 6, 5, 2, 3};
    EXPECT_EQ(history->practiseNext(), ours);

    // A rename takes the history with it; deleting the method takes it away.
    const MethodRef renamed{MethodSource::Own, QStringLiteral("Renamed Bob Minor")};
    ASSERT_TRUE(
        db->updateOwnMethod(mine.title, renamed.title, 6, QStringLiteral("x16x16x16,12"), &error))
        << error.toStdString();
    EXPECT_EQ(history->practiseNext(), (PractiseNext{renamed, 6, 5, 2, 3}));
    EXPECT_EQ(history->attempts(renamed).size(), 1u);
    ASSERT_TRUE(db->deleteOwnMethod(renamed.title, &error)) << error.toStdString();
    EXPECT_EQ(history->practiseNext(), (PractiseNext{PlainBob, 6, 3, 6, 1}));
    EXPECT_TRUE(history->attempts(renamed).empty());
    EXPECT_EQ(valueOf(*db, QStringLiteral("SELECT count(*) FROM attempt_mistake")).toInt(), 1);

    // A library method that is not in the database (never imported, or gone with a new
    // import) is passed over as well.
    Attempt c =
        attempt({MethodSource::Library, QStringLiteral("Bristol Surprise Major")}, 60, 2, 2);
    c.stage = 8;
    c.mistakeMarks = {{1, 8}, {2, 8}};
    record(c);
    EXPECT_EQ(history->practiseNext(), (PractiseNext{PlainBob, 6, 3, 6, 1}));
}

// Splits RFC 4180 text into records of fields.
std::vector<QStringList> parseCsv(const QString& text)
{
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            fields << field;
            field.clear();
        } else if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            fields << field;
            field.clear();
            records.push_back(fields);
            fields.clear();
            ++i;
        } else {
            field += ch;
        }
    }
    EXPECT_FALSE(quoted) << "an open quote at the end";
    EXPECT_TRUE(field.isEmpty() && fields.isEmpty()) << "a record without its CRLF";
    return records;
}

TEST_F(History, ExportsCsvWithAwkwardTitlesQuoted)
{
    const QString titles[] = {
        QStringLiteral("Plain Bob Minor"),
        QStringLiteral("Bob, Doubles"),
        QStringLiteral("The \"Quoted\" Surprise Major"),
        QStringLiteral("Line\nBreak Minor"),
        QStringLiteral("Sé Delight Major"),
    };
    std::vector<Attempt> recorded;
    int n = 0;
    for (const QString& title : titles) {
        Attempt a = attempt({MethodSource::Own, title}, 40 * (n + 1), n, 2 + n);
        a.touch = n == 1 ? QStringLiteral("W, H \"twice\"") : QString();
        a.startPlaceBell = n + 1;
        a.oneLead = n == 2;
        a.finished = n % 2 == 0;
        a.milliseconds = 61'250 + n;
        for (int i = 0; i < n; ++i)
            a.mistakeMarks.push_back({10 * i + 3, i + 2});
        a.when = QDateTime(QDate(2025, 1, 2 + n), QTime(9, 5, 7), Qt::UTC);
        record(a);
        recorded.push_back(a);
        ++n;
    }
    const QString file = pathIn(folder, "history.csv");
    QString error;
    ASSERT_TRUE(history->exportCsv(file, &error)) << error.toStdString();
    const QByteArray bytes = test::readBytes(file);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")); // no byte-order mark
    const auto records = parseCsv(QString::fromUtf8(bytes));
    ASSERT_EQ(records.size(), recorded.size() + 1);
    EXPECT_EQ(records[0],
              QStringList({"Date", "Method", "Source", "Stage", "Bell", "Touch", "Start place bell",
                           "One lead", "Changes", "Mistakes", "Mistakes per 100", "Seconds",
                           "Result", "Mistakes (row@place bell)"}));
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(recorded[i].method.title.toStdString());
        const QStringList& r = records[i + 1];
        ASSERT_EQ(r.size(), 14);
        const Attempt& a = recorded[i];
        EXPECT_EQ(r[0], a.when.toString(Qt::ISODate));
        EXPECT_EQ(r[1], a.method.title);
        EXPECT_EQ(r[2], "own");
        EXPECT_EQ(r[3], "6");
        EXPECT_EQ(r[4].toInt(), a.bell);
        EXPECT_EQ(r[5], a.touch);
        EXPECT_EQ(r[6].toInt(), a.startPlaceBell);
        EXPECT_EQ(r[7], a.oneLead ? "yes" : "no");
        EXPECT_EQ(r[8].toInt(), a.changes);
        EXPECT_EQ(r[9].toInt(), a.mistakes);
        EXPECT_NEAR(r[10].toDouble(), a.mistakes * 100.0 / a.changes, 0.006);
        EXPECT_NEAR(r[11].toDouble(), a.milliseconds / 1000.0, 0.06);
        EXPECT_EQ(r[12], a.finished ? "finished" : "abandoned");
        QStringList marks;
        for (const MistakeMark& m : a.mistakeMarks)
            marks << QStringLiteral("%1@%2").arg(m.row).arg(m.placeBell);
        EXPECT_EQ(r[13], marks.join(u';'));
    }
    // A folder that is not there: a message, and no file.
    const QString missing = pathIn(folder, "missing/history.csv");
    EXPECT_FALSE(history->exportCsv(missing, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The history could not be exported to ")))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    // A write that fails part way (as on a full disk; here the process may write no file
    // past half the export's size): a message, and the earlier export is kept whole.
    {
        const FileSizeLimit limit(bytes.size() / 2);
        ASSERT_TRUE(limit.isSet());
        EXPECT_FALSE(history->exportCsv(file, &error));
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("The history could not be exported to %1: ")
                                     .arg(QDir::toNativeSeparators(file))))
        << error.toStdString();
    EXPECT_EQ(test::readBytes(file), bytes);
}

TEST_F(History, ClearRemovesEveryAttemptAndNothingElse)
{
    QString error;
    ASSERT_TRUE(db->addOwnMethod(QStringLiteral("Mine Bob Minor"), 6,
                                 QStringLiteral("x16x16x16,12"), &error));
    ASSERT_TRUE(db->setCalls(PlainBob, {QStringLiteral("14"), QString()}, &error));
    Attempt a = attempt(PlainBob, 60, 2);
    a.mistakeMarks = {{3, 2}, {4, 2}};
    record(a);
    record(attempt(Cambridge, 120, 0));
    ASSERT_EQ(history->progress().size(), 2u);
    ASSERT_TRUE(history->clear(&error)) << error.toStdString();
    reopen();
    EXPECT_TRUE(history->progress().empty());
    EXPECT_TRUE(history->attempts(PlainBob).empty());
    EXPECT_FALSE(history->practiseNext().has_value());
    EXPECT_EQ(valueOf(*db, QStringLiteral("SELECT count(*) FROM attempt_mistake")).toInt(), 0);
    EXPECT_TRUE(db->method({MethodSource::Own, QStringLiteral("Mine Bob Minor")}).has_value());
    EXPECT_EQ(db->calls(PlainBob).bob, QStringLiteral("14"));
    // And the history goes on.
    record(attempt(Kent, 60, 1));
    EXPECT_EQ(history->progress().size(), 1u);
}

// Another connection holds the write lock: recording gives up after the busy timeout
// with a message, records nothing, and works once the lock is gone.
TEST_F(History, ALockedDatabaseFailsCleanlyAndRecordsAfterwards)
{
    record(attempt(PlainBob, 60, 0));
    OtherConnection other(path);
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    Attempt a = attempt(Cambridge, 120, 1);
    a.mistakeMarks = {{5, 3}};
    QString error;
    EXPECT_FALSE(history->record(a, &error));
    EXPECT_TRUE(error.startsWith(
        QStringLiteral("The practice could not be recorded: another program is using it")))
        << error.toStdString();
    EXPECT_FALSE(history->clear(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("another program is using it")))
        << error.toStdString();
    // Reading goes on meanwhile.
    EXPECT_EQ(history->progress().size(), 1u);
    ASSERT_TRUE(other.exec(QStringLiteral("ROLLBACK")));
    record(a);
    const auto list = history->attempts(Cambridge);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mistakeMarks, a.mistakeMarks);
    EXPECT_EQ(history->progress().size(), 2u);
}

// A file that is not a database, or is damaged after it was opened: every call fails
// with a message or gives nothing, and nothing crashes.
TEST(HistoryFiles, ADamagedDatabaseFailsCleanly)
{
    TempFolder folder;
    const QString garbage = pathIn(folder, "garbage.sqlite");
    QByteArray bytes;
    for (int i = 0; i < 9000; ++i)
        bytes += static_cast<char>((i * 7919) % 251);
    test::writeBytes(garbage, bytes);
    MethodDatabase db(garbage);
    EXPECT_FALSE(db.open());
    EXPECT_TRUE(db.errorString().contains(QStringLiteral("it is damaged or is not a database")))
        << db.errorString().toStdString();
    PracticeHistory history(db);
    EXPECT_FALSE(history.isAvailable());
    QString error;
    EXPECT_FALSE(history.record(attempt(PlainBob, 60, 1), &error));
    EXPECT_EQ(error,
              QStringLiteral("The practice could not be recorded: the database is not open."));
    EXPECT_TRUE(history.progress().empty());
    EXPECT_TRUE(history.attempts(PlainBob).empty());
    EXPECT_FALSE(history.practiseNext().has_value());
    EXPECT_FALSE(history.exportCsv(pathIn(folder, "out.csv"), &error));
    EXPECT_FALSE(QFileInfo::exists(pathIn(folder, "out.csv")));
    EXPECT_FALSE(history.clear(&error));
    EXPECT_EQ(test::readBytes(garbage), bytes);

    // Scribbled over while open: the pages of the tables are gone.
    const QString path = pathIn(folder, "tellaby.sqlite");
    MethodDatabase open(path);
    ASSERT_TRUE(open.open());
    PracticeHistory kept(open);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(kept.record(attempt(PlainBob, 60 + i, i % 4), &error)) << error.toStdString();
    {
        // Wherever the committed pages are (the main file or its log), every page after
        // the first is overwritten.
        for (const QString& file : {path, path + QStringLiteral("-wal")}) {
            QFile f(file);
            if (!f.exists() || f.size() <= 4096)
                continue;
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(4096);
            f.write(QByteArray(static_cast<int>(f.size() - 4096), '\xA5'));
        }
    }
    Attempt later = attempt(Cambridge, 120, 2);
    later.mistakeMarks = {{1, 2}, {2, 3}};
    EXPECT_FALSE(kept.record(later, &error));
    EXPECT_TRUE(error.startsWith(
        QStringLiteral("The practice could not be recorded: it is damaged or is not a database")))
        << error.toStdString();
    // Reading gives nothing, not a part taken for the whole.
    EXPECT_TRUE(kept.progress().empty());
    EXPECT_TRUE(kept.attempts(PlainBob).empty());
    EXPECT_FALSE(kept.practiseNext().has_value());
    // An export fails with the reason, and an earlier export is left as it was.
    const QString csv = pathIn(folder, "history.csv");
    test::writeBytes(csv, "an earlier export\r\n");
    EXPECT_FALSE(kept.exportCsv(csv, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The history could not be exported to %1: it is "
                                                "damaged or is not a database")
                                     .arg(csv)))
        << error.toStdString();
    EXPECT_EQ(test::readBytes(csv), "an earlier export\r\n");
}

// The killed process: a writer records attempts and is killed with SIGKILL, once inside
// a transaction it has begun and once while it records one attempt after another. The
// file opens, is whole, and holds every attempt committed, and nothing of the one in
// progress.
TEST(HistoryFiles, AKilledWriterLosesOnlyTheLineInProgress)
{
    struct Case {
        const char* what;
        QStringList arguments;
        int recordedBeforeKill; // kill once this many are reported
        const char* killAfter;  // or once this line is read
    };
    const Case cases[] = {
        {"inside its transaction", {QStringLiteral("steady"), QStringLiteral("25")}, 25, "open"},
        {"while recording", {QStringLiteral("busy")}, 40, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString path = pathIn(folder, "tellaby.sqlite");
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(TELLABY_HISTORY_WRITER), QStringList{path} + c.arguments);
        ASSERT_TRUE(writer.waitForStarted());
        int reported = 0;
        bool sawLine = false;
        QByteArray pending;
        while (!(reported >= c.recordedBeforeKill && (c.killAfter == nullptr || sawLine))) {
            // The wait is only a guard against a writer that stopped: never an assertion of speed.
            if (!writer.canReadLine() && !writer.waitForReadyRead(60'000))
                break;
            while (writer.canReadLine()) {
                const QByteArray line = writer.readLine().trimmed();
                if (line.startsWith("recorded "))
                    reported = line.mid(9).toInt();
                else if (c.killAfter != nullptr && line == c.killAfter)
                    sawLine = true;
            }
        }
        ASSERT_GE(reported, c.recordedBeforeKill) << "the writer stopped before it was killed";
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished());
        EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
        // Lines it reported after the count was read may also be there.
        while (writer.canReadLine()) {
            const QByteArray line = writer.readLine().trimmed();
            if (line.startsWith("recorded "))
                reported = line.mid(9).toInt();
        }

        MethodDatabase db(path);
        ASSERT_TRUE(db.open()) << db.errorString().toStdString();
        EXPECT_EQ(valueOf(db, QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        PracticeHistory history(db);
        const auto list = history.attempts(PlainBob);
        // At most one more than reported: a commit whose line was not yet written out.
        ASSERT_GE(list.size(), static_cast<std::size_t>(reported));
        ASSERT_LE(list.size(), static_cast<std::size_t>(reported) + 1);
        if (c.killAfter != nullptr) {
            EXPECT_EQ(list.size(), static_cast<std::size_t>(reported));
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            EXPECT_EQ(list[i].changes, n);
            EXPECT_EQ(list[i].mistakeMarks.size(), static_cast<std::size_t>(n % 3));
        }
        EXPECT_EQ(history.progress().size(), 1u); // the line in progress is not there
        QString error;
        EXPECT_TRUE(history.record(attempt(Cambridge, 10, 0), &error)) << error.toStdString();
    }
}

// Format 2 to 3: read-only it stays format 2 with an empty history; opened for writing
// it gains the history in one transaction and keeps everything else.
TEST(HistoryFiles, AFormatTwoFileGainsAnEmptyHistory)
{
    TempFolder folder;
    const QString path = pathIn(folder, "tellaby.sqlite");
    const MethodRef mine{MethodSource::Own, QStringLiteral("Mine Bob Minor")};
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.open());
        QString error;
        ASSERT_TRUE(db.addOwnMethod(mine.title, 6, QStringLiteral("x16x16x16,12"), &error));
        ASSERT_TRUE(db.setCalls(mine, {QStringLiteral("14"), QString()}, &error));
    }
    auto makeFormatTwo = [&path] {
        // As format 2 left it: no history, and the rollback journal.
        OtherConnection other(path);
        ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TABLE attempt_mistake")));
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TABLE attempt")));
        ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA user_version = 2")));
    };
    makeFormatTwo();
    {
        MethodDatabase reader(path);
        ASSERT_TRUE(reader.openReadOnly()) << reader.errorString().toStdString();
        EXPECT_FALSE(reader.hasHistory());
        EXPECT_FALSE(reader.usesWriteAheadLog());
        PracticeHistory history(reader);
        EXPECT_FALSE(history.isAvailable());
        EXPECT_TRUE(history.progress().empty());
        EXPECT_TRUE(history.attempts(mine).empty());
        QString error;
        EXPECT_FALSE(history.record(attempt(mine, 60, 0), &error));
        EXPECT_EQ(
            error,
            QStringLiteral("The practice could not be recorded: the database has no history yet."));
        EXPECT_TRUE(reader.method(mine).has_value());
    }
    {
        // An upgrade that fails (a table of the name is in the way) leaves format 2 alone.
        OtherConnection other(path);
        ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE attempt_mistake (x)")));
    }
    {
        MethodDatabase db(path);
        EXPECT_FALSE(db.open());
        OtherConnection other(path);
        EXPECT_EQ(other.value(QStringLiteral("PRAGMA user_version")).toInt(), 2);
        EXPECT_EQ(other
                      .value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = "
                                            "'attempt'"))
                      .toInt(),
                  0);
        EXPECT_EQ(other.value(QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TABLE attempt_mistake")));
    }
    MethodDatabase db(path);
    ASSERT_TRUE(db.open()) << db.errorString().toStdString();
    EXPECT_EQ(valueOf(db, QStringLiteral("PRAGMA user_version")).toInt(),
              MethodDatabase::SchemaVersion);
    EXPECT_TRUE(db.hasHistory());
    EXPECT_TRUE(db.method(mine).has_value());
    EXPECT_EQ(db.calls(mine).bob, QStringLiteral("14"));
    PracticeHistory history(db);
    EXPECT_TRUE(history.progress().empty());
    QString error;
    ASSERT_TRUE(history.record(attempt(mine, 60, 0), &error)) << error.toStdString();
    EXPECT_EQ(history.attempts(mine).size(), 1u);
}

TEST(HistoryFiles, AFormatThreeFileKeepsItsAttemptsAndGainsTheirStriking)
{
    TempFolder folder;
    const QString path = pathIn(folder, "tellaby.sqlite");
    Attempt traced = attempt(PlainBob, 60, 2);
    traced.mistakeMarks = {{7, 4}, {30, 6}};
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.open());
        PracticeHistory history(db);
        QString error;
        ASSERT_TRUE(history.record(traced, &error)) << error.toStdString();
    }
    {
        // As format 3 left it: attempts without their striking (nor a second bell).
        OtherConnection other(path);
        ASSERT_TRUE(other.exec(QStringLiteral("ALTER TABLE attempt DROP COLUMN striking")));
        ASSERT_TRUE(other.exec(QStringLiteral("ALTER TABLE attempt DROP COLUMN second_bell")));
        ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA user_version = 3")));
    }
    {
        // Read-only, it is read as it is: the attempts, with no striking.
        MethodDatabase reader(path);
        ASSERT_TRUE(reader.openReadOnly()) << reader.errorString().toStdString();
        EXPECT_TRUE(reader.hasHistory());
        EXPECT_FALSE(reader.hasStriking());
        PracticeHistory history(reader);
        const std::vector<Attempt> read = history.attempts(PlainBob);
        ASSERT_EQ(read.size(), 1u);
        expectSame(read[0], traced);
        OtherConnection other(path);
        EXPECT_EQ(other.value(QStringLiteral("PRAGMA user_version")).toInt(), 3);
    }
    MethodDatabase db(path);
    ASSERT_TRUE(db.open()) << db.errorString().toStdString();
    EXPECT_EQ(valueOf(db, QStringLiteral("PRAGMA user_version")).toInt(),
              MethodDatabase::SchemaVersion);
    EXPECT_TRUE(db.hasStriking());
    PracticeHistory history(db);
    Attempt rung = attempt(PlainBob, 12, 1, 3);
    rung.striking = QStringLiteral("s1 H 12 -5 m 240w x1");
    QString error;
    ASSERT_TRUE(history.record(rung, &error)) << error.toStdString();
    const std::vector<Attempt> read = history.attempts(PlainBob);
    ASSERT_EQ(read.size(), 2u);
    expectSame(read[0], traced); // kept, and still without striking
    expectSame(read[1], rung);
    EXPECT_EQ(
        valueOf(db, QStringLiteral("SELECT count(*) FROM attempt WHERE striking IS NULL")).toInt(),
        1);
}

// A file of format 4, as the game wrote it before handbells: its attempts, mistakes and
// striking kept whole, each of one bell; read-only it is read as it is, opened for writing it
// gains the second bell, and a handbell pair is kept as one attempt with both bells.
TEST(HistoryFiles, AFormatFourFileKeepsItsAttemptsAndGainsTheSecondBell)
{
    TempFolder folder;
    const QString path = pathIn(folder, "tellaby.sqlite");
    Attempt rung = attempt(PlainBob, 60, 2, 3);
    rung.mistakeMarks = {{7, 4}, {30, 6}};
    rung.striking = QStringLiteral("s2 H 12 -5 m 240w x1");
    const Attempt traced = attempt(PlainBob, 24, 0, 5);
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.open());
        PracticeHistory history(db);
        QString error;
        ASSERT_TRUE(history.record(rung, &error)) << error.toStdString();
        ASSERT_TRUE(history.record(traced, &error)) << error.toStdString();
    }
    {
        // As format 4 left it: attempts of one bell, without the second bell's column.
        OtherConnection other(path);
        ASSERT_TRUE(other.exec(QStringLiteral("ALTER TABLE attempt DROP COLUMN second_bell")));
        ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA user_version = 4")));
    }
    {
        MethodDatabase reader(path);
        ASSERT_TRUE(reader.openReadOnly()) << reader.errorString().toStdString();
        EXPECT_TRUE(reader.hasStriking());
        EXPECT_FALSE(reader.hasSecondBell());
        PracticeHistory history(reader);
        const std::vector<Attempt> read = history.attempts(PlainBob);
        ASSERT_EQ(read.size(), 2u);
        expectSame(read[0], rung);
        expectSame(read[1], traced);
        OtherConnection other(path);
        EXPECT_EQ(other.value(QStringLiteral("PRAGMA user_version")).toInt(), 4);
    }
    MethodDatabase db(path);
    ASSERT_TRUE(db.open()) << db.errorString().toStdString();
    EXPECT_EQ(valueOf(db, QStringLiteral("PRAGMA user_version")).toInt(), 5);
    EXPECT_TRUE(db.hasSecondBell());
    PracticeHistory history(db);
    Attempt pair = attempt(PlainBob, 12, 1, 3);
    pair.secondBell = 4;
    pair.striking = QStringLiteral("s2 B 10 -30 m / 40 0w -20 x1");
    QString error;
    ASSERT_TRUE(history.record(pair, &error)) << error.toStdString();
    const std::vector<Attempt> read = history.attempts(PlainBob);
    ASSERT_EQ(read.size(), 3u);
    expectSame(read[0], rung);
    expectSame(read[1], traced);
    expectSame(read[2], pair);
    EXPECT_EQ(valueOf(db, QStringLiteral("SELECT count(*) FROM attempt_mistake")).toInt(), 2);
}

// The write-ahead log, and the companion's read-only connection beside it: while the game
// holds the file open, while it writes, and after it closed (no -wal and -shm beside it,
// before the companion or after).
TEST(HistoryFiles, TheCompanionReadsTheLogWhileTheGameWrites)
{
    TempFolder folder;
    const QString path = pathIn(folder, "tellaby.sqlite");
    auto game = std::make_unique<MethodDatabase>(path);
    ASSERT_TRUE(game->open());
    EXPECT_TRUE(game->usesWriteAheadLog());
    EXPECT_EQ(valueOf(*game, QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
    EXPECT_EQ(valueOf(*game, QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    QString error;
    ASSERT_TRUE(game->addOwnMethod(QStringLiteral("Mine Bob Minor"), 6,
                                   QStringLiteral("x16x16x16,12"), &error));
    PracticeHistory recorder(*game);
    ASSERT_TRUE(recorder.record(attempt(PlainBob, 60, 1), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));

    auto companionSees = [&path](std::size_t attempts) {
        MethodDatabase companion(path);
        ASSERT_TRUE(companion.openReadOnly()) << companion.errorString().toStdString();
        EXPECT_TRUE(companion.method({MethodSource::Own, QStringLiteral("Mine Bob Minor")}));
        PracticeHistory history(companion);
        EXPECT_EQ(history.attempts(PlainBob).size(), attempts);
        EXPECT_FALSE(history.record(attempt(PlainBob, 60, 0), nullptr));
    };
    {
        SCOPED_TRACE("the game open");
        const QByteArray log = test::readBytes(path + QStringLiteral("-wal"));
        companionSees(1);
        // The log is the game's: the companion leaves it as it was.
        EXPECT_EQ(test::readBytes(path + QStringLiteral("-wal")), log);
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-shm")));
    }
    {
        SCOPED_TRACE("the game in the middle of a write");
        QSqlQuery query(QSqlDatabase::database(game->connectionName(), false));
        ASSERT_TRUE(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM attempt")));
        companionSees(1);
        ASSERT_TRUE(query.exec(QStringLiteral("ROLLBACK")));
    }
    ASSERT_TRUE(recorder.record(attempt(PlainBob, 60, 2), &error)) << error.toStdString();
    game.reset();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-shm")));
    {
        SCOPED_TRACE("the game closed");
        const QByteArray before = test::readBytes(path);
        companionSees(2);
        EXPECT_EQ(test::readBytes(path), before);
        // Nor a log or its index left beside it.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-shm")));
    }
    // The game opens the file again after the companion.
    MethodDatabase again(path);
    ASSERT_TRUE(again.open()) << again.errorString().toStdString();
    EXPECT_EQ(PracticeHistory(again).attempts(PlainBob).size(), 2u);
}

// Where the log cannot be had (here: another program reads the file in the old journal
// mode, so the mode cannot change), the game opens with the rollback journal and records.
TEST(HistoryFiles, WithoutTheLogTheGameCarriesOn)
{
    TempFolder folder;
    const QString path = pathIn(folder, "tellaby.sqlite");
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.open());
    }
    OtherConnection other(path);
    ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN")));
    ASSERT_EQ(other.value(QStringLiteral("SELECT count(*) FROM attempt")).toInt(), 0);
    MethodDatabase db(path);
    ASSERT_TRUE(db.open()) << db.errorString().toStdString();
    EXPECT_FALSE(db.usesWriteAheadLog());
    ASSERT_TRUE(other.exec(QStringLiteral("COMMIT")));
    PracticeHistory history(db);
    QString error;
    ASSERT_TRUE(history.record(attempt(PlainBob, 60, 1), &error)) << error.toStdString();
    EXPECT_EQ(other.value(QStringLiteral("SELECT count(*) FROM attempt")).toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
}

} // namespace
} // namespace tellaby
