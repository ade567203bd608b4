#include "MethodFinder.h"

#include "engine/PlaceNotation.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <bit>
#include <compare>
#include <iterator>
#include <numeric>

namespace tellaby {

namespace {

constexpr std::uint8_t StageWordFlag = 1;
constexpr std::uint8_t TracedFlag = 2;
constexpr std::uint8_t SharedTitleFlag = 4;

bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == U'\u2019' || c == U'\u2018' || c == U'\u02BC' || c == U'`';
}

// Letters that compatibility decomposition leaves whole, as a ringer would type them.
const char* spelledOut(char32_t c)
{
    switch (c) {
    case U'ß':
        return "ss";
    case U'æ':
        return "ae";
    case U'œ':
        return "oe";
    case U'ø':
        return "o";
    case U'ł':
        return "l";
    case U'đ':
    case U'ð':
        return "d";
    case U'ħ':
        return "h";
    case U'ı':
        return "i";
    case U'þ':
        return "th";
    default:
        return nullptr;
    }
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The methods file's spellings, read as ringers spell them today.
void respellLastWord(std::string& out, std::size_t wordStart)
{
    const std::string_view word(out.data() + wordStart, out.size() - wordStart);
    if (word == "suprise") {
        out.resize(wordStart);
        out += "surprise";
    } else if (word == "steadman") {
        out.resize(wordStart);
        out += "stedman";
    }
}

// Appends the folded words of Text to Out, each followed by one space.
void foldInto(QStringView text, std::string& out)
{
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    QString decomposed;
    if (!ascii) {
        decomposed = text.toString().normalized(QString::NormalizationForm_KD);
        text = decomposed;
    }
    std::size_t wordStart = out.size();
    bool inWord = false;
    auto endWord = [&] {
        if (inWord) {
            respellLastWord(out, wordStart);
            out += ' ';
            inWord = false;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        if (c < 0x80) {
            const char a = char(c);
            if ((a >= 'a' && a <= 'z') || (a >= '0' && a <= '9')) {
            } else if (a >= 'A' && a <= 'Z') {
                c = char32_t(a - 'A' + 'a');
            } else if (isApostrophe(c)) {
                continue; // joins: "Clement's" is one word
            } else {
                endWord();
                continue;
            }
            if (!inWord) {
                wordStart = out.size();
                inWord = true;
            }
            out += char(c);
            continue;
        }
        if (QChar::isMark(c) || isApostrophe(c))
            continue;
        c = QChar::toCaseFolded(c);
        const char* spelt = spelledOut(c);
        if (spelt == nullptr && !QChar::isLetterOrNumber(c)) {
            endWord();
            continue;
        }
        if (!inWord) {
            wordStart = out.size();
            inWord = true;
        }
        if (spelt != nullptr)
            out += spelt;
        else
            appendUtf8(out, c);
    }
    endWord();
}

// Splits folded text (each word followed by one space) into word starts; the end of
// word i is Starts[i + 1] - 1.
void splitFolded(std::string_view text, std::vector<std::uint32_t>& starts)
{
    starts.clear();
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ') {
            starts.push_back(start);
            start = i + 1;
        }
    starts.push_back(start);
}

// A query word 3..16 written in digits, else 0.
int stageNumber(std::string_view word)
{
    if (word.empty() || word.size() > 2)
        return 0;
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value >= MinStage && value <= MaxStage ? value : 0;
}

} // namespace

const std::vector<QString>& MethodFinder::standardMethods()
{
    static const std::vector<QString> Names{
        QStringLiteral("Plain Bob"),
        QStringLiteral("Grandsire"),
        QStringLiteral("Stedman"),
        QStringLiteral("Kent Treble Bob"),
        QStringLiteral("Oxford Treble Bob"),
        QStringLiteral("Little Bob"),
        QStringLiteral("Double Norwich Court Bob"),
        QStringLiteral("St Clement's College Bob"),
        QStringLiteral("Cambridge Surprise"),
        QStringLiteral("Yorkshire Surprise"),
        QStringLiteral("Superlative Surprise"),
        QStringLiteral("Bristol Surprise"),
        QStringLiteral("Lincolnshire Surprise"),
        QStringLiteral("Rutland Surprise"),
        QStringLiteral("London Surprise"),
        QStringLiteral("Pudsey Surprise"),
    };
    return Names;
}

MethodFinder::MethodFinder()
{
    setEntries({});
}

std::string MethodFinder::foldedWords(QStringView text)
{
    std::string out;
    foldInto(text, out);
    if (!out.empty())
        out.pop_back();
    return out;
}

std::string_view MethodFinder::word(std::uint32_t number) const
{
    return std::string_view(m_wordText)
        .substr(m_wordStart[number], m_wordStart[number + 1] - m_wordStart[number]);
}

std::uint32_t MethodFinder::wordNumber(std::string_view w) const
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    wordRange(w, first, last);
    return first < last && word(first) == w ? first : NoWord;
}

