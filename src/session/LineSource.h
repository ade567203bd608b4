#pragma once

#include "store/StoredMethod.h"

#include <QString>

#include <cstdint>
#include <string>

namespace tellaby {

struct Method;

// Where the rules under a line's rows are drawn: under every row r with r - offset a multiple
// of interval; none when interval is 0.
struct LeadRules {
    std::int32_t offset = 0;
    std::int32_t interval = 0;
};

// Where a line comes from, and all that a line needs to know of it, worked out once for the
// source: the methods file's methods, the library's and the ringer's own (and notation given
// to the companion). Everything that differs between the sources is settled here, so that a
// new kind of source is a new function below, not a branch wherever lines are made.
struct LineSource {
    // How the plain course is read and built: the methods file's reading of its notation on
    // 1 to 8 bells within 130 changes, with its messages; or standard notation on any stage.
    enum class Notation { MethodsFile, Standard };

    MethodRef method; // the methods file's methods by title
    int stage = 0;
    Notation notationKind = Notation::Standard;
    std::string notation;      // the notation the course is built from, in its kind
    QString shownNotation;     // what Show Formula shows
    std::string touchNotation; // standard notation of one lead, for touches; empty: none
    int leadLength = 0;        // changes in one lead: the place bells go by it
    LeadRules leadRules;       // the rules under the rows, plain course and touch alike
    MethodCallTexts ownCalls;  // the ringer's own bob and single; empty for the defaults
    std::size_t fileLine = 0;  // the methods file's line, for its messages; 0 for none

    // A method of the methods file: its own notation, its LeadEndOffset and LeadLength for the
    // rules, and a lead of as many changes as its notation has elements.
    static LineSource fromMethodsFile(const Method& method);
    // A library or own method: a rule under each lead's last change.
    static LineSource fromStored(const StoredMethod& method);
    // Plain Hunt on Stage bells (3 to 16), built in: one lead, every bell a hunt bell.
    static LineSource fromPlainHunt(int stage);
    // Notation given without a method (the companion's --notation or --pn): no rules, and
    // the notation as the title.
    static LineSource fromNotation(Notation kind, const std::string& notation, int stage);

    bool isMethodsFile() const { return notationKind == Notation::MethodsFile; }
};

} // namespace tellaby
