#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tellaby {

class TouchSuggestions;

// Method > Touch: the calling of a touch of the method being traced, with the method's bob
// and single. The calling and calls are checked as they are typed, by the window's check
// (which knows the method): the touch's length and parts, or what is wrong. Ring Touch
// accepts; Plain Course asks for the plain course instead.
class TouchDialog : public QDialog {
    Q_OBJECT
public:
    // What a check says: the text to show under the fields, and whether the touch can be rung.
    struct Verdict {
        QString text;
        bool ringable = false;
        QString notes; // the conductor's view of a touch that rings, a line each
    };
    using Check =
        std::function<Verdict(const QString& calling, const QString& bob, const QString& single)>;

    TouchDialog(const QString& method, QWidget* parent = nullptr);

    // The recent callings (newest first), offered in the calling's list; the first is shown.
    void setRecentCallings(const std::vector<QString>& callings);
    // The calls the method has now (empty: its defaults, whose notation the placeholders show).
    void setCalls(const QString& bob, const QString& single, const QString& defaultBob,
                  const QString& defaultSingle);
    void setCheck(Check check);
    // How a calling of this method is written, under the fields, and the calling's example;
    // by default lead by lead or by calling positions.
    void setCallingHelp(const QString& help, const QString& example);
    // The method has no calls to set (Why, as the fields' tooltip): the fields are off.
    void setNoCalls(const QString& why);

    QString calling() const;
    QString bob() const;
    QString single() const;
    // Whether the dialog ended with Plain Course.
    bool plainCourseChosen() const { return m_plainCourse; }

    QComboBox* callingBox() const { return m_calling; }
    QLineEdit* bobEdit() const { return m_bob; }
    QLineEdit* singleEdit() const { return m_single; }
    QLabel* verdictLabel() const { return m_verdict; }
    // Course ends or the calls' lead heads, and who each call affects; hidden when empty.
    QPlainTextEdit* notesView() const { return m_notes; }
    QLabel* helpLabel() const { return m_help; }
    QPushButton* ringButton() const { return m_ring; }
    QPushButton* plainButton() const { return m_plain; }
    // Suggested touches: one chosen goes into the calling box.
    TouchSuggestions* suggestions() const { return m_suggestions; }

private:
    void recheck();
    void fitVerdict();

    QComboBox* m_calling;
    QLineEdit* m_bob;
    QLineEdit* m_single;
    QLabel* m_verdict;
    QPlainTextEdit* m_notes;
    QLabel* m_help;
    QPushButton* m_ring;
    QPushButton* m_plain;
    TouchSuggestions* m_suggestions;
    Check m_check;
    bool m_plainCourse = false;
};

} // namespace tellaby
