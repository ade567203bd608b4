// The library reader on its own: what it delivers from the fixture, zipped and plain,
// and the one message for each kind of bad input.
#include "store/LibraryReader.h"
#include "StoreFixture.h"
#include "TempFolder.h"
#include "store/ZipEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <vector>

namespace tellaby {
namespace {

using test::TempFolder;

// Joins the name onto the temporary folder and turns the result into a QString, since the reader
// takes Qt paths while the folder yields a standard string.
QString pathIn(const TempFolder& folder, const char* name)
{
    return QString::fromStdString((folder / name).string());
}

// Everything one read reports, gathered so a test can check records, error text and cancellation
// together after the reader is gone.
struct ReadResult {
    // The value read returned; true only when the whole input was read without error or
    // cancellation.
    bool ok = false;
    std::vector<LibraryRecord> records;
    QString error;
    // Copied from the reader after the read, so a test can tell a refusal (false here) from a stop
    // asked for by a callback.
    bool cancelled = false;
};

// Uses a fresh reader for each call, so no error text or cancelled flag carries over from an
// earlier read. The record callback always returns true, so only an error can end the read early.
// maxBytes defaults to the reader's own cap; tests pass a smaller one to probe the limit.
ReadResult readAll(const QString& path, qint64 maxBytes = LibraryReader::MaxXmlBytes)
{
    ReadResult result;
    LibraryReader reader;
    // The cap must be set before read, because the size is checked as the XML is read.
    reader.setMaxXmlBytes(maxBytes);
    // Each record is copied into the result in the order the reader delivers it; returning true
    // asks the reader to go on.
    result.ok = reader.read(path, [&](const LibraryRecord& r) {
        result.records.push_back(r);
        return true;
    });
    result.error = reader.errorString();
    result.cancelled = reader.cancelled();
    return result;
}

// Linear search that returns the first record whose title matches exactly, or nullptr. The pointer
// points into the vector, so it is only valid while that vector is left unchanged.
const LibraryRecord* byTitle(const std::vector<LibraryRecord>& records, const QString& title)
{
    for (const LibraryRecord& r : records)
        if (r.title == title)
            return &r;
    return nullptr;
}

// What the fixture holds, whichever form it comes in.
void expectFixtureRecords(const ReadResult& result)
{
    // ASSERT rather than EXPECT: a failed read has no records worth checking, and the reader's
    // message is streamed out to show why.
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // A successful read leaves no error text behind.
    EXPECT_TRUE(result.error.isEmpty());
    // 30 methods in sets of the collection; none from inside unknown or foreign elements.
    ASSERT_EQ(result.records.size(), 30u);
    // These titles sit where the reader must not look, so finding any of them means it read too
    // much.
    for (const char* hidden : {"Hidden Surprise Major", "Foreign Surprise Major",
                               "Not a method: inside an element the reader does not use"})
        EXPECT_EQ(byTitle(result.records, QString::fromUtf8(hidden)), nullptr) << hidden;

    // One method the fixture must yield, with the fields the reader worked out. A null notation
    // means that field is not checked for that row.
    struct Expected {
        const char* title;
        const char* name;
        const char* classification;
        int stage;
        const char* notation;
        bool plain;
        bool trebleDodging;
        bool differential;
        const char* id;
    };
    // Rows are found by title, not by position, so they make no claim about the order of records.
    const Expected table[] = {
        // the set's stage and classification
        {"Plain Bob Minimus", "Plain", "Bob", 4, "-14-14,12", true, false, false, "s4a"},
        {"Original Singles", "Original", "", 3, "3.1", false, false, false, "s3a"},
        // the method's stage overrides the set's 8; the set's classification stays
        {"Plain Bob Minor", "Plain", "Bob", 6, "-16-16-16,12", true, false, false, "s6a"},
        {"Plain Bob Major", "Plain", "Bob", 8, "-18-18-18-18,12", true, false, false, "s8a"},
        // the method's classification, attributes and all, overrides the set's
        {"Cambridge Surprise Minor", "Cambridge", "Surprise", 6, "-36-14-12-36-14-56,12", false,
         true, false, "s6b"},
        // entities and Unicode
        {"St Clement's College Bob Minor", "St Clement's College", "Bob", 6, "-16-36-36,12", true,
         false, false, "s6c"},
        {"Peter & Helen Surprise Major", "Peter & Helen", "Surprise", 8,
         "-38-14-1258-36-14-58-16-78,12", false, true, false, "s8c"},
        // CDATA notation
        {"Sé Surprise Major", "Sé", "Surprise", 8, "-38-14-1258-36-14-58-16-78,12", false, true,
         false, "s8d"},
        // an empty classification element with an attribute
        {"Limited Slip Differential Maximus", "Limited Slip", "", 12, nullptr, false, false, true,
         "s12c"},
        // what the importer will refuse is still delivered
        {"Original Two", "Original", "", 2, "x", false, false, false, "s2a"},
        {"Plain Bob Eighteen", "Plain", "Bob", 18, "x1x1,12", true, false, false, "s18a"},
        {"Silent Surprise Major", "Silent", "Surprise", 8, "", false, true, false, "s8f"},
        {"GRANDSIRE doubles", "Grandsire", "Bob", 5, "3,1.5.1.5.1", true, false, false, "s5c"},
    };
    // An ASSERT inside this loop returns from the whole function, so one missing title also skips
    // the rows after it and the untitled check.
    for (const Expected& e : table) {
        // Labels any failure in this iteration with the method's title, since the checks
        // themselves name no method.
        SCOPED_TRACE(e.title);
        const LibraryRecord* r = byTitle(result.records, QString::fromUtf8(e.title));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name, QString::fromUtf8(e.name));
        EXPECT_EQ(r->classification, QString::fromUtf8(e.classification));
        EXPECT_EQ(r->stage, e.stage);
        // The Limited Slip row has no notation to compare, so its notation goes unchecked.
        if (e.notation != nullptr) {
            EXPECT_EQ(r->notation, QString::fromUtf8(e.notation));
        }
        EXPECT_EQ(r->plain, e.plain);
        EXPECT_EQ(r->trebleDodging, e.trebleDodging);
        EXPECT_EQ(r->differential, e.differential);
        // No method in the fixture is expected to be little.
        EXPECT_FALSE(r->little);
        EXPECT_EQ(r->id, QString::fromUtf8(e.id));
    }
    // The method without a title comes with an empty one.
    const LibraryRecord* untitled = nullptr;
    // The untitled method can only be found by its id; if several records share the id, the last
    // one wins.
    for (const LibraryRecord& r : result.records)
        if (r.id == QLatin1String("s8g"))
            untitled = &r;
    ASSERT_NE(untitled, nullptr);
    EXPECT_TRUE(untitled->title.isEmpty());
    // Its stage still comes through even though the title is missing.
    EXPECT_EQ(untitled->stage, 8);
}

TEST(LibraryReader, ReadsThePlainXml)
{
    // The fixture in its plain XML form must give exactly the expected records.
    expectFixtureRecords(readAll(test::fixtureXmlPath()));
}

TEST(LibraryReader, ReadsTheXmlInsideAZip)
{
    TempFolder folder;
    // A zip with other members first; the name's case and the zip's extension do not matter.
    const QString zip = pathIn(folder, "library.download");
    // The members are a text file, a folder entry, the library under an upper-case .XML name, and
    // a second XML holding "Other Bob Minor". Because expectFixtureRecords requires exactly 30
    // records, this shows only the library member is read and second.xml is ignored.
    test::writeZip(zip,
                   {{"readme.txt", "not this"},
                    {"xml/", ""},
                    {"CCCBR_methods.XML", test::fixtureXml()},
                    {"second.xml", test::libraryXml(test::methodXml("Other Bob Minor", "x"))}});
    expectFixtureRecords(readAll(zip));
}

TEST(LibraryReader, ReadsAnXmlFileWhateverItsName)
{
    TempFolder folder;
    // The reverse case: a plain XML file with a .zip name is still read as XML.
    const QString path = pathIn(folder, "methods.zip");
    test::writeBytes(path, test::fixtureXml());
    expectFixtureRecords(readAll(path));
}

TEST(LibraryReader, ReadsAcrossChunkBoundaries)
{
    // Many methods, well past the reader's chunks, with a multi-byte letter in each title.
    QByteArray methods;
    // 3000 methods, each with a two-byte UTF-8 letter in its title, so that some letters are
    // likely to fall across the reader's chunk boundaries.
    for (int i = 0; i < 3000; ++i)
        methods += test::methodXml("Sé " + QByteArray::number(i) + " Bob Minor", "-16-16-16,12");
    TempFolder folder;
    const QString path = pathIn(folder, "big.xml");
    test::writeBytes(path, test::libraryXml(methods));
    // Confirms the file really is large enough to need many chunks before anything else is
    // checked.
    ASSERT_GT(test::readBytes(path).size(), 200 * 1024);
    const ReadResult result = readAll(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(result.records.size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
        // Records arrive in file order, and each title must come through whole, with nothing lost
        // or doubled where a chunk boundary split it.
        EXPECT_EQ(result.records[static_cast<std::size_t>(i)].title,
                  QStringLiteral("Sé %1 Bob Minor").arg(i));
        EXPECT_EQ(result.records[static_cast<std::size_t>(i)].notation,
                  QStringLiteral("-16-16-16,12"));
    }
}

TEST(LibraryReader, ReportsProgressAndTheTotal)
{
    TempFolder folder;
    QByteArray methods;
    for (int i = 0; i < 2000; ++i)
        methods +=
            test::methodXml("Method " + QByteArray::number(i) + " Bob Minor", "x16x16x16,12");
    // The same bytes are written once as a plain file and once as the only member of a zip, so
    // both forms can be held to the same total.
    const QByteArray xml = test::libraryXml(methods);
    const QString plain = pathIn(folder, "library.xml");
    const QString zip = pathIn(folder, "library.xml.zip");
    test::writeBytes(plain, xml);
    test::writeZip(zip, {{"library.xml", xml}});

    for (const QString& path : {plain, zip}) {
        SCOPED_TRACE(path.toStdString());
        std::vector<std::pair<qint64, qint64>> calls;
        LibraryReader reader;
        ASSERT_TRUE(reader.read(
            path, [](const LibraryRecord&) { return true; },
            [&](qint64 done, qint64 total) {
                calls.emplace_back(done, total);
                return true;
            }));
        // At least two calls are needed for the ordering checks below to test anything.
        ASSERT_GE(calls.size(), 2u);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // The total is the XML's size, in the zip or as a file.
            EXPECT_EQ(calls[i].second, xml.size());
            // Progress never goes past the total and never goes backwards.
            EXPECT_LE(calls[i].first, calls[i].second);
            if (i > 0) {
                EXPECT_GE(calls[i].first, calls[i - 1].first);
            }
        }
        // The last call reports every byte of the XML as read.
        EXPECT_EQ(calls.back().first, xml.size());
    }
}

TEST(LibraryReader, StopsWhenACallbackSaysSo)
{
    TempFolder folder;
    QByteArray methods;
    for (int i = 0; i < 2000; ++i)
        methods +=
            test::methodXml("Method " + QByteArray::number(i) + " Bob Minor", "x16x16x16,12");
    const QString path = pathIn(folder, "library.xml");
    test::writeBytes(path, test::libraryXml(methods));

    {
        LibraryReader reader;
        int seen = 0;
        // ++seen < 5 is true for records 1 to 4 and false for the fifth. The read then returns
        // false with cancelled set and no error, and seen staying at 5 shows that no later record
        // is delivered.
        EXPECT_FALSE(reader.read(path, [&](const LibraryRecord&) { return ++seen < 5; }));
        EXPECT_TRUE(reader.cancelled());
        EXPECT_TRUE(reader.errorString().isEmpty());
        EXPECT_EQ(seen, 5);
    }
    {
        LibraryReader reader;
        int seen = 0;
        int calls = 0;
        EXPECT_FALSE(reader.read(
            path,
            [&](const LibraryRecord&) {
                ++seen;
                return true;
            },
            [&](qint64, qint64) { return ++calls < 2; }));
        EXPECT_TRUE(reader.cancelled());
        EXPECT_TRUE(reader.errorString().isEmpty());
        EXPECT_EQ(calls, 2);
        EXPECT_GT(seen, 0);
        EXPECT_LT(seen, 2000);
    }
}

// Builds a valid zip of the fixture and keeps only the first half of its bytes, so the archive is
// cut off partway through.
QByteArray truncatedZip(const TempFolder& folder)
{
    const QString whole = pathIn(folder, "whole.zip");
    test::writeZip(whole, {{"CCCBR_methods.xml", test::fixtureXml()}});
    const QByteArray bytes = test::readBytes(whole);
    return bytes.left(bytes.size() / 2);
}

// Writes the members to a zip and returns its bytes, so the case can write them again under its
// own name. Each call overwrites made.zip.
QByteArray zipOf(const TempFolder& folder,
                 const std::vector<std::pair<std::string, QByteArray>>& members)
{
    const QString path = pathIn(folder, "made.zip");
    test::writeZip(path, members);
    return test::readBytes(path);
}

// The namespace the <collection> root must carry; the wrong-namespace and no-namespace cases show
// that any other namespace, or none, is refused.
const QByteArray Ns = "http://www.cccbr.org.uk/methods/schemas/2007/05/methods";

TEST(LibraryReader, GivesOneMessageForEachBadInput)
{
    TempFolder folder;
    const QByteArray fixture = test::fixtureXml();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message; // after "<file> is not the Central Council's methods library: "
    };
    // A message ending in "(" is followed by detail from the parser or the zip library, which is
    // why only the prefix is compared. Note the outcomes: XML with NUL bytes counts as not XML at
    // all; the zip member that starts with PK is parsed as XML rather than opened as a zip; a root
    // name of 100 letters is shortened and ended with an ellipsis.
    const Case cases[] = {
        {"empty", "", "the file is empty."},
        {"text", "Cambridge Surprise Major\n", "it is neither a zip file nor an XML file."},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "it is neither a zip file nor an XML file."},
        {"XML with NUL bytes", QByteArray("<collection>\0\0\0", 15),
         "it is neither a zip file nor an XML file."},
        {"truncated zip", truncatedZip(folder), "the zip file is damaged or incomplete ("},
        {"zip without XML", zipOf(folder, {{"readme.txt", "hello"}, {"library.xml.bak", fixture}}),
         "the zip file holds no .xml file."},
        {"empty zip", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'),
         "the zip file holds no .xml file."},
        {"wrong root", "<?xml version=\"1.0\"?><methods xmlns=\"" + Ns + "\"/>",
         "its XML starts with <methods> instead of <collection>."},
        {"wrong namespace",
         "<collection xmlns=\"http://example.org/methods\"><methodSet/></collection>",
         "its <collection> is not in the methods library's namespace."},
        {"no namespace", "<collection><methodSet/></collection>",
         "its <collection> is not in the methods library's namespace."},
        {"malformed", "<collection xmlns=\"" + Ns + "\">\n<methodSet>\n<method>\n</methodSet>",
         "its XML is not well formed at line 4 ("},
        {"cut short", fixture.left(fixture.size() / 2), "it ends before the library does"},
        {"content after the root", "<collection xmlns=\"" + Ns + "\"/><collection/>",
         "its XML is not well formed at line 1 ("},
        {"zip of a cut-short XML", zipOf(folder, {{"a.xml", fixture.left(fixture.size() - 20)}}),
         "it ends before the library does"},
        {"zip of something else", zipOf(folder, {{"a.xml", "PK not xml at all"}}),
         "its XML is not well formed at line 1 ("},
        {"line break in a name", "<?xml version=\"1.0\" encoding=\"UTF\n-8\"?>\n<collection/>",
         "its XML is not well formed at line"},
        {"long root name", "<" + QByteArray(100, 'x') + "/>",
         "its XML starts with <xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026> instead of "
         "<collection>."},
        {"only a declaration", "<?xml version=\"1.0\"?>\n", "it ends before the library does"},
    };
    // Every case is written to the same file name, "input", and the message names the file by that
    // base name, without its folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = pathIn(folder, "input");
        test::writeBytes(path, c.bytes);
        const ReadResult result = readAll(path);
        EXPECT_FALSE(result.ok);
        // A refusal is an error, not a cancellation, so cancelled stays false.
        EXPECT_FALSE(result.cancelled);
        const QString prefix =
            QStringLiteral("input is not the Central Council's methods library: ");
        EXPECT_TRUE(result.error.startsWith(prefix + QString::fromUtf8(c.message)))
            << result.error.toStdString();
        // Every message fits on one line, even when the parser's detail might hold a line break.
        EXPECT_FALSE(result.error.contains(u'\n')) << result.error.toStdString();
    }
}

