#pragma once

#include "store/PracticeHistory.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tellaby {

class MistakeChart;

// Progress: each method practised (attempts, the best and the latest, the latest
// practised first), a chart of the chosen method's mistakes per 100 changes, the striking
// of its latest attempt rung in Ring (with its chart on a button), what to
// practise next with a button to start it, and Export CSV and Clear History. It is not
// modal; the owner calls refresh() after recording an attempt. Every message and
// question goes through Dialogs.
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    // The history shown; null when it cannot be kept (the dialog says so and its buttons
    // are disabled). Not owned. Reloads.
    void setHistory(PracticeHistory* history);
    // Reads the history again, keeping the chosen method where it is still there.
    void refresh();

    // Called by Practise with what to practise next; the owner starts that line.
    std::function<void(const PractiseNext&)> onPractise;

    QTreeWidget* methodsView() const { return m_methods; }
    MistakeChart* chart() const { return m_chart; }
    QLabel* chartTitle() const { return m_chartTitle; }
    QLabel* strikingLabel() const { return m_strikingLabel; }
    QPushButton* strikingButton() const { return m_strikingButton; }
    QLabel* practiseLabel() const { return m_practiseLabel; }
    QPushButton* practiseButton() const { return m_practise; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* clearButton() const { return m_clear; }
    QLabel* noticeLabel() const { return m_notice; }

    enum Column { MethodColumn, StageColumn, AttemptsColumn, BestColumn, LatestColumn };

private:
    void showChosenMethod();
    // The striking of Rung (the method's latest attempt rung in Ring), or none.
    void showStriking(const Attempt* rung);
    void practise();
    void exportCsv();
    void clearHistory();

    PracticeHistory* m_history = nullptr;
    std::vector<MethodProgress> m_progress;
    std::optional<PractiseNext> m_next;
    QLabel* m_notice;
    QTreeWidget* m_methods;
    QLabel* m_chartTitle;
    MistakeChart* m_chart;
    QLabel* m_strikingLabel;
    QPushButton* m_strikingButton;
    QString m_strikingText; // the striking the button shows
    QLabel* m_practiseLabel;
    QPushButton* m_practise;
    QPushButton* m_export;
    QPushButton* m_clear;
};

} // namespace tellaby
