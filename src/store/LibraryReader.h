#pragma once

#include "store/LibraryRecord.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace tellaby {

// Reads the Central Council's methods library, zipped or as plain XML, and hands each
// method to a callback as it is read. The file is streamed: never held whole in memory,
// and read in a time linear in its size, whatever it holds (BoundedXmlFilter).
// Anything that is not the library, or is damaged, ends the read with one message in the
// program's own words. Document type declarations and entity references are refused, so
// that no file can make the reader expand entities or fetch anything.
class LibraryReader {
public:
    // Return false to stop reading (the read then reports cancelled()).
    using RecordHandler = std::function<bool(const LibraryRecord&)>;
    // Bytes read so far and the total: of the XML inside a zip, or of a plain XML file.
    using ProgressHandler = std::function<bool(qint64 done, qint64 total)>;

    static constexpr const char* Namespace =
        "http://www.cccbr.org.uk/methods/schemas/2007/05/methods";
    // The library is some 4.4 MB of XML (23,796 methods); anything past this, room for
    // many times as many methods, is not the library.
    static constexpr qint64 MaxXmlBytes = qint64{64} * 1024 * 1024;

    // True when every method was delivered; false on an error or when cancelled.
    bool read(const QString& path, const RecordHandler& onRecord,
              const ProgressHandler& onProgress = {});

    // A lower limit than MaxXmlBytes, for tests of the limit.
    void setMaxXmlBytes(qint64 bytes) { m_maxXmlBytes = bytes; }

    bool cancelled() const { return m_cancelled; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& path, const QString& why);

    QString m_error;
    qint64 m_maxXmlBytes = MaxXmlBytes;
    bool m_cancelled = false;
};

} // namespace tellaby