void MethodFinder::wordRange(std::string_view prefix, std::uint32_t& first,
                             std::uint32_t& last) const
{
    const std::uint32_t count = std::uint32_t(m_wordStart.size() - 1);
    // The words run in byte order, so those starting with Prefix are one run.
    std::uint32_t lo = 0;
    std::uint32_t hi = count;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (word(mid) < prefix)
            lo = mid + 1;
        else
            hi = mid;
    }
    first = lo;
    hi = count;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (word(mid).substr(0, prefix.size()) == prefix)
            lo = mid + 1;
        else
            hi = mid;
    }
    last = lo;
}

void MethodFinder::setEntries(std::vector<FindEntry> entries)
{
    m_entries = std::move(entries);
    const std::size_t count = m_entries.size();

    // Every title's folded words, end to end; each word's place in m_titleWords; whether
    // the title ends in a stage name.
    struct Occurrence {
        std::string_view text;
        std::uint32_t place;
    };
    std::string folded;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> spans; // per word: its start in Folded and its length
    m_titleStart.assign(count + 1, 0);
    m_flags.assign(count, 0);
    for (std::size_t e = 0; e < count; ++e) {
        const std::size_t base = folded.size();
        foldInto(m_entries[e].title, folded);
        const std::string_view title = std::string_view(folded).substr(base);
        splitFolded(title, starts);
        // A title of more words than a query can tell apart keeps its first ones and
        // its last, the stage name.
        const std::size_t words = starts.size() - 1;
        m_titleStart[e] = std::uint32_t(spans.size() / 2);
        for (std::size_t w = 0; w < words; ++w) {
            if (w + 1 >= std::size_t(MaxTitleWords) && w + 1 < words)
                continue;
            spans.push_back(std::uint32_t(base + starts[w]));
            spans.push_back(starts[w + 1] - starts[w] - 1);
        }
        if (words > 0) {
            const std::string_view last =
                title.substr(starts[words - 1], starts[words] - starts[words - 1] - 1);
            if (stageOfName(last) != 0 || stageNumber(last) == m_entries[e].stage)
                m_flags[e] |= StageWordFlag;
        }
    }
    const std::uint32_t total = std::uint32_t(spans.size() / 2);
    m_titleStart[count] = total;

    // The distinct words in byte order, numbered as they come.
    std::vector<Occurrence> all(total);
    for (std::uint32_t i = 0; i < total; ++i)
        all[i] = {std::string_view(folded).substr(spans[2 * i], spans[2 * i + 1]), i};
    spans = {};
    std::sort(all.begin(), all.end(),
              [](const Occurrence& a, const Occurrence& b) { return a.text < b.text; });
    m_wordText.clear();
    m_wordStart.clear();
    m_titleWords.assign(total, 0);
    std::uint32_t wordCount = 0;
    for (std::uint32_t i = 0; i < total; ++i) {
        if (i == 0 || all[i].text != all[i - 1].text) {
            m_wordStart.push_back(std::uint32_t(m_wordText.size()));
            m_wordText += all[i].text;
            ++wordCount;
        }
        m_titleWords[all[i].place] = wordCount - 1;
    }
    m_wordStart.push_back(std::uint32_t(m_wordText.size()));
    m_wordText.shrink_to_fit();
    m_wordStart.shrink_to_fit();
    all = {};
    folded = {};
    std::vector<std::uint32_t> postingCount(wordCount, 0);
    for (const std::uint32_t w : m_titleWords)
        ++postingCount[w];

    // For each word number, the entries holding it (an entry once per word it holds).
    m_postingStart.assign(wordCount + 1, 0);
    for (std::uint32_t w = 0; w < wordCount; ++w)
        m_postingStart[w + 1] = m_postingStart[w] + postingCount[w];
    m_postings.assign(m_titleWords.size(), 0);
    std::vector<std::uint32_t> fill(m_postingStart.begin(), m_postingStart.end() - 1);
    for (std::uint32_t e = 0; e < count; ++e)
        for (std::uint32_t i = m_titleStart[e]; i < m_titleStart[e + 1]; ++i)
            m_postings[fill[m_titleWords[i]]++] = e;

    // The standard methods: the title without its stage name is the standard name.
    const auto& standards = standardMethods();
    m_standard.assign(count, std::uint8_t(standards.size()));
    std::vector<std::uint32_t> name;
    std::vector<std::uint32_t> nameStarts;
    for (std::size_t s = 0; s < standards.size(); ++s) {
        std::string text;
        foldInto(standards[s], text);
        splitFolded(text, nameStarts);
        name.clear();
        for (std::size_t w = 0; w + 1 < nameStarts.size(); ++w)
            name.push_back(wordNumber(std::string_view(text).substr(
                nameStarts[w], nameStarts[w + 1] - nameStarts[w] - 1)));
        if (name.empty() || std::find(name.begin(), name.end(), NoWord) != name.end())
            continue;
        for (std::uint32_t p = m_postingStart[name[0]]; p < m_postingStart[name[0] + 1]; ++p) {
            const std::uint32_t e = m_postings[p];
            const std::uint32_t begin = m_titleStart[e];
            std::uint32_t end = m_titleStart[e + 1];
            if ((m_flags[e] & StageWordFlag) != 0)
                --end;
            if (std::equal(name.begin(), name.end(), m_titleWords.begin() + begin,
                           m_titleWords.begin() + end))
                m_standard[e] = std::min(m_standard[e], std::uint8_t(s));
        }
    }

    m_surprise = wordNumber("surprise");

    // Alphabetical order: by the words, which are numbered in byte order, then the stage.
    m_alphabetical.resize(count);
    std::iota(m_alphabetical.begin(), m_alphabetical.end(), 0u);
    std::sort(m_alphabetical.begin(), m_alphabetical.end(),
              [this](std::uint32_t a, std::uint32_t b) {
                  const int c = compareTitles(a, b);
                  return c != 0 ? c < 0 : a < b;
              });
    m_alphabeticalPlace.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
        m_alphabeticalPlace[m_alphabetical[i]] = i;

    // Titles alike in words and stage are neighbours in that order; of those, the ones the
    // same but for case share a title.
    std::vector<std::uint32_t> alike;
    for (std::uint32_t i = 0; i < count;) {
        std::uint32_t end = i + 1;
        while (end < count && compareTitles(m_alphabetical[i], m_alphabetical[end]) == 0)
            ++end;
        if (end - i > 1) {
            alike.assign(m_alphabetical.begin() + i, m_alphabetical.begin() + end);
            auto caseless = [this](std::uint32_t a, std::uint32_t b) {
                return m_entries[a].title.compare(m_entries[b].title, Qt::CaseInsensitive);
            };
            std::sort(alike.begin(), alike.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return caseless(a, b) < 0; });
            for (std::size_t k = 1; k < alike.size(); ++k)
                if (caseless(alike[k - 1], alike[k]) == 0) {
                    m_flags[alike[k - 1]] |= SharedTitleFlag;
                    m_flags[alike[k]] |= SharedTitleFlag;
                }
        }
        i = end;
    }

    m_placeClass.assign(count, 0);
    m_matched.clear();
    m_matched.reserve(count);
    buildOrder();
}

