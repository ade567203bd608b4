// The database: opening (and refusing) files, own methods, the recent list.
#include "store/MethodDatabase.h"
#include "OtherConnection.h"
#include "StoreFixture.h"
#include "TempFolder.h"
#include "store/LibraryImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

namespace tellaby {
namespace {

using test::OtherConnection;
using test::TempFolder;

QString pathIn(const TempFolder& folder, const char* name)
{
    return QString::fromStdString((folder / name).string());
}

// The names of the files in the folder, sorted.
QStringList filesIn(const TempFolder& folder)
{
    return QDir(QString::fromStdString(folder.path().string())).entryList(QDir::Files, QDir::Name);
}

TEST(MethodDatabase, CreatesTheFileAndItsFolderAndOpensItAgain)
{
    TempFolder folder;
    const QString path = pathIn(folder, "a/b/tellaby.sqlite");
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.open()) << db.errorString().toStdString();
        EXPECT_TRUE(db.isOpen());
        EXPECT_EQ(db.libraryCount(), 0);
        EXPECT_TRUE(db.allMethods().empty());
        EXPECT_TRUE(db.recentMethods().empty());
        QString error;
        ASSERT_TRUE(db.addOwnMethod(QStringLiteral("Mine Bob Minor"), 6,
                                    QStringLiteral("x16x16x16,12"), &error));
    }
    ASSERT_TRUE(QFile::exists(path));
    {
        OtherConnection other(path);
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("other")));
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
        EXPECT_EQ(query.value(0).toInt(), MethodDatabase::SchemaVersion);
    }
    MethodDatabase again(path);
    ASSERT_TRUE(again.open()) << again.errorString().toStdString();
    const auto mine = again.method({MethodSource::Own, QStringLiteral("Mine Bob Minor")});
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(mine->changes, 60);
}

TEST(MethodDatabase, TheDefaultPathIsInTheApplicationDataFolder)
{
    // The test's main points the data folders at a temporary folder.
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/tellaby.sqlite";
    EXPECT_EQ(MethodDatabase::defaultPath(), expected);
    EXPECT_TRUE(expected.startsWith(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))));
    MethodDatabase db;
    ASSERT_TRUE(db.open()) << db.errorString().toStdString();
    EXPECT_TRUE(QFile::exists(expected));
}

TEST(MethodDatabase, SeveralObjectsOpenAtOnce)
{
    TempFolder folder;
    MethodDatabase a(pathIn(folder, "a.sqlite"));
    MethodDatabase b(pathIn(folder, "b.sqlite"));
    MethodDatabase a2(pathIn(folder, "a.sqlite"));
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    ASSERT_TRUE(a2.open());
    EXPECT_NE(a.connectionName(), b.connectionName());
    EXPECT_NE(a.connectionName(), a2.connectionName());
    QString error;
    ASSERT_TRUE(a.addOwnMethod(QStringLiteral("Only In A Bob Minor"), 6,
                               QStringLiteral("x16x16x16,12"), &error));
    EXPECT_TRUE(a2.findByTitle(QStringLiteral("only in a bob minor")).has_value());
    EXPECT_FALSE(b.findByTitle(QStringLiteral("Only In A Bob Minor")).has_value());
}