TEST(LibraryReader, SaysWhenTheFileCannotBeOpened)
{
    TempFolder folder;
    // The file is never created, so opening it fails. That gives a different prefix from the
    // bad-content messages, and again only the file's base name is shown.
    const ReadResult result = readAll(pathIn(folder, "missing.zip"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("Cannot open missing.zip: ")))
        << result.error.toStdString();
}

// Entity expansion and anything fetched from elsewhere: refused before any is done.
TEST(LibraryReader, RefusesDocumentTypesAndEntities)
{
    // A correct root; in each case below, the document type, not the root, is what gets the input
    // refused.
    const QByteArray root = "<collection xmlns=\"" + Ns + "\">";
    struct Case {
        const char* what;
        QByteArray xml;
        const char* message;
    };
    // Any DOCTYPE is refused whole with the same message, whether it declares nested entities, an
    // external entity or an external DTD. Without a DOCTYPE, an undeclared entity falls through to
    // the parser's well-formedness error instead.
    const Case cases[] = {
        {"billion laughs",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE collection [\n"
         "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n]>\n" +
             root + "<methodSet><method><title>&e;</title></method></methodSet></collection>",
         "it declares a document type, which the library never does; it was not read."},
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE collection [\n"
         "<!ENTITY secret SYSTEM \"file:///etc/passwd\">\n]>\n" +
             root + "<methodSet><method><title>&secret;</title></method></methodSet></collection>",
         "it declares a document type, which the library never does; it was not read."},
        {"external document type",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE collection SYSTEM \"http://example.org/x.dtd\">\n" +
             root + "</collection>",
         "it declares a document type, which the library never does; it was not read."},
        {"undeclared entity",
         root + "<methodSet><method><title>&nbsp;</title></method></methodSet></collection>",
         "its XML is not well formed at line 1 (Entity 'nbsp' not declared)."},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = pathIn(folder, "input.xml");
        test::writeBytes(path, c.xml);
        const ReadResult result = readAll(path);
        EXPECT_FALSE(result.ok);
        // Nothing is delivered before the refusal, not even the method after the declaration.
        EXPECT_TRUE(result.records.empty());
        EXPECT_TRUE(result.error.startsWith(
            QStringLiteral("input.xml is not the Central Council's methods library: ")))
            << result.error.toStdString();
        // Here the whole message is compared, including the parser's detail for the undeclared
        // entity.
        EXPECT_TRUE(result.error.endsWith(QString::fromUtf8(c.message)))
            << result.error.toStdString();
    }
}

TEST(LibraryReader, AcceptsThePredefinedEntitiesAndCharacterReferences)
{
    TempFolder folder;
    const QString path = pathIn(folder, "input.xml");
    // The five predefined entities plus one decimal and one hexadecimal character reference must
    // all expand inside a title.
    test::writeBytes(
        path, test::libraryXml(test::methodXml(
                  "&lt;A&gt; &amp; &apos;B&apos; &quot;C&quot; &#233;&#x2013;", "x16x16x16,12")));
    const ReadResult result = readAll(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].title, QStringLiteral("<A> & 'B' \"C\" é–"));
}

