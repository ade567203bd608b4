/*
 * Builds a methods-file method's plain course and turns a failure into a ringer's message.
 * buildMethodsFileCourse reads the notation into a lead held in the workspace's scratch and rings
 * it with ringPlainCourse under a change limit. It records in CourseProblem why it failed.
 * courseProblemText rereads the notation to name the faulty element and its places, and
 * inputFileErrorMessage adds the method's line and name.
 */
#include "Course.h"

#include "engine/BuildScratch.h"
#include "library/MethodsFile.h"
#include "library/TextDecoding.h"

#include <algorithm>

namespace tellaby {

Status buildMethodsFileCourse(std::string_view notation, int bells, RowBlock& course,
                              std::vector<std::uint8_t>* pieces, CourseProblem* problem,
                              BuildWorkspace* workspace)
{
    auto fail = [&](CourseFault fault, int element = 0, int place = 0) {
        if (problem != nullptr)
            *problem = {fault, element, place};
        return Status::fail(InputFileError);
    };
    // Cleared first, so a success leaves no fault from an earlier call.
    if (problem != nullptr)
        *problem = {};
    if (bells < 1 || bells > MaxPlaces)
        return fail(CourseFault::BellsOutOfRange);
    BuildWorkspace own;
    // Without a workspace, a local one serves this call alone and its storage is not kept.
    BuildWorkspace& w = workspace != nullptr ? *workspace : own;
    MethodsFileLead& lead = w.scratch().fileLead;
    readMethodsFileLead(notation, bells, lead);
    // The course reads an element when it first reaches it: a wrong element ends it only if
    // it has not come round by then, within the elements before it.
    const int changes =
        lead.wrongElement >= 0 ? std::min(lead.wrongElement, MaxRows - 1) : MaxRows - 1;
    std::vector<PlaceSet>& changesOfLead = w.scratch().fileChanges;
    changesOfLead.assign(lead.changes.begin(), lead.changes.end());
    // An empty lead rings nothing and goes straight to the failures. With a wrong element at index
    // 7, at most 7 changes are rung, so the course must come round within elements 0 to 6.
    if (!changesOfLead.empty() &&
        ringPlainCourse(changesOfLead, bells, course, changes, pieces, &w))
        return {};
    // A wrong element past the limit was never reached, so the failure is NoRounds.
    if (lead.wrongElement >= 0 && lead.wrongElement < MaxRows - 1)
        return fail(CourseFault::WrongElement, lead.wrongElement, lead.wrongPlace);
    return fail(CourseFault::NoRounds);
}

std::string courseProblemText(const CourseProblem& problem, std::string_view notation, int bells)
{
    switch (problem.fault) {
    case CourseFault::None:
        return {};
    case CourseFault::BellsOutOfRange:
        return "the number of bells is " + std::to_string(bells) + "; it must be 1 to " +
               std::to_string(MaxPlaces);
    case CourseFault::NoRounds:
        return "not back in rounds within " + std::to_string(MaxRows - 1) + " changes";
    case CourseFault::WrongElement:
        break;
    }

    // The element's text, and the last place it names in front of the wrong one.
    std::string_view element = notation;
    // Steps past one slash for each element before the wrong one; too few slashes leave the text
    // empty.
    for (int i = 0; i < problem.element; ++i) {
        const std::size_t slash = element.find('/');
        element = slash == std::string_view::npos ? std::string_view() : element.substr(slash + 1);
    }
    element = element.substr(0, element.find('/'));
    int before = 0;
    // Before is the highest place below the wrong one that the element names: for "13" with place
    // 3 it is 1.
    for (const char c : element)
        if (c >= '1' && c < '0' + problem.place)
            before = std::max(before, c - '0');

    std::string text =
        "element " + std::to_string(problem.element + 1) + " (" + shortenUtf8(element, 20) + ") ";
    const std::string place = std::to_string(problem.place);
    if (problem.place > bells)
        return text + "names place " + place + ", but there are only " + std::to_string(bells) +
               " bells";
    // No lower place is named, so the odd count runs from the front of the row.
    if (before == 0)
        return text + "makes place " + place +
               " with an odd number of bells in front of it, so one of them has no bell to "
               "swap with";
    return text + "makes places " + std::to_string(before) + " and " + place +
           " with an odd number of bells between them, so one of them has no bell to swap with";
}

std::string inputFileErrorMessage(const Method& method, const CourseProblem& problem)
{
    return std::string(InputFileError) + '\n' +
           methodLineMessage(method.line, method.name,
                             courseProblemText(problem, method.notation, method.bells));
}

} // namespace tellaby
