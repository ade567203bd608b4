#include "DropDownList.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace tellaby {

TDropDownList::TDropDownList(QWidget* Parent) : QComboBox(Parent)
{
    setEditable(false);
}

void TDropDownList::showPopup()
{
    // Measured as the list opens rather than when it is filled: the list itself is only
    // made on first use, so start-up pays for neither.
    if (FitListToItems)
        view()->setMinimumWidth(view()->sizeHintForColumn(0) +
                                view()->verticalScrollBar()->sizeHint().width());
    QComboBox::showPopup();
}

void TDropDownList::hidePopup()
{
    QComboBox::hidePopup();
    if (OnCloseUp)
        OnCloseUp();
}

} // namespace tellaby