TEST(LibraryReader, RefusesAbsurdSizes)
{
    TempFolder folder;
    const QByteArray fixture = test::fixtureXml();
    const QString plain = pathIn(folder, "library.xml");
    const QString zip = pathIn(folder, "library.zip");
    test::writeBytes(plain, fixture);
    test::writeZip(zip, {{"library.xml", fixture}});
    for (const QString& path : {plain, zip}) {
        SCOPED_TRACE(path.toStdString());
        // A cap equal to the XML's size passes, and one byte less fails. For the zip,
        // fixture.size() is the uncompressed size, so the cap is measured against the XML, not the
        // archive.
        const ReadResult fits = readAll(path, fixture.size());
        EXPECT_TRUE(fits.ok) << fits.error.toStdString();
        const ReadResult tooBig = readAll(path, fixture.size() - 1);
        EXPECT_FALSE(tooBig.ok);
        // Nothing is delivered once the size is refused.
        EXPECT_TRUE(tooBig.records.empty());
        EXPECT_TRUE(tooBig.error.contains(QStringLiteral("larger than")))
            << tooBig.error.toStdString();
    }
}

// The size is checked as the XML is read, not only from the size the file had when it was
// opened: a file another program is still writing may pass the cap during the read.
TEST(LibraryReader, RefusesAFileThatGrowsPastTheCapWhileItIsRead)
{
    TempFolder folder;
    const QString path = pathIn(folder, "growing.xml");
    // A method, then a comment whose end, and the library's, come later.
    QByteArray xml = test::libraryXml(test::methodXml("Plain Bob Minor", "x16x16x16,12"));
    // The library is split at its closing tag: tail keeps "-->" and the close, while the file ends
    // inside an open comment.
    const qsizetype end = xml.lastIndexOf("</collection>");
    ASSERT_GT(end, 0);
    const QByteArray tail = "-->" + xml.mid(end);
    xml.truncate(end);
    // 200 KiB of comment keeps the file well under the 512 KiB cap when it is opened.
    xml += "<!--" + QByteArray(200 * 1024, 'x');
    test::writeBytes(path, xml);
    const qint64 cap = 512 * 1024;

    LibraryReader reader;
    reader.setMaxXmlBytes(cap);
    bool grown = false;
    std::vector<LibraryRecord> records;
    const bool ok = reader.read(
        path,
        [&records](const LibraryRecord& r) {
            records.push_back(r);
            return true;
        },
        [&](qint64, qint64) {
            // After the first piece, the file grows to twice the cap, and ends well formed.
            if (!grown) {
                QFile file(path);
                grown = file.open(QIODevice::Append) &&
                        file.write(QByteArray(2 * cap, 'x') + tail) == 2 * cap + tail.size();
            }
            return true;
        });
    // Without the growth the test would prove nothing, so it stops here if the append failed.
    ASSERT_TRUE(grown);
    EXPECT_FALSE(ok);
    // Going past the cap is an error, not a cancellation.
    EXPECT_FALSE(reader.cancelled());
    // The message gives the cap in KiB: 512 * 1024 bytes is shown as 512 KiB.
    EXPECT_TRUE(reader.errorString().contains(QStringLiteral("its XML is larger than 512 KiB")))
        << reader.errorString().toStdString();
    // The same file read whole, under a cap it fits, is the library it looks like.
    const ReadResult whole = readAll(path, 4 * cap);
    ASSERT_TRUE(whole.ok) << whole.error.toStdString();
    EXPECT_EQ(whole.records.size(), 1u);
}

