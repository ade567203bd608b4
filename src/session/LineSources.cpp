/*
 * Turns methods into LineSources from two places: the methods file's table, reached by index, and
 * a method database, reached by reference when one is set. Built-in Plain Hunt is recognised from
 * its title and needs no database. Course lengths are built into scratch rows and a workspace kept
 * as members, so repeated queries reuse them.
 */
#include "session/LineSources.h"

#include "engine/Course.h"
#include "library/PlainHunt.h"
#include "store/MethodDatabase.h"

namespace tellaby {

LineSources::LineSources() : m_methods(std::make_unique<MethodTable>()) {}

LineSources::~LineSources() = default;

LoadResult LineSources::loadMethodsFile(const std::filesystem::path& folder)
{
    const LoadResult result = loadMethods(folder, *m_methods);
    // A failed load leaves the recorded count as it was.
    if (result.loaded)
        m_fileCount = result.count;
    return result;
}

const Method& LineSources::fileMethod(int index) const
{
    // Index is used directly as a position, so it must lie within the loaded table.
    return (*m_methods)[static_cast<std::size_t>(index)];
}

QString LineSources::fileTitle(int index) const
{
    const std::string& name = fileMethod(index).name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

LineSource LineSources::fileSource(int index) const
{
    return LineSource::fromMethodsFile(fileMethod(index));
}

int LineSources::fileCourseChanges(int index) const
{
    const Method& m = fileMethod(index);
    // 0 when the course cannot be built.
    return buildMethodsFileCourse(m.notation, m.bells, m_courseRows, nullptr, nullptr, &m_workspace)
                   .ok()
               ? m_courseRows.changes
               : 0;
}

MethodCallTexts LineSources::ownCalls(const MethodRef& ref) const
{
    // Without a database, empty texts, meaning the default calls.
    return m_database != nullptr ? m_database->calls(ref) : MethodCallTexts{};
}

std::optional<LineSource> LineSources::storedSource(const MethodRef& ref) const
{
    // The built-in methods need no database.
    if (ref.source == MethodSource::BuiltIn) {
        const int stage = plainHuntStageOf(ref.title.toStdString());
        // A title that is no Plain Hunt title gives no source.
        if (stage <= 0)
            return std::nullopt;
        return LineSource::fromPlainHunt(stage);
    }
    std::optional<StoredMethod> method =
        m_database != nullptr ? m_database->method(ref) : std::nullopt;
    if (!method)
        return std::nullopt;
    return LineSource::fromStored(*method);
}

} // namespace tellaby
