#pragma once

#include <QMenu>

#include <vector>

namespace tellaby {

struct StartPoint;

// Method > Start At: the places the line can start from, the current one checked; off
// when there is only one.
class StartAtMenu : public QMenu {
    Q_OBJECT
public:
    explicit StartAtMenu(QWidget* parent = nullptr);

    void setPoints(const std::vector<StartPoint>& points);

signals:
    void chosen(int placeBell);
};

} // namespace tellaby
