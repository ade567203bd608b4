#include "session/LineSource.h"

#include "engine/PlaceNotation.h"
#include "library/Method.h"
#include "library/MethodsFile.h"
#include "library/PlainHunt.h"

#include <vector>

namespace tellaby {

namespace {

// Lead-end rules of a library or own method: under the last row of each lead, as the methods
// file's methods that end their leads with a lead-end change draw them.
constexpr std::int32_t StoredLeadEndOffset = -1;

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The changes in one lead of standard notation; 0 when it does not expand.
int standardLeadLength(const std::string& notation, int stage)
{
    std::vector<PlaceSet> lead;
    std::string error;
    return expandPlaceNotation(notation, stage, lead, error) ? static_cast<int>(lead.size()) : 0;
}

} // namespace

LineSource LineSource::fromMethodsFile(const Method& method)
{
    LineSource source;
    source.method = {MethodSource::File, fromUtf8(method.name)};
    source.stage = method.bells;
    source.notationKind = Notation::MethodsFile;
    source.notation = method.notation;
    source.shownNotation = fromUtf8(method.notation);
    // Touches ring the same changes in standard notation.
    source.touchNotation = standardNotation(method.notation, method.bells);
    // The file writes out one whole lead, element by element; its LeadLength only places the
    // drawn rules (Grandsire's and Steadman's are offset).
    source.leadLength = leadElementCount(method.notation);
    source.leadRules = {method.leadEndOffset, method.leadLength};
    source.fileLine = method.line;
    return source;
}

LineSource LineSource::fromStored(const StoredMethod& method)
{
    LineSource source;
    source.method = method.ref;
    source.stage = method.stage;
    source.notationKind = Notation::Standard;
    source.notation = method.notation.toStdString();
    source.shownNotation = method.notation;
    source.touchNotation = source.notation;
    source.leadLength = method.leadLength > 0 ? method.leadLength
                                              : standardLeadLength(source.notation, method.stage);
    source.leadRules = {StoredLeadEndOffset, source.leadLength};
    return source;
}

LineSource LineSource::fromPlainHunt(int stage)
{
    StoredMethod method;
    method.ref = {MethodSource::BuiltIn, fromUtf8(plainHuntTitle(stage))};
    method.stage = stage;
    method.notation = fromUtf8(plainHuntNotation(stage));
    return fromStored(method);
}

LineSource LineSource::fromNotation(Notation kind, const std::string& notation, int stage)
{
    LineSource source;
    source.method = {MethodSource::File, fromUtf8(notation)};
    source.stage = stage;
    source.notationKind = kind;
    source.notation = notation;
    source.shownNotation = fromUtf8(notation);
    if (kind == Notation::MethodsFile) {
        source.touchNotation = standardNotation(notation, stage);
        source.leadLength = leadElementCount(notation);
    } else {
        source.touchNotation = notation;
        source.leadLength = standardLeadLength(notation, stage);
    }
    return source;
}

} // namespace tellaby