// A database the game cannot use is refused with a message and left exactly as it was.
TEST(MethodDatabase, RefusesFilesItCannotUseAndLeavesThemAlone)
{
    TempFolder folder;
    // A good database, to damage in different ways.
    const QString good = pathIn(folder, "good.sqlite");
    {
        MethodDatabase db(good);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(importLibrary(db, test::fixtureXmlPath()).ok);
    }
    const QByteArray goodBytes = test::readBytes(good);
    ASSERT_GT(goodBytes.size(), 8192);

    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const QString& path) {
             QByteArray bytes;
             for (int i = 0; i < 5000; ++i)
                 bytes += static_cast<char>((i * 7919) % 251);
             test::writeBytes(path, bytes);
         },
         "it is damaged or is not a database"},
        {"a text file",
         [](const QString& path) { test::writeBytes(path, "Cambridge Surprise Major\n"); },
         "it is damaged or is not a database"},
        {"scribbled over after its header",
         [&](const QString& path) {
             QByteArray bytes = goodBytes;
             for (int i = 100; i < 4096; ++i)
                 bytes[i] = static_cast<char>(0xA5);
             test::writeBytes(path, bytes);
         },
         "it is damaged or is not a database"},
        {"from a newer version",
         [&](const QString& path) {
             test::writeBytes(path, goodBytes);
             OtherConnection other(path);
             other.exec(QStringLiteral("PRAGMA user_version = 7"));
         },
         "it was written by a newer version of Tellaby (format 7; this version reads format 5)"},
        {"another program's database",
         [](const QString& path) {
             OtherConnection other(path);
             other.exec(QStringLiteral("CREATE TABLE notes (text TEXT)"));
         },
         "it holds another program's data"},
        {"our version with other tables",
         [](const QString& path) {
             OtherConnection other(path);
             other.exec(QStringLiteral("CREATE TABLE library_method (title TEXT)"));
             other.exec(QStringLiteral("PRAGMA user_version = 1"));
         },
         "its tables are not the ones Tellaby writes"},
        // Each format's tables are checked, not only the first's.
        {"format 3 without the mistakes' table",
         [&](const QString& path) {
             test::writeBytes(path, goodBytes);
             OtherConnection other(path);
             EXPECT_TRUE(other.exec(QStringLiteral("DROP TABLE attempt_mistake")));
         },
         "its tables are not the ones Tellaby writes"},
        {"format 3 whose attempts lack a column",
         [&](const QString& path) {
             test::writeBytes(path, goodBytes);
             OtherConnection other(path);
             EXPECT_TRUE(other.exec(QStringLiteral("ALTER TABLE attempt DROP COLUMN finished")));
         },
         "its tables are not the ones Tellaby writes"},
        {"format 2 whose calls lack a column",
         [&](const QString& path) {
             test::writeBytes(path, goodBytes);
             OtherConnection other(path);
             for (const char* sql :
                  {"DROP TABLE attempt_mistake", "DROP TABLE attempt",
                   "ALTER TABLE method_call DROP COLUMN single", "PRAGMA user_version = 2"})
                 EXPECT_TRUE(other.exec(QString::fromLatin1(sql))) << sql;
         },
         "its tables are not the ones Tellaby writes"},
        {"a folder", [](const QString& path) { QDir().mkpath(path); }, "it is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder place;
        const QString path = pathIn(place, "tellaby.sqlite");
        c.make(path);
        const QByteArray before = QFileInfo(path).isFile() ? test::readBytes(path) : QByteArray();
        MethodDatabase db(path);
        EXPECT_FALSE(db.open());
        EXPECT_FALSE(db.isOpen());
        // Then SQLite's own words in brackets, where it has some.
        EXPECT_TRUE(
            db.errorString().startsWith(QStringLiteral("The methods database %1 cannot be used: %2")
                                            .arg(path, QString::fromUtf8(c.message))))
            << db.errorString().toStdString();
        EXPECT_TRUE(db.errorString().endsWith(u'.'));
        // Nothing works on a database that did not open, and nothing crashes.
        EXPECT_EQ(db.libraryCount(), 0);
        EXPECT_TRUE(db.allMethods().empty());
        EXPECT_TRUE(db.recentMethods().empty());
        EXPECT_FALSE(db.noteChosen({MethodSource::File, QStringLiteral("Plain Bob Minor")}));
        QString error;
        EXPECT_FALSE(db.addOwnMethod(QStringLiteral("Mine Bob Minor"), 6,
                                     QStringLiteral("x16x16x16,12"), &error));
        EXPECT_FALSE(error.isEmpty());
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(test::readBytes(path), before);
        }
        // Read-only, as the companion opens it: the same refusal in the same words.
        MethodDatabase reader(path);
        EXPECT_FALSE(reader.openReadOnly());
        EXPECT_EQ(reader.errorString(), db.errorString());
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(test::readBytes(path), before);
        }
    }
}

// Read-only opening creates nothing, changes nothing and takes no write lock.
TEST(MethodDatabase, ReadOnlyCreatesAndChangesNothing)
{
    TempFolder folder;
    const QString missing = pathIn(folder, "absent/tellaby.sqlite");
    {
        MethodDatabase db(missing);
        EXPECT_FALSE(db.openReadOnly());
        EXPECT_TRUE(db.errorString().contains(QStringLiteral("it does not exist")))
            << db.errorString().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).absolutePath()));

    const QString empty = pathIn(folder, "empty.sqlite");
    test::writeBytes(empty, QByteArray());
    {
        MethodDatabase db(empty);
        EXPECT_FALSE(db.openReadOnly());
        EXPECT_TRUE(db.errorString().contains(QStringLiteral("it holds no tables yet")))
            << db.errorString().toStdString();
    }
    EXPECT_EQ(QFileInfo(empty).size(), 0);

    const QString path = pathIn(folder, "tellaby.sqlite");
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(importLibrary(db, test::fixtureXmlPath()).ok);
        ASSERT_TRUE(db.addOwnMethod(QStringLiteral("Mine Bob Minor"), 6,
                                    QStringLiteral("x16x16x16,12"), nullptr));
    }
    const QByteArray before = test::readBytes(path);
    const QStringList files = filesIn(folder);
    ASSERT_EQ(files, QStringList({"empty.sqlite", "tellaby.sqlite"}));
    {
        // The game closed: the file is in write-ahead-log mode with no log beside it, and
        // the reader leaves none (nor the log's index, nor a journal).
        MethodDatabase db(path);
        ASSERT_TRUE(db.openReadOnly()) << db.errorString().toStdString();
        EXPECT_EQ(db.libraryCount(), 24);
    }
    EXPECT_EQ(filesIn(folder), files);
    EXPECT_EQ(test::readBytes(path), before);
    // The game in the middle of a write: a reader still reads, where open() would wait
    // for the write lock and give up.
    OtherConnection other(path);
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.openReadOnly()) << db.errorString().toStdString();
        EXPECT_EQ(db.libraryCount(), 24);
        EXPECT_EQ(db.allMethods().size(), 25u);
        const auto own = db.method({MethodSource::Own, QStringLiteral("mine bob minor")});
        ASSERT_TRUE(own.has_value());
        EXPECT_EQ(own->notation, QStringLiteral("x16x16x16,12"));
        other.exec(QStringLiteral("ROLLBACK"));
        QString error;
        EXPECT_FALSE(db.addOwnMethod(QStringLiteral("Other Bob Minor"), 6,
                                     QStringLiteral("x16x16x16,12"), &error));
        EXPECT_FALSE(db.noteChosen({MethodSource::Own, QStringLiteral("Mine Bob Minor")}));
    }
    EXPECT_EQ(test::readBytes(path), before);
    // The log and its index are the other program's, still open: the reader leaves them.
    EXPECT_EQ(filesIn(folder), files + QStringList({"tellaby.sqlite-shm", "tellaby.sqlite-wal"}));
}

