/*
 * Passes an XML byte stream through a small state machine so that QXmlStreamReader only ever sees
 * tokens of bounded size. filter() first tells UTF-16 from one-byte encodings, then sends each
 * unit to unit(), which switches on the current state and hands anything starting with '<' to
 * markup() until its kind is known. For one-byte documents, passOver() copies long runs that need
 * no decision in one step. State, including a byte split between two chunks, carries across
 * filter() calls, and finish() must come last to release whatever is still held.
 */
#include "BoundedXmlFilter.h"

#include <algorithm>
#include <string_view>

namespace tellaby {

namespace {

// A unit that continues a character begun before it: no piece may start there.
bool continues(char16_t c, int width)
{
    // Example: "é" in UTF-8 is C3 A9, and A9 & C0 is 0x80, so no piece may start before A9; in
    // UTF-16 a low surrogate continues the high one before it.
    return width == 1 ? (c & 0xC0) == 0x80 : c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// Writes a unit in the document's own width and byte order, so inserted markup stays in the
// document's encoding.
void BoundedXmlFilter::put(char16_t c, QByteArray& out) const
{
    if (m_width == 1) {
        out.append(char(c));
    } else if (m_bigEndian) {
        out.append(char(c >> 8));
        out.append(char(c & 0xFF));
    } else {
        out.append(char(c & 0xFF));
        out.append(char(c >> 8));
    }
}

// In UTF-16 each ASCII character becomes two bytes, so "<!--" takes eight.
void BoundedXmlFilter::put(const char* ascii, QByteArray& out) const
{
    for (; *ascii != '\0'; ++ascii)
        put(char16_t(*ascii), out);
}

// The held line breaks go out as one empty comment, keeping the reader's line numbers where a
// comment was removed.
void BoundedXmlFilter::flushLineBreaks(QByteArray& out)
{
    if (m_breakCount == 0)
        return;
    put("<!--", out);
    for (int i = 0; i < m_breakCount; ++i)
        put(m_breaks[std::size_t(i)], out);
    put("-->", out);
    m_breakCount = 0;
}

// The 64 spare bytes leave room for the markup that unit() may insert.
BoundedXmlFilter::Outcome BoundedXmlFilter::filter(const char* data, qint64 size, QByteArray& out)
{
    out.reserve(out.size() + size + 64);
    qint64 i = 0;
    while (i < size) {
        if (m_width == 0) {
            // The first two bytes tell UTF-16 from the rest by its byte order mark.
            if (!m_hasOddByte) {
                m_oddByte = data[i++];
                m_hasOddByte = true;
                continue;
            }
            const auto first = static_cast<unsigned char>(m_oddByte);
            const auto second = static_cast<unsigned char>(data[i]);
            // FE FF means big-endian UTF-16 and FF FE little-endian; any other pair means one-byte
            // units.
            m_bigEndian = first == 0xFE && second == 0xFF;
            m_width = m_bigEndian || (first == 0xFF && second == 0xFE) ? 2 : 1;
            if (m_width == 1) {
                m_hasOddByte = false;
                // The first byte is replayed as a unit; i was not advanced, so the second byte is
                // handled on the next pass. With a byte order mark, the held byte joins the next
                // one and the mark itself passes on as text.
                if (const Outcome o = unit(first, out); o != Outcome::Ok)
                    return o;
            }
            continue;
        }
        if (m_width == 1) {
            while (i < size) {
                const qint64 skipped = i;
                i = passOver(data, i, size, out);
                if (i > skipped)
                    continue;
                if (const Outcome o = unit(static_cast<unsigned char>(data[i++]), out);
                    o != Outcome::Ok)
                    return o;
            }
            break;
        }
        char16_t c = 0;
        // The byte held from the previous chunk is the first half of this unit.
        if (m_hasOddByte) {
            c = m_bigEndian ? char16_t(static_cast<unsigned char>(m_oddByte) << 8 |
                                       static_cast<unsigned char>(data[i]))
                            : char16_t(static_cast<unsigned char>(data[i]) << 8 |
                                       static_cast<unsigned char>(m_oddByte));
            m_hasOddByte = false;
            ++i;
        } else if (i + 1 < size) {
            const auto a = static_cast<unsigned char>(data[i]);
            const auto b = static_cast<unsigned char>(data[i + 1]);
            c = m_bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
            i += 2;
        } else {
            // A lone last byte waits for the next chunk, since a unit may be split between calls.
            m_oddByte = data[i++];
            m_hasOddByte = true;
            break;
        }
        if (const Outcome o = unit(c, out); o != Outcome::Ok)
            return o;
    }
    return Outcome::Ok;
}

qint64 BoundedXmlFilter::passOver(const char* data, qint64 i, qint64 size, QByteArray& out)
{
    // Runs of plain bytes, a whole run at a time: the same as unit() for each, faster.
    auto plain = [&](auto special, qint64 limit) {
        qint64 j = i;
        while (j < limit && !special(data[j]))
            ++j;
        return j;
    };
    switch (m_state) {
    case State::Text:
        // The fast path is used only outside a reference, and its limit keeps the run from
        // crossing PieceUnits, so splitting is still decided by unit().
        if (m_reference < 0 && m_run < PieceUnits) {
            const qint64 j = plain([](char c) { return c == '<' || c == '&'; },
                                   std::min(size, i + (PieceUnits - m_run)));
            out.append(data + i, j - i);
            m_run += int(j - i);
            // It stops here unless a '<' comes first and the byte after it is already in this
            // chunk.
            if (j > i || j + 1 >= size || data[j] != '<')
                return j;
            // A start or end tag, as markup() and unit() would begin it.
            const char next = data[j + 1];
            // These need markup() or the quote and depth handling of unit(), which this path does
            // not do.
            if (next == '!' || next == '?' || next == '"' || next == '\'' || next == '>')
                return j;
            out.append(data + j, 2);
            startTag(next == '/' ? TagKind::End : TagKind::Start);
            // Two units, the same count asTag() leaves after "<" and the next character.
            m_tagUnits = 2;
            m_quote = 0;
            m_previous = static_cast<unsigned char>(next);
            return j + 2;
        }
        return i;
    case State::CData:
        if (m_run < PieceUnits) {
            const qint64 j = plain([](char c) { return c == ']' || c == '>'; },
                                   std::min(size, i + (PieceUnits - m_run)));
            // Any other byte breaks a run of ']', so "]]>" must be contiguous to end the section.
            if (j > i)
                m_marks = 0;
            out.append(data + i, j - i);
            m_run += int(j - i);
            return j;
        }
        return i;
    case State::Comment:
    case State::Instruction: {
        // Nothing is appended: the content of comments and instructions is dropped, and only the
        // characters that can end them or are line breaks need unit().
        const qint64 j =
            plain([](char c) { return c == '-' || c == '>' || c == '?' || c == '\n' || c == '\r'; },
                  size);
        if (j > i)
            m_marks = 0, m_question = false;
        return j;
    }
    case State::Tag: {
        // Names, attributes and quoted values up to the next quote or '>' that unit()
        // must look at; never past the longest tag, which unit() refuses.
        const qint64 limit = std::min(size, i + qint64(MaxTagUnits - m_tagUnits));
        const char quote = char(m_quote);
        const qint64 j =
            quote != 0 ? plain([quote](char c) { return c == quote; }, limit)
                       : plain([](char c) { return c == '"' || c == '\'' || c == '>'; }, limit);
        if (j > i) {
            out.append(data + i, j - i);
            m_tagUnits += int(j - i);
            // Keeping the last byte lets a following '>' see "/>" and leave the depth as it was.
            m_previous = static_cast<unsigned char>(data[j - 1]);
        }
        return j;
    }
    default:
        return i;
    }
}

void BoundedXmlFilter::finish(QByteArray& out)
{
    // A document of one byte never reaches width detection, so its byte is read as a one-byte
    // unit.
    if (m_width == 0 && m_hasOddByte) {
        m_width = 1;
        m_hasOddByte = false;
        unit(static_cast<unsigned char>(m_oddByte), out);
    }
    switch (m_state) {
    case State::Markup:
        // Markup cut short, such as a trailing "<!-", goes out as it came.
        for (int k = 0; k < m_heldCount; ++k)
            put(m_held[std::size_t(k)], out);
        break;
    case State::Comment:
    case State::Instruction:
        // Left open, as the document left it.
        put("<!--", out);
        for (int k = 0; k < m_breakCount; ++k)
            put(m_breaks[std::size_t(k)], out);
        break;
    default:
        break;
    }
    m_heldCount = m_breakCount = 0;
    m_state = State::Text;
    // A trailing odd byte of UTF-16 is passed on raw for the reader to reject.
    if (m_hasOddByte)
        out.append(m_oddByte);
    m_hasOddByte = false;
}

BoundedXmlFilter::Outcome BoundedXmlFilter::unit(char16_t c, QByteArray& out)
{
    switch (m_state) {
    case State::Text:
        // '<' is held back until markup() knows whether it opens a tag, comment, CDATA section or
        // instruction.
        if (c == u'<') {
            m_state = State::Markup;
            m_held[0] = c;
            m_heldCount = 1;
            m_reference = -1;
            return Outcome::Ok;
        }
        // A new piece of text, behind an empty comment, but never inside a reference or
        // a character (unless it is no reference or character at all).
        if (m_run >= PieceUnits &&
            ((m_reference < 0 && !continues(c, m_width)) || m_run >= PieceUnits + 64)) {
            // An empty comment ends the text token without changing its characters.
            put("<!---->", out);
            m_run = 0;
        }
        if (c == u'&')
            m_reference = 0;
        else if (m_reference >= 0)
            m_reference = c == u';' || m_reference >= 63 ? -1 : m_reference + 1;
        ++m_run;
        put(c, out);
        return Outcome::Ok;
    case State::Markup:
        return markup(c, out);
    case State::Comment:
    case State::Instruction: {
        const bool comment = m_state == State::Comment;
        // A comment ends at '>' after two or more '-', an instruction at '>' right after '?'.
        if (c == u'>' && (comment ? m_marks >= 2 : m_question)) {
            flushLineBreaks(out);
            m_state = State::Text;
            m_run = 0;
            return Outcome::Ok;
        }
        m_marks = c == u'-' ? m_marks + 1 : 0;
        m_question = c == u'?';
        if (c == u'\n' || c == u'\r') {
            m_breaks[std::size_t(m_breakCount++)] = c;
            // Flushing at MaxLineBreaks keeps m_breaks from overflowing, so a very long comment
            // becomes several empty ones.
            if (m_breakCount == MaxLineBreaks)
                flushLineBreaks(out);
        }
        return Outcome::Ok;
    }
    case State::CData:
        // "]]>" ends the section, and the '>' is written since the rest of the section was.
        if (c == u'>' && m_marks >= 2) {
            put(c, out);
            m_state = State::Text;
            m_run = 0;
            return Outcome::Ok;
        }
        // A new section, never between the "]" and "]>" that may end this one.
        if (m_run >= PieceUnits && !(c == u']' && m_marks == 1) &&
            (!continues(c, m_width) || m_run >= PieceUnits + 4)) {
            // The section closes and reopens, so the reader gets the same characters in more
            // tokens.
            put("]]><![CDATA[", out);
            m_run = 0;
        }
        m_marks = c == u']' ? m_marks + 1 : 0;
        ++m_run;
        put(c, out);
        return Outcome::Ok;
    case State::Tag:
        put(c, out);
        // The count includes this unit, so a tag of exactly MaxTagUnits units passes.
        if (++m_tagUnits > MaxTagUnits)
            return Outcome::LongTag;
        if (m_quote != 0) {
            if (c == m_quote)
                m_quote = 0;
        } else if (c == u'"' || c == u'\'') {
            m_quote = c;
        } else if (c == u'>') {
            // Only a start tag not closed by "/>" deepens. An end tag rises, never below zero, and
            // other markup leaves the depth as it was.
            if (m_tagKind == TagKind::Start && m_previous != u'/') {
                if (++m_depth > MaxDepth)
                    return Outcome::DeepNesting;
            } else if (m_tagKind == TagKind::End && m_depth > 0) {
                --m_depth;
            }
            m_state = State::Text;
            m_run = 0;
        }
        m_previous = c;
        return Outcome::Ok;
    }
    return Outcome::Ok;
}

BoundedXmlFilter::Outcome BoundedXmlFilter::markup(char16_t c, QByteArray& out)
{
    // At most nine units are held, the length of "<!DOCTYPE", before every branch below decides.
    m_held[std::size_t(m_heldCount++)] = c;
    const std::u16string_view held(m_held.data(), std::size_t(m_heldCount));
    // Passes what is held on as the start of a tag, and goes on from C.
    auto asTag = [&](TagKind kind) {
        m_state = State::Tag;
        m_tagKind = kind;
        m_quote = 0;
        m_previous = 0;
        for (int k = 0; k + 1 < m_heldCount; ++k)
            put(m_held[std::size_t(k)], out);
        m_tagUnits = m_heldCount - 1;
        m_heldCount = 0;
        return unit(c, out);
    };
    // After "<", only '!' or '?' keep the markup undecided.
    if (m_heldCount == 2) {
        if (c == u'!' || c == u'?')
            return Outcome::Ok;
        return asTag(c == u'/' ? TagKind::End : TagKind::Start);
    }
    if (m_held[1] == u'!') {
        constexpr std::u16string_view Comment = u"<!--";
        constexpr std::u16string_view CData = u"<![CDATA[";
        constexpr std::u16string_view DocumentType = u"<!DOCTYPE";
        // The opener is dropped, and from here on the comment's content produces only its line
        // breaks.
        if (held == Comment) {
            m_state = State::Comment;
            m_marks = 0;
            m_heldCount = 0;
            return Outcome::Ok;
        }
        if (held == CData) {
            put("<![CDATA[", out);
            m_state = State::CData;
            m_run = 0;
            m_marks = 0;
            m_heldCount = 0;
            return Outcome::Ok;
        }
        if (held == DocumentType)
            return Outcome::DocumentType;
        // A prefix such as "<!-" or "<![CD" is held until one more unit decides it.
        if (Comment.starts_with(held) || CData.starts_with(held) || DocumentType.starts_with(held))
            return Outcome::Ok;
        return asTag(TagKind::Other); // markup the reader refuses
    }
    // "<?": the declaration (and any instruction named xml...) passes; others are dropped.
    constexpr std::u16string_view Xml = u"xml";
    // The units after "<?" are matched case-insensitively against "xml", with m_heldCount 3 to 5
    // indexing 0 to 2. Once "<?xml" is complete, it passes on as a tag.
    if (char16_t(c | 0x20) == Xml[std::size_t(m_heldCount - 3)]) {
        if (m_heldCount < 5)
            return Outcome::Ok;
        return asTag(TagKind::Other);
    }
    m_state = State::Instruction;
    m_question = false;
    m_marks = 0;
    const int count = m_heldCount;
    m_heldCount = 0;
    // Units held after "<?" are replayed in Instruction state, so a '?' or line break among them
    // still counts.
    for (int k = 2; k < count; ++k)
        unit(m_held[std::size_t(k)], out);
    return Outcome::Ok;
}

} // namespace tellaby
