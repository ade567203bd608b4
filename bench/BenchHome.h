#pragma once

#include <QTemporaryDir>

namespace tellaby::bench {

// A temporary home for a benchmark that runs the game's windows: HOME and the XDG
// folders point into it, and so does every QSettings path, so the real user's settings
// and files are never read or written. Create it before the application object; it
// removes the folder when it goes.
class BenchHome {
public:
    BenchHome();
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    bool valid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace tellaby::bench
