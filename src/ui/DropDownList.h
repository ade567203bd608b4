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

    void hidePopup() override;
};

} // namespace tellaby
