/*
 * Builds the About window as two tabs, a page of hand-placed maker labels and a read-only
 * instruction text, above a strip holding an OK button. The constructor creates the tab widget
 * first, because each page builder adds its page to it, then builds the button strip, and calls
 * initialise last so the version label already exists. The maker page's labels sit at fixed pixel
 * offsets inside a fixed-size block that the page centres horizontally. The instruction text is
 * one HTML template whose three placeholders are filled from the maker constants. Escape is
 * swallowed, and the first showing clamps the window to the screen and centres it.
 */
#include "AboutDialog.h"

#include "WindowPlacement.h"
#include "library/Maker.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace tellaby {

namespace {

// The smallest window still shows the whole maker page; the first size leaves the
// instructions room to read, and fits a 1024 x 768 screen with its frame and panels.
constexpr int MinimumWidth = 368;
constexpr int MinimumHeight = 285;
constexpr int FirstWidth = 560;
constexpr int FirstHeight = 600;
// Height of the OK strip: the 25-pixel button plus the strip's top margin of 6 and bottom margin
// of 5 gives 6 + 25 + 5 = 36.
constexpr int StripHeight = 36;
// Margin on all four sides of each tab page's layout.
constexpr int PageBorder = 10;
constexpr int ContentWidth = 340; // the maker page's lines, laid out in this room
// The maker block is fixed at ContentWidth by ContentHeight, so every label keeps its offset
// whatever the window size.
constexpr int ContentHeight = 201;

// Keeps the application font's family and style and changes only the size, given in pixels so text
// heights match the maker page's fixed pixel offsets.
QFont sansFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// The family is requested by name; if it is not installed, Qt's font matching substitutes another.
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
    // The label is exactly one line of its font tall, and word wrap is off by default, so a text
    // too wide for its room is cut rather than wrapped.
    const int height = QFontMetrics(font).height();
    // Right-aligned at X 340, the label spans 0 to 340, the block's full width, and its text ends
    // at the right edge. Left-aligned at X 0, it also spans 0 to 340. Left-aligned at X 100, it
    // spans 100 to 340.
    if (align & Qt::AlignRight)
        label->setGeometry(0, top, x, height);
    else
        label->setGeometry(x, top, ContentWidth - x, height);
    return label;
}

// The instructions, for the program as it is: every command under its menu and key.
// The menus' captions and shortcuts are compared with this text by the tests.
constexpr const char* InstructionsHtml = R"html(
<p><b>%1</b><br>by %2</p>

<p>A game to help bell ringers learn ringing methods. Choose a method in the top list
and the bell you ring in the list beside &quot;You are ringing the&quot;, then trace the
path your bell follows (its line), change by change, down the grid. The treble's path
(in fuchsia) and the lead ends (the black lines) guide you; the third list shows or hides
the treble.</p>

<h3>Tracing</h3>
<table cellspacing="0" cellpadding="2">
<tr><td>Left arrow</td><td>run in: one place towards the front, in the next row</td></tr>
<tr><td>Right arrow</td><td>run out: one place towards the back</td></tr>
<tr><td>Down arrow</td><td>make a place: the same place in the next row</td></tr>
<tr><td>1 to 9</td><td>go to that place in the next row</td></tr>
<tr><td>E T A B C D</td><td>on 11 bells and more: 11ths to 16ths (either case); 10ths has
no key of its own, so reach it with the arrows or the mouse</td></tr>
<tr><td>Up arrow, 0</td><td>back to the last correct place</td></tr>
<tr><td>Mouse</td><td>click the cell to go to</td></tr>
<tr><td>F2</td><td>start the line again</td></tr>
<tr><td>Shift, Ctrl</td><td>hold one to move the cursor freely, unchecked, until the next
arrow or digit</td></tr>
</table>
<p>A correct move shows that piece of your bell's line; a wrong one is painted red,
sounded and counted in the title (&quot;Mistakes : 2&quot;). You can go on from a wrong
cell or go back. Every move of the cursor is checked: Home, End, Page Up, Page Down and
the mouse wheel too. When you reach the last row, a small window says how you did. File
&gt; Start Again (F2) starts the line again.</p>

<h3>Finding methods</h3>
<p>File &gt; Find Method (Ctrl+F) searches as you type: the start of any words of the
title, in any order (&quot;cam s maj&quot;, &quot;bristol 12&quot;). Up and Down move
through what is found; Enter or a double click traces it.</p>
<p>File &gt; Import Methods Library brings in every named method on 3 to 16 bells from the
Central Council's library: download CCCBR_methods.xml.zip with your browser, then choose
it here. It is kept, so this is needed only once.</p>
<p>Method &gt; New Method writes a method of your own in standard place notation; Method
&gt; Edit Method and Method &gt; Delete Method change or delete the one of your own you are
tracing. Below the methods file's methods, the method list keeps the library and own
methods you chose last.</p>

