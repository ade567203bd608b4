#pragma once

#include "engine/Divisions.h"
#include "engine/WorkInWords.h"

#include <QTextEdit>
#include <vector>

namespace tellaby {

// The working bell's work in words, one line per lead or six ("2nds place bell: lead, hunt
// up, …", "Six 5, slow: double dodge 4-5 down"; a hunt bell's once when every lead reads the
// same; a principle without sixes in one line), with the piece the ringer is on highlighted.
// With the untraced work hidden it shows only the pieces the ringer has finished, division by
// division as they are reached.
class WorkPanel : public QTextEdit {
    Q_OBJECT
public:
    explicit WorkPanel(QWidget* parent = nullptr);

    // A new line: its work, division by division (pieces of a plain course may run on past
    // its last row into its first division).
    void setWork(const std::vector<LeadWork>& work, const LineDivisions& divisions);
    void setHideUntraced(bool hide);
    // The ringer's progress: the last correct row (the next move is into the row after it)
    // and the furthest row reached.
    void setProgress(int lastCorrectRow, int furthestRow);

    // The words of the highlighted piece, empty for none: for whoever looks at the panel.
    QString currentWords() const;

    QSize sizeHint() const override;

private:
    struct Span {
        int lead; // the index into the work of the division shown
        int piece;
        int start; // position in the document
        int length;
    };
    void rebuild();
    void highlight();
    // The divisions shown: all, or the first of a hunt bell's that all read the same.
    std::size_t shownDivisions() const;
    // The pieces revealed under Hide: those shown that end by the furthest row reached.
    int revealedCount() const;

    std::vector<LeadWork> m_work;
    std::vector<int> m_firstSteps; // each division's first change
    std::vector<Span> m_spans;     // the pieces in the document, in order
    int m_changes = 0;
    bool m_once = false; // a hunt bell's work told once
    bool m_hideUntraced = false;
    int m_lastCorrect = 0;
    int m_furthest = 0;
    int m_shown = -1;   // pieces in the document under Hide, -1 for all
    int m_current = -1; // index into m_spans of the highlighted piece
};

} // namespace tellaby
