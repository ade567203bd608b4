/*
 * Runs a touch search on a thread of its own and follows it with a 50 ms timer on the widget's
 * thread. start asks the method source what to search and makes a Search that both threads hold.
 * poll shows the count of callings tried until done is set, then joins the thread and lists the
 * result. stop sets the cancel flag and joins. Because start stops first and the destructor and
 * hideEvent stop too, no more than one search runs at a time, and none outlives the widget.
 */
#include "ui/TouchSuggestions.h"

#include "engine/Touch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace tellaby {

// What the window's thread and the search's share: the control, and the result once Done.
struct TouchSuggestions::Search {
    // The widget writes the cancel flag, and poll reads the tried counter.
    TouchSearchControl control;
    // Only the thread writes this, before done; the widget reads it only after the join.
    TouchSearchResult result;
    // It is atomic because poll reads it from the other thread while the search sets it.
    std::atomic<bool> done{false};
    std::thread thread;
};

TouchSuggestions::TouchSuggestions(QWidget* parent) : QWidget(parent)
{
    m_length = new QSpinBox(this);
    m_length->setRange(10, MaxTouchChanges);
    m_length->setSingleStep(60);
    m_length->setValue(TouchSearchLimits{}.maxChanges);
    m_length->setSuffix(QStringLiteral(" changes"));
    m_length->setToolTip(QStringLiteral("The longest touch to suggest"));
    m_suggest = new QPushButton(QStringLiteral("S&uggest Touches"), this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("suggestStatus"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("suggestedTouches"));
    m_list->setMinimumHeight(6 * fontMetrics().height());

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Up to"), this));
    row->addWidget(m_length);
    row->addWidget(m_suggest);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(m_status);
    layout->addWidget(m_list);

    // The one button starts a search, or stops one while it runs; start and stop swap its text.
    connect(m_suggest, &QPushButton::clicked, this, [this] { isSearching() ? stop() : start(); });
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // Clearing the list reports a null current item, which chooses nothing.
        if (item != nullptr)
            emit chosen(item->data(Qt::UserRole).toString());
    });
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &TouchSuggestions::poll);
}

TouchSuggestions::~TouchSuggestions()
{
    // Joining here means the thread has finished with the Search before the widget's members go.
    stop();
}

void TouchSuggestions::start()
{
    // Stopping first leaves one search at most; the "Stopped." this shows is overwritten below.
    stop();
    m_list->clear();
    TouchSearchMethod method;
    QString problem;
    // Without a source, the problem string is empty, so the status is blanked.
    if (!m_source || !m_source(method, problem)) {
        m_status->setText(problem);
        return;
    }
    TouchSearchLimits limits;
    limits.maxChanges = m_length->value();
    auto search = std::make_shared<Search>();
    // The lambda holds its own shared pointer, so the Search lives while the thread writes to it,
    // and the method is moved into the thread.
    search->thread = std::thread([search, method = std::move(method), limits] {
        search->result = method.search(limits, &search->control);
        // Setting done after the result is written means poll sees a full result once done reads
        // true.
        search->done = true;
    });
    m_search = std::move(search);
    m_suggest->setText(QStringLiteral("S&top"));
    m_status->setText(QStringLiteral("Searching…"));
    m_poll.start();
}

void TouchSuggestions::stop()
{
    if (!m_search)
        return;
    // The timer stops first, so poll cannot run against a search about to be reset.
    m_poll.stop();
    // The search looks at the flag every few hundred callings: it ends within a millisecond.
    m_search->control.cancel = true;
    m_search->thread.join();
    m_search.reset();
    m_suggest->setText(QStringLiteral("S&uggest Touches"));
    m_status->setText(QStringLiteral("Stopped."));
    emit finished();
}

void TouchSuggestions::hideEvent(QHideEvent* event)
{
    stop();
    QWidget::hideEvent(event);
}

void TouchSuggestions::poll()
{
    if (!m_search)
        return;
    const QLocale locale;
    // A relaxed load is enough for a figure that is only shown.
    if (!m_search->done) {
        m_status->setText(QStringLiteral("Searching… %1 callings tried")
                              .arg(locale.toString(static_cast<qulonglong>(
                                  m_search->control.tried.load(std::memory_order_relaxed)))));
        return;
    }
    m_poll.stop();
    // Once done is set the thread has finished its work, so this join returns at once.
    m_search->thread.join();
    // Moving the pointer out makes isSearching false before showResult and finished.
    const std::shared_ptr<Search> search = std::move(m_search);
    m_suggest->setText(QStringLiteral("S&uggest Touches"));
    showResult(search->result);
    emit finished();
}

void TouchSuggestions::showResult(const TouchSearchResult& result)
{
    const QLocale locale;
    // A problem from the search is shown in place of any touches.
    if (!result.problem.empty()) {
        m_status->setText(QString::fromStdString(result.problem));
        return;
    }
    for (const SuggestedTouch& t : result.touches) {
        const QString calling = QString::fromStdString(t.calling);
        const QString parts =
            t.parts == 1 ? QStringLiteral("1 part") : QStringLiteral("%1 parts").arg(t.parts);
        auto* item = new QListWidgetItem(QStringLiteral("%1  —  %2 changes, %3, true")
                                             .arg(calling, locale.toString(t.changes), parts),
                                         m_list);
        item->setData(Qt::UserRole, calling);
    }
    // The status reads, for example, "3 touches up to 720 changes, from 12,345 callings tried."
    // with numbers in the locale's format.
    m_status->setText(QStringLiteral("%1 touches up to %2 changes, from %3 callings tried.")
                          .arg(locale.toString(static_cast<qulonglong>(result.touches.size())),
                               locale.toString(m_length->value()),
                               locale.toString(static_cast<qulonglong>(result.tried))));
}

} // namespace tellaby
