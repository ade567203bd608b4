#include "ui/OptionsPanel.h"

#include "ui/DropDownList.h"

#include <QLabel>

#include <algorithm>

namespace tellaby {

namespace {

// The lists' distance from the panel's sides, the bell list's width, the label's left edge
// and the least room between the label and the bell list.
constexpr int Border = 10;
constexpr int BellListWidth = 59;
constexpr int LabelLeft = 14;
constexpr int LabelGap = 6;

} // namespace

OptionsPanel::OptionsPanel(QWidget* parent)
    : AnchoredPanel(parent, true), m_methods(new DropDownList(this)),
      m_bellLabel(new QLabel(QStringLiteral("You are ringing the"), this)),
      m_bells(new DropDownList(this)), m_show(new DropDownList(this))
{
    setObjectName(QStringLiteral("optionsPanel"));
    setFixedHeight(Height);
    m_methods->setObjectName(QStringLiteral("methodList"));
    m_bellLabel->setObjectName(QStringLiteral("bellLabel"));
    m_bells->setObjectName(QStringLiteral("bellList"));
    m_show->setObjectName(QStringLiteral("showList"));
    // The drop-down list shows every name whole, even where the window is narrow.
    m_methods->fitListToItems = true;
    for (int b = 1; b <= 8; ++b)
        m_bells->addItem(QString::number(b));
    m_show->addItems({QStringLiteral("Show bell and treble"), QStringLiteral("Show bell")});
    m_bells->setCurrentIndex(0);
    m_show->setCurrentIndex(0);
    m_bellLabel->move(LabelLeft, 40);
    m_bellLabel->adjustSize();
    for (DropDownList* list : {m_methods, m_bells, m_show})
        list->setFixedHeight(21);
    for (DropDownList* list : {m_methods, m_bells})
        connect(list, &DropDownList::closedUp, this, &OptionsPanel::listClosed);
    connect(m_methods, &QComboBox::activated, this, &OptionsPanel::methodActivated);
    connect(m_bells, &QComboBox::activated, this,
            [this](int index) { emit bellActivated(index + 1); });
    connect(m_show, &QComboBox::activated, this, &OptionsPanel::showActivated);
}

void OptionsPanel::placeChildren(int width)
{
    m_methods->setGeometry(Border, 12, width - 2 * Border, 21);
    m_bells->setGeometry(width - Border - BellListWidth, 37, BellListWidth, 21);
    m_show->setGeometry(Border, 63, width - 2 * Border, 21);
}

QSize OptionsPanel::minimumSizeHint() const
{
    // The label whole beside the bell list, and the display list's longest choice whole; the
    // method list's names may be long, and its drop-down shows them whole.
    const int bellRow =
        LabelLeft + m_bellLabel->sizeHint().width() + LabelGap + BellListWidth + Border;
    const int showRow = Border + m_show->minimumSizeHint().width() + Border;
    return {std::max(bellRow, showRow), Height};
}

void OptionsPanel::setStage(int bells)
{
    const int previous = std::max(m_bells->currentIndex(), 0);
    if (m_bells->count() != bells) {
        m_bells->clear();
        for (int b = 1; b <= bells; ++b)
            m_bells->addItem(QString::number(b));
    }
    m_bells->setCurrentIndex(std::min(previous, bells - 1));
}

int OptionsPanel::bell() const
{
    return m_bells->currentIndex() + 1;
}

void OptionsPanel::setBell(int bell)
{
    if (bell >= 1 && bell <= m_bells->count())
        m_bells->setCurrentIndex(bell - 1);
}

int OptionsPanel::show() const
{
    return m_show->currentIndex();
}

void OptionsPanel::setShow(int index)
{
    m_show->setCurrentIndex(index);
}

void OptionsPanel::setTabOrderAfter(QWidget* before)
{
    QWidget::setTabOrder(before, m_methods);
    QWidget::setTabOrder(m_methods, m_bells);
    QWidget::setTabOrder(m_bells, m_show);
}

} // namespace tellaby