TEST(MethodDatabase, RefusesADatabaseAnotherProgramHolds)
{
    TempFolder folder;
    const QString path = pathIn(folder, "tellaby.sqlite");
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.open());
    }
    OtherConnection other(path);
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    MethodDatabase db(path);
    EXPECT_FALSE(db.open());
    EXPECT_TRUE(db.errorString().contains(QStringLiteral("another program is using it")))
        << db.errorString().toStdString();
    other.exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(db.open()) << db.errorString().toStdString();
}

TEST(MethodDatabase, RefusesAReadOnlyFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes to read-only files";
    TempFolder folder;
    const QString path = pathIn(folder, "tellaby.sqlite");
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.open());
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    MethodDatabase db(path);
    EXPECT_FALSE(db.open());
    EXPECT_TRUE(db.errorString().contains(QStringLiteral("it cannot be written")))
        << db.errorString().toStdString();
}

TEST(MethodDatabase, SaysWhenItsFolderCannotBeMade)
{
    TempFolder folder;
    // A file stands where the folder would be: no one, not even root, can make it.
    test::writeBytes(pathIn(folder, "data"), "a file");
    const QString path = pathIn(folder, "data/Tellaby/tellaby.sqlite");
    MethodDatabase db(path);
    EXPECT_FALSE(db.open());
    EXPECT_TRUE(db.errorString().contains(QStringLiteral("its folder")))
        << db.errorString().toStdString();
    EXPECT_EQ(test::readBytes(pathIn(folder, "data")), QByteArray("a file"));
}

class OwnMethods : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<MethodDatabase>(pathIn(folder, "tellaby.sqlite"));
        ASSERT_TRUE(db->open()) << db->errorString().toStdString();
    }
    QString add(const QString& title, int stage, const QString& notation)
    {
        QString error;
        return db->addOwnMethod(title, stage, notation, &error) ? QString() : error;
    }

    TempFolder folder;
    std::unique_ptr<MethodDatabase> db;
};