int MethodFinder::compareTitles(std::uint32_t a, std::uint32_t b) const
{
    // The words before the stage name, then the stage by its number, then whether the
    // title names it.
    const bool aNamed = (m_flags[a] & StageWordFlag) != 0;
    const bool bNamed = (m_flags[b] & StageWordFlag) != 0;
    const auto ab = m_titleWords.begin() + m_titleStart[a];
    const auto ae = m_titleWords.begin() + m_titleStart[a + 1] - (aNamed ? 1 : 0);
    const auto bb = m_titleWords.begin() + m_titleStart[b];
    const auto be = m_titleWords.begin() + m_titleStart[b + 1] - (bNamed ? 1 : 0);
    const auto c = std::lexicographical_compare_three_way(ab, ae, bb, be);
    if (c != 0)
        return c < 0 ? -1 : 1;
    const int aStage = m_entries[a].stage;
    const int bStage = m_entries[b].stage;
    if (aStage != bStage)
        return aStage < bStage ? -1 : 1;
    return aNamed == bNamed ? 0 : (aNamed ? 1 : -1);
}

bool MethodFinder::sameWords(std::uint32_t e, const std::vector<std::uint32_t>& words) const
{
    return std::equal(m_titleWords.begin() + m_titleStart[e],
                      m_titleWords.begin() + m_titleStart[e + 1], words.begin(), words.end());
}

