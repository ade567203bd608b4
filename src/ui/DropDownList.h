#pragma once

#include <QComboBox>

namespace tellaby {

// A selection-only combo box that also tells when its drop-down list closes,
// whether or not a new item was chosen.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    // The drop-down list is as wide as its longest item, even where the box is narrower.
    bool fitListToItems = false;

    void showPopup() override;
    void hidePopup() override;

signals:
    // The drop-down list closed, whether or not an item was chosen.
    void closedUp();
};

} // namespace tellaby
