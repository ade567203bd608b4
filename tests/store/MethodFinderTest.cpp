#include "store/MethodFinder.h"

#include "engine/PlaceNotation.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using tellaby::FindEntry;
using tellaby::MethodFinder;

// Real titles: the library's, and the methods file's own spellings.
std::vector<FindEntry> fixtureEntries()
{
    struct Row {
        const char* title;
        int stage;
        int source;
    };
    const Row rows[] = {
        {"Cambridge Surprise Maximus", 12, FindEntry::Library},
        {"Cambridge Surprise Major", 8, FindEntry::Library},
        {"Cambridge Surprise Minor", 6, FindEntry::Library},
        {"Cambridge Suprise Minor", 6, FindEntry::MethodsFile},
        {"Cambridgeshire Surprise Major", 8, FindEntry::Library},
        {"Camborne Surprise Major", 8, FindEntry::Library},
        {"St Clement's College Bob Minor", 6, FindEntry::Library},
        {"Clementine Bob Major", 8, FindEntry::Library},
        {"Sé Delight Major", 8, FindEntry::Library},
        {"Steadman Doubles", 5, FindEntry::MethodsFile},
        {"Stedman Triples", 7, FindEntry::Library},
        {"Bristol Surprise Maximus", 12, FindEntry::Library},
        {"Bristol Surprise Major", 8, FindEntry::Library},
        {"Bristol Parkway Surprise Major", 8, FindEntry::Library},
        {"Majestic Surprise Major", 8, FindEntry::Library},
        {"Major Minor Surprise Major", 8, FindEntry::Library},
        {"London No. 3 Surprise Royal", 10, FindEntry::Library},
        {"Peter & Helen Surprise Major", 8, FindEntry::Library},
        {"Étricourt-Manancourt Surprise Major", 8, FindEntry::Library},
        {"København Surprise Major", 8, FindEntry::Library},
        {"Plain Bob Minor", 6, FindEntry::MethodsFile},
        {"Plain Bob Major", 8, FindEntry::Library},
        {"Kent Treble Bob Major", 8, FindEntry::Library},
        {"Yorkshire Surprise Major", 8, FindEntry::Library},
        {"York Surprise Major", 8, FindEntry::Library},
        {"Grandsire Doubles", 5, FindEntry::MethodsFile},
        {"Little Bob Major", 8, FindEntry::Library},
        {"College Bob Minor", 6, FindEntry::Library},
        {"Bob Bob Minor", 6, FindEntry::Library},
        {"Janáček Surprise Major", 8, FindEntry::Library},
        {"UB₃₁₃ Surprise Major", 8, FindEntry::Library},
        {"Kolsås Surprise Major", 8, FindEntry::Own},
    };
    std::vector<FindEntry> entries;
    int tag = 100;
    for (const Row& r : rows)
        entries.push_back({QString::fromUtf8(r.title), r.stage, 0, r.source, tag++});
    return entries;
}

// Titles no query of the table starts a word of: they only make the list long, so that
// a query's few matches are ranked by sorting rather than by sweeping the whole order.
void addFillers(std::vector<FindEntry>& entries, int count)
{
    for (int i = 0; i < count; ++i) {
        QString word = QStringLiteral("Xy");
        for (int n = i; n > 0; n /= 26)
            word += QChar(u'a' + n % 26);
        entries.push_back({word + QStringLiteral(" Xylophone Place Two"), 2, 0, 1, -1});
    }
}

std::vector<std::string> titlesOf(const MethodFinder& finder, const std::vector<int>& found)
{
    std::vector<std::string> titles;
    for (const int i : found)
        titles.push_back(finder.entries().at(std::size_t(i)).title.toStdString());
    return titles;
}

struct FindCase {
    const char* query;
    std::vector<std::string> titles; // best first
};

std::ostream& operator<<(std::ostream& out, const FindCase& c)
{
    return out << '"' << c.query << '"';
}

