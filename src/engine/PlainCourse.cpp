#include "PlainCourse.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tellaby {

std::string RowBlock::rowText(int row) const
{
    std::string text(static_cast<std::size_t>(stage), ' ');
    for (int p = 0; p < stage; ++p)
        text[static_cast<std::size_t>(p)] = placeSymbol(bellAt(row, p));
    return text;
}

bool buildPlainCourse(std::string_view notation, int stage, RowBlock& course, std::string& error,
                      int maxChanges, CourseSummary* summary, std::vector<std::uint8_t>* pieces)
{
    // A lead of the library is a few dozen changes at most; keeping the vector for the
    // thread spares the import an allocation per method.
    thread_local std::vector<PlaceSet> lead;
    if (!expandPlaceNotation(notation, stage, lead, error))
        return false;
    return buildPlainCourse(lead, stage, course, error, maxChanges, summary, pieces);
}

namespace {

// A row of up to 16 bells, one byte a place, place 1 in the lowest byte. A change is then a
// few shifts and masks on the whole row: SSE2 registers where there are (every x86-64),
// else a 128-bit integer.
#if defined(__SSE2__)
using Row128 = __m128i;

Row128 loadRow(const std::uint8_t* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}
void storeRow(std::uint8_t* bytes, Row128 row)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), row);
}
Row128 addCodes(Row128 a, Row128 b)
{
    return _mm_add_epi8(a, b);
}
bool sameRow(Row128 a, Row128 b)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) == 0xFFFF;
}
Row128 applyChange(Row128 row, Row128 left)
{
    const Row128 right = _mm_slli_si128(left, 1);
    const Row128 stay = _mm_andnot_si128(_mm_or_si128(left, right), row);
    return _mm_or_si128(stay, _mm_or_si128(_mm_slli_si128(_mm_and_si128(row, left), 1),
                                           _mm_srli_si128(_mm_and_si128(row, right), 1)));
}
#else
// Byte by byte: the same results on any machine, whatever its byte order.
struct Row128 {
    std::array<std::uint8_t, 16> bytes;
};

Row128 loadRow(const std::uint8_t* bytes)
{
    Row128 row;
    std::memcpy(row.bytes.data(), bytes, 16);
    return row;
}
void storeRow(std::uint8_t* bytes, Row128 row)
{
    std::memcpy(bytes, row.bytes.data(), 16);
}
Row128 addCodes(Row128 a, Row128 b) // no byte exceeds 15: no carries
{
    for (std::size_t i = 0; i < 16; ++i)
        a.bytes[i] = static_cast<std::uint8_t>(a.bytes[i] + b.bytes[i]);
    return a;
}
bool sameRow(Row128 a, Row128 b)
{
    return a.bytes == b.bytes;
}
Row128 applyChange(Row128 row, Row128 left)
{
    Row128 next = row;
    for (std::size_t i = 0; i + 1 < 16; ++i)
        if (left.bytes[i] != 0) {
            next.bytes[i] = row.bytes[i + 1];
            next.bytes[i + 1] = row.bytes[i];
        }
    return next;
}
#endif

constexpr std::size_t RowBytes = 16;

// One change as masks over the row: the bytes that swap with their right-hand neighbour,
// and the piece codes it gives the row above (exits) and the row below (entries).
struct ChangeMasks {
    Row128 left;    // 0xFF in the left byte of each swapping pair
    Row128 exits;   // 1 towards the front, 2 the same place, 3 towards the back
    Row128 entries; // 4 x the direction the bell came from
};

ChangeMasks changeMasks(PlaceSet made, int stage)
{
    std::uint8_t left[RowBytes] = {};
    std::uint8_t exits[RowBytes] = {};
    std::uint8_t entries[RowBytes] = {};
    for (int p = 0; p < stage;) {
        if ((made & (PlaceSet{1} << p)) != 0 || p + 1 == stage) {
            exits[p] = 2;
            entries[p] = 8;
            p += 1;
        } else {
            left[p] = 0xFF;
            exits[p] = 3;
            exits[p + 1] = 1;
            entries[p] = 12;
            entries[p + 1] = 4;
            p += 2;
        }
    }
    return {loadRow(left), loadRow(exits), loadRow(entries)};
}

} // namespace

