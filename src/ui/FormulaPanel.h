#pragma once

#include "ui/AnchoredPanel.h"

class QLineEdit;

namespace tellaby {

// Below the grid under Show Formula: the notation of the method being traced, read-only,
// with the whole of it as the tooltip.
class FormulaPanel : public AnchoredPanel {
    Q_OBJECT
public:
    static constexpr int Height = 41;

    explicit FormulaPanel(QWidget* parent = nullptr);

    // Shows the notation from its start, even one too long for the field.
    void setNotation(const QString& notation);

protected:
    void placeChildren(int width) override;

private:
    QLineEdit* m_edit;
};

} // namespace tellaby
