/*
 * Shows one line of notation in a read-only field inset by a fixed border, with the field's
 * tooltip kept equal to its text.
 */
#include "ui/FormulaPanel.h"

#include <QLineEdit>

namespace tellaby {

namespace {

constexpr int Border = 10;

} // namespace

FormulaPanel::FormulaPanel(QWidget* parent) : AnchoredPanel(parent), m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("formulaPanel"));
    setFixedHeight(Height);
    m_edit->setObjectName(QStringLiteral("formulaEdit"));
    m_edit->setReadOnly(true);
    m_edit->setFocusPolicy(Qt::ClickFocus);
    // Every new text becomes the tooltip as well, so notation wider than the field can still be
    // read whole.
    connect(m_edit, &QLineEdit::textChanged, m_edit, &QLineEdit::setToolTip);
}

void FormulaPanel::setNotation(const QString& notation)
{
    m_edit->setText(notation);
    m_edit->setCursorPosition(0);
}

void FormulaPanel::placeChildren(int width)
{
    // At width 300 the field is 280 wide; 10 border, 21 field and 10 below make Height's 41.
    m_edit->setGeometry(Border, Border, width - 2 * Border, 21);
}

} // namespace tellaby
