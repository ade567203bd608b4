#pragma once

#include "engine/PlainCourse.h"
#include "library/Method.h"
#include "library/MethodsFile.h"
#include "session/LineSource.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <optional>

namespace tellaby {

class MethodDatabase;

// The methods the game can trace: the methods file's, read once, the library's and the
// ringer's own through the database (when there is one), and the built-in plain hunts. Each is
// handed out as the LineSource of a line; the ringer's own calls for it are read when a touch needs
// them.
class LineSources {
public:
    LineSources();
    ~LineSources();

    // Loads the methods file in Folder (loadMethods: written or replaced when it must be).
    // A result that did not load leaves the methods read before.
    LoadResult loadMethodsFile(const std::filesystem::path& folder);
    int fileMethodCount() const { return m_fileCount; }
    const Method& fileMethod(int index) const;
    QString fileTitle(int index) const;
    LineSource fileSource(int index) const;
    // The changes of a methods-file method's plain course, 0 when it does not build.
    int fileCourseChanges(int index) const;

    // The database of the library and own methods; null for none. Not owned.
    void setDatabase(MethodDatabase* database) { m_database = database; }
    MethodDatabase* database() const { return m_database; }
    // A library, own or built-in method, or nothing when it is no longer there.
    std::optional<LineSource> storedSource(const MethodRef& ref) const;
    // The ringer's own bob and single for a method; empty without a database.
    MethodCallTexts ownCalls(const MethodRef& ref) const;

private:
    std::unique_ptr<MethodTable> m_methods;
    int m_fileCount = 0;
    MethodDatabase* m_database = nullptr;
    // A methods-file course built to be counted, and its scratch: kept, so that counting
    // every method of the file allocates once.
    mutable RowBlock m_courseRows;
    mutable BuildWorkspace m_workspace;
};

} // namespace tellaby
