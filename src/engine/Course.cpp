#include "Course.h"

namespace tellaby {

namespace {

// Whether the digit of a place (1..9) occurs anywhere in the element.
bool Names(std::string_view Element, int Place)
{
    return Element.find(static_cast<char>('0' + Place)) != std::string_view::npos;
}

bool IsRounds(const std::array<std::int32_t, MaxPlaces>& Row, int Bells)
{
    for (int P = 0; P < Bells; ++P)
        if (Row[static_cast<std::size_t>(P)] != P + 1)
            return false;
    return true;
}

} // namespace

TStatus BuildCourse(std::string_view Notation, int Bells, TRowTable& Rows, int& Changes)
{
    if (Bells < 1 || Bells > MaxPlaces)
        return TStatus::Fail(InputFileError);

    for (int P = 0; P < Bells; ++P)
        Rows[0][static_cast<std::size_t>(P)] = P + 1;

    // The elements are the pieces of the notation between the "/"s; after the last
    // one (which may be empty, when the notation ends with "/") the first follows.
    std::size_t Next = 0;
    for (Changes = 1; Changes < MaxRows; ++Changes) {
        const std::size_t Slash = Notation.find('/', Next);
        const std::size_t End = Slash == std::string_view::npos ? Notation.size() : Slash;
        const std::string_view Element = Notation.substr(Next, End - Next);
        Next = Slash == std::string_view::npos ? 0 : Slash + 1;

        const auto& Above = Rows[static_cast<std::size_t>(Changes - 1)];
        auto& Row = Rows[static_cast<std::size_t>(Changes)];
        for (int J = 0; J < Bells;) {
            const auto K = static_cast<std::size_t>(J);
            if (Names(Element, J + 1)) {
                Row[K] = Above[K];
                J += 1;
            } else if (Names(Element, J + 2)) {
                return TStatus::Fail(InputFileError);
            } else if (J + 1 == Bells) {
                // An unpaired last place has nothing to cross with: it is made.
                Row[K] = Above[K];
                J += 1;
            } else {
                Row[K] = Above[K + 1];
                Row[K + 1] = Above[K];
                J += 2;
            }
        }
        if (IsRounds(Row, Bells))
            return {};
    }
    Changes = MaxRows - 1;
    return TStatus::Fail(InputFileError);
}

} // namespace tellaby