bool buildPlainCourse(const std::vector<PlaceSet>& lead, int stage, RowBlock& course,
                      std::string& error, int maxChanges, CourseSummary* summary,
                      std::vector<std::uint8_t>* pieces)
{
    error.clear();
    if (stage < MinStage || stage > MaxStage || lead.empty()) {
        error = lead.empty() ? "no changes" : "the stage must be 3 to 16 bells";
        return false;
    }
    const auto width = static_cast<std::size_t>(stage);
    const int leadLength = static_cast<int>(lead.size());
    // Every row is written as 16 bytes; the bytes past its stage land where the next row
    // goes, or in the padding after the last.
    const std::size_t size = (static_cast<std::size_t>(maxChanges) + 1) * width + RowBytes;
    if (course.bells.size() < size)
        course.bells.resize(size);
    if (pieces != nullptr && pieces->size() < size)
        pieces->resize(size);
    course.stage = stage;

    thread_local std::vector<ChangeMasks> masks;
    masks.resize(lead.size());
    for (std::size_t i = 0; i < lead.size(); ++i)
        masks[i] = changeMasks(lead[i], stage);

    std::uint8_t roundsBytes[RowBytes] = {};
    for (int p = 0; p < stage; ++p)
        roundsBytes[p] = static_cast<std::uint8_t>(p + 1);
    const Row128 rounds = loadRow(roundsBytes);
    std::uint8_t* bells = course.bells.data();
    storeRow(bells, rounds);

    // Locals only in the loop: a byte store could otherwise alias the vectors' pointers,
    // and they would be reloaded for every row.
    const ChangeMasks* const first = masks.data();
    const ChangeMasks* const end = first + masks.size();
    const ChangeMasks* change = first;
    std::uint8_t* codes = pieces != nullptr ? pieces->data() : nullptr;
    std::uint8_t* next = bells;
    Row128 row = rounds;
    Row128 entries = loadRow(std::array<std::uint8_t, RowBytes>{}.data()); // of the row being built
    int changes = 0;
    while (changes < maxChanges) {
        if (codes != nullptr) {
            storeRow(codes, addCodes(entries, change->exits));
            codes += width;
        }
        entries = change->entries;
        row = applyChange(row, change->left);
        next += width;
        storeRow(next, row);
        ++changes;
        if (++change == end)
            change = first;
        if (sameRow(row, rounds))
            break;
    }
    course.changes = changes;
    if (!sameRow(row, rounds)) {
        error = "not back in rounds within " + std::to_string(maxChanges) + " changes";
        return false;
    }
    if (codes != nullptr)
        storeRow(codes, entries);
    if (summary != nullptr) {
        summary->leadLength = leadLength;
        summary->changes = changes;
        summary->leadHead = course.rowText(leadLength <= changes ? leadLength : changes);
    }
    return true;
}