TEST(LibraryReader, KeepsAHugeTitleBounded)
{
    TempFolder folder;
    const QString path = pathIn(folder, "input.xml");
    // A 1 MiB title, followed by an ordinary method to show that reading goes on correctly after
    // the long title is cut.
    const QByteArray huge(1024 * 1024, 'a');
    test::writeBytes(path, test::libraryXml(test::methodXml(huge, "x16x16x16,12") +
                                            test::methodXml("Plain Bob Minor", "x16x16x16,12")));
    const ReadResult result = readAll(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(result.records.size(), 2u);
    // Still far too long for any title, but not a megabyte held in memory.
    EXPECT_GT(result.records[0].title.size(), 200);
    EXPECT_LT(result.records[0].title.size(), huge.size());
    // The second record is unaffected by the cut before it.
    EXPECT_EQ(result.records[1].title, QStringLiteral("Plain Bob Minor"));
}

// The zip library the game loads is the one the build linked and compiled against: its
// name comes from the build, not from a guess at its version.
TEST(LibraryReader, LoadsTheZipLibraryTheBuildLinked)
{
    // This program links libzip itself, for writing the tests' zips.
    void* function = dlsym(RTLD_DEFAULT, "zip_open");
    ASSERT_NE(function, nullptr);
    Dl_info info{};
    // dladdr reports the file that holds the function, and its base name must equal the name
    // ZipEntry would load.
    ASSERT_NE(dladdr(function, &info), 0);
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName(),
              ZipEntry::libraryName());
}