<h3>Touches</h3>
<p>Method &gt; Touch (Ctrl+T) rings a touch of the method: type its calling and press
Ring Touch. Write it lead by lead (p plain, - bob, s single: &quot;-p-p-p&quot;) or by
calling positions (&quot;W H H&quot;, &quot;sH sH&quot;). Stedman and Erin are called
one symbol a six end (&quot;ppp-pp-s&quot;). The Bob and Single fields set the method's
calls; Plain Course goes back to the plain course. The grid then holds the whole touch,
each call shown a pull before it takes effect. Beside its length the dialog says whether
the touch is true, or where it repeats a row.</p>

<h3>A lead at a time</h3>
<p>Method &gt; Start At starts the line at one of your bell's place bells (at one of the
sixes for Stedman and Erin), the rows above it greyed. Method &gt; One Lead Only stops the
line at the next lead head; for Stedman and Erin it is One Six Only.</p>
<p>View &gt; Work opens a panel beside the grid with your bell's work in words, lead by
lead. After a mistake, the line under the grid says what was due there.</p>

<h3>Listen and Ring</h3>
<p>Method &gt; Listen (Ctrl+L), or the Listen button below the grid, rings the line while
the cursor follows your bell. Method &gt; Ring (Ctrl+R), or the Ring button, rings every
bell but yours: strike yours with the space bar, F or J where it should sound (the stroke
follows from the row; Method &gt; Bells &gt; Strike Keys chooses other keys). Pause holds
the line; Stop or Escape ends it. Beside
the buttons are the speed, as a peal time, and the tenor's pitch. When Ring ends, a chart
shows how well you struck.</p>
<p>Method &gt; Bells chooses how the bells sound: a Light Ring, a Medium Ring or a Heavy
Ring (small bells that die away quickly, or a heavy tenor whose hum hangs on), and Room,
the bells heard from the ringing chamber. The tenor is the key note at every stage.</p>
<p>The band starts and ends as a tower does: "Look to", rounds, "Go" with the method's
name, the calls spoken a pull ahead, "That's all", rounds again and "Stand". Method &gt;
Band chooses the pulls of rounds and whether the band stands or stops at rounds. In Ring
you ring the rounds too; a line started part way is yours from where it starts.</p>
<p>Method &gt; Band also sets how the band rings with you. Band Follows You lets its pace drift
toward yours, never more than 15% from the speed chosen; Band Keeps Time holds the speed.
Cover Odd Stages rings Doubles, Triples, Caters and Cinques with a covering tenor behind.
Perfect Striking, Good Striking or Learners' Striking is how well the other bells strike:
your blows are measured from the band's ideal rhythm, and the chart shows its scatter apart.</p>

<h3>Handbells</h3>
<p>Method &gt; Handbells rings a pair of bells, one in each hand: choose the pair beside
"You are ringing the" (1-2, 3-4 ... or any two bells). The grid traces both lines, the
higher bell's in blue; in each row the bell in the lower place strikes first, and each move
is checked against the bell whose blow comes next. In Ring, F strikes the lower bell (the
left hand) and J the higher (the right). Handbells sound as handbells and ring without the
handstroke gap; Method &gt; Bells &gt; Handstroke Gap on Handbells puts it back.</p>

<h3>Progress</h3>
<p>Every line you finish or abandon is kept. View &gt; Progress shows each method's
attempts, the best and the latest, a chart of the mistakes and the striking rung in
Ring. Practise starts what it suggests you practise next; Export CSV writes the history
to a file and Clear History deletes it.</p>

<h3>Diagrams</h3>
<p>File &gt; Print (Ctrl+P) prints your bell's line as a diagram, as ringing books draw
it, for the plain course or the touch; File &gt; Export Diagram saves it as PDF, SVG or
PNG.</p>

<h3>Seeing and hearing</h3>
<p>View &gt; Zoom In (Ctrl++ or Ctrl+=) and View &gt; Zoom Out (Ctrl+-) make the grid
larger or smaller; View &gt; Actual Size (Ctrl+0) puts it back.</p>
<p>File &gt; Hide Bell Exit makes tracing harder: each correct cell then shows only where
your bell came from, not where it goes next. File &gt; Show Formula shows the method's
place notation under the grid. File &gt; Sound Off silences the mistake sound.</p>

<h3>Planned Improvements</h3>
<ul>
<li>touches suggested for a method</li>
<li>course ends, and who each call affects</li>
</ul>

<h3>Your Input</h3>
<p>If you have any feedback please send it to<br>%3</p>
)html";

// Trims the leading and trailing newlines and collapses the white space between tags, so
// "</tr>\n<tr>" becomes "</tr><tr>". It then fills %1, %2 and %3 with the product name, maker name
// and support address in a single arg call. That call substitutes in one pass, so a % inside one
// of those values is not read as a placeholder.
QString instructionsHtml()
{
    // White space between tags would end up at the ends of lines.
    static const QRegularExpression betweenTags(QStringLiteral(">\\s+<"));
    return QString::fromUtf8(InstructionsHtml)
        .trimmed()
        .replace(betweenTags, QStringLiteral("><"))
        .arg(QString::fromUtf8(ProductName), QString::fromUtf8(MakerName),
             QString::fromUtf8(SupportEmail));
}

} // namespace

