// The import: what is stored and skipped, the words of the summary, and that a failed or
// cancelled import leaves the earlier library exactly as it was.
#include "store/LibraryImport.h"
#include "StoreFixture.h"
#include "TempFolder.h"
#include "store/MethodDatabase.h"

#include <gtest/gtest.h>

namespace tellaby {
namespace {

using test::TempFolder;

// Turns a name inside the test folder into the QString path that the database and the import take.
QString pathIn(const TempFolder& folder, const char* name)
{
    return QString::fromStdString((folder / name).string());
}

class LibraryImport : public ::testing::Test {
protected:
    // Each test starts from a new folder, an open database and a zip whose single entry is the
    // fixture library; a failed open stops the test before any import.
    void SetUp() override
    {
        db = std::make_unique<MethodDatabase>(pathIn(folder, "tellaby.sqlite"));
        ASSERT_TRUE(db->open()) << db->errorString().toStdString();
        zip = pathIn(folder, "CCCBR_methods.xml.zip");
        test::writeZip(zip, {{"CCCBR_methods.xml", test::fixtureXml()}});
    }

    // Every stored library method, as Find and the game see it.
    std::vector<StoredMethod> everything() const
    {
        // One full record per summary, in the order allMethods lists them, so same() compares in
        // that order.
        std::vector<StoredMethod> list;
        for (const MethodSummary& s : db->allMethods())
            list.push_back(*db->method(s.ref));
        return list;
    }

    TempFolder folder;
    std::unique_ptr<MethodDatabase> db;
    QString zip;
};

// Compares field by field (reference, notation, stage, changes, lead head, name, classification)
// and position by position, so a reordered library also counts as different.
bool same(const std::vector<StoredMethod>& a, const std::vector<StoredMethod>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].ref != b[i].ref || a[i].notation != b[i].notation || a[i].stage != b[i].stage ||
            a[i].changes != b[i].changes || a[i].leadHead != b[i].leadHead ||
            a[i].name != b[i].name || a[i].classification != b[i].classification)
            return false;
    return true;
}

