#include "DropDownList.h"

namespace tellaby {

TDropDownList::TDropDownList(QWidget* Parent) : QComboBox(Parent)
{
    setEditable(false);
}

void TDropDownList::hidePopup()
{
    QComboBox::hidePopup();
    if (OnCloseUp)
        OnCloseUp();
}

} // namespace tellaby
