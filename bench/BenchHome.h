#pragma once

#include <QTemporaryDir>

namespace tellaby::bench {

// A temporary home for a benchmark that runs the game's windows: HOME and the XDG
// folders point into it, and so does every QSettings path, so the real user's settings
// and files are never read or written. Create it before the application object; it
// removes the folder when it goes.
class TBenchHome {
public:
    TBenchHome();
    TBenchHome(const TBenchHome&) = delete;
    TBenchHome& operator=(const TBenchHome&) = delete;

    bool Valid() const { return FFolder.isValid(); }
    QString Path() const { return FFolder.path(); }

private:
    QTemporaryDir FFolder;
};

} // namespace tellaby::bench