class Find : public testing::TestWithParam<std::tuple<FindCase, int>> {};

TEST_P(Find, FindsWhatTheRingerMeansBestFirst)
{
    const auto& [c, fillers] = GetParam();
    std::vector<FindEntry> entries = fixtureEntries();
    addFillers(entries, fillers);
    MethodFinder finder;
    finder.setEntries(std::move(entries));

    const std::vector<int> found = finder.find(QString::fromUtf8(c.query));
    EXPECT_EQ(titlesOf(finder, found), c.titles);
    EXPECT_EQ(std::set<int>(found.begin(), found.end()).size(), found.size()) << "no repeats";

    // The overload that keeps its room gives the same, over a vector that held more.
    std::vector<int> reused(50, 7);
    finder.find(QString::fromUtf8(c.query), reused);
    EXPECT_EQ(reused, found);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Find,
    testing::Combine(
        testing::Values(
            // the whole title first, case and accents aside
            FindCase{"cambridge surprise maximus", {"Cambridge Surprise Maximus"}},
            FindCase{"CAMBRIDGE Surprise maximus", {"Cambridge Surprise Maximus"}},
            // starts of words, in any order; standard methods before the alphabet
            FindCase{"cam s maj",
                     {"Cambridge Surprise Major", "Camborne Surprise Major",
                      "Cambridgeshire Surprise Major"}},
            FindCase{"maj cambridge",
                     {"Cambridge Surprise Major", "Cambridgeshire Surprise Major"}},
            FindCase{"surprise cambridge maximus", {"Cambridge Surprise Maximus"}},
            // a number filters the stage and stands for its name
            FindCase{"bristol 12", {"Bristol Surprise Maximus"}},
            FindCase{"12", {"Cambridge Surprise Maximus", "Bristol Surprise Maximus"}},
            FindCase{"bob 5", {}}, FindCase{"plain bob 6", {"Plain Bob Minor"}},
            // ... but is an ordinary word on any other stage
            FindCase{"london 3", {"London No. 3 Surprise Royal"}},
            FindCase{"london no 3", {"London No. 3 Surprise Royal"}},
            FindCase{"london 10", {"London No. 3 Surprise Royal"}}, FindCase{"london 8", {}},
            // the methods file's spellings, both ways round
            FindCase{"cambridge surprise minor",
                     {"Cambridge Surprise Minor", "Cambridge Suprise Minor"}},
            FindCase{"cambridge suprise minor",
                     {"Cambridge Surprise Minor", "Cambridge Suprise Minor"}},
            FindCase{"stedman", {"Steadman Doubles", "Stedman Triples"}},
            FindCase{"steadman doubles", {"Steadman Doubles"}},
            // apostrophes join, other marks separate, "&" is no word
            FindCase{"st clements", {"St Clement's College Bob Minor"}},
            FindCase{"st clement's", {"St Clement's College Bob Minor"}},
            FindCase{"St Clement’s", {"St Clement's College Bob Minor"}},
            FindCase{"clement", {"St Clement's College Bob Minor", "Clementine Bob Major"}},
            FindCase{"peter & helen", {"Peter & Helen Surprise Major"}},
            FindCase{"peter helen", {"Peter & Helen Surprise Major"}},
            FindCase{"manancourt", {"Étricourt-Manancourt Surprise Major"}},
            FindCase{"etricourt-manancourt s", {"Étricourt-Manancourt Surprise Major"}},
            // accents and letters that do not decompose
            FindCase{"se", {"Sé Delight Major"}}, FindCase{"SÉ DELIGHT", {"Sé Delight Major"}},
            FindCase{"kobenhavn", {"København Surprise Major"}},
            FindCase{"janacek", {"Janáček Surprise Major"}},
            FindCase{"kolsas", {"Kolsås Surprise Major"}},
            FindCase{"ub313", {"UB₃₁₃ Surprise Major"}},
            // one title word per query word
            FindCase{"major major", {"Major Minor Surprise Major"}},
            FindCase{"surprise surprise", {}}, FindCase{"bob bob", {"Bob Bob Minor"}},
            FindCase{"maj maj maj", {}},
            // the whole title, then every word matched, then the rest; each by standard
            FindCase{"college bob minor", {"College Bob Minor", "St Clement's College Bob Minor"}},
            FindCase{"college bob m", {"College Bob Minor", "St Clement's College Bob Minor"}},
            FindCase{"bristol surprise major",
                     {"Bristol Surprise Major", "Bristol Parkway Surprise Major"}},
            FindCase{"bristol s maj", {"Bristol Surprise Major", "Bristol Parkway Surprise Major"}},
            FindCase{"bristol surprise",
                     {"Bristol Surprise Major", "Bristol Surprise Maximus",
                      "Bristol Parkway Surprise Major"}},
            FindCase{"majestic surprise major", {"Majestic Surprise Major"}},
            FindCase{"york surprise major", {"York Surprise Major", "Yorkshire Surprise Major"}},
            FindCase{"york s major", {"Yorkshire Surprise Major", "York Surprise Major"}},
            FindCase{"maj surprise major",
                     {"Majestic Surprise Major", "Major Minor Surprise Major"}},
            FindCase{"bob",
                     {"Plain Bob Minor", "Plain Bob Major", "Kent Treble Bob Major",
                      "Little Bob Major", "St Clement's College Bob Minor", "Bob Bob Minor",
                      "Clementine Bob Major", "College Bob Minor"}},
            // nothing begins so
            FindCase{"zzz", {}}, FindCase{"cambridge zzz", {}}, FindCase{"ambridge", {}}),
        testing::Values(0, 700)));

