/*
 * Reads the methods library, either a zip member or a plain XML file, in 64 KiB chunks. Each chunk
 * passes through BoundedXmlFilter into a QXmlStreamReader with namespace processing on. Parser
 * keeps the state between chunks: a stack of the open elements it uses, a skip depth for those it
 * passes over, the open field's text, and the properties of the current method set and method. At
 * each method's end tag it lays the method's own classification and stage over its set's and hands
 * the record to the caller's handler. read() turns each way of failing into one sentence through
 * fail() and tells a cancel apart from an error.
 */
#include "LibraryReader.h"

#include "store/BoundedXmlFilter.h"
#include "store/ZipEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace tellaby {

namespace {

// A name from the file, quoted in a message: never more than a few dozen characters.
QString quoted(QStringView name)
{
    constexpr qsizetype Most = 40;
    // Example: a 50-character name becomes its first 40 characters and an ellipsis; one of 40 or
    // fewer is kept whole.
    return name.size() <= Most ? name.toString() : name.left(Most).toString() + u'\u2026';
}

// Bytes asked of the source at each pass of read()'s loop, which also calls the progress handler
// once per pass.
constexpr qint64 ChunkBytes = 64 * 1024;
// Shared by the parser, which meets a DTD token, and by refusal(), which words the filter's
// DocumentType outcome, so both read alike.
const QString DocumentTypeRefused =
    QStringLiteral("it declares a document type, which the library never does; it was not read");
// No value the game uses comes near this; a longer text is kept only this far, still
// too long to pass the importer's checks, so that a huge element cannot fill memory.
constexpr qsizetype MaxFieldChars = 64 * 1024;

// Where the bytes of the XML come from: a member of a zip archive, or the file itself.
class XmlSource {
public:
    virtual ~XmlSource() = default;
    virtual qint64 read(char* buffer, qint64 capacity) = 0; // -1 on error
    virtual QString errorString() const = 0;
};

// Owns its ZipEntry, so the entry stays open for as long as read() holds the source.
class ZipSource : public XmlSource {
public:
    ZipEntry entry;
    qint64 read(char* buffer, qint64 capacity) override { return entry.read(buffer, capacity); }
    QString errorString() const override { return entry.errorString(); }
};

// Owns its QFile, which read() opens afresh after the probe is closed.
class FileSource : public XmlSource {
public:
    QFile file;
    qint64 read(char* buffer, qint64 capacity) override { return file.read(buffer, capacity); }
    QString errorString() const override { return file.errorString(); }
};

bool isZipMagic(const QByteArray& head)
{
    // A local file header, or the end record of an empty archive.
    return head.startsWith(QByteArrayLiteral("PK\x03\x04")) ||
           head.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

// Whether the first bytes can start an XML document: a byte order mark, or optional
// white space and then '<', with no NUL byte (which only binary files and UTF-16 hold).
bool looksLikeXml(const QByteArray& head)
{
    // Either byte order mark is taken as XML at once, before the NUL test, since text with such a
    // mark may hold NUL bytes.
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return true;
    // The three-byte mark is passed over before the white space is skipped.
    qsizetype i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < head.size() &&
           (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    // A head of white space alone, or any other first character, is refused; the NUL test covers
    // every byte of the head, not only those before '<'.
    return i < head.size() && head[i] == '<' && !head.contains('\0');
}

// Why the filter stopped, in the words of the reader's other messages.
QString refusal(BoundedXmlFilter::Outcome outcome)
{
    // DocumentType breaks out to the sentence the parser uses for a DTD token; Ok gives an empty
    // string, which read() never asks for, since it calls this only after a refusal.
    switch (outcome) {
    case BoundedXmlFilter::Outcome::DocumentType:
        break;
    case BoundedXmlFilter::Outcome::LongTag:
        return QStringLiteral("it holds a tag of more than %1 characters, which the library "
                              "never does")
            .arg(BoundedXmlFilter::MaxTagUnits);
    case BoundedXmlFilter::Outcome::DeepNesting:
        return QStringLiteral("its elements nest more than %1 deep, which the library never does")
            .arg(BoundedXmlFilter::MaxDepth);
    case BoundedXmlFilter::Outcome::Ok:
        return {};
    }
    return DocumentTypeRefused;
}

bool isTrue(QStringView value)
{
    // Only the two true forms, with white space around them, count; anything else, an absent
    // attribute included, is false.
    return value.trimmed() == u"true" || value.trimmed() == u"1";
}

// The values a method set's properties or a method may give.
struct Properties {
    // hasClassification and hasStage tell an element that was present but empty from one that was
    // absent, so a method's own empty element still overrides its set's.
    bool hasClassification = false;
    QString classification;
    bool little = false;
    bool differential = false;
    bool plain = false;
    bool trebleDodging = false;
    bool hasStage = false;
    int stage = 0;
};

// Field stands for any of the five fields, and m_field says which; fields never nest, since any
// element inside one is skipped.
enum class Context { Collection, MethodSet, SetProperties, Method, Field };
enum class Field { Classification, Stage, Name, Title, Notation };

// The reading state between chunks: which elements are open, and the method being read.
class Parser {
public:
    // NeedData means the data so far is used up with no decision yet; each other step ends the
    // read.
    enum class Step { NeedData, Done, Cancelled, Failed };

    Parser(QXmlStreamReader& xml, const LibraryReader::RecordHandler& onRecord)
        : m_xml(xml), m_onRecord(onRecord)
    {
    }

    // Reads the tokens that the data given so far holds.
    Step run();
    QString problem() const { return m_problem; }
    bool rootClosed() const { return m_rootClosed; }

private:
    Step startElement();
    void endElement();
    bool deliverMethod();
    Step failWith(const QString& problem)
    {
        m_problem = problem;
        return Step::Failed;
    }

    QXmlStreamReader& m_xml;
    // A reference: the handler must outlive the parser, as read()'s parameter does.
    const LibraryReader::RecordHandler& m_onRecord;
    std::vector<Context> m_open;
    int m_skipDepth = 0; // open elements inside one the reader does not use
    // Meaningful only while a Field context is on the stack.
    Field m_field = Field::Title;
    // The open field's text, never more than MaxFieldChars + 1 characters.
    QString m_text;
    // m_set holds the current method set's properties and m_own the current method's, each reset
    // at its element's start.
    Properties m_set;
    Properties m_own;
    // Reset at each method element and filled by its fields as they close.
    LibraryRecord m_method;
    bool m_rootClosed = false;
    QString m_problem;
};

Parser::Step Parser::run()
{
    while (true) {
        // Once the data added so far runs out mid-document, the reader reports
        // PrematureEndOfDocumentError and reads on after more data is added.
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        switch (token) {
        case QXmlStreamReader::Invalid:
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                return Step::NeedData;
            return Step::Failed; // the caller words the reader's error
        case QXmlStreamReader::DTD:
            return failWith(DocumentTypeRefused);
        case QXmlStreamReader::EntityReference:
            return failWith(QStringLiteral("it uses the entity &%1;, which the library never does")
                                .arg(quoted(m_xml.name())));
        case QXmlStreamReader::StartElement: {
            const Step step = startElement();
            // Anything but NeedData is a refused root element.
            if (step != Step::NeedData)
                return step;
            break;
        }
        case QXmlStreamReader::EndElement:
            // An end tag inside a skipped element only unwinds the skip count; the context stack
            // is left as it was.
            if (m_skipDepth > 0) {
                --m_skipDepth;
                break;
            }
            // The method is delivered before its context is popped; a false from the handler ends
            // the read as cancelled at this method, and nothing after it is read.
            if (!m_open.empty() && m_open.back() == Context::Method && !deliverMethod())
                return Step::Cancelled;
            endElement();
            break;
        case QXmlStreamReader::Characters:
            // Text counts only directly inside an open field. Example: with 65,530 characters held
            // and a token of 100, only 7 are appended, making 65,537, still too long for the
            // importer; once the text is over the limit, later tokens are dropped.
            if (m_skipDepth == 0 && !m_open.empty() && m_open.back() == Context::Field &&
                m_text.size() <= MaxFieldChars)
                m_text.append(m_xml.text().left(MaxFieldChars + 1 - m_text.size()));
            break;
        case QXmlStreamReader::EndDocument:
            // m_rootClosed is set only when the collection element itself closes, so ending any
            // other way is refused.
            return m_rootClosed ? Step::Done
                                : failWith(QStringLiteral("it holds no library of methods"));
        default: // the declaration, comments, processing instructions
            break;
        }
    }
}

Parser::Step Parser::startElement()
{
    // Every start tag inside a skipped element deepens the skip, whatever its name or namespace,
    // so that run() matches its end tag.
    if (m_skipDepth > 0) {
        ++m_skipDepth;
        return Step::NeedData;
    }
    const QStringView name = m_xml.name();
    // With namespace processing, name() is the local name and the URI is compared apart from it,
    // so any prefix bound to the library's namespace is accepted.
    const bool ours = m_xml.namespaceUri() == QLatin1String(LibraryReader::Namespace);
    if (m_open.empty()) {
        if (name != u"collection")
            return failWith(QStringLiteral("its XML starts with <%1> instead of <collection>")
                                .arg(quoted(m_xml.qualifiedName())));
        if (!ours)
            return failWith(QStringLiteral("its <collection> is not in the methods library's "
                                           "namespace"));
        m_open.push_back(Context::Collection);
        return Step::NeedData;
    }
    const Context parent = m_open.back();
    // The text starts empty at each opening; endElement() stores the value when the field closes.
    auto openField = [this](Field field) {
        m_field = field;
        m_text.clear();
        m_open.push_back(Context::Field);
    };
    // Each branch checks the parent, so an element is used only where the library puts it: a title
    // under properties, for example, is skipped whole.
    if (ours && parent == Context::Collection && name == u"methodSet") {
        // Each set starts with no properties, so one set's stage or classification never carries
        // into the next.
        m_set = Properties{};
        m_open.push_back(Context::MethodSet);
    } else if (ours && parent == Context::MethodSet && name == u"properties") {
        m_open.push_back(Context::SetProperties);
    } else if (ours && parent == Context::MethodSet && name == u"method") {
        m_own = Properties{};
        m_method = LibraryRecord{};
        // An absent id attribute leaves the id empty.
        m_method.id = m_xml.attributes().value(QLatin1String("id")).toString();
        m_open.push_back(Context::Method);
    } else if (ours && (parent == Context::SetProperties || parent == Context::Method) &&
               name == u"classification") {
        Properties& target = parent == Context::Method ? m_own : m_set;
        const QXmlStreamAttributes attributes = m_xml.attributes();
        // All four flags are set anew at each classification element, so a method's own element
        // replaces all of its set's flags, not only the ones it names.
        target.little = isTrue(attributes.value(QLatin1String("little")));
        target.differential = isTrue(attributes.value(QLatin1String("differential")));
        target.plain = isTrue(attributes.value(QLatin1String("plain")));
        target.trebleDodging = isTrue(attributes.value(QLatin1String("trebleDodging")));
        openField(Field::Classification);
    } else if (ours && (parent == Context::SetProperties || parent == Context::Method) &&
               name == u"stage") {
        openField(Field::Stage);
    } else if (ours && parent == Context::Method && name == u"name") {
        openField(Field::Name);
    } else if (ours && parent == Context::Method && name == u"title") {
        openField(Field::Title);
    } else if (ours && parent == Context::Method && name == u"notation") {
        openField(Field::Notation);
    } else {
        // Anything else, at any depth and whatever it holds, is passed over whole.
        m_skipDepth = 1;
    }
    return Step::NeedData;
}

void Parser::endElement()
{
    // The stack is never empty here: the XML reader pairs every end tag with a start tag, and each
    // start tag outside a skip either pushed a context or began a skip.
    const Context closing = m_open.back();
    m_open.pop_back();
    if (closing == Context::Collection) {
        m_rootClosed = true;
        return;
    }
    if (closing != Context::Field)
        return;
    // A field is always opened under another context, so one is left after the pop: Method for
    // name, title and notation, and Method or SetProperties for classification and stage.
    const Context owner = m_open.back();
    Properties& target = owner == Context::Method ? m_own : m_set;
    // Trimmed, so white space around a value counts for nothing, and text of white space alone is
    // an empty value.
    const QString value = m_text.trimmed();
    switch (m_field) {
    case Field::Classification:
        target.hasClassification = true;
        target.classification = value;
        break;
    case Field::Stage: {
        target.hasStage = true;
        bool ok = false;
        const int stage = value.toInt(&ok);
        // Example: "8" gives 8, while "", "eight", "0" and "-3" all give 0, the record's mark of
        // no stage.
        target.stage = ok && stage > 0 ? stage : 0;
        break;
    }
    // A repeated field keeps its last value.
    case Field::Name:
        m_method.name = value;
        break;
    case Field::Title:
        m_method.title = value;
        break;
    case Field::Notation:
        m_method.notation = value;
        break;
    }
}

bool Parser::deliverMethod()
{
    // The classification and its four flags come together from one source, the method's own when
    // it gave a classification element and otherwise its set's, never a mix.
    const Properties& classSource = m_own.hasClassification ? m_own : m_set;
    m_method.classification = classSource.classification;
    m_method.little = classSource.little;
    m_method.differential = classSource.differential;
    m_method.plain = classSource.plain;
    m_method.trebleDodging = classSource.trebleDodging;
    // The stage is chosen on its own, so a method may take its set's classification and still give
    // its own stage.
    m_method.stage = m_own.hasStage ? m_own.stage : m_set.stage;
    // m_method is reset at the next method element, so the handler must copy whatever it keeps.
    return m_onRecord(m_method);
}

} // namespace

bool LibraryReader::fail(const QString& path, const QString& why)
{
    // Only the file's name, not its folder, goes in the message, and the full stop after why is
    // added here.
    m_error = QStringLiteral("%1 is not the Central Council's methods library: %2.")
                  .arg(QFileInfo(path).fileName(), why);
    // One line, whatever names from the file (or Qt's words about them) it quotes.
    for (QChar& c : m_error)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    return false;
}

bool LibraryReader::read(const QString& path, const RecordHandler& onRecord,
                         const ProgressHandler& onProgress)
{
    // Both are reset, so a reader used twice reports only its latest read.
    m_error.clear();
    m_cancelled = false;

    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot open %1: %2.")
                      .arg(QFileInfo(path).fileName(), probe.errorString());
        return false;
    }
    // At most the first 512 bytes decide the kind of file.
    const QByteArray head = probe.read(512);
    if (head.isEmpty())
        return fail(path, QStringLiteral("the file is empty"));

    // IEC units with no decimals, so the default limit reads as 64 MiB.
    const QString maxSize =
        QLocale(QLocale::English).formattedDataSize(m_maxXmlBytes, 0, QLocale::DataSizeIecFormat);
    std::unique_ptr<XmlSource> source;
    qint64 total = 0;
    if (isZipMagic(head)) {
        probe.close();
        auto zip = std::make_unique<ZipSource>();
        // Each result of opening has its own sentence; only Opened goes on.
        switch (zip->entry.open(path, QStringLiteral(".xml"))) {
        case ZipEntry::OpenResult::Failed:
            return fail(path, QStringLiteral("the zip file is damaged or incomplete (%1)")
                                  .arg(zip->entry.errorString()));
        case ZipEntry::OpenResult::NoSuchEntry:
            return fail(path, QStringLiteral("the zip file holds no .xml file"));
        case ZipEntry::OpenResult::Opened:
            break;
        }
        // The entry's reported size is checked now; the bytes actually read are counted again
        // below against the same limit.
        total = zip->entry.size();
        if (total > m_maxXmlBytes)
            return fail(path, QStringLiteral("the XML inside it is larger than %1").arg(maxSize));
        source = std::move(zip);
    } else {
        if (!looksLikeXml(head))
            return fail(path, QStringLiteral("it is neither a zip file nor an XML file"));
        // For a plain file the total is its size, checked before any parsing.
        total = probe.size();
        if (total > m_maxXmlBytes)
            return fail(path, QStringLiteral("it is larger than %1").arg(maxSize));
        probe.close();
        auto file = std::make_unique<FileSource>();
        // A fresh QFile reads from the start, so the probe's bytes are read again.
        file->file.setFileName(path);
        if (!file->file.open(QIODevice::ReadOnly))
            return fail(path,
                        QStringLiteral("it cannot be read (%1)").arg(file->file.errorString()));
        source = std::move(file);
    }

    QXmlStreamReader xml;
    xml.setNamespaceProcessing(true);
    // The parser holds references to xml and onRecord, both of which outlive it in this function.
    Parser parser(xml, onRecord);
    // Between the file and the XML reader: whatever the file holds, the reader's tokens
    // stay small, so that reading is linear in the file's size and memory stays bounded.
    BoundedXmlFilter filter;
    QByteArray filtered;
    std::array<char, ChunkBytes> buffer;
    qint64 done = 0;
    bool atEnd = false;
    while (true) {
        BoundedXmlFilter::Outcome refused = BoundedXmlFilter::Outcome::Ok;
        if (!atEnd) {
            const qint64 n = source->read(buffer.data(), ChunkBytes);
            if (n < 0)
                return fail(path,
                            QStringLiteral("it cannot be read (%1)").arg(source->errorString()));
            // filtered holds only the output of this pass.
            filtered.clear();
            if (n == 0) {
                atEnd = true;
                // A zero-byte read is the end, and finish() gives the filter's last output.
                filter.finish(filtered);
            } else {
                done += n;
                // Counting the bytes actually read keeps the limit whatever total the source gave.
                if (done > m_maxXmlBytes)
                    return fail(path, QStringLiteral("its XML is larger than %1").arg(maxSize));
                refused = filter.filter(buffer.data(), n, filtered);
            }
            xml.addData(filtered);
        }
        // The parser reads every token the data now holds, delivering methods as it goes.
        Parser::Step step = parser.run();
        // What came before the filter's refusal speaks first.
        if (refused != BoundedXmlFilter::Outcome::Ok && step != Parser::Step::Failed &&
            step != Parser::Step::Cancelled)
            return fail(path, refusal(refused));
        // Once the root has closed, only comments may follow; the reader waits for them.
        if (atEnd && step == Parser::Step::NeedData && parser.rootClosed())
            step = Parser::Step::Done;
        if (step == Parser::Step::Done) {
            if (onProgress)
                onProgress(done, std::max(total, done));
            return true;
        }
        if (step == Parser::Step::Cancelled) {
            // The handler refused a record, so no error is set and errorString() stays empty.
            m_cancelled = true;
            return false;
        }
        if (step == Parser::Step::Failed) {
            // The parser's own sentence, about the root, a DTD or an entity, is used before the
            // XML reader's words.
            if (!parser.problem().isEmpty())
                return fail(path, parser.problem());
            QString detail = xml.errorString();
            // fail() adds a full stop after the bracket, so one at the end of the XML reader's
            // message is dropped.
            if (detail.endsWith(u'.'))
                detail.chop(1);
            return fail(path, QStringLiteral("its XML is not well formed at line %1 (%2)")
                                  .arg(xml.lineNumber())
                                  .arg(detail));
        }
        // The data is used up while the parser still wants more and the root is open: the file
        // stops inside the library.
        if (atEnd)
            return fail(path, QStringLiteral("it ends before the library does: the file is cut "
                                             "short"));
        // A false from the progress handler cancels between chunks.
        if (onProgress && !onProgress(done, std::max(total, done))) {
            m_cancelled = true;
            return false;
        }
    }
}

} // namespace tellaby