// What a file holds besides the methods never changes what is read: comments and
// instructions are passed over (their line breaks still count in messages), and text and
// CDATA of any length arrive whole, in any encoding the reader takes.
TEST(LibraryReader, ReadsEverythingBesideTheMethodsAsBefore)
{
    TempFolder folder;
    const QString path = pathIn(folder, "input.xml");
    // 20000 references, each expanding to a single '&'.
    const QByteArray longAmpersands = QByteArray("&amp;").repeated(20000);
    const QByteArray longAccents = QByteArray("é").repeated(40000);
    // The first title has a comment and an instruction inside it; the file then holds a long
    // comment, a long instruction, and methods whose fields are long references, long accented
    // text and long CDATA.
    test::writeBytes(
        path, test::libraryXml(
                  test::methodXml("Plain<!-- a\n-- b -->Bob<?note x\n?> Minor", "x16x16x16,12") +
                  "<!--" + QByteArray("- ").repeated(100000) + "-->\n<?pi " +
                  QByteArray(200000, '?') + "x?>\n" + test::methodXml(longAmpersands, "x") +
                  test::methodXml(longAccents, "<![CDATA[" + longAccents + "]]>") +
                  test::methodXml("<![CDATA[" + QByteArray(100000, ']') + "]]>", "x")));
    const ReadResult result = readAll(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(result.records.size(), 4u);
    // The comment and instruction vanish without leaving a space; the space before "Minor" comes
    // from the text after "?>".
    EXPECT_EQ(result.records[0].title, QStringLiteral("PlainBob Minor"));
    // A title is kept only so far (MaxFieldChars), but never cut inside a reference.
    EXPECT_GT(result.records[1].title.size(), 200);
    // However far the title is kept, every character is a whole '&', never part of a reference.
    EXPECT_EQ(result.records[1].title, QString(result.records[1].title.size(), u'&'));
    // Both the long accented title and the same text given as CDATA notation arrive unchanged.
    EXPECT_EQ(result.records[2].title, QString::fromUtf8(longAccents));
    EXPECT_EQ(result.records[2].notation, QString::fromUtf8(longAccents));
    // A CDATA of ']' characters that ends in "]]]>" yields only ']' characters; the closing
    // sequence is not taken into the title.
    EXPECT_EQ(result.records[3].title, QString(result.records[3].title.size(), u']'));
    EXPECT_GT(result.records[3].title.size(), 200);

    // Line breaks inside comments and instructions still count.
    test::writeBytes(path, "<collection xmlns=\"" + Ns +
                               "\">\n<!--\n\n\n-->\n<?pi\n?>\n<methodSet>\n<method>\n</methodSet>");
    const ReadResult broken = readAll(path);
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(broken.error.contains(QStringLiteral("not well formed at line 10 (")))
        << broken.error.toStdString();

    // UTF-16, either way round, with its byte order mark.
    QString fixture = QString::fromUtf8(test::fixtureXml());
    // The declaration is changed to say UTF-16 so that it agrees with the bytes written below.
    fixture.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    for (const auto endian : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        // WriteBom puts the byte order mark first, so the little- and big-endian files each
        // announce their own byte order.
        QStringEncoder encode(endian, QStringConverter::Flag::WriteBom);
        const QByteArray utf16 = encode(fixture);
        test::writeBytes(path, utf16);
        SCOPED_TRACE(endian == QStringConverter::Utf16LE ? "UTF-16LE" : "UTF-16BE");
        // Either encoding must give exactly the records the UTF-8 fixture gives.
        expectFixtureRecords(readAll(path));
    }
}

TEST(LibraryReader, RefusesTagsAndNestingNoLibraryHas)
{
    TempFolder folder;
    const QString path = pathIn(folder, "input.xml");
    QByteArray nested;
    // 300 open elements, past the 256 limit named in the message.
    for (int i = 0; i < 300; ++i)
        nested += "<a>";
    QByteArray manyAttributes;
    // The attributes have 6 fixed characters each plus 1 to 4 digits: 60000 + 38890 = 98890
    // characters in one tag, over 65536, even though no single value is long.
    for (int i = 0; i < 10000; ++i)
        manyAttributes += " a" + QByteArray::number(i) + "='x'";
    const struct {
        QByteArray xml;
        const char* message;
    } cases[] = {
        {test::libraryXml("<junk value=\"" + QByteArray(70000, 'x') + "\"/>"),
         "it holds a tag of more than 65536 characters, which the library never does."},
        {test::libraryXml("<junk" + manyAttributes + "/>"),
         "it holds a tag of more than 65536 characters, which the library never does."},
        {test::libraryXml(nested), "its elements nest more than 256 deep, which the library "
                                   "never does."},
        // A '>' inside a quoted value closes nothing: the tag goes on past the limit.
        {test::libraryXml("<junk value='>" + QByteArray(70000, '>') + "'/>"),
         "it holds a tag of more than 65536 characters, which the library never does."},
    };
    // Only the end of each message is compared, so the file name in front does not matter.
    for (const auto& c : cases) {
        test::writeBytes(path, c.xml);
        const ReadResult result = readAll(path);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.endsWith(QString::fromUtf8(c.message)))
            << result.error.toStdString();
    }
    // Elements that close themselves open nothing, however many follow one another, and a
    // tag just short of the limit passes.
    QByteArray flat;
    // The 300 elements close themselves, so the depth never builds up. In "<a b='/>'/>", the
    // quoted '/>' closes nothing.
    for (int i = 0; i < 300; ++i)
        flat += i % 2 == 0 ? "<a b='/>'/>" : "<c d=\"x\" />";
    // About 65016 characters in all, just under the 65536 limit.
    flat += "<junk value=\"" + QByteArray(65000, 'x') + "\"/>";
    test::writeBytes(path,
                     test::libraryXml(flat + test::methodXml("Flat Bob Minor", "x16x16x16,12")));
    const ReadResult result = readAll(path);
    // The method after all this is still found, showing that none of it was counted against a
    // limit.
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].title, QStringLiteral("Flat Bob Minor"));
}

