#pragma once

#include <QFrame>

class QLabel;

namespace tellaby {

// Below the grid: where the ringer is in the line ("Lead 3 of 5, 4ths place bell"), and a
// second line for the work due after a mistake or a notice about the ringer's progress.
class StatusPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int Height = 34;

    explicit StatusPanel(QWidget* parent = nullptr);

    void showProgress(const QString& text);
    void showHint(const QString& text);
    QString hint() const;

private:
    QLabel* m_progress;
    QLabel* m_hint;
};

} // namespace tellaby
