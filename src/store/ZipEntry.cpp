#include "ZipEntry.h"

#include <zip.h>

#include <QFile>

namespace tellaby {

namespace {

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString zipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

ZipEntry::~ZipEntry()
{
    close();
}

void ZipEntry::close()
{
    if (m_file != nullptr)
        zip_fclose(m_file);
    m_file = nullptr;
    if (m_archive != nullptr)
        zip_discard(m_archive); // read only: nothing to write back
    m_archive = nullptr;
}

ZipEntry::OpenResult ZipEntry::open(const QString& path, const QString& suffix)
{
    close();
    m_error.clear();
    m_size = 0;
    m_entryName.clear();

    int code = 0;
    // ZIP_CHECKCONS: a damaged or cut-off archive is refused here rather than half read.
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (m_archive == nullptr) {
        m_error = zipErrorText(code);
        return OpenResult::Failed;
    }
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0)
            continue;
        // Names are UTF-8 in archives that say so and in practice; a name that is not
        // decodes with replacement characters and simply does not match.
        const QString name = QString::fromUtf8(stat.name);
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        m_file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(i), 0);
        if (m_file == nullptr) {
            m_error = zipErrorText(zip_get_error(m_archive));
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
    const zip_int64_t n = zip_fread(m_file, buffer, static_cast<zip_uint64_t>(capacity));
    if (n < 0) {
        m_error = zipErrorText(zip_file_get_error(m_file));
        return -1;
    }
    return n;
}

} // namespace tellaby
