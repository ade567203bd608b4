#include "DropDownList.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace tellaby {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void DropDownList::showPopup()
{
    // Measured as the list opens rather than when it is filled: the list itself is only
    // made on first use, so start-up pays for neither.
    if (fitListToItems)
        view()->setMinimumWidth(view()->sizeHintForColumn(0) +
                                view()->verticalScrollBar()->sizeHint().width());
    QComboBox::showPopup();
}

void DropDownList::hidePopup()
{
    QComboBox::hidePopup();
    emit closedUp();
}

} // namespace tellaby
