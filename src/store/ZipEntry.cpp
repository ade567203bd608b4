#include "ZipEntry.h"

#include <zip.h>

#include "platform/SharedLibrary.h"

#include <QFile>

namespace tellaby {

namespace {

// libzip is loaded when the first zip is opened, not when the program starts: Debian's
// libzip links OpenSSL's libcrypto, whose loading costs every start of the game about
// 1.4 MiB and a few milliseconds, though most starts never open a zip.
struct LibZip {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_get_num_entries) numEntries = nullptr;
    decltype(&zip_stat_init) statInit = nullptr;
    decltype(&zip_stat_index) statIndex = nullptr;
    decltype(&zip_fopen_index) fopenIndex = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_get_error) getError = nullptr;
    decltype(&zip_file_get_error) fileGetError = nullptr;
    decltype(&zip_error_init_with_code) errorInitWithCode = nullptr;
    decltype(&zip_error_strerror) errorText = nullptr;
    decltype(&zip_error_fini) errorFini = nullptr;
    QString problem; // empty once every function is there
};

LibZip findLibZip(const SharedLibrary& library)
{
    LibZip z;
    const QString name = QString::fromStdString(library.file());
    if (!library.isLoaded()) {
        z.problem = QStringLiteral("the zip library (%1) is not installed; "
                                   "unzip the file and give its .xml instead")
                        .arg(name);
        return z;
    }
    const bool all =
        library.resolve("zip_open", z.open) &&
        library.resolve("zip_get_num_entries", z.numEntries) &&
        library.resolve("zip_stat_init", z.statInit) &&
        library.resolve("zip_stat_index", z.statIndex) &&
        library.resolve("zip_fopen_index", z.fopenIndex) && library.resolve("zip_fread", z.fread) &&
        library.resolve("zip_fclose", z.fclose) && library.resolve("zip_discard", z.discard) &&
        library.resolve("zip_get_error", z.getError) &&
        library.resolve("zip_file_get_error", z.fileGetError) &&
        library.resolve("zip_error_init_with_code", z.errorInitWithCode) &&
        library.resolve("zip_error_strerror", z.errorText) &&
        library.resolve("zip_error_fini", z.errorFini);
    if (!all)
        z.problem = QStringLiteral("the zip library (%1) lacks functions Tellaby needs").arg(name);
    return z;
}

const LibZip& libZip()
{
    static const LibZip& z =
        SharedLibrary::functions<LibZip>(ZipEntry::libraryName().toStdString(), findLibZip);
    return z;
}

QString zipErrorText(int code)
{
    const LibZip& z = libZip();
    zip_error_t error;
    z.errorInitWithCode(&error, code);
    QString text = QString::fromUtf8(z.errorText(&error));
    z.errorFini(&error);
    return text;
}

QString zipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(libZip().errorText(error));
}

} // namespace

QString ZipEntry::libraryName()
{
    // The SONAME of the libzip whose headers this file was built with, read by CMake.
    return QStringLiteral(TELLABY_LIBZIP_SONAME);
}

ZipEntry::~ZipEntry()
{
    close();
}

void ZipEntry::close()
{
    if (m_file != nullptr)
        libZip().fclose(m_file);
    m_file = nullptr;
    if (m_archive != nullptr)
        libZip().discard(m_archive); // read only: nothing to write back
    m_archive = nullptr;
}

ZipEntry::OpenResult ZipEntry::open(const QString& path, const QString& suffix)
{
    close();
    m_error.clear();
    m_size = 0;
    m_entryName.clear();

    const LibZip& z = libZip();
    if (!z.problem.isEmpty()) {
        m_error = z.problem;
        return OpenResult::Failed;
    }
    int code = 0;
    // ZIP_CHECKCONS: a damaged or cut-off archive is refused here rather than half read.
    m_archive = z.open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (m_archive == nullptr) {
        m_error = zipErrorText(code);
        return OpenResult::Failed;
    }
    const zip_int64_t count = z.numEntries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        z.statInit(&stat);
        if (z.statIndex(m_archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0)
            continue;
        // Names are UTF-8 in archives that say so and in practice; a name that is not
        // decodes with replacement characters and simply does not match.
        const QString name = QString::fromUtf8(stat.name);
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        m_file = z.fopenIndex(m_archive, static_cast<zip_uint64_t>(i), 0);
        if (m_file == nullptr) {
            m_error = zipErrorText(z.getError(m_archive));
            return OpenResult::Failed;
        }
        m_entryName = name;
        m_size = (stat.valid & ZIP_STAT_SIZE) != 0 ? static_cast<std::int64_t>(stat.size) : 0;
        return OpenResult::Opened;
    }
    return OpenResult::NoSuchEntry;
}

std::int64_t ZipEntry::read(char* buffer, std::int64_t capacity)
{
    if (m_file == nullptr)
        return -1;
    const zip_int64_t n = libZip().fread(m_file, buffer, static_cast<zip_uint64_t>(capacity));
    if (n < 0) {
        m_error = zipErrorText(libZip().fileGetError(m_file));
        return -1;
    }
    return n;
}

} // namespace tellaby
