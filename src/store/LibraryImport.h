#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace tellaby {

class MethodDatabase;

// What an import did, and the one message the user sees about it.
struct ImportReport {
    bool ok = false;
    bool cancelled = false;
    QString error; // why the library was left as it was
    int imported = 0;
    // Methods left out, by reason.
    int skippedStage = 0;     // stage absent or outside 3 to 16
    int skippedNotation = 0;  // notation absent, or no plain course within the longest
    int skippedTitle = 0;     // title absent or too long
    int skippedDuplicate = 0; // a title that came before (case-insensitively)

    int skipped() const { return skippedStage + skippedNotation + skippedTitle + skippedDuplicate; }
    // "Imported 23,796 methods. Skipped 12: 10 on stages outside 3 to 16, 2 whose notation
    // does not build." Or the error, or that the import was cancelled.
    QString summary() const;
};

// Replaces the database's methods library with the methods of File (the Council's zip or
// its XML) in one transaction: on any error, or when Progress returns false, the earlier
// library stays exactly as it was. Progress is called after each batch of methods and at
// least every 50 ms whatever the file holds, so that a window can repaint and cancel.
ImportReport importLibrary(MethodDatabase& database, const QString& file,
                           const std::function<bool(qint64 done, qint64 total)>& progress = {});

} // namespace tellaby
