#pragma once

#include "ui/AnchoredPanel.h"

#include <utility>

class QLabel;

namespace tellaby {

class DropDownList;

// Above the grid: the method to trace, the bell to ring and what is shown. The method list's
// entries are MethodList's; the bell list holds the bells of the line's stage, or on
// handbells the pairs: 1-2, 3-4 ... first, then any two bells.
class OptionsPanel : public AnchoredPanel {
    Q_OBJECT
public:
    static constexpr int Height = 94;

    explicit OptionsPanel(QWidget* parent = nullptr);

    DropDownList* methodList() const { return m_methods; }
    // The stage's bells in the bell list, the chosen bell kept where it can be.
    void setStage(int bells);
    // The working bell, 1-based (on handbells the pair's lower bell); setBell takes a bell
    // of the stage only, and chooses the tower bell.
    int bell() const;
    void setBell(int bell);
    // The tower bell chosen, kept while handbells are rung.
    int towerBell() const { return m_towerBell; }
    // Handbells: the bell list offers pairs.
    void setHandbells(bool on);
    bool handbells() const { return m_handbells; }
    // The pair's higher bell on handbells, 0 otherwise.
    int secondBell() const;
    // The pair, lower bell first; setPair takes two bells of the stage only.
    std::pair<int, int> pair() const { return m_pair; }
    void setPair(int first, int second);
    // 0: the bell and the treble, 1: the bell alone.
    int show() const;
    void setShow(int index);
    bool trebleShown() const { return show() == 0; }
    // The lists in the tab order after Before.
    void setTabOrderAfter(QWidget* before);

    // As narrow as the bell's label and the lists can be with every word whole.
    QSize minimumSizeHint() const override;

signals:
    // The ringer chose in a list (even the item already chosen).
    void methodActivated(int index);
    void bellActivated(int bell);
    void showActivated(int index);
    // A list's drop-down closed, whatever was chosen.
    void listClosed();

protected:
    void placeChildren(int width) override;

private:
    void fillBells();

    int m_stage = 8;
    bool m_handbells = false;
    int m_towerBell = 1;
    std::pair<int, int> m_pair{1, 2};
    DropDownList* m_methods;
    QLabel* m_bellLabel;
    DropDownList* m_bells;
    DropDownList* m_show;
};

} // namespace tellaby
