/*
 * Builds the About dialog at a fixed size: a tab widget holding a maker page and an instructions
 * page, above a strip with an OK button that accepts the dialog. The constructor makes the tab
 * widget, builds the two pages in that order, makes the maker page current, adds the buttons and
 * only then calls FormCreate, which needs lblVersion to exist already. A filter on the tab
 * widget's page stack keeps every page at PageWidth x PageHeight, whatever room the style gives
 * it. Escape is swallowed, and the dialog is centred on its first showing only.
 */
#include "uTBYAbout.h"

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

// The tab widget takes ClientHeight less StripHeight, 285 - 36 = 249 pixels, and the button strip
// takes the bottom 36.
constexpr int ClientWidth = 368;
constexpr int ClientHeight = 285;
constexpr int StripHeight = 36;
constexpr int PageBorder = 10;
constexpr int ContentWidth = 340; // a page less its border on both sides
constexpr int ContentHeight = 201;
// With a border of 10 on each side a page is 340 + 20 = 360 wide and 201 + 20 = 221 high.
constexpr int PageWidth = ContentWidth + 2 * PageBorder;
constexpr int PageHeight = ContentHeight + 2 * PageBorder;

QFont SansFont(int PixelSize)
{
    // A pixel size rather than a point size, so the text stays the height the fixed pixel layout
    // was placed for.
    QFont Font = QApplication::font();
    Font.setPixelSize(PixelSize);
    return Font;
}

QFont SerifFont(int PixelSize)
{
    QFont Font(QStringLiteral("Times New Roman"));
    Font.setPixelSize(PixelSize);
    return Font;
}

// A transparent one-line label. Left-aligned labels start at X; right-aligned ones
// end at X, so a longer text grows to the left.
QLabel* AddLabel(QWidget* Parent, const QString& Text, const QFont& Font, Qt::Alignment Align,
                 int X, int Top)
{
    auto* Label = new QLabel(Text, Parent);
    Label->setFont(Font);
    Label->setAlignment(Align | Qt::AlignTop);
    // One line of the label's own font high, so each label holds exactly one line.
    const int Height = QFontMetrics(Font).height();
    // A right-aligned label spans 0..X, so the one placed at 284 ends at pixel 284. A left-aligned
    // one spans X to the content's right edge, since its width is ContentWidth - X.
    if (Align & Qt::AlignRight)
        Label->setGeometry(0, Top, X, Height);
    else
        Label->setGeometry(X, Top, ContentWidth - X, Height);
    return Label;
}

// Keeps the pages of a tab widget at PageWidth x PageHeight, in the middle of the room
// the style gives them across and against its top: a style whose pane frame is thinner
// than the one the window was laid out for would otherwise widen every page. Watches the
// tab widget's stack of pages, and narrows it from inside whenever it is resized.
class TPageSizeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Only resizes change the margins; every other event passes through untouched.
        if (Event->type() == QEvent::Resize) {
            auto* Stack = static_cast<QWidget*>(Watched);
            // std::max keeps the margins from going negative when the stack is smaller than a
            // page. Example: a 365 x 230 stack gives SpareWidth 5, so the margins are 2 left and 3
            // right. SpareHeight 9 goes entirely to the bottom, which keeps the page against the
            // top.
            const int SpareWidth = std::max(0, Stack->width() - PageWidth);
            const int SpareHeight = std::max(0, Stack->height() - PageHeight);
            Stack->setContentsMargins(SpareWidth / 2, 0, SpareWidth - SpareWidth / 2, SpareHeight);
        }
        // False, so the stack still gets the resize after its margins are set.
        return false;
    }
};

QString InstructionsText()
{
    // Each element becomes one line, empty strings become blank lines, and tabs line the actions
    // up after the key names.
    const QStringList Lines{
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
    // Joined with no newline after the last line.
    return Lines.join(QLatin1Char('\n'));
}

} // namespace

TfmTBYAbout::TfmTBYAbout(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(ProductName));
    setFixedSize(ClientWidth, ClientHeight);
    // Closing this dialog does not count towards ending the application, even when it is the last
    // window open.
    setAttribute(Qt::WA_QuitOnClose, false);

    QPalette Face = palette();
    // The window background takes the button colour, and autofill makes the dialog paint it.
    Face.setColor(QPalette::Window, Face.color(QPalette::Button));
    setPalette(Face);
    setAutoFillBackground(true);
    setFont(SansFont(11));

    pcAbout = new QTabWidget(this);
    pcAbout->setObjectName(QStringLiteral("pcAbout"));
    pcAbout->setGeometry(0, 0, ClientWidth, ClientHeight - StripHeight);
    // The tab widget's own page stack, as a direct child. If none is found, the pages keep the
    // style's sizing. The filter is parented to the stack, so it goes when the stack goes.
    if (auto* Pages = pcAbout->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        Pages->installEventFilter(new TPageSizeKeeper(Pages));
    BuildMakerPage();
    BuildInstructionsPage();
    // Set after both pages have been added, so the maker page is the one shown first.
    pcAbout->setCurrentWidget(tsQuenfold);
    BuildButtons();

    FormCreate();
}

