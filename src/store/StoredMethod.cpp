/*
 * Turns a MethodRef into its settings text and back, both directions reading one name table so
 * that they agree.
 */
#include "store/StoredMethod.h"

#include <array>
#include <utility>

namespace tellaby {

namespace {

// The sources' names in the stored text; they never change, or the choice is lost.
const std::array<std::pair<MethodSource, QLatin1StringView>, 3> SourceNames{{
    {MethodSource::Library, QLatin1StringView("Library")},
    {MethodSource::Own, QLatin1StringView("Own")},
    {MethodSource::BuiltIn, QLatin1StringView("BuiltIn")},
}};

} // namespace

QString storedMethodText(const MethodRef& method)
{
    for (const auto& [source, name] : SourceNames)
        if (source == method.source)
            return QString(name) + QLatin1Char(':') + method.title;
    // MethodSource::File has no entry in the table, so a methods-file method gets empty text.
    return {};
}

std::optional<MethodRef> storedMethodFromText(const QString& text)
{
    // The first colon splits the text: "Own:A:B" gives colon 3, source "Own" and title "A:B"; a
    // colon at 0 or at the end means no source or no title.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0 || colon + 1 == text.size())
        return std::nullopt;
    const QStringView name = QStringView(text).left(colon);
    for (const auto& [source, sourceName] : SourceNames)
        if (name == sourceName)
            return MethodRef{source, text.mid(colon + 1)};
    return std::nullopt;
}

} // namespace tellaby
