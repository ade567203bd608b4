#pragma once

#include "store/StoredMethod.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace tellaby {

class DropDownList;

// The entries of the method list: the methods file's methods, by their index in the file,
// then below a separator the library, own and built-in methods chosen lately, newest first.
// Entries of the same title say where each comes from: "Plain Bob Minor (library)".
class MethodList {
public:
    explicit MethodList(DropDownList* list);

    // The methods file's titles: the list holds them alone, none chosen.
    void setFileTitles(const QStringList& titles);
    int fileCount() const { return m_fileCount; }
    // Lists the recent methods (not the file's: they are listed already) below
    // the file's, keeping the chosen entry; false when the chosen entry was a recent method
    // that is listed no more.
    bool setRecent(std::vector<MethodRef> recent);
    const std::vector<MethodRef>& recent() const { return m_recent; }
    // The recent method an index names, if it names one.
    std::optional<MethodRef> recentAt(int index) const;
    // The index of a recent method, -1 when it is not listed.
    int indexOf(const MethodRef& ref) const;

    int currentIndex() const;
    void setCurrentIndex(int index);
    int count() const;
    QString text(int index) const;
    // The index of a methods-file title, else of an entry's text; -1 for none.
    int findText(const QString& title) const;

private:
    DropDownList* m_list;
    QStringList m_fileTitles;
    int m_fileCount = 0;
    std::vector<MethodRef> m_recent;
};

} // namespace tellaby