bool MethodFinder::sharesTitle(int entry) const
{
    return entry >= 0 && std::size_t(entry) < m_flags.size() &&
           (m_flags[std::size_t(entry)] & SharedTitleFlag) != 0;
}

void MethodFinder::setTraced(const std::vector<QString>& titles)
{
    for (std::uint8_t& f : m_flags)
        f &= std::uint8_t(~TracedFlag);
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> numbers;
    for (const QString& title : titles) {
        std::string text;
        foldInto(title, text);
        splitFolded(text, starts);
        numbers.clear();
        for (std::size_t w = 0; w + 1 < starts.size(); ++w)
            numbers.push_back(wordNumber(
                std::string_view(text).substr(starts[w], starts[w + 1] - starts[w] - 1)));
        if (numbers.empty() || std::find(numbers.begin(), numbers.end(), NoWord) != numbers.end())
            continue;
        // Every entry with these words holds the first of them.
        for (std::uint32_t p = m_postingStart[numbers[0]]; p < m_postingStart[numbers[0] + 1]; ++p)
            if (sameWords(m_postings[p], numbers))
                m_flags[m_postings[p]] |= TracedFlag;
    }
    buildOrder();
}

void MethodFinder::setCurrentStage(int stage)
{
    if (stage == m_currentStage)
        return;
    m_currentStage = stage;
    buildOrder();
}

void MethodFinder::buildOrder()
{
    const std::size_t count = m_entries.size();
    // One key per entry: not built in, standard, untraced, other stage, alphabetical place.
    std::vector<std::uint64_t> keys(count);
    for (std::uint32_t e = 0; e < count; ++e) {
        const std::uint64_t notBuiltIn = m_entries[e].source != FindEntry::BuiltIn ? 1 : 0;
        const std::uint64_t untraced = (m_flags[e] & TracedFlag) == 0 ? 1 : 0;
        const std::uint64_t otherStage = m_entries[e].stage != m_currentStage ? 1 : 0;
        keys[e] = notBuiltIn << 48 | std::uint64_t(m_standard[e]) << 40 | untraced << 33 |
                  otherStage << 32 | m_alphabeticalPlace[e];
    }
    std::sort(keys.begin(), keys.end());
    m_order.resize(count);
    m_orderPlace.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t e = m_alphabetical[std::uint32_t(keys[i] & 0xffffffffu)];
        m_order[i] = e;
        m_orderPlace[e] = i;
    }
}

