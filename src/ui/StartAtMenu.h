#pragma once

#include <QMenu>

namespace tellaby {

struct StartOptions;

// Method > Start At: the places the line can start from (place bells, or a principle's sixes,
// a long touch's in groups), the current one checked; off, with a tooltip saying why, when
// there is nothing to choose. It also words One Lead Only for what it traces: one lead, one
// six, or nothing.
class StartAtMenu : public QMenu {
    Q_OBJECT
public:
    explicit StartAtMenu(QWidget* parent = nullptr);

    void setOptions(const StartOptions& options, QAction* oneLead);

signals:
    void chosen(int key);
};

} // namespace tellaby
