#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellaby {

// One method the ringer can find: its title as shown, where it comes from, and the
// caller's own id for it.
struct FindEntry {
    // BuiltIn: the game's own methods that need no file (Plain Hunt on 3 to 16).
    enum Source { MethodsFile = 0, Library = 1, Own = 2, BuiltIn = 3 };

    QString title;
    int stage = 0;
    int changes = 0;
    int source = MethodsFile;
    int tag = 0;
};

// Finds methods by their title as a ringer types it, over the methods file, the
// Central Council's library and the ringer's own methods (some 24,000 titles).
//
// Matching. Titles and queries are folded alike: compatibility-decomposed, marks
// dropped, case-folded, and a few letters that do not decompose spelt out (ø o, æ ae,
// ß ss, ł l ...). Words are runs of letters and digits; apostrophes join ("Clement's"
// is the word "clements"), everything else separates ("&", "-", "." and the rest are
// no words at all). The methods file's "Suprise" and "Steadman" are read as "surprise"
// and "stedman", in titles and queries alike. A title matches when every word of the
// query starts some word of the title, each query word using a title word of its own,
// in any order. A query word that is a number from 3 to 16 matches a title of that
// stage, standing for its stage name (the title's last word, when it is one, or when
// it is the stage in figures: "Plain Hunt on 6"); on any other stage it is an ordinary
// word ("london no 3"). A stage name ("maj", "maximus") is an ordinary word and so
// matches the stage name that ends a title. Of a title of more than 32 words the first
// 31 and the last count; a query of more than 16 words finds nothing. Whether query
// words can each have a title word of their own is a bipartite matching, so that a
// query costs a polynomial time in the words, whatever the title.
//
// Ranking, best first:
//   1. the whole title: the query's words are the title's words, each spelt out;
//   2. titles that hold every query word as a whole word ("hunt 8": Plain Hunt on 8
//      before Huntsham Major);
//   3. titles whose every word is matched, by the start of a query word;
//   4. the rest.
// Ringers leave out "Surprise" ("Cambridge Major"): a title's "Surprise" need not be
// matched for 1 and 3, so "london no 3 royal" is the whole of London No. 3 Surprise Royal.
// Within each: the built-in methods first (FindEntry::BuiltIn: what a beginner rings
// first); then the standard methods, in the order of StandardMethods below (each on
// every stage); then the titles this ringer has traced (setTraced); then the current
// stage (setCurrentStage); then alphabetical order of the folded words before the
// stage name, then the stage by its number (Doubles before Caters), and last the order
// of the entries.
//
// An empty query (or one of no words, such as "&") finds every entry, ranked as above,
// so that an empty box lists the built-in and standard methods first.
//
// The index is built once by setEntries: the title words are numbered in alphabetical
// order, so a query word's matches are one range of numbers, found by binary search.
// Each title is a few word numbers; each word number lists its titles. A query starts
// from the query word with the fewest titles and checks only those. find() keeps
// scratch space in the finder (no allocation per query beyond the result), so one
// finder serves one thread.
class MethodFinder {
public:
    // The standard methods ringers learn first, by name and class, without the stage.
    static const std::vector<QString>& standardMethods();

    MethodFinder();

    // Replaces the entries and builds the index.
    void setEntries(std::vector<FindEntry> entries);
    const std::vector<FindEntry>& entries() const { return m_entries; }

    // The titles this ringer has traced, on any stage, as the game names them.
    void setTraced(const std::vector<QString>& titles);
    // The stage the ringer is ringing now (0 for none).
    void setCurrentStage(int stage);

    // The indices into entries() of the titles that match, best first.
    std::vector<int> find(QStringView query) const;
    // The same into Results, whose room is kept from one call to the next.
    void find(QStringView query, std::vector<int>& results) const;

    // Whether another entry has the same title (case aside) on the same stage, as the
    // methods file's "Plain Bob Minor" and the library's: such rows need their source shown.
    bool sharesTitle(int entry) const;

    // The bytes the index holds beyond the entries themselves.
    std::size_t indexBytes() const;

    // Folds a text into its words as the finder reads them, separated by one space:
    // "Sé Delight" gives "se delight", "St Clement's" gives "st clements".
    static std::string foldedWords(QStringView text);

private:
    struct QueryWord {
        std::uint32_t first = 0; // the range of word numbers it starts
        std::uint32_t last = 0;  // one past
        bool exact = false;      // whether word number `first` is the query word itself
        int stage = 0;           // 3..16 for a stage number, else 0
    };

    void buildDictionary(const std::vector<std::vector<std::string>>& words);
    void buildOrder();
    std::uint32_t wordNumber(std::string_view word) const; // NoWord when absent
    std::string_view word(std::uint32_t number) const;
    void wordRange(std::string_view prefix, std::uint32_t& first, std::uint32_t& last) const;
    bool parseQuery(QStringView query) const;
    // The rank of the entry's match (0 to 3, as in the header's ranking), or -1.
    int matchClass(std::uint32_t entry) const;
    // By the words before the stage name, then the stage.
    int compareTitles(std::uint32_t a, std::uint32_t b) const;
    bool sameWords(std::uint32_t a, const std::vector<std::uint32_t>& words) const;

    static constexpr std::uint32_t NoWord = 0xffffffffu;
    static constexpr int MaxQueryWords = 16;
    static constexpr int MaxTitleWords = 32;
    static constexpr int ClassCount = 4;

    std::vector<FindEntry> m_entries;

    // The distinct folded words in alphabetical order, end to end in m_wordText.
    std::string m_wordText;
    std::vector<std::uint32_t> m_wordStart; // one per word, and the end

    // The words of entry e are m_titleWords[m_titleStart[e] .. m_titleStart[e + 1]).
    std::vector<std::uint32_t> m_titleWords;
    std::vector<std::uint32_t> m_titleStart;
    // Bit 0: the last word names the stage. Bit 1: the entry is traced. Bit 2: another
    // entry shares the title.
    std::vector<std::uint8_t> m_flags;
    std::uint32_t m_surprise = NoWord; // the word "surprise", which a query may leave out
    // The standard method an entry is (its place in standardMethods()), else the count.
    std::vector<std::uint8_t> m_standard;

    // The entries holding word w are m_postings[m_postingStart[w] .. m_postingStart[w + 1]).
    std::vector<std::uint32_t> m_postings;
    std::vector<std::uint32_t> m_postingStart;

    // The entries sorted by their words (alphabetical), and each one's place there.
    std::vector<std::uint32_t> m_alphabetical;
    std::vector<std::uint32_t> m_alphabeticalPlace;
    // The tie order of all entries (standard, traced, current stage, alphabetical), and
    // each entry's place in it.
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint32_t> m_orderPlace;
    int m_currentStage = 0;

    // Scratch for find(): the query's words, and the class of each place in m_order
    // (0 for no match, else class + 1), cleared after each query.
    mutable std::string m_queryText;
    mutable std::vector<std::uint32_t> m_queryStart;
    mutable QueryWord m_query[MaxQueryWords];
    mutable int m_queryCount = 0;
    mutable std::vector<std::uint8_t> m_placeClass;
    mutable std::vector<std::uint32_t> m_matched;
};

} // namespace tellaby
