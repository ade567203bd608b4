#pragma once

#include "store/StoredMethod.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

namespace tellaby {

class FindMethodDialog;
class LineSources;
class MethodFinder;

// File > Find Method: the finder over every method the game knows (built when first asked
// for, and again after the library or own methods change) and its dialog.
class FindCommand : public QObject {
    Q_OBJECT
public:
    FindCommand(const LineSources& sources, QWidget* window);
    ~FindCommand() override;

    // The library or own methods changed: the finder is built again when next needed.
    void setStale() { m_stale = true; }
    // The titles the ringer has traced lately, which Find ranks higher.
    void setTraced(const std::vector<QString>& titles);
    // Opens the dialog, ranking the current stage higher (0: none).
    void open(int currentStage, const std::vector<QString>& traced);

signals:
    void fileMethodChosen(int index);
    // A library, own or built-in method.
    void storedMethodChosen(const tellaby::MethodRef& method);

private:
    void rebuild(const std::vector<QString>& traced);
    void chosen(int tag);

    const LineSources& m_sources;
    QWidget* m_window;
    std::shared_ptr<MethodFinder> m_finder; // shared with the Find dialog and its model
    bool m_stale = true;
    QPointer<FindMethodDialog> m_dialog; // reads the finder: made after it, gone before it
};

} // namespace tellaby
