#pragma once

#include <QString>

#include <cstdint>

struct zip;
struct zip_file;

namespace tellaby {

// One member of a zip archive, read from the start in pieces: the archive's first file
// whose name ends in a given suffix. A thin owner of libzip's handles.
class ZipEntry {
public:
    ZipEntry() = default;
    ~ZipEntry();
    ZipEntry(const ZipEntry&) = delete;
    ZipEntry& operator=(const ZipEntry&) = delete;

    // The file name libzip is loaded by when the first zip is opened: the SONAME of the
    // library the build found with libzip's headers ("libzip.so.4").
    static QString libraryName();

    enum class OpenResult { Opened, NoSuchEntry, Failed };
    // Opens Path as a zip archive and its first member whose name ends in Suffix,
    // case-insensitively. On Failed, errorString() says why in libzip's words.
    OpenResult open(const QString& path, const QString& suffix);
    // The member's size once expanded, as the archive's directory states it.
    std::int64_t size() const { return m_size; }
    QString entryName() const { return m_entryName; }
    // Reads up to Capacity bytes into Buffer: the count read, 0 at the end, -1 on error.
    std::int64_t read(char* buffer, std::int64_t capacity);
    QString errorString() const { return m_error; }

private:
    void close();

    zip* m_archive = nullptr;
    zip_file* m_file = nullptr;
    std::int64_t m_size = 0;
    QString m_entryName;
    QString m_error;
};

} // namespace tellaby