TEST(Find, EmptyQueryListsEverythingStandardFirst)
{
    MethodFinder finder;
    finder.setEntries(fixtureEntries());
    for (const char* query : {"", "   ", "&", " - ! "}) {
        const std::vector<std::string> titles =
            titlesOf(finder, finder.find(QString::fromUtf8(query)));
        ASSERT_EQ(titles.size(), finder.entries().size()) << '"' << query << '"';
        const std::vector<std::string> first(titles.begin(), titles.begin() + 16);
        EXPECT_EQ(
            first,
            (std::vector<std::string>{
                // each standard method on its stages by their number
                "Plain Bob Minor", "Plain Bob Major", "Grandsire Doubles", "Steadman Doubles",
                "Stedman Triples", "Kent Treble Bob Major", "Little Bob Major",
                "St Clement's College Bob Minor", "Cambridge Surprise Minor",
                "Cambridge Suprise Minor", "Cambridge Surprise Major", "Cambridge Surprise Maximus",
                "Yorkshire Surprise Major", "Bristol Surprise Major", "Bristol Surprise Maximus",
                // then the rest in alphabetical order of their folded words
                "Bob Bob Minor"}))
            << '"' << query << '"';
        EXPECT_EQ(titles.back(), "York Surprise Major");
    }
}