TEST_F(LibraryImport, StoresEachMethodWithItsPlainCourse)
{
    // The fixture's methods are split into 24 stored and 6 skipped, one or two per reason, as the
    // comments beside the counts name.
    const ImportReport report = importLibrary(*db, zip);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(report.imported, 24);
    EXPECT_EQ(report.skippedStage, 2);     // Original Two, Plain Bob Eighteen
    EXPECT_EQ(report.skippedNotation, 2);  // Broken (9ths on eight), Silent (none)
    EXPECT_EQ(report.skippedTitle, 1);     // the untitled one
    EXPECT_EQ(report.skippedDuplicate, 1); // GRANDSIRE doubles
    // The database holds exactly what the report counts as imported, so no skipped method was
    // stored.
    EXPECT_EQ(db->libraryCount(), 24);

    // Values a ringer can check by hand: lead length, plain course, lead head.
    struct Expected {
        const char* title;
        int stage;
        int leadLength;
        int changes;
        const char* leadHead;
        const char* classification;
    };
    // changes is the plain course length and leadLength one lead; for Plain Bob Minor 60 / 12
    // gives 5 leads before the lead head brings rounds back.
    const Expected table[] = {
        {"Original Singles", 3, 2, 6, "231", ""},
        {"Plain Bob Minimus", 4, 8, 24, "1342", "Bob"},
        {"Grandsire Doubles", 5, 10, 30, "12534", "Bob"},
        {"Plain Bob Doubles", 5, 10, 40, "13524", "Bob"},
        {"Plain Bob Minor", 6, 12, 60, "135264", "Bob"},
        {"Cambridge Surprise Minor", 6, 24, 120, "156342", "Surprise"},
        {"St Clement's College Bob Minor", 6, 12, 60, "142635", "Bob"},
        {"Grandsire Triples", 7, 14, 70, "1253746", "Bob"},
        {"Plain Bob Major", 8, 16, 112, "13527486", "Bob"},
        {"Cambridge Surprise Major", 8, 32, 224, "15738264", "Surprise"},
        {"Peter & Helen Surprise Major", 8, 32, 224, "15738264", "Surprise"},
        {"Sé Surprise Major", 8, 32, 224, "15738264", "Surprise"},
        {"Grandsire Caters", 9, 18, 126, "125374968", "Bob"},
        {"Plain Bob Royal", 10, 20, 180, "1352749608", "Bob"},
        {"Cambridge Surprise Royal", 10, 40, 360, "1573920486", "Surprise"},
        {"Grandsire Cinques", 11, 22, 198, "12537496E80", "Bob"},
        {"Plain Bob Maximus", 12, 24, 264, "13527496E8T0", "Bob"},
        {"Cambridge Surprise Maximus", 12, 48, 528, "157392E4T608", "Surprise"},
        // the longest plain course the game traces
        {"Limited Slip Differential Maximus", 12, 84, 5040, "3126E8507T94", ""},
        {"Stedman Sextuples", 13, 12, 156, "6348201T5A7E9", ""},
        {"Plain Bob Fourteen", 14, 28, 364, "13527496E8A0BT", "Bob"},
        {"Grandsire Septuples", 15, 30, 390, "12537496E8A0CTB", "Bob"},
        {"Plain Bob Sixteen", 16, 32, 480, "13527496E8A0CTDB", "Bob"},
        {"Cambridge Surprise Sixteen", 16, 64, 960, "157392E4A6C8D0BT", "Surprise"},
    };
    for (const Expected& e : table) {
        // Labels any failure inside the loop with the method's title.
        SCOPED_TRACE(e.title);
        // Looked up by exact title in the library source, so a title changed during import would
        // fail here.
        const auto m = db->method({MethodSource::Library, QString::fromUtf8(e.title)});
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->ref.title, QString::fromUtf8(e.title));
        EXPECT_EQ(m->stage, e.stage);
        EXPECT_EQ(m->leadLength, e.leadLength);
        EXPECT_EQ(m->changes, e.changes);
        EXPECT_EQ(m->leadHead, QString::fromUtf8(e.leadHead));
        EXPECT_EQ(m->classification, QString::fromUtf8(e.classification));
    }
    // The first of two titles that differ only in case is the one kept.
    EXPECT_EQ(db->findByTitle(QStringLiteral("grandsire doubles"))->ref.title,
              QStringLiteral("Grandsire Doubles"));
    // The summary lists only the non-zero skip reasons, after the total 6 = 2 + 2 + 1 + 1.
    EXPECT_EQ(report.summary(),
              QStringLiteral("Imported 24 methods. Skipped 6: 2 on stages outside 3 to 16, 2 whose "
                             "notation does not build a plain course, 1 without a title or with "
                             "one over 200 characters, 1 repeating an earlier title."));
}

TEST_F(LibraryImport, ReplacesTheLibraryAndKeepsOwnMethods)
{
    ASSERT_TRUE(importLibrary(*db, zip).ok);
    QString error;
    // An own method added between the imports must survive the second import.
    ASSERT_TRUE(db->addOwnMethod(QStringLiteral("Mine Bob Minor"), 6,
                                 QStringLiteral("x16x16x16,12"), &error));
    const QString smaller = pathIn(folder, "smaller.xml");
    // A plain XML file is accepted as well as a zip.
    test::writeBytes(smaller, test::libraryXml(test::methodXml("New Bob Minor", "x16x16x16,12") +
                                               test::methodXml("Plain Bob Minor", "x16x16x16,12")));
    const ImportReport report = importLibrary(*db, smaller);
    ASSERT_TRUE(report.ok);
    // With nothing skipped the summary has no "Skipped" part.
    EXPECT_EQ(report.summary(), QStringLiteral("Imported 2 methods."));
    EXPECT_EQ(db->libraryCount(), 2);
    // The first library's methods are gone, so an import replaces the library rather than merging
    // into it.
    EXPECT_FALSE(db->findByTitle(QStringLiteral("Cambridge Surprise Major")).has_value());
    EXPECT_TRUE(db->method({MethodSource::Library, QStringLiteral("New Bob Minor")}).has_value());
    EXPECT_TRUE(db->method({MethodSource::Own, QStringLiteral("Mine Bob Minor")}).has_value());
}

