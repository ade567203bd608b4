#include "PlainCourse.h"

#include "engine/BuildScratch.h"
#include "engine/ChangeMasks.h"

#include <array>
#include <cstring>

namespace tellaby {

std::string RowBlock::rowText(int row) const
{
    std::string text(static_cast<std::size_t>(stage), ' ');
    for (int p = 0; p < stage; ++p)
        text[static_cast<std::size_t>(p)] = placeSymbol(bellAt(row, p));
    return text;
}

bool buildPlainCourse(std::string_view notation, int stage, RowBlock& course, std::string& error,
                      int maxChanges, CourseSummary* summary, std::vector<std::uint8_t>* pieces,
                      BuildWorkspace* workspace)
{
    BuildWorkspace own;
    BuildWorkspace& w = workspace != nullptr ? *workspace : own;
    std::vector<PlaceSet>& lead = w.scratch().lead;
    if (!expandPlaceNotation(notation, stage, lead, error))
        return false;
    return buildPlainCourse(lead, stage, course, error, maxChanges, summary, pieces, &w);
}

bool buildPlainCourse(const std::vector<PlaceSet>& lead, int stage, RowBlock& course,
                      std::string& error, int maxChanges, CourseSummary* summary,
                      std::vector<std::uint8_t>* pieces, BuildWorkspace* workspace)
{
    error.clear();
    if (stage < 1 || stage > MaxStage || lead.empty()) {
        error = lead.empty() ? "no changes" : "the stage must be 1 to 16 bells";
        return false;
    }
    if (!ringPlainCourse(lead, stage, course, maxChanges, pieces, workspace)) {
        error = "not back in rounds within " + std::to_string(maxChanges) + " changes";
        return false;
    }
    if (summary != nullptr) {
        const int leadLength = static_cast<int>(lead.size());
        summary->leadLength = leadLength;
        summary->changes = course.changes;
        summary->leadHead =
            course.rowText(leadLength <= course.changes ? leadLength : course.changes);
    }
    return true;
}

bool ringPlainCourse(const std::vector<PlaceSet>& lead, int stage, RowBlock& course, int maxChanges,
                     std::vector<std::uint8_t>* pieces, BuildWorkspace* workspace)
{
    // Any stage a row holds: the methods file rings on one and two bells too.
    if (stage < 1 || stage > MaxStage || lead.empty())
        return false;
    const auto width = static_cast<std::size_t>(stage);
    // Every row is written as 16 bytes; the bytes past its stage land where the next row
    // goes, or in the padding after the last.
    const std::size_t size = (static_cast<std::size_t>(maxChanges) + 1) * width + RowBytes;
    if (course.bells.size() < size)
        course.bells.resize(size);
    if (pieces != nullptr && pieces->size() < size)
        pieces->resize(size);
    course.stage = stage;

    BuildWorkspace own;
    std::vector<ChangeMasks>& masks = (workspace != nullptr ? *workspace : own).scratch().masks;
    masks.resize(lead.size());
    for (std::size_t i = 0; i < lead.size(); ++i)
        masks[i] = changeMasks(lead[i], stage);

    const Row128 rounds = roundsRow(stage);
    // Locals only in the loop: a byte store could otherwise alias the vectors' pointers,
    // and they would be reloaded for every row.
    const ChangeMasks* const first = masks.data();
    const ChangeMasks* const end = first + masks.size();
    const ChangeMasks* change = first;
    RowWriter writer(course.bells.data(), pieces != nullptr ? pieces->data() : nullptr, stage);
    int changes = 0;
    while (changes < maxChanges) {
        writer.ring(*change);
        ++changes;
        if (++change == end)
            change = first;
        if (sameRow(writer.row(), rounds))
            break;
    }
    course.changes = changes;
    if (!sameRow(writer.row(), rounds))
        return false;
    writer.finish();
    return true;
}

bool summarisePlainCourse(std::string_view notation, int stage, CourseSummary& summary,
                          std::string& error, int maxChanges, BuildWorkspace* workspace)
{
    BuildWorkspace own;
    BuildWorkspace::Scratch& scratch = (workspace != nullptr ? *workspace : own).scratch();
    std::vector<PlaceSet>& lead = scratch.lead;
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
    LeadRows& rows = scratch.leadRows;
    rows.reset(lead.size());
    const Row128 rounds = roundsRow(stage);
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
        row = applyChange(row, changeMasks(lead[static_cast<std::size_t>(change - 1)], stage).left);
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