void TfmTBYAbout::BuildMakerPage()
{
    tsQuenfold = new QWidget;
    tsQuenfold->setObjectName(QStringLiteral("tsQuenfold"));
    auto* Layout = new QVBoxLayout(tsQuenfold);
    // The labels are placed absolutely inside Content, using coordinates within ContentWidth, so
    // the border comes only from these margins.
    Layout->setContentsMargins(PageBorder, PageBorder, PageBorder, PageBorder);
    auto* Content = new QWidget(tsQuenfold);
    Layout->addWidget(Content);

    AddLabel(Content, QString::fromUtf8(ProductName), SerifFont(37), Qt::AlignLeft, 0, 0);
    // "Version" is only a placeholder; FormCreate overwrites it with VersionText.
    lblVersion = AddLabel(Content, QStringLiteral("Version"), SerifFont(19), Qt::AlignLeft, 0, 42);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    AddLabel(Content, QString::fromUtf8(MakerWeb), SansFont(19), Qt::AlignRight, 284, 85);
    AddLabel(Content, QString::fromUtf8(MakerName), SansFont(13), Qt::AlignRight, 340, 121);
    int Top = 137;
    // Each address line goes 16 pixels below the one before it, starting at 137, and is
    // right-aligned to end at 340, the content's right edge.
    for (const char* Line : MakerAddress) {
        AddLabel(Content, QString::fromUtf8(Line), SansFont(13), Qt::AlignRight, 340, Top);
        Top += 16;
    }
    AddLabel(Content, QStringLiteral("Phone  - ") + QString::fromUtf8(MakerPhone), SansFont(13),
             Qt::AlignLeft, 0, 169);
    AddLabel(Content, QStringLiteral("eMail    - ") + QString::fromUtf8(SupportEmail), SansFont(13),
             Qt::AlignLeft, 0, 185);

    pcAbout->addTab(tsQuenfold, QStringLiteral("Quenfold Software"));
}

void TfmTBYAbout::BuildInstructionsPage()
{
    tsInstruct = new QWidget;
    tsInstruct->setObjectName(QStringLiteral("tsInstruct"));
    auto* Layout = new QVBoxLayout(tsInstruct);
    Layout->setContentsMargins(PageBorder, PageBorder, PageBorder, PageBorder);

    RzRichEdit2 = new QTextEdit(tsInstruct);
    RzRichEdit2->setObjectName(QStringLiteral("RzRichEdit2"));
    // Rich text pasted or dropped into the editor arrives as plain text.
    RzRichEdit2->setAcceptRichText(false);
    RzRichEdit2->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The scroll bar is always shown, so the text width does not change when the text grows past
    // one screen.
    RzRichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RzRichEdit2->setPlainText(InstructionsText());
    Layout->addWidget(RzRichEdit2);

    pcAbout->addTab(tsInstruct, QStringLiteral("Instructions"));
}

void TfmTBYAbout::BuildButtons()
{
    dbtnsAbout = new QWidget(this);
    dbtnsAbout->setObjectName(QStringLiteral("dbtnsAbout"));
    // The strip sits across the bottom StripHeight pixels, below the tab widget.
    dbtnsAbout->setGeometry(0, ClientHeight - StripHeight, ClientWidth, StripHeight);

    btnOK = new QPushButton(QStringLiteral("OK"), dbtnsAbout);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // A 75 x 25 button, 6 pixels in from the strip's right edge and top.
    btnOK->setGeometry(ClientWidth - 6 - 75, 6, 75, 25);
    // As the default button, Enter presses it; accept then closes the dialog.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmTBYAbout::FormCreate()
{
    lblVersion->setText(QString::fromUtf8(VersionText));
}

void TfmTBYAbout::keyPressEvent(QKeyEvent* Event)
{
    // There is no cancel button, so Escape does nothing; the close box still closes.
    if (Event->matches(QKeySequence::Cancel)) {
        // Accepting it and returning keeps QDialog from treating Escape as reject. All other keys,
        // Enter included, still reach QDialog.
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TfmTBYAbout::showEvent(QShowEvent* Event)
{
    // Centred only the first time; later openings keep the place the user left it at.
    if (!FPlaced) {
        FPlaced = true;
        CentreOnDesktop(this);
    }
    QDialog::showEvent(Event);
}

} // namespace tellaby