// The tie order below the standard methods: traced, then the current stage, then the
// alphabet; and the standard methods stay above the traced ones.
TEST(Find, TiesGoToTracedThenCurrentStage)
{
    struct Case {
        std::vector<QString> traced;
        int stage;
        const char* query;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {{}, 0, "stedman", {"Steadman Doubles", "Stedman Triples"}},
        {{}, 7, "stedman", {"Stedman Triples", "Steadman Doubles"}},
        {{QStringLiteral("Stedman Triples")},
         0,
         "stedman",
         {"Stedman Triples", "Steadman Doubles"}},
        // traced outranks the stage
        {{QStringLiteral("Stedman Triples")},
         5,
         "stedman",
         {"Stedman Triples", "Steadman Doubles"}},
        // a traced title is folded: one methods-file spelling marks both
        {{QStringLiteral("cambridge surprise MINOR")},
         8,
         "cambridge surprise",
         {"Cambridge Surprise Minor", "Cambridge Suprise Minor", "Cambridge Surprise Major",
          "Cambridge Surprise Maximus", "Cambridgeshire Surprise Major"}},
        {{},
         6,
         "cambridge surprise",
         {"Cambridge Surprise Minor", "Cambridge Suprise Minor", "Cambridge Surprise Major",
          "Cambridge Surprise Maximus", "Cambridgeshire Surprise Major"}},
        {{},
         12,
         "cambridge surprise",
         {"Cambridge Surprise Maximus", "Cambridge Surprise Minor", "Cambridge Suprise Minor",
          "Cambridge Surprise Major", "Cambridgeshire Surprise Major"}},
        // standard before traced; among the others traced before the stage
        {{QStringLiteral("Camborne Surprise Major"), QStringLiteral("Plain Bob Minor")},
         8,
         "surprise major",
         {"Cambridge Surprise Major", "Yorkshire Surprise Major", "Bristol Surprise Major",
          "Camborne Surprise Major", "Bristol Parkway Surprise Major",
          "Cambridgeshire Surprise Major", "Étricourt-Manancourt Surprise Major",
          "Janáček Surprise Major", "København Surprise Major", "Kolsås Surprise Major",
          "Majestic Surprise Major", "Major Minor Surprise Major", "Peter & Helen Surprise Major",
          "UB₃₁₃ Surprise Major", "York Surprise Major"}},
        // a title that is no entry's marks nothing, and tracing can be undone
        {{QStringLiteral("Stedman Caters"), QStringLiteral("Zebra")},
         0,
         "stedman",
         {"Steadman Doubles", "Stedman Triples"}},
    };
    MethodFinder finder;
    std::vector<FindEntry> entries = fixtureEntries();
    addFillers(entries, 300);
    finder.setEntries(std::move(entries));
    for (const Case& c : cases) {
        finder.setTraced(c.traced);
        finder.setCurrentStage(c.stage);
        EXPECT_EQ(titlesOf(finder, finder.find(QString::fromUtf8(c.query))), c.titles)
            << c.query << " on stage " << c.stage;
    }
}

TEST(Find, StandardMethodsAreRecognisedOnEveryStage)
{
    const std::vector<QString>& standard = MethodFinder::standardMethods();
    ASSERT_EQ(standard.size(), 16u);
    std::vector<FindEntry> entries;
    // Backwards, and one stage each, so that only the standard order can put them right.
    for (int i = int(standard.size()) - 1; i >= 0; --i) {
        const int stage = 5 + i % 8;
        entries.push_back({standard[std::size_t(i)] + QStringLiteral(" ") +
                               QString::fromUtf8(tellaby::stageName(stage).data(),
                                                 qsizetype(tellaby::stageName(stage).size())),
                           stage, 0, 1, i});
    }
    entries.push_back({QStringLiteral("Aardvark Surprise Major"), 8, 0, 1, 99});
    MethodFinder finder;
    finder.setEntries(std::move(entries));
    std::vector<int> tags;
    for (const int i : finder.find(QString()))
        tags.push_back(finder.entries()[std::size_t(i)].tag);
    EXPECT_EQ(tags, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 99}));
}

TEST(Find, NewEntriesReplaceTheOld)
{
    MethodFinder finder;
    EXPECT_TRUE(finder.find(QStringLiteral("cambridge")).empty()) << "no entries yet";
    finder.setEntries(fixtureEntries());
    ASSERT_EQ(finder.find(QStringLiteral("cambridge surprise maximus")), std::vector<int>{0});
    finder.setEntries({{QStringLiteral("Bristol Surprise Maximus"), 12, 0, 1, 5},
                       {QStringLiteral("Cambridge Surprise Maximus"), 12, 0, 1, 6}});
    EXPECT_EQ(finder.find(QStringLiteral("cambridge surprise maximus")), std::vector<int>{1});
    EXPECT_EQ(finder.entries()[1].tag, 6);
    EXPECT_EQ(finder.find(QStringLiteral("12")), (std::vector<int>{1, 0}));
    EXPECT_GT(finder.indexBytes(), 0u);
}

