#pragma once

#include <QComboBox>
#include <functional>

namespace tellaby {

// A selection-only combo box that also tells when its drop-down list closes,
// whether or not a new item was chosen.
class TDropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit TDropDownList(QWidget* Parent = nullptr);

    std::function<void()> OnCloseUp;
    // The drop-down list is as wide as its longest item, even where the box is narrower.
    bool FitListToItems = false;

    void showPopup() override;
    void hidePopup() override;
};

} // namespace tellaby
