#pragma once

#include "session/TouchSearchMethod.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tellaby {

// The Touch dialog's suggested touches: Suggest searches on a thread of its own for true
// touches of the method up to the length in the box, showing how many callings it has tried,
// and fills the list shortest first; choosing one hands its calling on. Stop, hiding or
// deleting the widget stops the search at once (it looks at its flag every few hundred
// callings); the window waits for nothing else.
class TouchSuggestions : public QWidget {
    Q_OBJECT
public:
    // Fills Method with what to search (the dialog's calls as they stand), or says why not.
    using MethodSource = std::function<bool(TouchSearchMethod& method, QString& problem)>;

    explicit TouchSuggestions(QWidget* parent = nullptr);
    ~TouchSuggestions() override;

    void setMethodSource(MethodSource source) { m_source = std::move(source); }
    void start();
    void stop();
    bool isSearching() const { return m_search != nullptr; }

    QListWidget* list() const { return m_list; }
    QSpinBox* lengthBox() const { return m_length; }
    QPushButton* suggestButton() const { return m_suggest; }
    QLabel* statusLabel() const { return m_status; }

signals:
    void chosen(const QString& calling);
    // The search ended, with its touches in the list, or was stopped.
    void finished();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    struct Search;
    void poll();
    void showResult(const TouchSearchResult& result);

    QSpinBox* m_length;
    QPushButton* m_suggest;
    QLabel* m_status;
    QListWidget* m_list;
    QTimer m_poll;
    MethodSource m_source;
    std::shared_ptr<Search> m_search; // the running search, shared with its thread
};

} // namespace tellaby
