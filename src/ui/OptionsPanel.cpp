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
constexpr int PairListWidth = 72; // "13-14" whole
constexpr int LabelLeft = 14;
constexpr int LabelGap = 6;
// A pair's item data: the lower bell times this plus the higher.
constexpr int PairCode = 100;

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
    fillBells();
    m_show->addItems({QStringLiteral("Show bell and treble"), QStringLiteral("Show bell")});
    m_show->setCurrentIndex(0);
    m_bellLabel->move(LabelLeft, 40);
    m_bellLabel->adjustSize();
    for (DropDownList* list : {m_methods, m_bells, m_show})
        list->setFixedHeight(21);
    for (DropDownList* list : {m_methods, m_bells})
        connect(list, &DropDownList::closedUp, this, &OptionsPanel::listClosed);
    connect(m_methods, &QComboBox::activated, this, &OptionsPanel::methodActivated);
    connect(m_bells, &QComboBox::activated, this, [this](int index) {
        if (m_handbells) {
            const int code = m_bells->itemData(index).toInt();
            m_pair = {code / PairCode, code % PairCode};
        } else {
            m_towerBell = index + 1;
        }
        emit bellActivated(bell());
    });
    connect(m_show, &QComboBox::activated, this, &OptionsPanel::showActivated);
}

void OptionsPanel::placeChildren(int width)
{
    m_methods->setGeometry(Border, 12, width - 2 * Border, 21);
    const int bellList = m_handbells ? PairListWidth : BellListWidth;
    m_bells->setGeometry(width - Border - bellList, 37, bellList, 21);
    m_show->setGeometry(Border, 63, width - 2 * Border, 21);
}

QSize OptionsPanel::minimumSizeHint() const
{
    // The label whole beside the bell list, and the display list's longest choice whole; the
    // method list's names may be long, and its drop-down shows them whole.
    const int bellRow = LabelLeft + m_bellLabel->sizeHint().width() + LabelGap +
                        (m_handbells ? PairListWidth : BellListWidth) + Border;
    const int showRow = Border + m_show->minimumSizeHint().width() + Border;
    return {std::max(bellRow, showRow), Height};
}

void OptionsPanel::setStage(int bells)
{
    if (bells == m_stage)
        return;
    m_stage = bells;
    // The chosen bell or pair stays where it can.
    m_towerBell = std::min(m_towerBell, bells);
    if (m_pair.second > bells)
        m_pair = {1, 2};
    fillBells();
}

void OptionsPanel::fillBells()
{
    m_bells->clear();
    if (!m_handbells) {
        for (int b = 1; b <= m_stage; ++b)
            m_bells->addItem(QString::number(b));
        m_bells->setCurrentIndex(m_towerBell - 1);
        return;
    }
    auto add = [this](int first, int second) {
        m_bells->addItem(QStringLiteral("%1-%2").arg(first).arg(second), first * PairCode + second);
    };
    // The pairs a band rings first, then any two bells.
    for (int b = 1; b + 1 <= m_stage; b += 2)
        add(b, b + 1);
    for (int first = 1; first <= m_stage; ++first)
        for (int second = first + 1; second <= m_stage; ++second)
            if (first % 2 == 0 || second != first + 1)
                add(first, second);
    m_bells->setCurrentIndex(m_bells->findData(m_pair.first * PairCode + m_pair.second));
}

int OptionsPanel::bell() const
{
    return m_handbells ? m_pair.first : m_towerBell;
}

int OptionsPanel::secondBell() const
{
    return m_handbells ? m_pair.second : 0;
}

void OptionsPanel::setBell(int bell)
{
    if (bell < 1 || bell > m_stage)
        return;
    m_towerBell = bell;
    if (!m_handbells)
        m_bells->setCurrentIndex(bell - 1);
}

void OptionsPanel::setPair(int first, int second)
{
    if (first > second)
        std::swap(first, second);
    if (first < 1 || first == second || second > m_stage)
        return;
    m_pair = {first, second};
    if (m_handbells)
        m_bells->setCurrentIndex(m_bells->findData(first * PairCode + second));
}

void OptionsPanel::setHandbells(bool on)
{
    if (on == m_handbells)
        return;
    m_handbells = on;
    fillBells();
    placeChildren(width());
    updateGeometry();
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
