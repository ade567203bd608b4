/*
 * Builds the Touch dialog and reruns the installed check whenever the calling, bob or single text
 * changes. Each of the setters for recent callings, calls and check ends by rechecking, so the
 * verdict shown follows the fields and the latest check. Until a check is set, Ring Touch stays
 * disabled. recheck shows and colours the verdict, then sizes and shows or hides the notes, and
 * fitVerdict grows the dialog to hold them. Plain Course raises a flag before accepting, so the
 * caller tells the two ways of accepting apart with plainCourseChosen.
 */
#include "TouchDialog.h"

#include "ui/TouchSuggestions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace tellaby {

TouchDialog::TouchDialog(const QString& method, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Touch of %1").arg(method));
    m_calling = new QComboBox(this);
    m_calling->setEditable(true);
    // With NoInsert, pressing Enter does not add the typed calling to the list, which holds only
    // what setRecentCallings gave.
    m_calling->setInsertPolicy(QComboBox::NoInsert);
    // The recent touches are in the list only: completing from them rewrote what was typed
    // ("H H" became "H H H", and Enter rang that).
    m_calling->setCompleter(nullptr);
    // This is the default example; setCallingHelp replaces it with the method's own.
    m_calling->lineEdit()->setPlaceholderText(QStringLiteral("W H H  or  sH sH  or  -p-p"));
    m_calling->setMinimumContentsLength(24);
    m_bob = new QLineEdit(this);
    m_single = new QLineEdit(this);
    m_verdict = new QLabel(this);
    m_verdict->setWordWrap(true);
    // Keeps room for two lines of wrapped verdict, even while the verdict is empty.
    m_verdict->setMinimumHeight(2 * fontMetrics().height());
    // The conductor's view: rows line up in a fixed-width font; a long touch scrolls.
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("touchNotes"));
    m_notes->setReadOnly(true);
    m_notes->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_notes->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The height is fixed at nine lines, so recheck only ever widens the view.
    m_notes->setFixedHeight(9 * QFontMetrics(m_notes->font()).lineSpacing());
    // It stays hidden until recheck has a ringable verdict that has notes.
    m_notes->setVisible(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Calling:"), m_calling);
    form->addRow(QStringLiteral("&Bob:"), m_bob);
    form->addRow(QStringLiteral("&Single:"), m_single);
    m_help = new QLabel(
        QStringLiteral("Lead by lead: p plain, - bob, s single (\"-p-p\"). Or calling positions: "
                       "H W M I B O T F V X S E N, with s before a single (\"W H sH\")."),
        this);
    m_help->setObjectName(QStringLiteral("touchHelp"));
    m_help->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    m_ring = buttons->addButton(QStringLiteral("&Ring Touch"), QDialogButtonBox::AcceptRole);
    // A ResetRole button makes the box emit neither accepted nor rejected, so its own clicked
    // handler below does the accepting.
    m_plain = buttons->addButton(QStringLiteral("&Plain Course"), QDialogButtonBox::ResetRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_plain, &QPushButton::clicked, this, [this] {
        // The flag is set before accept(), so anything that reacts to the dialog ending already
        // sees it.
        m_plainCourse = true;
        accept();
    });

    auto* suggested = new QGroupBox(QStringLiteral("Suggested touches"), this);
    m_suggestions = new TouchSuggestions(suggested);
    (new QVBoxLayout(suggested))->addWidget(m_suggestions);
    // Setting the edit text fires editTextChanged, so a chosen suggestion is checked like typed
    // text.
    connect(m_suggestions, &TouchSuggestions::chosen, this,
            [this](const QString& calling) { m_calling->setEditText(calling); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_verdict);
    layout->addWidget(m_notes);
    layout->addWidget(m_help);
    layout->addWidget(suggested);
    layout->addWidget(buttons);

    connect(m_calling, &QComboBox::editTextChanged, this, [this] { recheck(); });
    connect(m_bob, &QLineEdit::textChanged, this, [this] { recheck(); });
    connect(m_single, &QLineEdit::textChanged, this, [this] { recheck(); });
    // Ring Touch stays off until a check has said the touch is ringable.
    m_ring->setEnabled(false);
}

void TouchDialog::setRecentCallings(const std::vector<QString>& callings)
{
    // Clearing the list also empties the edit text; the newest calling is put back into it below.
    m_calling->clear();
    for (const QString& c : callings)
        m_calling->addItem(c);
    m_calling->setEditText(callings.empty() ? QString() : callings.front());
    // This rechecks even when setting the text changed nothing and so emitted no signal.
    recheck();
}

void TouchDialog::setCalls(const QString& bob, const QString& single, const QString& defaultBob,
                           const QString& defaultSingle)
{
    // An empty default means the method has none, and the ringer is asked to write one; a default
    // of "14", for example, shows as "14 (default)".
    m_bob->setPlaceholderText(defaultBob.isEmpty() ? QStringLiteral("none: write one")
                                                   : defaultBob + QStringLiteral(" (default)"));
    m_single->setPlaceholderText(defaultSingle.isEmpty()
                                     ? QStringLiteral("none: write one")
                                     : defaultSingle + QStringLiteral(" (default)"));
    // An empty field shows the placeholder, that is, the default call.
    m_bob->setText(bob);
    m_single->setText(single);
    recheck();
}

void TouchDialog::setCheck(Check check)
{
    m_check = std::move(check);
    recheck();
}

void TouchDialog::setCallingHelp(const QString& help, const QString& example)
{
    m_help->setText(help);
    m_calling->lineEdit()->setPlaceholderText(example);
}

void TouchDialog::setNoCalls(const QString& why)
{
    for (QLineEdit* field : {m_bob, m_single}) {
        // Clearing fires textChanged, so the check reruns with an empty bob and single.
        field->clear();
        field->setPlaceholderText(QStringLiteral("none"));
        field->setToolTip(why);
        field->setEnabled(false);
    }
}

QString TouchDialog::calling() const
{
    // Trimming means surrounding spaces never reach the check or the caller.
    return m_calling->currentText().trimmed();
}
QString TouchDialog::bob() const
{
    return m_bob->text().trimmed();
}
QString TouchDialog::single() const
{
    return m_single->text().trimmed();
}

void TouchDialog::recheck()
{
    // Without a check nothing can be rung; the verdict and notes stay as they were.
    if (!m_check) {
        m_ring->setEnabled(false);
        return;
    }
    const Verdict v = m_check(calling(), bob(), single());
    m_verdict->setText(v.text);
    // Plain words for a touch that rings; the error colour for one that does not.
    m_verdict->setStyleSheet(v.ringable ? QString() : QStringLiteral("color: #cc0000"));
    m_ring->setEnabled(v.ringable);
    // New notes alone are set and measured, so typing that leaves them unchanged does not reset
    // their scroll position.
    if (m_notes->toPlainText() != v.notes) {
        m_notes->setPlainText(v.notes);
        // Wide enough for its longest line, up to a hundred characters: the dialog grows.
        const QFontMetrics metrics(m_notes->font());
        int widest = 0;
        for (const QString& line : v.notes.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // Chrome is the frame and the document margin on each side, plus room for the vertical
        // scroll bar that a long touch brings.
        const int chrome = 2 * m_notes->frameWidth() +
                           2 * static_cast<int>(m_notes->document()->documentMargin()) +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // With 7-pixel average characters the cap is 700: a widest line of 300 gives 300 plus
        // chrome, while one of 900 gives 700 plus chrome and scrolls sideways, since lines never
        // wrap.
        m_notes->setMinimumWidth(std::min(widest, 100 * metrics.averageCharWidth()) + chrome);
    }
    // A verdict that cannot ring hides the notes left over from an earlier calling.
    m_notes->setVisible(v.ringable && !v.notes.isEmpty());
    fitVerdict();
}

void TouchDialog::fitVerdict()
{
    // A long verdict wraps below the boxes: the dialog grows to hold its lines rather than
    // the layout squashing the boxes to make room. Before it is shown, showing sizes it.
    if (!isVisible())
        return;
    // This height includes the verdict wrapped at the dialog's present width.
    const int needed = layout()->totalHeightForWidth(width());
    // Raising the minimum stops the ringer shrinking the dialog under the verdict; the resize only
    // grows it and never shrinks it back.
    setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
}

} // namespace tellaby