TEST_F(OwnMethods, AddChecksEachValueAndStoresTheCourse)
{
    ASSERT_EQ(add(QStringLiteral("  Cambridge Surprise Major "), 8,
                  QStringLiteral(" -38-14-1258-36-14-58-16-78,12 ")),
              QString());
    const auto m = db->method({MethodSource::Own, QStringLiteral("Cambridge Surprise Major")});
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->ref, (MethodRef{MethodSource::Own, QStringLiteral("Cambridge Surprise Major")}));
    EXPECT_EQ(m->stage, 8);
    EXPECT_EQ(m->notation, QStringLiteral("-38-14-1258-36-14-58-16-78,12")); // as typed, trimmed
    EXPECT_EQ(m->changes, 224);
    EXPECT_EQ(m->leadLength, 32);
    EXPECT_EQ(m->leadHead, QStringLiteral("15738264"));

    struct Case {
        const char* what;
        QString title;
        int stage;
        QString notation;
        QString error;
    };
    const Case cases[] = {
        {"empty title", QStringLiteral("   "), 6, QStringLiteral("x16x16x16,12"),
         QStringLiteral("The method needs a title.")},
        {"long title", QString(201, u'a'), 6, QStringLiteral("x16x16x16,12"),
         QStringLiteral("A title can be at most 200 characters long.")},
        {"same title", QStringLiteral("Cambridge Surprise Major"), 8, QStringLiteral("x18x18,12"),
         QStringLiteral("You already have a method called \u201cCambridge Surprise Major\u201d.")},
        {"same title in other case", QStringLiteral("CAMBRIDGE surprise major"), 8,
         QStringLiteral("x18x18,12"),
         QStringLiteral("You already have a method called \u201cCAMBRIDGE surprise major\u201d.")},
        {"stage 2", QStringLiteral("Two"), 2, QStringLiteral("x"),
         QStringLiteral("The stage must be 3 to 16 bells.")},
        {"stage 17", QStringLiteral("Seventeen"), 17, QStringLiteral("1"),
         QStringLiteral("The stage must be 3 to 16 bells.")},
        {"no notation", QStringLiteral("Nothing Bob Minor"), 6, QStringLiteral(" "),
         QStringLiteral("The method needs its place notation.")},
        {"place beyond the stage", QStringLiteral("Broken Bob Minor"), 6,
         QStringLiteral("x17x16,12"), QString()},
        {"cross on an odd stage", QStringLiteral("Broken Doubles"), 5, QStringLiteral("x1x1"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString error = add(c.title, c.stage, c.notation);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(error.startsWith(
                QStringLiteral("The notation does not give a plain course on %1 bells: ")
                    .arg(c.stage)))
                << error.toStdString();
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
    const auto all = db->allMethods();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].title, QStringLiteral("Cambridge Surprise Major"));
    EXPECT_EQ(all[0].ref.source, MethodSource::Own);
    EXPECT_EQ(all[0].changes, 224);
    EXPECT_EQ(all[0].stage, 8);
    // Own methods are not the library.
    EXPECT_EQ(db->libraryCount(), 0);
}

