#pragma once

#include <QFrame>

namespace tellaby {

// A panel whose children are placed by hand whenever it is resized, so that they can
// stretch with its width or keep to its right edge; optionally with a groove along its top.
class AnchoredPanel : public QFrame {
    Q_OBJECT
public:
    explicit AnchoredPanel(QWidget* parent = nullptr, bool topGroove = false);

protected:
    // Places the children for a panel Width pixels wide.
    virtual void placeChildren(int width) = 0;

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_topGroove = false;
};

} // namespace tellaby
