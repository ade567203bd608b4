// The method chosen last as the settings keep it: the text of earlier versions is read
// back as it was written, byte for byte.
#include "store/StoredMethod.h"

#include <gtest/gtest.h>

namespace {

using tellaby::MethodRef;
using tellaby::MethodSource;
using tellaby::storedMethodFromText;
using tellaby::storedMethodText;

// Writing gives the source name, a colon and the title. Reading splits only at the first colon, so
// "Own:Test: two:parts" reads back the title "Test: two:parts", and "Library::" reads back the
// title ":".
TEST(StoredMethodText, EachSourceIsWrittenAsBeforeAndReadBack)
{
    struct Case {
        MethodRef method;
        const char* text;
    };
    const Case cases[] = {
        {{MethodSource::Library, QStringLiteral("Cambridge Surprise Minor")},
         "Library:Cambridge Surprise Minor"},
        {{MethodSource::Own, QStringLiteral("My Minor")}, "Own:My Minor"},
        {{MethodSource::BuiltIn, QStringLiteral("Plain Hunt on 7")}, "BuiltIn:Plain Hunt on 7"},
        // Only the first colon ends the source.
        {{MethodSource::Own, QStringLiteral("Test: two:parts")}, "Own:Test: two:parts"},
        {{MethodSource::Library, QStringLiteral(":")}, "Library::"},
    };
    // SCOPED_TRACE tags any failure with the case's text, since every case runs inside one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(storedMethodText(c.method), QString::fromUtf8(c.text));
        const std::optional<MethodRef> read = storedMethodFromText(QString::fromUtf8(c.text));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.method);
    }
}

// Each of these is read as no method: empty text, no colon, an empty, unknown, lower-case or
// space-padded source, the File source, and an empty title.
TEST(StoredMethodText, TextThatNamesNoStoredMethodIsNothing)
{
    for (const char* text : {"", "Cambridge Surprise Minor", ":Cambridge", "File:Cambridge",
                             "Unknown:Cambridge", "own:Cambridge", "Library :Cambridge", "Own:"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(storedMethodFromText(QString::fromUtf8(text)).has_value());
    }
}

// A File method gets empty text, which matches "File:Cambridge" being rejected on reading.
TEST(StoredMethodText, AMethodsFileMethodHasNoText)
{
    EXPECT_TRUE(
        storedMethodText({MethodSource::File, QStringLiteral("Plain Bob Minor")}).isEmpty());
}

} // namespace
