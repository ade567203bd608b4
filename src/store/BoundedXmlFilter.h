#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstdint>

namespace tellaby {

// Hands an XML document on to QXmlStreamReader in pieces it reads in linear time and
// bounded memory, whatever the document holds. The reader keeps every token whole and
// scans an unfinished one again with each chunk of data, so that one comment of hundreds
// of megabytes would take hours and as much memory.
//
// What the reader then sees: each comment and processing instruction (but the XML
// declaration) becomes empty comments holding only its line breaks, so that the line
// numbers of messages stay; text and CDATA sections are cut into pieces of at most
// PieceUnits (the reader gives the same characters, in more tokens). Everything else
// passes unchanged, except that a tag longer than MaxTagUnits, elements nested deeper
// than MaxDepth and a document type declaration end the filtering with an Outcome.
//
// The document is UTF-8 or another encoding that keeps ASCII's bytes, or UTF-16 with a
// byte order mark: a unit is then two bytes.
class BoundedXmlFilter {
public:
    static constexpr int PieceUnits = 32 * 1024;
    static constexpr int MaxTagUnits = 64 * 1024;
    static constexpr int MaxDepth = 256;
    static constexpr int MaxLineBreaks = 4096; // in one comment standing for a removed one

    enum class Outcome { Ok, DocumentType, LongTag, DeepNesting };

    // Appends what the next Size bytes of the document become to Out.
    Outcome filter(const char* data, qint64 size, QByteArray& out);
    // At the end of the document: whatever was held back, so that an unfinished comment
    // reads as the cut-short document it is.
    void finish(QByteArray& out);

private:
    enum class State { Text, Markup, Comment, Instruction, CData, Tag };
    enum class TagKind { Start, End, Other };

    Outcome unit(char16_t c, QByteArray& out);
    // One-byte units from Data[I] that need no look one by one; where they end.
    qint64 passOver(const char* data, qint64 i, qint64 size, QByteArray& out);
    Outcome markup(char16_t c, QByteArray& out);
    void put(char16_t c, QByteArray& out) const;
    void put(const char* ascii, QByteArray& out) const;
    void flushLineBreaks(QByteArray& out);
    bool splitsBefore(char16_t c) const;
    void startTag(TagKind kind) { m_state = State::Tag, m_tagKind = kind, m_tagUnits = 0; }

    int m_width = 0; // bytes a unit: 0 until the first bytes are seen
    bool m_bigEndian = false;
    bool m_hasOddByte = false;
    char m_oddByte = 0;

    State m_state = State::Text;
    std::array<char16_t, 9> m_held{}; // "<!DOCTYPE" at most, while markup is told apart
    int m_heldCount = 0;
    int m_run = 0;        // units of text or CDATA since the last piece began
    int m_reference = -1; // units since '&' in a reference, else -1
    int m_marks = 0;      // '-' in a row in a comment; ']' in a row in CDATA
    bool m_question = false;
    char16_t m_quote = 0;
    char16_t m_previous = 0;
    TagKind m_tagKind = TagKind::Start;
    int m_tagUnits = 0;
    int m_depth = 0;
    std::array<char16_t, MaxLineBreaks> m_breaks{};
    int m_breakCount = 0;
};

} // namespace tellaby