bool MethodFinder::parseQuery(QStringView query) const
{
    m_queryText.clear();
    foldInto(query, m_queryText);
    splitFolded(m_queryText, m_queryStart);
    m_queryCount = int(m_queryStart.size()) - 1;
    if (m_queryCount > MaxQueryWords)
        return false;
    for (int i = 0; i < m_queryCount; ++i) {
        const std::string_view text =
            std::string_view(m_queryText)
                .substr(m_queryStart[i], m_queryStart[i + 1] - m_queryStart[i] - 1);
        QueryWord& q = m_query[i];
        wordRange(text, q.first, q.last);
        q.exact = q.first < q.last && word(q.first) == text;
        q.stage = stageNumber(text);
        if (q.first == q.last && q.stage == 0)
            return false; // starts no word of any title
    }
    return true;
}

namespace {

// Whether each vertex of Required (a mask of one side's vertices) can have a vertex of the
// other side to itself, Edges[v] being the mask of v's neighbours there (at most 32):
// Kuhn's augmenting paths, a polynomial time in the vertices. A vertex takes a free
// neighbour where it has one, so that the usual query costs one pass.
class Matching {
public:
    explicit Matching(const std::uint32_t* edges) : m_edges(edges) {}

    bool saturates(std::uint32_t required)
    {
        for (; required != 0; required &= required - 1) {
            std::uint32_t seen = 0;
            if (!augment(std::countr_zero(required), seen))
                return false;
        }
        return true;
    }

private:
    bool augment(int v, std::uint32_t& seen)
    {
        if (const std::uint32_t open = m_edges[v] & ~m_taken; open != 0) {
            const int w = std::countr_zero(open);
            m_taken |= 1u << w;
            m_owner[w] = v;
            return true;
        }
        for (std::uint32_t next = m_edges[v] & ~seen; next != 0; next = m_edges[v] & ~seen) {
            const int w = std::countr_zero(next);
            seen |= 1u << w;
            if (augment(m_owner[w], seen)) {
                m_owner[w] = v;
                return true;
            }
        }
        return false;
    }

    const std::uint32_t* m_edges;
    std::uint32_t m_taken = 0; // the neighbours given to a vertex
    int m_owner[32];           // of each taken neighbour, its vertex
};

} // namespace

int MethodFinder::matchClass(std::uint32_t entry) const
{
    const std::uint32_t* words = m_titleWords.data() + m_titleStart[entry];
    const int wordCount = int(m_titleStart[entry + 1] - m_titleStart[entry]);
    const std::uint32_t all = wordCount >= 32 ? ~0u : (1u << wordCount) - 1;

    // The title words each query word may use (by its start, and spelt out), and the
    // query words that must use one: a stage number on its own stage needs none.
    std::uint32_t starts[MaxQueryWords] = {};
    std::uint32_t whole[MaxQueryWords] = {};
    std::uint32_t required = 0;
    for (int i = 0; i < m_queryCount; ++i) {
        const QueryWord& q = m_query[i];
        if (q.stage != 0 && q.stage == m_entries[entry].stage) {
            if ((m_flags[entry] & StageWordFlag) != 0)
                starts[i] = whole[i] = 1u << (wordCount - 1);
            continue;
        }
        for (int w = 0; w < wordCount; ++w)
            if (words[w] >= q.first && words[w] < q.last) {
                starts[i] |= 1u << w;
                if (q.exact && words[w] == q.first)
                    whole[i] |= 1u << w;
            }
        if (starts[i] == 0)
            return -1;
        required |= 1u << i;
    }

    // The title words that must be matched for the whole title: all but "Surprise".
    std::uint32_t needed = all;
    int neededCount = wordCount;
    for (int w = 0; w < wordCount; ++w)
        if (words[w] == m_surprise) {
            needed &= ~(1u << w);
            --neededCount;
        }
    // The same edges seen from the title's words.
    auto coversTitle = [&](const std::uint32_t* edges) {
        if (neededCount > m_queryCount)
            return false;
        std::uint32_t reverse[MaxTitleWords] = {};
        for (int i = 0; i < m_queryCount; ++i)
            for (std::uint32_t b = edges[i]; b != 0; b &= b - 1)
                reverse[std::countr_zero(b)] |= 1u << i;
        return Matching(reverse).saturates(needed);
    };

    // A matching that gives every required query word a title word and one that matches
    // every needed title word make one that does both (Mendelsohn and Dulmage), so each
    // side is asked on its own.
    const bool allWhole = Matching(whole).saturates(required);
    if (!allWhole && !Matching(starts).saturates(required))
        return -1;
    if (allWhole)
        return coversTitle(whole) ? 0 : 1;
    return coversTitle(starts) ? 2 : 3;
}

