#include "ui/ImportProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace tellaby {

ImportReport importLibraryWithProgress(MethodDatabase& database, const QString& file,
                                       QWidget* window)
{
    // Shown at once: while it is up, its modality keeps every other command away from the
    // database, whose import transaction is open until the end.
    QProgressDialog progress(QStringLiteral("Importing the methods library..."),
                             QStringLiteral("Cancel"), 0, 1000, window);
    progress.setWindowTitle(QStringLiteral("Import Methods Library"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    progress.show();
    const ImportReport report =
        importLibrary(database, file, [&progress](qint64 done, qint64 total) {
            if (total > 0)
                progress.setValue(static_cast<int>(std::min<qint64>(999, done * 1000 / total)));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    progress.hide();
    return report;
}

} // namespace tellaby
