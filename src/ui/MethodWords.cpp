/*
 * Turns stages and method sources into the words shown to the ringer. The MethodSource overload
 * maps each of its values onto the FindEntry source of the same meaning, so both kinds of source
 * share one set of translated words.
 */
#include "MethodWords.h"

#include "engine/PlaceNotation.h"

#include <QCoreApplication>

namespace tellaby {

QString stageWords(int stage)
{
    // A stage with no name gives an empty view, and the bare number is shown instead: stage 2
    // gives "2".
    const std::string_view name = stageName(stage);
    return name.empty() ? QString::number(stage)
                        : QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString sourceWords(FindEntry::Source source)
{
    switch (source) {
    case FindEntry::MethodsFile:
        return QCoreApplication::translate("MethodWords", "methods file");
    case FindEntry::Library:
        return QCoreApplication::translate("MethodWords", "library");
    case FindEntry::Own:
        return QCoreApplication::translate("MethodWords", "yours");
    case FindEntry::BuiltIn:
        return QCoreApplication::translate("MethodWords", "built in");
    }
    // Reached only for a value outside the enumerators, which gives an empty string.
    return {};
}

QString sourceWords(MethodSource source)
{
    switch (source) {
    case MethodSource::File:
        return sourceWords(FindEntry::MethodsFile);
    case MethodSource::Library:
        return sourceWords(FindEntry::Library);
    case MethodSource::Own:
        return sourceWords(FindEntry::Own);
    case MethodSource::BuiltIn:
        return sourceWords(FindEntry::BuiltIn);
    }
    return {};
}

QString titleWithSource(const QString& title, const QString& source)
{
    return QStringLiteral("%1 (%2)").arg(title, source);
}

} // namespace tellaby