std::vector<int> MethodFinder::find(QStringView query) const
{
    std::vector<int> results;
    find(query, results);
    return results;
}

void MethodFinder::find(QStringView query, std::vector<int>& results) const
{
    results.clear();
    const std::uint32_t count = std::uint32_t(m_entries.size());
    if (!parseQuery(query))
        return;
    if (m_queryCount == 0) {
        results.assign(m_order.begin(), m_order.end());
        return;
    }

    // Start from the query word with the fewest titles; numbers can stand for a stage,
    // so they start nowhere unless the query holds nothing else.
    int start = -1;
    std::uint32_t fewest = 0;
    for (int i = 0; i < m_queryCount; ++i) {
        if (m_query[i].stage != 0)
            continue;
        const std::uint32_t n = m_postingStart[m_query[i].last] - m_postingStart[m_query[i].first];
        if (start < 0 || n < fewest) {
            start = i;
            fewest = n;
        }
    }

    std::uint32_t classCount[ClassCount] = {};
    m_matched.clear();
    auto consider = [&](std::uint32_t e) {
        const std::uint32_t place = m_orderPlace[e];
        if (m_placeClass[place] != 0)
            return;
        const int cls = matchClass(e);
        if (cls < 0)
            return;
        m_placeClass[place] = std::uint8_t(cls + 1);
        ++classCount[cls];
        m_matched.push_back(place);
    };
    if (start < 0) {
        for (std::uint32_t e = 0; e < count; ++e)
            consider(e);
    } else {
        const std::uint32_t end = m_postingStart[m_query[start].last];
        for (std::uint32_t p = m_postingStart[m_query[start].first]; p < end; ++p)
            consider(m_postings[p]);
    }

    const std::size_t total = m_matched.size();
    results.resize(total);
    std::size_t next[ClassCount] = {};
    for (int c = 1; c < ClassCount; ++c)
        next[c] = next[c - 1] + classCount[c - 1];
    if (total * 16 < count) {
        // Few: sort their places.
        std::sort(m_matched.begin(), m_matched.end());
        for (const std::uint32_t place : m_matched) {
            results[next[m_placeClass[place] - 1]++] = int(m_order[place]);
            m_placeClass[place] = 0;
        }
    } else {
        // Many: one sweep over every place is cheaper than sorting.
        for (std::uint32_t place = 0; place < count; ++place) {
            const std::uint8_t c = m_placeClass[place];
            if (c != 0) {
                results[next[c - 1]++] = int(m_order[place]);
                m_placeClass[place] = 0;
            }
        }
    }
}

std::size_t MethodFinder::indexBytes() const
{
    auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
    return m_wordText.capacity() + bytes(m_wordStart) + bytes(m_titleWords) + bytes(m_titleStart) +
           bytes(m_flags) + bytes(m_standard) + bytes(m_postings) + bytes(m_postingStart) +
           bytes(m_alphabetical) + bytes(m_alphabeticalPlace) + bytes(m_order) +
           bytes(m_orderPlace) + bytes(m_placeClass) + bytes(m_matched) + m_queryText.capacity() +
           bytes(m_queryStart);
}

} // namespace tellaby
