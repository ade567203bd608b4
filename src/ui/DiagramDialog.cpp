/*
 * Builds a modal choice of diagram options: a caption text, two check boxes and, only for a PNG
 * export, a scale spin box, with the OK button renamed for the purpose. The caller seeds it with
 * setOptions and setPngScale, runs it, and after acceptance reads options() and pngScale() back;
 * the scale is kept apart from DiagramOptions.
 */
#include "DiagramDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tellaby {

DiagramDialog::DiagramDialog(Purpose purpose, const QString& description, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(purpose == Purpose::Print ? tr("Print Diagram") : tr("Export Diagram"));
    auto* column = new QVBoxLayout(this);
    auto* what = new QLabel(description, this);
    what->setWordWrap(true);
    column->addWidget(what);

    m_numbers = new QCheckBox(tr("&Figures behind the line (the rows in numbers)"), this);
    m_grid = new QCheckBox(tr("&Every bell's line, faint, behind the bell's"), this);
    column->addWidget(m_numbers);
    column->addWidget(m_grid);

    auto* form = new QFormLayout;
    m_scale = new QSpinBox(this);
    // The range holds pngScale's 1-to-8 rule; QSpinBox::setValue clamps to it, so setPngScale(12)
    // leaves 8.
    m_scale->setRange(1, 8);
    m_scale->setValue(2);
    m_scale->setSuffix(tr(" pixels a point"));
    m_scaleLabel = new QLabel(tr("Sc&ale:"), this); // Alt+S is Save
    m_scaleLabel->setBuddy(m_scale);
    form->addRow(m_scaleLabel, m_scale);
    column->addLayout(form);
    // Only a picture of pixels has a scale; paper and vectors have none.
    m_scale->setVisible(purpose == Purpose::ExportPng);
    m_scaleLabel->setVisible(purpose == Purpose::ExportPng);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Printing goes on to a preview, so its button says so; ExportPng and Export both say Save.
    buttons->button(QDialogButtonBox::Ok)
        ->setText(purpose == Purpose::Print ? tr("&Preview...") : tr("&Save"));
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

DiagramOptions DiagramDialog::options() const
{
    // Fields not set here keep DiagramOptions' defaults; the scale is not among the options and is
    // read through pngScale instead.
    DiagramOptions options;
    options.numbers = m_numbers->isChecked();
    options.grid = m_grid->isChecked();
    return options;
}

void DiagramDialog::setOptions(const DiagramOptions& options)
{
    m_numbers->setChecked(options.numbers);
    m_grid->setChecked(options.grid);
}

int DiagramDialog::pngScale() const
{
    return m_scale->value();
}

void DiagramDialog::setPngScale(int scale)
{
    m_scale->setValue(scale);
}

} // namespace tellaby
