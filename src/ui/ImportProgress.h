#pragma once

#include "store/LibraryImport.h"

class QString;
class QWidget;

namespace tellaby {

class MethodDatabase;

// Replaces the library with File's methods, with a progress dialog over Window and Cancel.
// While the dialog is up its modality keeps every other command away from the database,
// whose import transaction is open until the end.
ImportReport importLibraryWithProgress(MethodDatabase& database, const QString& file,
                                       QWidget* window);

} // namespace tellaby
