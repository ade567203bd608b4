#pragma once

#include "engine/Calls.h"
#include "engine/PlainCourse.h"

#include <QColor>
#include <QString>

#include <vector>

namespace tellaby {

struct Touch;

// A call marked beside a lead end of the diagram.
struct DiagramCall {
    int leadEndRow = 0; // the row the lead's last change starts from: the lead-end rule is under it
    CallKind kind = CallKind::Bob;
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

// The line of Bell through a touch, its calls marked at the lead ends where they take effect.
DiagramLine diagramLineOf(const Touch& touch, int bell, const QString& title,
                          const QString& calling);

} // namespace tellaby
