#pragma once

#include <QString>

#include <optional>

namespace tellaby {

// Where a method comes from. File: the game's methods file, which the database does not
// hold; its titles are remembered only in the recent list. The numbers are stored.
// BuiltIn: the plain hunts, which every copy of the game has.
enum class MethodSource { File = 0, Library = 1, Own = 2, BuiltIn = 3 };

// Names a method: titles identify library and own methods, case-insensitively.
struct MethodRef {
    MethodSource source = MethodSource::File;
    QString title;

    friend bool operator==(const MethodRef&, const MethodRef&) = default;
};

// The method chosen last as the settings keep it (StoredMethod): "Library:<title>",
// "Own:<title>" or "BuiltIn:<title>"; the title may hold colons of its own. A methods-file
// method is kept by its index instead, so it has no text here (empty).
QString storedMethodText(const MethodRef& method);
// The method that text names; nothing for text that names none: empty, without a source
// before a colon, of a source that is not one of the three, or without a title.
std::optional<MethodRef> storedMethodFromText(const QString& text);

// A method as the database holds it, with what its plain course is.
struct StoredMethod {
    MethodRef ref;
    QString notation;
    int stage = 0;
    int changes = 0;        // of the plain course
    int leadLength = 0;     // changes in one lead
    QString leadHead;       // the row after the first lead, in symbols
    QString name;           // library methods only: the title without class and stage
    QString classification; // library methods only: "Surprise", "Bob", ... or empty
};

// A method's bob and single as the ringer set them, in standard notation; empty for the
// method's default call.
struct MethodCallTexts {
    QString bob;
    QString single;

    friend bool operator==(const MethodCallTexts&, const MethodCallTexts&) = default;
};

// One line of the list that Find searches.
struct MethodSummary {
    MethodRef ref;
    QString title;
    int stage = 0;
    int changes = 0;
};

} // namespace tellaby
