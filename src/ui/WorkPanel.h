#pragma once

#include "engine/WorkInWords.h"

#include <QTextEdit>
#include <vector>

namespace tellaby {

// The working bell's work in words, one line per lead ("2nds place bell: lead, hunt up,
// …"), with the piece the ringer is on highlighted. With the untraced work hidden it shows
// only the pieces the ringer has finished, lead by lead as they are reached.
class WorkPanel : public QTextEdit {
    Q_OBJECT
public:
    explicit WorkPanel(QWidget* parent = nullptr);

    // A new line: its work, the rows of its block (pieces of a plain course may run on past
    // them into its first lead) and its lead length.
    void setWork(const std::vector<LeadWork>& work, int changes, int leadLength);
    void setHideUntraced(bool hide);
    // The ringer's progress: the last correct row (the next move is into the row after it)
    // and the furthest row reached.
    void setProgress(int lastCorrectRow, int furthestRow);

    // The words of the highlighted piece, empty for none: for whoever looks at the panel.
    QString currentWords() const;

    QSize sizeHint() const override;

private:
    struct Span {
        int lead;
        int piece;
        int start; // position in the document
        int length;
    };
    void rebuild();
    void highlight();
    // The pieces revealed under Hide: those that end by the furthest row reached.
    int revealedCount() const;

    std::vector<LeadWork> m_work;
    std::vector<Span> m_spans; // the pieces in the document, in order
    int m_changes = 0;
    int m_leadLength = 0;
    bool m_hideUntraced = false;
    int m_lastCorrect = 0;
    int m_furthest = 0;
    int m_shown = -1;   // pieces in the document under Hide, -1 for all
    int m_current = -1; // index into m_spans of the highlighted piece
};

} // namespace tellaby
