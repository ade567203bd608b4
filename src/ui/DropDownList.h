#pragma once

#include <QComboBox>
#include <functional>

namespace tellaby {

// A selection-only combo box that also tells when its drop-down list closes,
// whether or not a new item was chosen.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    std::function<void()> onCloseUp;
    // The drop-down list is as wide as its longest item, even where the box is narrower.
    bool fitListToItems = false;

    void showPopup() override;
    void hidePopup() override;
};

} // namespace tellaby
