// Reads arbitrary bytes as the methods library, as they are (the reader tells a zip by its
// first bytes) and again stored inside a zip archive: each read delivers records or ends
// with one message, nothing else.
#include "FuzzFolder.h"
#include "store/LibraryReader.h"

#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tellaby;

QTemporaryDir* dir = nullptr;
QString plainPath;
QString zipPath;

[[noreturn]] void stop(const char* why)
{
    std::fprintf(stderr, "fuzz_library_reader: %s\n", why);
    std::abort();
}

void writeFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size))
        stop("cannot write the input file");
}

// The input as the one member of a zip, stored rather than deflated: quicker, and the
// reader sees the same bytes either way.
void writeZip(const QString& path, const std::uint8_t* data, std::size_t size)
{
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
        stop("cannot create the zip file");
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(archive, "CCCBR_methods.xml", source, 0);
    if (index < 0 ||
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0 ||
        zip_close(archive) != 0)
        stop("cannot write the zip file");
}

void readOnce(const QString& path)
{
    LibraryReader reader;
    int records = 0;
    const bool ok = reader.read(path, [&](const LibraryRecord& r) {
        ++records;
        // The reader keeps each text bounded, whatever the input holds.
        if (r.title.size() > 64 * 1024 + 1 || r.notation.size() > 64 * 1024 + 1)
            stop("a record's text is not bounded");
        return true;
    });
    if (ok != reader.errorString().isEmpty())
        stop("a read must succeed without a message or fail with one");
    if (reader.cancelled())
        stop("nothing cancelled this read");
    if (!ok && reader.errorString().contains(u'\n'))
        stop("a message is one line");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    dir = new QTemporaryDir(
        QString::fromStdString((fuzz::workFolderBase() / "tellaby-fuzz-library-XXXXXX").string()));
    if (!dir->isValid())
        stop("cannot create a temporary folder");
    plainPath = dir->filePath(QStringLiteral("input"));
    zipPath = dir->filePath(QStringLiteral("input.zip"));
    std::atexit([] { delete dir; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    writeFile(plainPath, data, size);
    readOnce(plainPath);
    writeZip(zipPath, data, size);
    readOnce(zipPath);
    return 0;
}