namespace {

// The bytes that swap with their right-hand neighbour in a change, as a row mask.
Row128 swapMask(PlaceSet made, int stage)
{
    std::uint8_t bytes[RowBytes] = {};
    for (int p = 0; p < stage;) {
        if ((made & (PlaceSet{1} << p)) != 0 || p + 1 == stage) {
            p += 1;
        } else {
            bytes[p] = 0xFF;
            p += 2;
        }
    }
    return loadRow(bytes);
}

// An open-addressed set of the rows of one lead, each row's first change number: small
// enough to clear for every method, and no allocation once grown.
class LeadRows {
public:
    void reset(std::size_t rows)
    {
        std::size_t size = 16;
        while (size < rows * 2)
            size *= 2;
        m_slots.assign(size, Slot{});
        m_mask = size - 1;
    }
    // Keeps the first change number given for a row.
    void insert(const std::uint8_t* row, int change)
    {
        Slot& slot = find(row);
        if (slot.change == 0) {
            std::memcpy(slot.row, row, RowBytes);
            slot.change = change;
        }
    }
    // The change at which the lead first reaches Row, or 0.
    int changeOf(const std::uint8_t* row) { return find(row).change; }

private:
    struct Slot {
        std::uint8_t row[RowBytes] = {};
        int change = 0; // 0: empty
    };
    Slot& find(const std::uint8_t* row)
    {
        std::uint64_t low;
        std::uint64_t high;
        std::memcpy(&low, row, 8);
        std::memcpy(&high, row + 8, 8);
        std::size_t at = static_cast<std::size_t>(
                             ((low ^ (high * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u) >> 40) &
                         m_mask;
        while (m_slots[at].change != 0 && std::memcmp(m_slots[at].row, row, RowBytes) != 0)
            at = (at + 1) & m_mask;
        return m_slots[at];
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
};

} // namespace

bool summarisePlainCourse(std::string_view notation, int stage, CourseSummary& summary,
                          std::string& error, int maxChanges)
{
    thread_local std::vector<PlaceSet> lead;
    if (!expandPlaceNotation(notation, stage, lead, error))
        return false;
    error.clear();
    const auto leadLength = static_cast<int>(lead.size());
    if (lead.empty()) {
        error = "no changes";
        return false;
    }
    const auto width = static_cast<std::size_t>(stage);

    // The first lead, row by row, as buildPlainCourse makes it; its rows remembered.
    thread_local LeadRows rows;
    rows.reset(lead.size());
    std::uint8_t roundsBytes[RowBytes] = {};
    for (int p = 0; p < stage; ++p)
        roundsBytes[p] = static_cast<std::uint8_t>(p + 1);
    const Row128 rounds = loadRow(roundsBytes);
    Row128 row = rounds;
    std::uint8_t bytes[RowBytes];
    auto finish = [&](int changes, const std::uint8_t* leadHead) {
        summary.leadLength = leadLength;
        summary.changes = changes;
        summary.leadHead.resize(width);
        for (std::size_t p = 0; p < width; ++p)
            summary.leadHead[p] = placeSymbol(leadHead[p]);
        return true;
    };
    for (int change = 1; change <= leadLength; ++change) {
        if (change > maxChanges)
            break;
        row = applyChange(row, swapMask(lead[static_cast<std::size_t>(change - 1)], stage));
        storeRow(bytes, row);
        if (sameRow(row, rounds))
            return finish(change, bytes); // back in rounds within the first lead
        rows.insert(bytes, change);
    }
    if (leadLength <= maxChanges) {
        // Row (k lead + j) is the lead head of lead k with the first lead's j changes
        // applied: place p then holds the bell that was in place (first lead's row j)[p] - 1
        // of the lead head. It is rounds when the lead head is the inverse of row j; that is,
        // when row j is the inverse of the lead head. So each lead is one look-up.
        std::uint8_t leadHead[RowBytes];
        storeRow(leadHead, row);
        std::uint8_t permutation[RowBytes]; // the first lead's: the lead head itself
        std::memcpy(permutation, leadHead, RowBytes);
        std::uint8_t start[RowBytes]; // the row that starts the current lead
        std::memcpy(start, leadHead, RowBytes);
        for (int done = leadLength; done < maxChanges; done += leadLength) {
            std::uint8_t inverse[RowBytes] = {};
            for (std::size_t p = 0; p < width; ++p)
                inverse[start[p] - 1] = static_cast<std::uint8_t>(p + 1);
            const int change = rows.changeOf(inverse);
            if (change != 0) {
                if (done + change > maxChanges)
                    break;
                return finish(done + change, leadHead);
            }
            std::uint8_t next[RowBytes] = {};
            for (std::size_t p = 0; p < width; ++p)
                next[p] = start[permutation[p] - 1];
            std::memcpy(start, next, RowBytes);
        }
    }
    error = "not back in rounds within " + std::to_string(maxChanges) + " changes";
    return false;
}

} // namespace tellaby