// Beyond the words a title or a query can use: of a title, the first 31 words and the
// last are found; a query of more than 16 words finds nothing; neither reads past its
// tables.
TEST(Find, LongTitlesAndQueries)
{
    QString longTitle;
    for (int i = 0; i < 40; ++i)
        longTitle += QStringLiteral("W%1 ").arg(i);
    longTitle += QStringLiteral("Major");
    MethodFinder finder;
    finder.setEntries({{longTitle, 8, 0, 1, 1}, {QStringLiteral("Plain Bob Major"), 8, 0, 1, 2}});
    EXPECT_EQ(finder.find(QStringLiteral("w0 w30")), std::vector<int>{0});
    EXPECT_EQ(finder.find(QStringLiteral("major w30 w29 w28 w27 w26 w25 w24 w23 w22 w21 w20 w19 "
                                         "w18 w17 w16")),
              std::vector<int>{0});
    EXPECT_TRUE(finder.find(QStringLiteral("w31")).empty()) << "between the 31st and the last";
    EXPECT_EQ(finder.find(QStringLiteral("w0 8")), std::vector<int>{0}) << "the stage name kept";
    EXPECT_TRUE(finder
                    .find(QStringLiteral("w0 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 "
                                         "w16"))
                    .empty());
    EXPECT_EQ(finder.find(QStringLiteral("major")), (std::vector<int>{1, 0}));
}

// Typing a query letter by letter, each step checked against the same query asked
// afresh of a new finder: nothing of one query may leak into the next.
TEST(Find, EachKeystrokeStandsAlone)
{
    MethodFinder typed;
    typed.setEntries(fixtureEntries());
    MethodFinder fresh;
    fresh.setEntries(fixtureEntries());
    for (const QString& query :
         {QStringLiteral("cambridge surprise maximus"), QStringLiteral("bristol 12"),
          QStringLiteral("st clement's"), QStringLiteral("s s s")}) {
        for (qsizetype n = 0; n <= query.size(); ++n) {
            const QString part = query.left(n);
            MethodFinder once;
            once.setEntries(fixtureEntries());
            EXPECT_EQ(typed.find(part), once.find(part)) << part.toStdString();
        }
        for (qsizetype n = query.size(); n >= 0; --n)
            EXPECT_EQ(typed.find(query.left(n)), fresh.find(query.left(n)))
                << query.left(n).toStdString();
    }
}

