#pragma once

#include "diagram/DiagramLine.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace tellaby {

// The choices for a printed or exported diagram: the figures behind the line, every bell's
// line, and for a PNG its scale. It knows nothing of what is drawn; its owner reads the
// options when it is accepted.
class DiagramDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Print, ExportPng, Export };

    DiagramDialog(Purpose purpose, const QString& description, QWidget* parent = nullptr);

    DiagramOptions options() const;
    void setOptions(const DiagramOptions& options);
    // Pixels to a point, for a PNG: 1 to 8.
    int pngScale() const;
    void setPngScale(int scale);

    QCheckBox* numbersBox() const { return m_numbers; }
    QCheckBox* gridBox() const { return m_grid; }
    QSpinBox* scaleBox() const { return m_scale; }

private:
    QCheckBox* m_numbers = nullptr;
    QCheckBox* m_grid = nullptr;
    QSpinBox* m_scale = nullptr;
    QLabel* m_scaleLabel = nullptr;
};

} // namespace tellaby