// Only a title bar and a close box: CustomizeWindowHint drops the frame's other default buttons.
AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(ProductName));
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(FirstWidth, FirstHeight);
    setSizeGripEnabled(true);
    // Closing this window is not counted when Qt decides whether the last window has closed and
    // the program should quit.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The window background takes the button face colour, and auto-fill makes the dialog paint it
    // behind its children.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    // Child widgets without a font of their own inherit this one, such as the tab captions and the
    // OK button.
    setFont(sansFont(11));

    // This must run before the page builders, since each of them calls addTab on it.
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pcAbout"));
    buildMakerPage();
    buildInstructionsPage();
    // The window opens on the maker page.
    tabs->setCurrentWidget(makerPage);
    buildButtons();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tabs take all the extra height, while the button strip keeps its fixed height.
    layout->addWidget(tabs, 1);
    layout->addWidget(buttonPanel);

    // Called last, once versionLabel exists.
    initialise();
}

void AboutDialog::buildMakerPage()
{
    // Created without a parent; addTab below reparents it to the tab widget.
    makerPage = new QWidget;
    makerPage->setObjectName(QStringLiteral("tsQuenfold"));
    auto* layout = new QVBoxLayout(makerPage);
    layout->setContentsMargins(PageBorder, PageBorder, PageBorder, PageBorder);
    // The maker's lines keep their places; a wider window centres them.
    auto* content = new QWidget(makerPage);
    content->setFixedSize(ContentWidth, ContentHeight);
    layout->addWidget(content, 0, Qt::AlignHCenter | Qt::AlignTop);
    // This stretch takes the spare height below the block, keeping it at the top as the window
    // grows taller.
    layout->addStretch(1);

    // The title line is at the top, 37 pixels high. The version line starts at 42, just below it.
    addLabel(content, QString::fromUtf8(ProductName), serifFont(37), Qt::AlignLeft, 0, 0);
    versionLabel =
        addLabel(content, QStringLiteral("Version"), serifFont(19), Qt::AlignLeft, 0, 42);
    versionLabel->setObjectName(QStringLiteral("lblVersion"));
    // The web line ends at 284. The name and address lines below end at 340, the block's right
    // edge.
    addLabel(content, QString::fromUtf8(MakerWeb), sansFont(19), Qt::AlignRight, 284, 85);
    addLabel(content, QString::fromUtf8(MakerName), sansFont(13), Qt::AlignRight, 340, 121);
    // Each address line sits 16 pixels below the one before: 137, 153, and so on.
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

    // Owned by the page. Its content is set once here and never changed, so the scroll position
    // survives the window being hidden and shown again.
    instructions = new QTextEdit(instructionsPage);
    instructions->setObjectName(QStringLiteral("instructions"));
    instructions->setReadOnly(true);
    // Still selectable and scrolled from the keyboard, so a ringer can copy a line.
    instructions->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    instructions->setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab moves focus out of the text instead of being taken by the editor.
    instructions->setTabChangesFocus(true);
    instructions->setFrameStyle(QFrame::Box | QFrame::Plain);
    instructions->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    instructions->setFont(sansFont(13));
    // The text is filled once, at construction.
    instructions->setHtml(instructionsHtml());
    layout->addWidget(instructions);

    tabs->addTab(instructionsPage, QStringLiteral("Instructions"));
}

void AboutDialog::buildButtons()
{
    // A fixed-height strip; the stretch added before the button pushes OK to the right edge.
    buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("dbtnsAbout"));
    buttonPanel->setFixedHeight(StripHeight);
    auto* layout = new QHBoxLayout(buttonPanel);
    // Left, top, right, bottom: 6, 6, 6, 5. With the 25-pixel button this fills the 36-pixel strip
    // exactly.
    layout->setContentsMargins(6, 6, 6, 5);
    layout->addStretch(1);

    okButton = new QPushButton(QStringLiteral("OK"), buttonPanel);
    okButton->setObjectName(QStringLiteral("btnOK"));
    okButton->setFixedSize(75, 25);
    // As the default button, it is pressed by Enter through QDialog's own key handling.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(okButton);
}

void AboutDialog::initialise()
{
    // Replaces the "Version" placeholder set in buildMakerPage.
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
    // Sized to the screen and centred only the first time; later openings keep the size
    // and place the user left it at.
    if (!m_placed) {
        // Set before anything else, so the clamping and centring run once in the dialog's
        // lifetime.
        m_placed = true;
        if (const QScreen* shown = screen()) {
            // Room for the frame the window manager adds around it.
            const QSize room = shown->availableGeometry().size() - QSize(16, 48);
            // The current size is bounded by the room, then raised back to the minimum. A 560 x
            // 600 window fits 1008 x 680 unchanged. With room of 784 x 504 it becomes 560 x 504.
            // With room of 300 x 200 it is raised to the minimum, 368 x 285.
            resize(size().boundedTo(room).expandedTo(minimumSize()));
        }
        // Centring comes after the resize, so it uses the window's final size.
        centreOnDesktop(this);
    }
    QDialog::showEvent(event);
}

} // namespace tellaby
