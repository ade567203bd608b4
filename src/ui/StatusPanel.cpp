#include "ui/StatusPanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tellaby {

StatusPanel::StatusPanel(QWidget* parent)
    : QFrame(parent), m_progress(new QLabel(this)), m_hint(new QLabel(this))
{
    setObjectName(QStringLiteral("StatusPanel"));
    setFixedHeight(Height);
    setFrameShape(QFrame::StyledPanel);
    m_progress->setObjectName(QStringLiteral("leadLabel"));
    m_hint->setObjectName(QStringLiteral("hintLabel"));
    // The mistakes' red, darkened to be read as text.
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(255, 0, 0).darker(140));
    m_hint->setPalette(hintPalette);
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(6, 2, 6, 2);
    lines->setSpacing(0);
    lines->addWidget(m_progress);
    lines->addWidget(m_hint);
}

void StatusPanel::showProgress(const QString& text)
{
    // After most moves nothing has changed: the label is left alone.
    if (m_progress->text() != text)
        m_progress->setText(text);
}

void StatusPanel::showHint(const QString& text)
{
    if (m_hint->text() != text)
        m_hint->setText(text);
}

QString StatusPanel::hint() const
{
    return m_hint->text();
}

} // namespace tellaby
