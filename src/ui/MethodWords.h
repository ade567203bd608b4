#pragma once

#include "store/MethodFinder.h"
#include "store/StoredMethod.h"

#include <QString>

namespace tellaby {

// The words the windows use about a method, alike in Find and Progress.

// "Major", or the number for a stage without a name (the methods file's one and two).
QString stageWords(int stage);

// Where a method comes from, shown beside a title that another source shares:
// "methods file", "library", "yours", "built in".
QString sourceWords(FindEntry::Source source);
QString sourceWords(MethodSource source);

// "Plain Bob Minor (library)"
QString titleWithSource(const QString& title, const QString& source);

} // namespace tellaby