// Resident memory of this process, from the kernel.
qint64 residentBytes()
{
    // Linux gives the process's memory use in this file as space-separated counts of pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field is resident pages, converted with a page size taken as 4096 bytes. -1 means
    // there was no reading, and the check below is then skipped.
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryIsMeasured = false; // the sanitizer keeps what is freed for a while
#else
// Outside the sanitizer, freed memory is returned promptly enough for resident size to be
// meaningful.
constexpr bool MemoryIsMeasured = true;
#endif

// Whatever the file holds between its methods (a comment, an unknown element's text or
// CDATA, an instruction, each of 16 MiB and zipped to a few dozen kilobytes), it is read
// whole in little memory.
TEST(LibraryReader, HugeContentKeepsMemoryBounded)
{
    // 16 MiB of content, twice the 8 MiB growth allowed below, so holding it in memory would fail
    // the test.
    constexpr qsizetype Huge = 16 * 1024 * 1024;
    const struct {
        const char* what;
        QByteArray open;
        QByteArray close;
    } cases[] = {
        {"a comment", "<!--", "-->"},
        {"an unknown element's text", "<junk>", "</junk>"},
        {"CDATA", "<junk><![CDATA[", "]]></junk>"},
        {"an instruction", "<?junk ", "?>"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString zip = pathIn(folder, "huge.zip");
        {
            QByteArray body(Huge, 'x');
            // Starting at 80 and stepping by 81 puts a newline after every 80 x's, giving lines of
            // ordinary length in a body that compresses to little.
            for (qsizetype i = 80; i < body.size(); i += 81)
                body[i] = '\n';
            test::writeZip(
                zip, {{"library.xml",
                       test::libraryXml(test::methodXml("Plain Bob Minor", "x") + c.open + body +
                                        c.close + test::methodXml("Little Bob Minor", "x"))}});
        }
        // The peak is only sampled at progress calls, so it is a lower bound on the true peak.
        const qint64 before = residentBytes();
        qint64 most = before;
        LibraryReader reader;
        std::vector<QString> titles;
        const bool ok = reader.read(
            zip,
            [&](const LibraryRecord& r) {
                titles.push_back(r.title);
                return true;
            },
            [&](qint64, qint64) {
                most = std::max(most, residentBytes());
                return true;
            });
        ASSERT_TRUE(ok) << reader.errorString().toStdString();
        // Both methods either side of the huge content arrive, so the content was read past whole
        // and not treated as the end.
        EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Plain Bob Minor"),
                                                QStringLiteral("Little Bob Minor")}));
        // Skipped under the sanitizer, or when resident size could not be read before the read
        // began.
        if (MemoryIsMeasured && before > 0) {
            EXPECT_LT(most - before, 8 * 1024 * 1024) << "bytes more than before the read";
        }
    }
}

} // namespace
} // namespace tellaby