// Ranking beyond the fixture's titles: whole words above starts of words, the stage by
// its number, "Surprise" left out as ringers do, and the built-in methods first.
TEST(Find, RanksWholeWordsStagesAndBuiltInMethods)
{
    std::vector<FindEntry> entries;
    auto add = [&entries](const char* title, int stage, int source = FindEntry::Library) {
        entries.push_back({QString::fromUtf8(title), stage, 0, source, int(entries.size())});
    };
    add("London No. 3 Alliance Royal", 10);
    add("London No. 34 Alliance Royal", 10);
    add("London No. 3 Surprise Royal", 10);
    add("Plain Bob Caters", 9);
    add("Plain Bob Cinques", 11);
    add("Plain Bob Doubles", 5);
    add("Plain Bob Minimus", 4);
    add("Plain Bob Minor", 6);
    add("Plain Bob Minor", 6, FindEntry::MethodsFile);
    add("Huntsham Major", 8);
    add("Huntingdon Surprise Major", 8);
    add("Hunt's Delight Major", 8);
    add("Bristol Surprise Maximus", 12);
    add("Bristol Maximus", 12);
    add("Bristolian Surprise Maximus", 12);
    // Stages backwards, so that only the ranking can put them in order.
    for (int stage = 16; stage >= 3; --stage)
        entries.push_back({QStringLiteral("Plain Hunt on %1").arg(stage), stage, 0,
                           FindEntry::BuiltIn, int(entries.size())});
    MethodFinder finder;
    finder.setEntries(std::move(entries));

    const std::vector<std::string> plainHunts = [] {
        std::vector<std::string> titles;
        for (int stage = 3; stage <= 16; ++stage)
            titles.push_back("Plain Hunt on " + std::to_string(stage));
        return titles;
    }();
    const std::vector<std::string> all = titlesOf(finder, finder.find(QString()));
    ASSERT_GE(all.size(), plainHunts.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 14), plainHunts)
        << "a beginner's methods open the empty list";
    EXPECT_EQ(all[14], "Plain Bob Minimus") << "then the standard methods, by stage";

    const FindCase cases[] = {
        // every query word a whole word of the title, above starts of words; the
        // "Surprise" left out
        {"london no 3 royal",
         {"London No. 3 Surprise Royal", "London No. 3 Alliance Royal",
          "London No. 34 Alliance Royal"}},
        // ties by the stage's number, not the name's letters
        {"plain bob",
         {"Plain Bob Minimus", "Plain Bob Doubles", "Plain Bob Minor", "Plain Bob Minor",
          "Plain Bob Caters", "Plain Bob Cinques"}},
        {"bristol max",
         {"Bristol Surprise Maximus", "Bristol Maximus", "Bristolian Surprise Maximus"}},
        {"bristol surprise maximus", {"Bristol Surprise Maximus", "Bristolian Surprise Maximus"}},
        {"bristol maximus",
         {"Bristol Surprise Maximus", "Bristol Maximus", "Bristolian Surprise Maximus"}},
        // the built-in methods, by a number that stands for their stage
        {"plain hunt 6", {"Plain Hunt on 6"}},
        {"plain hunt on 6", {"Plain Hunt on 6"}},
        {"hunt 8",
         {"Plain Hunt on 8", "Huntingdon Surprise Major", "Huntsham Major",
          "Hunt's Delight Major"}},
        {"hunt 1",
         {"Plain Hunt on 10", "Plain Hunt on 11", "Plain Hunt on 12", "Plain Hunt on 13",
          "Plain Hunt on 14", "Plain Hunt on 15", "Plain Hunt on 16"}},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(titlesOf(finder, finder.find(QString::fromUtf8(c.query))), c.titles) << c;
}

// A title of many words, each started by every word of the query: trying every pairing
// of query words with title words would take hours; the result is as ranked.
TEST(Find, ManyWordsStartedByEveryQueryWord)
{
    QString twenty;
    for (int i = 0; i < 20; ++i)
        twenty += QStringLiteral("A%1 ").arg(QChar(u'a' + i));
    std::vector<FindEntry> entries{
        {twenty.trimmed(), 8, 0, FindEntry::Own, 0},
        {QStringLiteral("Aa Ab Ac Ad Ae Af Ag Ah Ai Aj"), 8, 0, FindEntry::Own, 1},
        {QStringLiteral("Aa Ab Ac Ad Ae Af Ag"), 8, 0, FindEntry::Own, 2},
        {QStringLiteral("A A A A A A A A A A"), 8, 0, FindEntry::Own, 3},
        {QStringLiteral("A A A A A A A A A A A A"), 8, 0, FindEntry::Own, 4},
    };
    addFillers(entries, 50);
    MethodFinder finder;
    finder.setEntries(std::move(entries));
    // Eight words: whole words (the shorter title first), then starts of words; seven
    // title words cannot give eight query words one each. Ten: the whole title, whole
    // words, every title word matched, the rest.
    for (const int words : {8, 10})
        EXPECT_EQ(titlesOf(finder, finder.find(QStringLiteral("a ").repeated(words))),
                  (std::vector<std::string>{"A A A A A A A A A A", "A A A A A A A A A A A A",
                                            "Aa Ab Ac Ad Ae Af Ag Ah Ai Aj",
                                            twenty.trimmed().toStdString()}))
            << words << " words";
    // Every query word needs a title word of its own, a pairing that takes a few tries:
    // "ab" can only use Ab, so "a" must give way.
    MethodFinder small;
    small.setEntries({{QStringLiteral("Ab Cd"), 6, 0, FindEntry::Own, 0},
                      {QStringLiteral("Ab Ab Cd"), 6, 0, FindEntry::Own, 1}});
    EXPECT_EQ(titlesOf(small, small.find(QStringLiteral("a ab"))),
              std::vector<std::string>{"Ab Ab Cd"});
    EXPECT_EQ(titlesOf(small, small.find(QStringLiteral("a ab c"))),
              (std::vector<std::string>{"Ab Ab Cd"}));
    EXPECT_EQ(titlesOf(small, small.find(QStringLiteral("ab a"))),
              std::vector<std::string>{"Ab Ab Cd"});
}

