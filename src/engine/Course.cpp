#include "Course.h"

#include "library/MethodsFile.h"
#include "library/TextDecoding.h"

#include <algorithm>

namespace tellaby {

TStatus BuildCourse(std::string_view Notation, int Bells, TRowTable& Rows, int& Changes,
                    TCourseProblem* Problem)
{
    auto Fail = [Problem](TCourseFault Fault, int Element = 0, int Place = 0) {
        if (Problem != nullptr)
            *Problem = {Fault, Element, Place};
        return TStatus::Fail(InputFileError);
    };
    if (Problem != nullptr)
        *Problem = {};
    if (Bells < 1 || Bells > MaxPlaces)
        return Fail(TCourseFault::BellsOutOfRange);

    for (int P = 0; P < Bells; ++P)
        Rows[0][static_cast<std::size_t>(P)] = P + 1;

    // Each element is read once, when the course first reaches it, into the place each
    // place takes its bell from; after that the course only applies it. The elements are
    // the pieces of the notation between the "/"s, and after the last one (which may be
    // empty, when the notation ends with "/") the first follows. A course uses at most
    // MaxRows - 1 of them.
    std::array<std::array<std::uint8_t, MaxPlaces>, MaxRows> From;
    int Known = 0;        // elements read so far
    int Cycle = 0;        // the number of elements, once the last one has been read
    int Element = 0;      // the element of the row to build
    std::size_t Next = 0; // where the next unread element starts
    for (Changes = 1; Changes < MaxRows; ++Changes) {
        if (Element == Known) {
            // Only digits matter: bit p is set when the element names place p anywhere.
            unsigned Named = 0;
            std::size_t End = Next;
            for (; End < Notation.size() && Notation[End] != '/'; ++End)
                if (Notation[End] >= '1' && Notation[End] <= '9')
                    Named |= 1u << (Notation[End] - '0');
            Next = End + 1;
            if (End >= Notation.size())
                Cycle = Known + 1;

            auto& Take = From[static_cast<std::size_t>(Known)];
            for (int J = 0; J < Bells;) {
                const auto K = static_cast<std::size_t>(J);
                if (Named & (1u << (J + 1))) {
                    Take[K] = static_cast<std::uint8_t>(J);
                    J += 1;
                } else if (Named & (1u << (J + 2))) {
                    // A named place after an odd number of unnamed ones.
                    return Fail(TCourseFault::WrongElement, Known, J + 2);
                } else if (J + 1 == Bells) {
                    // An unpaired last place has nothing to cross with: it is made.
                    Take[K] = static_cast<std::uint8_t>(J);
                    J += 1;
                } else {
                    Take[K] = static_cast<std::uint8_t>(J + 1);
                    Take[K + 1] = static_cast<std::uint8_t>(J);
                    J += 2;
                }
            }
            ++Known;
        }

        const auto& Take = From[static_cast<std::size_t>(Element)];
        const auto& Above = Rows[static_cast<std::size_t>(Changes - 1)];
        auto& Row = Rows[static_cast<std::size_t>(Changes)];
        bool Rounds = true;
        for (int P = 0; P < Bells; ++P) {
            const std::int32_t Bell = Above[Take[static_cast<std::size_t>(P)]];
            Row[static_cast<std::size_t>(P)] = Bell;
            Rounds = Rounds && Bell == P + 1;
        }
        if (Rounds)
            return {};
        if (++Element == Cycle)
            Element = 0;
    }
    Changes = MaxRows - 1;
    return Fail(TCourseFault::NoRounds);
}

std::string CourseProblemText(const TCourseProblem& Problem, std::string_view Notation, int Bells)
{
    switch (Problem.Fault) {
    case TCourseFault::None:
        return {};
    case TCourseFault::BellsOutOfRange:
        return "the number of bells is " + std::to_string(Bells) + "; it must be 1 to " +
               std::to_string(MaxPlaces);
    case TCourseFault::NoRounds:
        return "not back in rounds within " + std::to_string(MaxRows - 1) + " changes";
    case TCourseFault::WrongElement:
        break;
    }

    // The element's text, and the last place it names in front of the wrong one.
    std::string_view Element = Notation;
    for (int I = 0; I < Problem.Element; ++I) {
        const std::size_t Slash = Element.find('/');
        Element = Slash == std::string_view::npos ? std::string_view() : Element.substr(Slash + 1);
    }
    Element = Element.substr(0, Element.find('/'));
    int Before = 0;
    for (const char C : Element)
        if (C >= '1' && C < '0' + Problem.Place)
            Before = std::max(Before, C - '0');

    std::string Text =
        "element " + std::to_string(Problem.Element + 1) + " (" + shortenUtf8(Element, 20) + ") ";
    const std::string Place = std::to_string(Problem.Place);
    if (Problem.Place > Bells)
        return Text + "names place " + Place + ", but there are only " + std::to_string(Bells) +
               " bells";
    if (Before == 0)
        return Text + "makes place " + Place +
               " with an odd number of bells in front of it, so one of them has no bell to "
               "swap with";
    return Text + "makes places " + std::to_string(Before) + " and " + Place +
           " with an odd number of bells between them, so one of them has no bell to swap with";
}

std::string InputFileErrorMessage(int Slot, const TMethod& Method, const TCourseProblem& Problem)
{
    return std::string(InputFileError) + '\n' +
           MethodLineMessage(MethodLineNumber(Slot), Method.Name,
                             CourseProblemText(Problem, Method.Notation, Method.Bells));
}

} // namespace tellaby
