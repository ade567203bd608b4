#include "MethodEditorDialog.h"

#include "engine/PlaceNotation.h"
#include "store/OwnMethodCheck.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>

namespace tellaby {

namespace {

// Qt's palettes have no role for errors, so an error is shown in a fixed red.
const QColor ErrorColour(204, 0, 0);

QLabel* addMessageLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines is always kept, so that a message coming, going or wrapping
    // does not make the fields below jump as the user types.
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    return label;
}

void setMessage(QLabel* label, const QString& text, bool isError)
{
    // Only the text colour is set, and only for an error, so that the label otherwise
    // follows the dialog's palette.
    QPalette palette;
    if (isError)
        palette.setColor(QPalette::WindowText, ErrorColour);
    label->setPalette(palette);
    label->setText(text);
}

// The engine words its reasons as the middle of a sentence; shown alone, they start with
// a capital.
QString asSentence(const std::string& reason)
{
    QString text = QString::fromStdString(reason);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString summaryText(const QLocale& locale, int leadLength, const QString& leadHead, int changes)
{
    return QStringLiteral("Lead length %1 \u00b7 lead head %2 \u00b7 plain course %3 %4")
        .arg(locale.toString(leadLength), leadHead, locale.toString(changes),
             changes == 1 ? QStringLiteral("change") : QStringLiteral("changes"));
}

} // namespace

MethodEditorDialog::MethodEditorDialog(Purpose purpose, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(purpose == Purpose::NewMethod ? QStringLiteral("New Method")
                                                 : QStringLiteral("Edit Method"));

    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("titleEdit"));
    m_titleMessage = addMessageLabel(this, QStringLiteral("titleMessage"));

    m_stageBox = new QComboBox(this);
    m_stageBox->setObjectName(QStringLiteral("stageBox"));
    for (int stage = MinStage; stage <= MaxStage; ++stage) {
        const std::string_view name = stageName(stage);
        m_stageBox->addItem(QString::number(stage) + QStringLiteral(" \u2013 ") +
                                QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                            stage);
    }
    m_stageBox->setCurrentIndex(m_stageBox->findData(8));

    m_notationEdit = new QLineEdit(this);
    m_notationEdit->setObjectName(QStringLiteral("notationEdit"));
    // Places line up in a fixed-width font, which makes a long lead easier to check by eye.
    m_notationEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_notationEdit->setPlaceholderText(QStringLiteral("x38x14x1258x36x14x58x16x78,12"));
    m_notationMessage = addMessageLabel(this, QStringLiteral("notationMessage"));
    m_saveMessage = new QLabel(this);
    m_saveMessage->setObjectName(QStringLiteral("saveMessage"));
    m_saveMessage->setWordWrap(true);
    m_saveMessage->setTextFormat(Qt::PlainText);
    m_saveMessage->hide();
    // Wide enough for a long lead, and for the summary of a course on sixteen to fit on
    // one line.
    const int longestSummary = m_notationMessage->fontMetrics().horizontalAdvance(
        summaryText(QLocale(), 99, QStringLiteral("1234567890ETABCD"), 8888));
    m_notationEdit->setMinimumWidth(
        std::max(QFontMetrics(m_notationEdit->font()).horizontalAdvance(QLatin1Char('x')) * 48,
                 longestSummary));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Title:"), m_titleEdit);
    form->addRow(QString(), m_titleMessage);
    form->addRow(QStringLiteral("&Stage:"), m_stageBox);
    form->addRow(QStringLiteral("&Notation:"), m_notationEdit);
    form->addRow(QString(), m_notationMessage);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_saveMessage);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_titleEdit, &QLineEdit::textChanged, this, &MethodEditorDialog::recheck);
    connect(m_stageBox, &QComboBox::currentIndexChanged, this, &MethodEditorDialog::recheck);
    connect(m_notationEdit, &QLineEdit::textChanged, this, &MethodEditorDialog::recheck);
    recheck();
}

void MethodEditorDialog::setTitleTaken(TitleTaken taken)
{
    m_titleTaken = std::move(taken);
    recheck();
}

void MethodEditorDialog::setTitleClash(TitleClash clash)
{
    m_titleClash = std::move(clash);
    recheck();
}

void MethodEditorDialog::setSaver(Saver saver)
{
    m_saver = std::move(saver);
}

void MethodEditorDialog::setMethod(const QString& title, int stage, const QString& notation)
{
    m_titleEdit->setText(title);
    const int index = m_stageBox->findData(stage);
    if (index >= 0)
        m_stageBox->setCurrentIndex(index);
    m_notationEdit->setText(notation);
}

QString MethodEditorDialog::title() const
{
    return m_titleEdit->text().trimmed();
}

int MethodEditorDialog::stage() const
{
    return m_stageBox->currentData().toInt();
}

QString MethodEditorDialog::notation() const
{
    return m_notationEdit->text().trimmed();
}

void MethodEditorDialog::recheck()
{
    const QString typedTitle = title();
    const QString typedNotation = notation();
    const bool taken = !typedTitle.isEmpty() && m_titleTaken && m_titleTaken(typedTitle);
    const OwnMethodCheck check(typedTitle, stage(), typedNotation, taken, m_course);

    // An empty title only holds OK back: telling the user so before they have typed
    // anything would be noise; so is an empty notation.
    // A title another source has is allowed, with a warning: the lists then tell the two
    // apart by their source.
    const QString problem = typedTitle.isEmpty() ? QString() : check.titleProblem();
    const QString clash = typedTitle.isEmpty() || !problem.isEmpty() || !m_titleClash
                              ? QString()
                              : m_titleClash(typedTitle);
    setMessage(m_titleMessage, problem.isEmpty() ? clash : problem, !problem.isEmpty());
    const bool builds = !typedNotation.isEmpty() && check.notationReason().empty();
    const CourseSummary& summary = check.summary();
    setMessage(m_notationMessage,
               typedNotation.isEmpty() ? QString()
               : builds                ? summaryText(QLocale(), summary.leadLength,
                                                     QString::fromStdString(summary.leadHead), summary.changes)
                                       : asSentence(check.notationReason()),
               !builds);
    // What the database said about the last try no longer applies.
    m_saveMessage->clear();
    m_saveMessage->hide();

    m_acceptable = check.ok();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_acceptable);
}

void MethodEditorDialog::accept()
{
    // Called with OK off too (Enter in a field, or code): only what can be saved is.
    if (!m_acceptable)
        return;
    if (m_saver) {
        const QString refused = m_saver(title(), stage(), notation());
        if (!refused.isEmpty()) {
            setMessage(m_saveMessage, refused, true);
            m_saveMessage->show();
            return;
        }
    }
    QDialog::accept();
}

} // namespace tellaby