TEST_F(LibraryImport, SkipsAHugeTitle)
{
    const QString path = pathIn(folder, "huge.xml");
    // Titles of 1 MiB, 200 and 201 characters: 200 is the longest allowed, so only the 'b' title
    // is stored.
    test::writeBytes(
        path, test::libraryXml(test::methodXml(QByteArray(1024 * 1024, 'a'), "x16x16x16,12") +
                               test::methodXml(QByteArray(200, 'b'), "x16x16x16,12") +
                               test::methodXml(QByteArray(201, 'c'), "x16x16x16,12")));
    const ImportReport report = importLibrary(*db, path);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_EQ(report.imported, 1);
    EXPECT_EQ(report.skippedTitle, 2);
    EXPECT_TRUE(db->findByTitle(QString(200, u'b')).has_value());
}

TEST_F(LibraryImport, ABadFileLeavesTheEarlierLibraryAsItWas)
{
    ASSERT_TRUE(importLibrary(*db, zip).ok);
    const std::vector<StoredMethod> before = everything();
    ASSERT_EQ(before.size(), 24u);

    const QByteArray fixture = test::fixtureXml();
    // A bad method late in the file: the good ones before it must not stay either.
    QByteArray lateDamage = fixture;
    // An unclosed method just before the root's end tag comes after all the fixture's valid
    // methods, so the reader has already seen good methods when it fails.
    lateDamage.replace("</collection>", "<methodSet><method></methodSet></collection>");
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // Each message is the reason that follows the fixed prefix checked below.
    const Case cases[] = {
        {"malformed at the end", lateDamage, "its XML is not well formed at line"},
        {"cut short", fixture.left(fixture.size() * 3 / 4), "it ends before the library does"},
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE c [<!ENTITY a \"aaaa\">]>" +
             fixture.mid(fixture.indexOf("<collection")),
         "it declares a document type"},
        {"wrong root", "<methods/>", "its XML starts with <methods>"},
        {"binary", QByteArray("\0\1\2\3\4\5", 6), "it is neither a zip file nor an XML file"},
        {"empty", QByteArray(), "the file is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One path reused, so each case overwrites the last.
        const QString path = pathIn(folder, "bad.xml");
        test::writeBytes(path, c.bytes);
        const ImportReport report = importLibrary(*db, path);
        EXPECT_FALSE(report.ok);
        EXPECT_FALSE(report.cancelled);
        EXPECT_EQ(report.imported, 0);
        // startsWith, because some reasons go on, such as the line number after "at line".
        EXPECT_TRUE(report.error.startsWith(
            QStringLiteral("bad.xml is not the Central Council's methods library: %1")
                .arg(QString::fromUtf8(c.message))))
            << report.error.toStdString();
        // A failed report's summary is just its error.
        EXPECT_EQ(report.summary(), report.error);
        EXPECT_TRUE(same(everything(), before));
    }
    // A file that does not exist also fails without touching the library.
    const ImportReport missing = importLibrary(*db, pathIn(folder, "missing.zip"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(same(everything(), before));
}

TEST_F(LibraryImport, ALibraryWithNothingToTraceIsRefused)
{
    ASSERT_TRUE(importLibrary(*db, zip).ok);
    const std::vector<StoredMethod> before = everything();
    // Well formed, in the library's schema, but empty or with only methods that are left out.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no methods", test::libraryXml(QByteArray())},
        {"only a stage of 18", test::libraryXml(test::methodXml("Plain Bob Eighteen", "x1"), 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = pathIn(folder, "nothing.xml");
        test::writeBytes(path, c.bytes);
        const ImportReport report = importLibrary(*db, path);
        EXPECT_FALSE(report.ok);
        // A file that would leave the library empty is refused, and the earlier library stays.
        EXPECT_EQ(report.error, QStringLiteral("nothing.xml holds no method on 3 to 16 bells that "
                                               "Tellaby can trace; the methods library is as it "
                                               "was."));
        EXPECT_TRUE(same(everything(), before));
    }
}

TEST_F(LibraryImport, CancellingRollsBack)
{
    ASSERT_TRUE(importLibrary(*db, zip).ok);
    const std::vector<StoredMethod> before = everything();

    QByteArray methods;
    // 3000 methods, enough that the import reports progress more than once.
    for (int i = 0; i < 3000; ++i)
        methods +=
            test::methodXml("Method " + QByteArray::number(i) + " Bob Minor", "x16x16x16,12");
    const QString big = pathIn(folder, "big.xml.zip");
    test::writeZip(big, {{"big.xml", test::libraryXml(methods)}});

    int calls = 0;
    // Returning false from the callback cancels; the first call returns true, the second false.
    const ImportReport report = importLibrary(*db, big, [&](qint64 done, qint64 total) {
        EXPECT_LE(done, total);
        return ++calls < 2; // after the first chunk's methods are in
    });
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(report.cancelled);
    // The methods already added before the cancel are not counted or kept.
    EXPECT_EQ(report.imported, 0);
    // No further call comes once the import has been cancelled.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(report.summary(),
              QStringLiteral("The import was cancelled; the methods library is as it was."));
    EXPECT_TRUE(same(everything(), before));

    // The same file, not cancelled, goes in whole.
    const ImportReport whole = importLibrary(*db, big);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.imported, 3000);
    EXPECT_EQ(db->libraryCount(), 3000);
}

// A file that keeps the reader busy without a method for a long while (one comment of
// 48 MiB, zipped to some 50 KiB): the import is heard from while the reader is still in
// the comment, so that a window repaints, and a Cancel then ends it.
TEST_F(LibraryImport, ReportsProgressAndCancelsWhileTheReaderIsBusy)
{
    ASSERT_TRUE(importLibrary(*db, zip).ok);
    const std::vector<StoredMethod> before = everything();
    const QString busy = pathIn(folder, "busy.xml.zip");
    {
        QByteArray xml = test::fixtureXml();
        // Just past the '>' that ends the root's start tag, so the comment sits inside the root
        // before any method.
        const qsizetype start = xml.indexOf('>', xml.indexOf("<collection")) + 1;
        xml.insert(start, "<!--" + QByteArray(48 * 1024 * 1024, 'x') + "-->");
        test::writeZip(busy, {{"CCCBR_methods.xml", xml}});
    }
    std::vector<std::pair<qint64, qint64>> calls;
    const ImportReport report = importLibrary(*db, busy, [&](qint64 done, qint64 total) {
        calls.emplace_back(done, total);
        // Cancels at the first report.
        return false;
    });
    EXPECT_TRUE(report.cancelled);
    // One call only, as the cancel ends the import.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_LT(calls[0].first, calls[0].second) << "heard from before the reader was through";
    EXPECT_TRUE(same(everything(), before));
}

TEST(ImportReport, SummaryInAUsersWords)
{
    struct Case {
        int imported, stage, notation, title, duplicate;
        const char* summary;
    };
    // Counts are grouped with commas, "method" is singular for 1, the skipped total is the sum of
    // the reasons (12 = 10 + 2), and only reasons above zero are listed.
    const Case cases[] = {
        {23796, 0, 0, 0, 0, "Imported 23,796 methods."},
        {1, 0, 0, 0, 0, "Imported 1 method."},
        {0, 0, 0, 0, 0, "Imported 0 methods."},
        {23776, 20, 0, 0, 0, "Imported 23,776 methods. Skipped 20: 20 on stages outside 3 to 16."},
        {1000, 10, 2, 0, 0,
         "Imported 1,000 methods. Skipped 12: 10 on stages outside 3 to 16, 2 whose notation does "
         "not build a plain course."},
        {5, 0, 0, 1, 1234,
         "Imported 5 methods. Skipped 1,235: 1 without a title or with one over 200 characters, "
         "1,234 repeating an earlier title."},
    };
    for (const Case& c : cases) {
        ImportReport r;
        r.ok = true;
        r.imported = c.imported;
        r.skippedStage = c.stage;
        r.skippedNotation = c.notation;
        r.skippedTitle = c.title;
        r.skippedDuplicate = c.duplicate;
        EXPECT_EQ(r.summary(), QString::fromUtf8(c.summary));
    }
    // With an error set, the summary is that error whatever the counts.
    ImportReport failed;
    failed.error =
        QStringLiteral("x.zip is not the Central Council's methods library: the file is empty.");
    EXPECT_EQ(failed.summary(), failed.error);
}

TEST(LibraryImportClosed, SaysTheDatabaseIsNotOpen)
{
    TempFolder folder;
    // Bytes that are not a database make the open fail.
    test::writeBytes(pathIn(folder, "tellaby.sqlite"), "not a database at all");
    MethodDatabase db(pathIn(folder, "tellaby.sqlite"));
    ASSERT_FALSE(db.open());
    // The import on an unopened database reports the database's own error text.
    const ImportReport report = importLibrary(db, test::fixtureXmlPath());
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.error, db.errorString());
}

} // namespace
} // namespace tellaby
