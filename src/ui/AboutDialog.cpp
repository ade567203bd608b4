#include "AboutDialog.h"

#include "WindowPlacement.h"
#include "library/Maker.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace tellaby {

namespace {

constexpr int ClientWidth = 368;
constexpr int ClientHeight = 285;
constexpr int StripHeight = 36;
constexpr int PageBorder = 10;
constexpr int ContentWidth = 340; // a page less its border on both sides
constexpr int ContentHeight = 201;
constexpr int PageWidth = ContentWidth + 2 * PageBorder;
constexpr int PageHeight = ContentHeight + 2 * PageBorder;

QFont sansFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

QFont serifFont(int pixelSize)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixelSize);
    return font;
}

// A transparent one-line label. Left-aligned labels start at X; right-aligned ones
// end at X, so a longer text grows to the left.
QLabel* addLabel(QWidget* parent, const QString& text, const QFont& font, Qt::Alignment align,
                 int x, int top)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(align | Qt::AlignTop);
    const int height = QFontMetrics(font).height();
    if (align & Qt::AlignRight)
        label->setGeometry(0, top, x, height);
    else
        label->setGeometry(x, top, ContentWidth - x, height);
    return label;
}

// Keeps the pages of a tab widget at PageWidth x PageHeight, in the middle of the room
// the style gives them across and against its top: a style whose pane frame is thinner
// than the one the window was laid out for would otherwise widen every page. Watches the
// tab widget's stack of pages, and narrows it from inside whenever it is resized.
class PageSizeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* stack = static_cast<QWidget*>(watched);
            const int spareWidth = std::max(0, stack->width() - PageWidth);
            const int spareHeight = std::max(0, stack->height() - PageHeight);
            stack->setContentsMargins(spareWidth / 2, 0, spareWidth - spareWidth / 2, spareHeight);
        }
        return false;
    }
};

QString instructionsText()
{
    const QStringList lines{
        QString::fromUtf8(ProductName),
        QStringLiteral("by ") + QString::fromUtf8(MakerName),
        QString(),
        QStringLiteral("This is a game to help Bell Ringers learn new ringing methods whilst"),
        QStringLiteral("they while away the hours in front of their PCs."),
        QString(),
        QStringLiteral("Choose a method and a bell and then trace the path the bell should"),
        QStringLiteral("follow.   As you go you can see how your bell behaves with"),
        QStringLiteral("reference to the treble and the lead ends (the black lines)."),
        QString(),
        QStringLiteral("Arrow Keys"),
        QStringLiteral("LEFT\trun in"),
        QStringLiteral("RIGHT\trun out"),
        QStringLiteral("DOWN\tmake a place"),
        QStringLiteral("UP\tback to the last correct place"),
        QStringLiteral("(press the shift key to operate the arrows normally)"),
        QString(),
        QStringLiteral("Numeric Keys"),
        QStringLiteral("1..8\tgo to that position for the next change"),
        QString(),
        QStringLiteral("Mouse"),
        QStringLiteral("Click on the next square"),
        QString(),
        QStringLiteral("Changes from Version 1.0"),
        QStringLiteral("- doubles or minor"),
        QStringLiteral("- more methods (29)"),
        QStringLiteral("- different levels of difficulty"),
        QStringLiteral("- mistakes highlighted"),
        QStringLiteral("- end of line message"),
        QString(),
        QStringLiteral("Planned Improvements"),
        QStringLiteral("- triples and major"),
        QStringLiteral("- more methods"),
        QStringLiteral("- enter and save your own methods"),
        QStringLiteral("- monkey puzzle"),
        QStringLiteral("- bobs and singles"),
        QStringLiteral("- print the line"),
        QString(),
        QStringLiteral("Your Input"),
        QStringLiteral("If you have any feedback please send it to"),
        QString::fromUtf8(SupportEmail),
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(ProductName));
    setFixedSize(ClientWidth, ClientHeight);
    setAttribute(Qt::WA_QuitOnClose, false);

    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setFont(sansFont(11));

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pcAbout"));
    tabs->setGeometry(0, 0, ClientWidth, ClientHeight - StripHeight);
    if (auto* pages = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pages->installEventFilter(new PageSizeKeeper(pages));
    buildMakerPage();
    buildInstructionsPage();
    tabs->setCurrentWidget(makerPage);
    buildButtons();

    initialise();
}

void AboutDialog::buildMakerPage()
{
    makerPage = new QWidget;
    makerPage->setObjectName(QStringLiteral("tsQuenfold"));
    auto* layout = new QVBoxLayout(makerPage);
    layout->setContentsMargins(PageBorder, PageBorder, PageBorder, PageBorder);
    auto* content = new QWidget(makerPage);
    layout->addWidget(content);

    addLabel(content, QString::fromUtf8(ProductName), serifFont(37), Qt::AlignLeft, 0, 0);
    versionLabel =
        addLabel(content, QStringLiteral("Version"), serifFont(19), Qt::AlignLeft, 0, 42);
    versionLabel->setObjectName(QStringLiteral("lblVersion"));
    addLabel(content, QString::fromUtf8(MakerWeb), sansFont(19), Qt::AlignRight, 284, 85);
    addLabel(content, QString::fromUtf8(MakerName), sansFont(13), Qt::AlignRight, 340, 121);
    int top = 137;
    for (const char* line : MakerAddress) {
        addLabel(content, QString::fromUtf8(line), sansFont(13), Qt::AlignRight, 340, top);
        top += 16;
    }
    addLabel(content, QStringLiteral("Phone  - ") + QString::fromUtf8(MakerPhone), sansFont(13),
             Qt::AlignLeft, 0, 169);
    addLabel(content, QStringLiteral("eMail    - ") + QString::fromUtf8(SupportEmail), sansFont(13),
             Qt::AlignLeft, 0, 185);

    tabs->addTab(makerPage, QStringLiteral("Quenfold Software"));
}

void AboutDialog::buildInstructionsPage()
{
    instructionsPage = new QWidget;
    instructionsPage->setObjectName(QStringLiteral("tsInstruct"));
    auto* layout = new QVBoxLayout(instructionsPage);
    layout->setContentsMargins(PageBorder, PageBorder, PageBorder, PageBorder);

    rzRichEdit2 = new QTextEdit(instructionsPage);
    rzRichEdit2->setObjectName(QStringLiteral("RzRichEdit2"));
    rzRichEdit2->setAcceptRichText(false);
    rzRichEdit2->setFrameStyle(QFrame::Box | QFrame::Plain);
    rzRichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rzRichEdit2->setPlainText(instructionsText());
    layout->addWidget(rzRichEdit2);

    tabs->addTab(instructionsPage, QStringLiteral("Instructions"));
}

void AboutDialog::buildButtons()
{
    buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("dbtnsAbout"));
    buttonPanel->setGeometry(0, ClientHeight - StripHeight, ClientWidth, StripHeight);

    okButton = new QPushButton(QStringLiteral("OK"), buttonPanel);
    okButton->setObjectName(QStringLiteral("btnOK"));
    okButton->setGeometry(ClientWidth - 6 - 75, 6, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::initialise()
{
    versionLabel->setText(QString::fromUtf8(VersionText));
}

void AboutDialog::keyPressEvent(QKeyEvent* event)
{
    // There is no cancel button, so Escape does nothing; the close box still closes.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutDialog::showEvent(QShowEvent* event)
{
    // Centred only the first time; later openings keep the place the user left it at.
    if (!m_placed) {
        m_placed = true;
        centreOnDesktop(this);
    }
    QDialog::showEvent(event);
}

} // namespace tellaby
