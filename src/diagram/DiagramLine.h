#pragma once

#include "engine/Calls.h"
#include "engine/Divisions.h"
#include "engine/PlainCourse.h"
#include "engine/Sixes.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

namespace tellaby {

struct Touch;

// A call marked beside a lead end of the diagram.
struct DiagramCall {
    int leadEndRow = 0; // the row the lead's last change starts from: the lead-end rule is under it
    CallKind kind = CallKind::Bob;
    QString words; // what it does to the working bell: "run in", "run out", "make"; empty: nothing
};

// A six end of a principle: the rule goes under Row, and the six that follows is Kind.
struct DiagramSixEnd {
    int row = 0;
    SixKind kind = SixKind::Other;
};

// What a diagram draws: one bell's line through a plain course or a touch.
struct DiagramLine {
    QString title; // "Cambridge Surprise Major"
    int stage = 0;
    QString touch;       // the calling, empty for a plain course
    RowBlock rows;       // rows 0..changes
    int leadLength = 0;  // lead heads at multiples of it from rounds; 0 or less: one lead
    int workingBell = 0; // 1-based
    std::vector<DiagramCall> calls; // in row order
    // The working bell is a hunt bell in every lead: no place bells over its leads ("hunt
    // bell", or the treble's "treble's path").
    bool huntBell = false;
    // The places of the method's hunt bells (bit p - 1 for place p, where they stand at every
    // lead head of the plain course): a lead that the working bell starts in one of them is a
    // hunt bell's work, as in a touch of Grandsire after a call. 0: not known, HuntBell says.
    std::uint32_t huntPlaces = 0;
    // A principle with sixes: rules under these rows instead of the lead ends, "quick" or
    // "slow" beside each six, and no place bells. A principle without sixes has neither
    // (NoDivisions).
    std::vector<DiagramSixEnd> sixEnds;
    bool noDivisions = false;
};

// How it is drawn.
struct DiagramOptions {
    bool numbers = false; // the rows' figures behind the lines
    bool grid = false;    // every bell's line, thin and grey, behind the working bell's
    QColor line = QColor(0x1e, 0x50, 0xd0);   // the working bell's line
    QColor treble = QColor(0xd0, 0x20, 0x20); // the treble's
};

// The line of Bell through a plain course, lead heads every LeadLength rows from rounds.
DiagramLine diagramLineOf(const RowBlock& rows, int leadLength, int bell, const QString& title);

// The same divided as the method's Shape says: hunt bells, six ends, or neither.
DiagramLine diagramLineOf(const RowBlock& rows, const MethodShape& shape, int bell,
                          const QString& title);

// The line of Bell through a touch, its calls marked at the lead ends where they take effect.
DiagramLine diagramLineOf(const Touch& touch, int bell, const QString& title,
                          const QString& calling);

// The same divided as the method's Shape says, each call marked with what it does to Bell.
DiagramLine diagramLineOf(const Touch& touch, const MethodShape& shape, int bell,
                          const QString& title, const QString& calling);

} // namespace tellaby
