#include "Course.h"

#include "library/MethodsFile.h"
#include "library/TextDecoding.h"

#include <algorithm>

namespace tellaby {

Status buildCourse(std::string_view notation, int bells, RowTable& rows, int& changes,
                   CourseProblem* problem)
{
    auto fail = [&](CourseFault fault, int element = 0, int place = 0) {
        if (problem != nullptr)
            *problem = {fault, element, place};
        return Status::fail(InputFileError);
    };
    if (problem != nullptr)
        *problem = {};
    if (bells < 1 || bells > MaxPlaces)
        return fail(CourseFault::BellsOutOfRange);

    for (int p = 0; p < bells; ++p)
        rows[0][static_cast<std::size_t>(p)] = p + 1;

    // Each element is read once, when the course first reaches it, into the place each
    // place takes its bell from; after that the course only applies it. The elements are
    // the pieces of the notation between the "/"s, and after the last one (which may be
    // empty, when the notation ends with "/") the first follows. A course uses at most
    // MaxRows - 1 of them.
    std::array<std::array<std::uint8_t, MaxPlaces>, MaxRows> from;
    int known = 0;        // elements read so far
    int cycle = 0;        // the number of elements, once the last one has been read
    int element = 0;      // the element of the row to build
    std::size_t next = 0; // where the next unread element starts
    for (changes = 1; changes < MaxRows; ++changes) {
        if (element == known) {
            // Only digits matter: bit p is set when the element names place p anywhere.
            unsigned named = 0;
            std::size_t end = next;
            for (; end < notation.size() && notation[end] != '/'; ++end)
                if (notation[end] >= '1' && notation[end] <= '9')
                    named |= 1u << (notation[end] - '0');
            next = end + 1;
            if (end >= notation.size())
                cycle = known + 1;

            auto& take = from[static_cast<std::size_t>(known)];
            for (int j = 0; j < bells;) {
                const auto k = static_cast<std::size_t>(j);
                if (named & (1u << (j + 1))) {
                    take[k] = static_cast<std::uint8_t>(j);
                    j += 1;
                } else if (named & (1u << (j + 2))) {
                    // A named place after an odd number of unnamed ones.
                    return fail(CourseFault::WrongElement, known, j + 2);
                } else if (j + 1 == bells) {
                    // An unpaired last place has nothing to cross with: it is made.
                    take[k] = static_cast<std::uint8_t>(j);
                    j += 1;
                } else {
                    take[k] = static_cast<std::uint8_t>(j + 1);
                    take[k + 1] = static_cast<std::uint8_t>(j);
                    j += 2;
                }
            }
            ++known;
        }

        const auto& take = from[static_cast<std::size_t>(element)];
        const auto& above = rows[static_cast<std::size_t>(changes - 1)];
        auto& row = rows[static_cast<std::size_t>(changes)];
        bool rounds = true;
        for (int p = 0; p < bells; ++p) {
            const std::int32_t bell = above[take[static_cast<std::size_t>(p)]];
            row[static_cast<std::size_t>(p)] = bell;
            rounds = rounds && bell == p + 1;
        }
        if (rounds)
            return {};
        if (++element == cycle)
            element = 0;
    }
    changes = MaxRows - 1;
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
    for (int i = 0; i < problem.element; ++i) {
        const std::size_t slash = element.find('/');
        element = slash == std::string_view::npos ? std::string_view() : element.substr(slash + 1);
    }
    element = element.substr(0, element.find('/'));
    int before = 0;
    for (const char c : element)
        if (c >= '1' && c < '0' + problem.place)
            before = std::max(before, c - '0');

    std::string text =
        "element " + std::to_string(problem.element + 1) + " (" + shortenUtf8(element, 20) + ") ";
    const std::string place = std::to_string(problem.place);
    if (problem.place > bells)
        return text + "names place " + place + ", but there are only " + std::to_string(bells) +
               " bells";
    if (before == 0)
        return text + "makes place " + place +
               " with an odd number of bells in front of it, so one of them has no bell to "
               "swap with";
    return text + "makes places " + std::to_string(before) + " and " + place +
           " with an odd number of bells between them, so one of them has no bell to swap with";
}

std::string inputFileErrorMessage(int slot, const Method& method, const CourseProblem& problem)
{
    return std::string(InputFileError) + '\n' +
           methodLineMessage(methodLineNumber(slot), method.name,
                             courseProblemText(problem, method.notation, method.bells));
}

} // namespace tellaby
