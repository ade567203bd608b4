/*
 * Test helpers that find and read the library fixture, write files and zip archives, and build
 * Council-schema XML. libraryXml wraps elements made by methodXml, and writeZip packs such bytes,
 * so a test can give the same library as XML or as a zip. Every failure throws std::runtime_error.
 */
#include "StoreFixture.h"

#include <zip.h>

#include <QFile>

#include <stdexcept>

namespace tellaby::test {

QString fixtureXmlPath()
{
    // The folder comes from the TELLABY_STORE_DATA macro and is joined to the file name by literal
    // concatenation at compile time.
    return QStringLiteral(TELLABY_STORE_DATA "/library-fixture.xml");
}

QByteArray fixtureXml()
{
    return readBytes(fixtureXmlPath());
}

void writeZip(const QString& path, const std::vector<std::pair<std::string, QByteArray>>& members)
{
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
        throw std::runtime_error("cannot create the zip file");
    for (const auto& [name, bytes] : members) {
        // libzip reads the buffer when the archive is closed; the bytes outlive that.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(),
                                                 static_cast<zip_uint64_t>(bytes.size()), 0);
        // If the add fails, the source was never handed to the archive, so it is freed here before
        // the archive is dropped.
        if (source == nullptr ||
            zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add to the zip file");
        }
    }
    // When zip_close fails, the archive is left open, so it is discarded before throwing.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write the zip file");
    }
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write fails just as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

QByteArray libraryXml(const QByteArray& methods, int stage)
{
    // For example, libraryXml(methodXml("Original Minor", "-16"), 6) gives one methodSet whose
    // stage is 6 and which holds that one method.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<collection xmlns=\"http://www.cccbr.org.uk/methods/schemas/2007/05/methods\">\n"
           "<methodSet><properties><stage>" +
           QByteArray::number(stage) + "</stage></properties>\n" + methods +
           "</methodSet>\n</collection>\n";
}

QByteArray methodXml(const QByteArray& title, const QByteArray& notation)
{
    return "<method><title>" + title + "</title><notation>" + notation + "</notation></method>\n";
}

} // namespace tellaby::test
