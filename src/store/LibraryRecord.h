#pragma once

#include <QString>

namespace tellaby {

// One method as the library file gives it, its set's properties already applied. Nothing
// here is checked: whether it can be rung is the importer's decision.
struct LibraryRecord {
    QString title;
    QString name;
    QString classification;
    bool little = false;
    bool differential = false;
    bool plain = false;
    bool trebleDodging = false;
    int stage = 0; // 0 when absent or not a number
    QString notation;
    QString id;
};

} // namespace tellaby