TEST(Find, TitlesSharedBetweenSourcesAreMarked)
{
    MethodFinder finder;
    finder.setEntries({{QStringLiteral("Plain Bob Minor"), 6, 0, FindEntry::MethodsFile, 0},
                       {QStringLiteral("Cambridge Suprise Minor"), 6, 0, FindEntry::MethodsFile, 1},
                       {QStringLiteral("Cambridge Surprise Minor"), 6, 0, FindEntry::Library, 2},
                       {QStringLiteral("PLAIN BOB MINOR"), 6, 0, FindEntry::Library, 3},
                       {QStringLiteral("Plain Bob Major"), 8, 0, FindEntry::Library, 4},
                       {QStringLiteral("Plain Bob Major"), 6, 0, FindEntry::Own, 5},
                       {QStringLiteral("Plain-Bob Minor"), 6, 0, FindEntry::Own, 6}});
    std::vector<bool> shared;
    for (int e = 0; e < 7; ++e)
        shared.push_back(finder.sharesTitle(e));
    // Case aside the same, on the same stage; a spelling, a stage or a mark apart is not.
    EXPECT_EQ(shared, (std::vector<bool>{true, false, false, true, false, false, false}));
    EXPECT_FALSE(finder.sharesTitle(-1));
    EXPECT_FALSE(finder.sharesTitle(7));
}

struct FoldCase {
    const char* text;
    const char* folded;
};

class Fold : public testing::TestWithParam<FoldCase> {};

TEST_P(Fold, FoldsWordsAsTheRingerTypesThem)
{
    EXPECT_EQ(MethodFinder::foldedWords(QString::fromUtf8(GetParam().text)), GetParam().folded)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Fold,
    testing::Values(FoldCase{"Sé Delight Major", "se delight major"},
                    FoldCase{"St Clement's College Bob", "st clements college bob"},
                    FoldCase{"St Clement’s", "st clements"}, FoldCase{"C'mon Guys!", "cmon guys"},
                    FoldCase{"Peter & Helen", "peter helen"},
                    FoldCase{"Étricourt-Manancourt", "etricourt manancourt"},
                    FoldCase{"København", "kobenhavn"}, FoldCase{"Janáček", "janacek"},
                    FoldCase{"Straße Æsop", "strasse aesop"}, FoldCase{"E=mc²", "e mc2"},
                    FoldCase{"UB₃₁₃", "ub313"},
                    FoldCase{"No. 5075 Wellington", "no 5075 wellington"},
                    FoldCase{"Cambridge Suprise Minor", "cambridge surprise minor"},
                    FoldCase{"Steadman Doubles", "stedman doubles"},
                    FoldCase{"Suprised Steadmanly", "suprised steadmanly"},
                    FoldCase{"  MAXIMUS\t", "maximus"}, FoldCase{"", ""}, FoldCase{"&!?", ""},
                    FoldCase{"Ǆemal 𝐁ob", "dzemal bob"}));

} // namespace