TEST_F(OwnMethods, UpdateRenamesAndRebuilds)
{
    ASSERT_EQ(add(QStringLiteral("Mine Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    ASSERT_EQ(add(QStringLiteral("Other Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    QString error;
    // To a title another own method has: refused.
    EXPECT_FALSE(db->updateOwnMethod(QStringLiteral("Mine Bob Minor"),
                                     QStringLiteral("other bob minor"), 6,
                                     QStringLiteral("x16x16x16,12"), &error));
    EXPECT_EQ(error,
              QStringLiteral("You already have a method called \u201cother bob minor\u201d."));
    // A bad notation: refused, the method as it was.
    EXPECT_FALSE(db->updateOwnMethod(QStringLiteral("Mine Bob Minor"), QStringLiteral("Mine"), 6,
                                     QStringLiteral("x19"), &error));
    EXPECT_TRUE(db->findByTitle(QStringLiteral("Mine Bob Minor")).has_value());
    // A method that is not there.
    EXPECT_FALSE(db->updateOwnMethod(QStringLiteral("Absent"), QStringLiteral("Absent"), 6,
                                     QStringLiteral("x16x16x16,12"), &error));
    EXPECT_EQ(error, QStringLiteral("There is no method of yours called \u201cAbsent\u201d."));
    // Its own title in another case, a new stage and notation.
    ASSERT_TRUE(db->updateOwnMethod(QStringLiteral("Mine Bob Minor"),
                                    QStringLiteral("MINE Bob Major"), 8,
                                    QStringLiteral("x18x18x18x18,12"), &error))
        << error.toStdString();
    EXPECT_FALSE(db->method({MethodSource::Own, QStringLiteral("Mine Bob Minor")}).has_value());
    const auto m = db->method({MethodSource::Own, QStringLiteral("MINE Bob Major")});
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->ref.title, QStringLiteral("MINE Bob Major"));
    EXPECT_EQ(m->stage, 8);
    EXPECT_EQ(m->changes, 112);
    EXPECT_EQ(m->leadHead, QStringLiteral("13527486"));
}

TEST_F(OwnMethods, DeleteRemovesOnlyThatMethod)
{
    ASSERT_EQ(add(QStringLiteral("Mine Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    ASSERT_EQ(add(QStringLiteral("Other Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    QString error;
    ASSERT_TRUE(db->deleteOwnMethod(QStringLiteral("Mine Bob Minor"), &error));
    EXPECT_FALSE(db->deleteOwnMethod(QStringLiteral("Mine Bob Minor"), &error));
    EXPECT_EQ(error,
              QStringLiteral("There is no method of yours called \u201cMine Bob Minor\u201d."));
    const auto all = db->allMethods();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].title, QStringLiteral("Other Bob Minor"));
    // The title is free again.
    EXPECT_EQ(add(QStringLiteral("Mine Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
}

TEST_F(OwnMethods, FindByTitleLooksInTheLibraryFirst)
{
    ASSERT_TRUE(importLibrary(*db, test::fixtureXmlPath()).ok);
    ASSERT_EQ(add(QStringLiteral("Plain Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    ASSERT_EQ(add(QStringLiteral("Mine Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    const auto library = db->findByTitle(QStringLiteral("PLAIN BOB MINOR"));
    ASSERT_TRUE(library.has_value());
    EXPECT_EQ(library->ref, (MethodRef{MethodSource::Library, QStringLiteral("Plain Bob Minor")}));
    EXPECT_EQ(library->name, QStringLiteral("Plain"));
    EXPECT_EQ(library->classification, QStringLiteral("Bob"));
    const auto own = db->findByTitle(QStringLiteral("mine bob minor"));
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->ref.source, MethodSource::Own);
    EXPECT_FALSE(db->findByTitle(QStringLiteral("Absent Bob Minor")).has_value());
    // What the New Method window asks before an own method takes a library title.
    EXPECT_TRUE(db->libraryHasTitle(QStringLiteral("plain BOB minor")));
    EXPECT_FALSE(db->libraryHasTitle(QStringLiteral("Mine Bob Minor")));
    EXPECT_FALSE(db->libraryHasTitle(QStringLiteral("Plain Bob")));
    EXPECT_FALSE(db->method({MethodSource::File, QStringLiteral("Plain Bob Minor")}).has_value());

    // Both appear in the list for Find, by title, the library's before an own one of the
    // same title.
    const auto all = db->allMethods();
    ASSERT_EQ(all.size(), 26u);
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(all[i - 1].title.compare(all[i].title, Qt::CaseInsensitive), 0)
            << all[i - 1].title.toStdString() << " / " << all[i].title.toStdString();
    int plainBobMinor = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].ref.title, all[i].title);
        if (all[i].title == QStringLiteral("Plain Bob Minor")) {
            EXPECT_EQ(all[i].ref.source,
                      plainBobMinor++ == 0 ? MethodSource::Library : MethodSource::Own);
            EXPECT_EQ(all[i].changes, 60);
            EXPECT_EQ(all[i].stage, 6);
        }
    }
    EXPECT_EQ(plainBobMinor, 2);
}

class RecentMethods : public OwnMethods {
protected:
    void SetUp() override
    {
        OwnMethods::SetUp();
        ASSERT_TRUE(importLibrary(*db, test::fixtureXmlPath()).ok);
    }
    static MethodRef library(const char* title)
    {
        return {MethodSource::Library, QString::fromUtf8(title)};
    }
    static MethodRef own(const char* title)
    {
        return {MethodSource::Own, QString::fromUtf8(title)};
    }
    static MethodRef file(const char* title)
    {
        return {MethodSource::File, QString::fromUtf8(title)};
    }
    static MethodRef builtIn(const char* title)
    {
        return {MethodSource::BuiltIn, QString::fromUtf8(title)};
    }
};

TEST_F(RecentMethods, NewestFirstAndChoosingAgainMovesToTheFront)
{
    ASSERT_EQ(add(QStringLiteral("Mine Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    for (const MethodRef& ref : {library("Plain Bob Minor"), own("Mine Bob Minor"),
                                 builtIn("Plain Hunt on 6"), file("Steadman Doubles"),
                                 library("Cambridge Surprise Major"), library("Plain Bob Minor")})
        ASSERT_TRUE(db->noteChosen(ref)) << ref.title.toStdString();
    const std::vector<MethodRef> expected = {
        library("Plain Bob Minor"), library("Cambridge Surprise Major"), file("Steadman Doubles"),
        builtIn("Plain Hunt on 6"), own("Mine Bob Minor")};
    EXPECT_EQ(db->recentMethods(), expected);
    // Methods that are not there are not noted.
    EXPECT_FALSE(db->noteChosen(library("Absent Surprise Major")));
    EXPECT_FALSE(db->noteChosen(own("Plain Bob Minor")));
    EXPECT_FALSE(db->noteChosen(file("")));
    EXPECT_EQ(db->recentMethods(), expected);
    // The same title from two sources is two entries.
    ASSERT_EQ(add(QStringLiteral("Plain Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    ASSERT_TRUE(db->noteChosen(own("Plain Bob Minor")));
    EXPECT_EQ(db->recentMethods().size(), 6u);
    EXPECT_EQ(db->recentMethods().front(), own("Plain Bob Minor"));
}

TEST_F(RecentMethods, KeepsTheTwelveNewest)
{
    std::vector<MethodRef> chosen;
    for (int i = 0; i < 15; ++i) {
        const QString title = QStringLiteral("Method %1").arg(i);
        ASSERT_EQ(add(title, 6, QStringLiteral("x16x16x16,12")), QString());
        chosen.push_back({MethodSource::Own, title});
        ASSERT_TRUE(db->noteChosen(chosen.back()));
    }
    const auto recent = db->recentMethods();
    ASSERT_EQ(recent.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(recent[static_cast<std::size_t>(i)], chosen[static_cast<std::size_t>(14 - i)]);
    // The table itself holds no more than that.
    OtherConnection other(pathIn(folder, "tellaby.sqlite"));
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("other")));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM recent_method")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 12);
}

TEST_F(RecentMethods, FollowsARenameAndDropsWhatIsGone)
{
    ASSERT_EQ(add(QStringLiteral("Mine Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    ASSERT_EQ(add(QStringLiteral("Gone Bob Minor"), 6, QStringLiteral("x16x16x16,12")), QString());
    for (const MethodRef& ref : {own("Gone Bob Minor"), own("Mine Bob Minor"),
                                 library("Grandsire Doubles"), library("Plain Bob Minor")})
        ASSERT_TRUE(db->noteChosen(ref));
    QString error;
    ASSERT_TRUE(db->updateOwnMethod(QStringLiteral("Mine Bob Minor"),
                                    QStringLiteral("Renamed Bob Minor"), 6,
                                    QStringLiteral("x16x16x16,12"), &error));
    ASSERT_TRUE(db->deleteOwnMethod(QStringLiteral("Gone Bob Minor"), &error));
    EXPECT_EQ(db->recentMethods(),
              (std::vector<MethodRef>{library("Plain Bob Minor"), library("Grandsire Doubles"),
                                      own("Renamed Bob Minor")}));

    // A library imported again without Grandsire Doubles: its entry is not shown.
    const QString smaller = pathIn(folder, "smaller.xml");
    test::writeBytes(smaller, test::libraryXml(test::methodXml("Plain Bob Minor", "-16-16-16,12")));
    ASSERT_TRUE(importLibrary(*db, smaller).ok);
    EXPECT_EQ(db->recentMethods(),
              (std::vector<MethodRef>{library("Plain Bob Minor"), own("Renamed Bob Minor")}));
    // Nor does the gone entry take one of the twelve places when more are chosen.
    for (int i = 0; i < 10; ++i) {
        const QString title = QStringLiteral("Method %1").arg(i);
        ASSERT_EQ(add(title, 6, QStringLiteral("x16x16x16,12")), QString());
        ASSERT_TRUE(db->noteChosen({MethodSource::Own, title}));
    }
    const auto recent = db->recentMethods();
    ASSERT_EQ(recent.size(), 12u);
    EXPECT_EQ(recent.back(), own("Renamed Bob Minor"));
}

// ---- Calls and touches ----------------------------------------------------------------

using CallsAndTouches = OwnMethods;

TEST_F(CallsAndTouches, CallsAreKeptPerMethodAndEmptyMeansTheDefaults)
{
    const MethodRef file{MethodSource::File, QStringLiteral("Plain Bob Minor")};
    const MethodRef library{MethodSource::Library, QStringLiteral("Plain Bob Minor")};
    EXPECT_EQ(db->calls(file), MethodCallTexts{});
    QString error;
    ASSERT_TRUE(db->setCalls(file, {QStringLiteral(" 16 "), QStringLiteral("1456")}, &error))
        << error.toStdString();
    EXPECT_EQ(db->calls(file), (MethodCallTexts{QStringLiteral("16"), QStringLiteral("1456")}));
    // The same title from another source is another method; titles ignore case.
    EXPECT_EQ(db->calls(library), MethodCallTexts{});
    EXPECT_EQ(db->calls({MethodSource::File, QStringLiteral("plain bob minor")}).bob,
              QStringLiteral("16"));
    // A bob of its own and the default single.
    ASSERT_TRUE(db->setCalls(file, {QStringLiteral("16"), QString()}, &error));
    EXPECT_EQ(db->calls(file), (MethodCallTexts{QStringLiteral("16"), QString()}));
    ASSERT_TRUE(db->setCalls(file, {}, &error));
    EXPECT_EQ(db->calls(file), MethodCallTexts{});
}

TEST_F(CallsAndTouches, RecentTouchesNewestFirstFiveAtMost)
{
    const MethodRef m{MethodSource::File, QStringLiteral("Plain Bob Minor")};
    for (const char* calling : {"H H H", "sH sH", "W H", "-p-p", "s p s p", "H"})
        ASSERT_TRUE(db->noteTouch(m, QString::fromLatin1(calling)));
    // Choosing one again moves it to the front rather than listing it twice.
    ASSERT_TRUE(db->noteTouch(m, QStringLiteral(" W H ")));
    EXPECT_EQ(
        db->recentTouches(m),
        (std::vector<QString>{QStringLiteral("W H"), QStringLiteral("H"), QStringLiteral("s p s p"),
                              QStringLiteral("-p-p"), QStringLiteral("sH sH")}));
    EXPECT_TRUE(db->recentTouches({MethodSource::Library, m.title}).empty());
    EXPECT_FALSE(db->noteTouch(m, QStringLiteral("   ")));
    EXPECT_FALSE(db->noteTouch(m, QString(MethodDatabase::MaxCallingLength + 1, u'H')));
}

TEST_F(CallsAndTouches, FollowAnOwnMethodsRenameAndGoWithIt)
{
    ASSERT_EQ(add(QStringLiteral("Mine Bob Minor"), 6, QStringLiteral("x16x16x16,12")), "");
    const MethodRef mine{MethodSource::Own, QStringLiteral("Mine Bob Minor")};
    QString error;
    ASSERT_TRUE(db->setCalls(mine, {QStringLiteral("16"), QString()}, &error));
    ASSERT_TRUE(db->noteTouch(mine, QStringLiteral("H H H")));
    ASSERT_TRUE(db->updateOwnMethod(mine.title, QStringLiteral("Ours Bob Minor"), 6,
                                    QStringLiteral("x16x16x16,12"), &error))
        << error.toStdString();
    const MethodRef ours{MethodSource::Own, QStringLiteral("Ours Bob Minor")};
    EXPECT_EQ(db->calls(ours).bob, QStringLiteral("16"));
    EXPECT_EQ(db->recentTouches(ours), std::vector<QString>{QStringLiteral("H H H")});
    EXPECT_EQ(db->calls(mine), MethodCallTexts{});
    ASSERT_TRUE(db->deleteOwnMethod(ours.title, &error));
    // A new method of that title starts afresh.
    ASSERT_EQ(add(ours.title, 6, QStringLiteral("x16x16x16,12")), "");
    EXPECT_EQ(db->calls(ours), MethodCallTexts{});
    EXPECT_TRUE(db->recentTouches(ours).empty());
}

// ---- Writes under another program's lock ----------------------------------------------

// Every row of every table, and the format: what a write may have changed.
QString contentsOf(const QString& connection)
{
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery query(db);
    QString dump;
    QStringList tables;
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY "
                                  "name")))
        while (query.next())
            tables << query.value(0).toString();
    for (const QString& table : tables) {
        dump += table + u'\n';
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
            return QStringLiteral("cannot read ") + table;
        while (query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                dump += query.value(i).toString() + u'|';
            dump += u'\n';
        }
    }
    if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
        dump += QStringLiteral("format ") + query.value(0).toString();
    return dump;
}

// Each write the game makes after the file was opened, while another program holds the
// file: it fails within the busy timeout, says why, leaves nothing half done, and leaves
// the connection out of any transaction, so that the same write works once the other
// program is gone. Two ways of holding it: the write lock itself, and, where the rollback
// journal keeps the file, a read that lets the write begin but not commit.
TEST(MethodDatabase, WritesUnderAnotherProgramsLockFailAndLeaveNothingHalfDone)
{
    struct Write {
        const char* what;
        std::function<bool(MethodDatabase&, QString*)> write;
        const char* message; // how the error starts; null: the function gives no reason
    };
    const MethodRef mine{MethodSource::Own, QStringLiteral("Mine Bob Minor")};
    const MethodRef other{MethodSource::Own, QStringLiteral("Other Bob Minor")};
    // In an order in which each works once the other program is gone.
    const Write writes[] = {
        {"adding an own method",
         [](MethodDatabase& db, QString* error) {
             return db.addOwnMethod(QStringLiteral("New Bob Minor"), 6,
                                    QStringLiteral("x16x16x16,12"), error);
         },
         "The method could not be saved: another program is using it"},
        {"deleting",
         [&other](MethodDatabase& db, QString* error) {
             return db.deleteOwnMethod(other.title, error);
         },
         "The method could not be deleted: another program is using it"},
        {"saving calls",
         [&mine](MethodDatabase& db, QString* error) {
             return db.setCalls(mine, {QStringLiteral("16"), QString()}, error);
         },
         "The calls could not be saved: another program is using it"},
        {"noting a touch",
         [&mine](MethodDatabase& db, QString* error) {
             return db.noteTouch(mine, QStringLiteral("W H"), error);
         },
         "The touch could not be saved: another program is using it"},
        {"noting a choice", [&mine](MethodDatabase& db, QString*) { return db.noteChosen(mine); },
         nullptr},
        {"importing the library",
         [](MethodDatabase& db, QString* error) {
             const ImportReport report = importLibrary(db, test::fixtureXmlPath());
             *error = report.error;
             return report.ok;
         },
         "The methods library could not be replaced: another program is using it"},
        {"renaming",
         [&mine](MethodDatabase& db, QString* error) {
             return db.updateOwnMethod(mine.title, QStringLiteral("Renamed Bob Minor"), 6,
                                       QStringLiteral("x16x16x16,12"), error);
         },
         "The method could not be saved: another program is using it"},
    };
    struct Hold {
        const char* what;
        bool wal;                  // the game writes in the write-ahead log
        const char* programBegins; // what the other program holds the file with
    };
    const Hold holds[] = {{"the write lock", true, "BEGIN IMMEDIATE"},
                          {"a read under the rollback journal", false, "BEGIN"}};
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.what);
        TempFolder folder;
        const QString path = pathIn(folder, "tellaby.sqlite");
        {
            MethodDatabase db(path);
            ASSERT_TRUE(db.open()) << db.errorString().toStdString();
            // A smaller library than the fixture, so that an import changes it.
            const QString small = pathIn(folder, "small.xml");
            test::writeBytes(small,
                             test::libraryXml(test::methodXml("Plain Bob Minor", "-16-16-16,12")));
            ASSERT_TRUE(importLibrary(db, small).ok);
            QString error;
            for (const MethodRef& own : {mine, other})
                ASSERT_TRUE(db.addOwnMethod(own.title, 6, QStringLiteral("x16x16x16,12"), &error));
            ASSERT_TRUE(db.setCalls(mine, {QStringLiteral("14"), QString()}, &error));
            ASSERT_TRUE(db.noteTouch(mine, QStringLiteral("H H H")));
            ASSERT_TRUE(db.noteChosen({MethodSource::Library, QStringLiteral("Plain Bob Minor")}));
        }
        OtherConnection program(path);
        if (!hold.wal) {
            // Read in the old journal mode while the game opens: it keeps the journal.
            ASSERT_TRUE(program.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
            ASSERT_TRUE(program.exec(QStringLiteral("BEGIN")));
            ASSERT_EQ(program.value(QStringLiteral("SELECT count(*) FROM own_method")).toInt(), 2);
        }
        MethodDatabase db(path);
        ASSERT_TRUE(db.open()) << db.errorString().toStdString();
        ASSERT_EQ(db.usesWriteAheadLog(), hold.wal);
        if (!hold.wal) {
            ASSERT_TRUE(program.exec(QStringLiteral("COMMIT")));
        }
        // The busy timeout is the game's second; shortened here only to keep the suite quick.
        QSqlQuery(QSqlDatabase::database(db.connectionName(), false))
            .exec(QStringLiteral("PRAGMA busy_timeout = 100"));
        for (const Write& w : writes) {
            SCOPED_TRACE(w.what);
            const QString before = contentsOf(db.connectionName());
            ASSERT_TRUE(program.exec(QString::fromLatin1(hold.programBegins)));
            // A read takes its lock at its first statement.
            ASSERT_TRUE(program.value(QStringLiteral("SELECT count(*) FROM own_method")).isValid());
            QString error;
            EXPECT_FALSE(w.write(db, &error));
            if (w.message != nullptr) {
                EXPECT_TRUE(error.startsWith(QString::fromLatin1(w.message)))
                    << error.toStdString();
            }
            // What the game's own connection sees: nothing of the write, committed or not.
            EXPECT_EQ(contentsOf(db.connectionName()), before);
            ASSERT_TRUE(program.exec(QStringLiteral("ROLLBACK")));
            EXPECT_EQ(contentsOf(db.connectionName()), before);
            // Once the other program is gone, the write works.
            EXPECT_TRUE(w.write(db, &error)) << error.toStdString();
            EXPECT_NE(contentsOf(db.connectionName()), before);
        }
    }
}

TEST(MethodDatabase, AFormatOneFileIsUpgradedKeepingItsMethods)
{
    TempFolder place;
    const QString path = pathIn(place, "tellaby.sqlite");
    {
        MethodDatabase db(path);
        ASSERT_TRUE(db.open());
        QString error;
        ASSERT_TRUE(db.addOwnMethod(QStringLiteral("Mine Bob Minor"), 6,
                                    QStringLiteral("x16x16x16,12"), &error));
    }
    {
        // As the first format wrote it: no calls or touches, no history.
        OtherConnection other(path);
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TABLE attempt_mistake")));
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TABLE attempt")));
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TABLE method_call")));
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TABLE recent_touch")));
        ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA user_version = 1")));
    }
    {
        // Read-only, it stays as it is and has no calls.
        MethodDatabase reader(path);
        ASSERT_TRUE(reader.openReadOnly()) << reader.errorString().toStdString();
        EXPECT_TRUE(reader.method({MethodSource::Own, QStringLiteral("Mine Bob Minor")}));
        EXPECT_EQ(reader.calls({MethodSource::File, QStringLiteral("Plain Bob Minor")}),
                  MethodCallTexts{});
    }
    MethodDatabase db(path);
    ASSERT_TRUE(db.open()) << db.errorString().toStdString();
    EXPECT_TRUE(db.method({MethodSource::Own, QStringLiteral("Mine Bob Minor")}));
    QString error;
    const MethodRef m{MethodSource::File, QStringLiteral("Plain Bob Minor")};
    ASSERT_TRUE(db.setCalls(m, {QStringLiteral("16"), QString()}, &error)) << error.toStdString();
    EXPECT_EQ(db.calls(m).bob, QStringLiteral("16"));
    QSqlQuery query(QSqlDatabase::database(db.connectionName(), false));
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), MethodDatabase::SchemaVersion);
}

} // namespace
} // namespace tellaby
