#include "MainWindow.h"

#include "engine/Course.h"
#include "engine/Pieces.h"
#include "engine/Trace.h"
#include "library/MethodsFile.h"
#include "settings/GameSettings.h"
#include "settings/SettingsStore.h"
#include "settings/StoredSettings.h"
#include "store/MethodDatabase.h"
#include "store/MethodFinder.h"
#include "ui/AboutDialog.h"
#include "ui/Dialogs.h"
#include "ui/DropDownList.h"
#include "ui/EndOfLineWindow.h"
#include "ui/TellabyApplication.h"
#include "ui/WindowPlacement.h"
#include "ui/WorkPanel.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVarLengthArray>
#include <functional>
#include <string_view>
#include <utility>

namespace tellaby {

namespace {

constexpr int ClientHeight = 572;
constexpr int DesignWidth = 193;
constexpr int OptionsHeight = 94;
constexpr int FormulaHeight = 41;
constexpr int StatusHeight = 34;
constexpr int HeaderHeight = 16;
constexpr int MarginWidth = 30;
// The grid's rows never shrink below this many.
constexpr int MinimumRows = 6;
constexpr int PanelBorder = 10;

const QColor Fuchsia(255, 0, 255);
const QColor LeadEndColour(0, 0, 0);
const QColor MistakeColour(255, 0, 0);
const QColor ContextShade(0, 0, 0, 36);

// A panel whose children are placed by hand whenever it is resized, so that they can
// stretch with its width or keep to its right edge.
class AnchoredPanel : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void(int width)> onResize;
    bool topGroove = false;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        if (onResize)
            onResize(width());
    }
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        if (!topGroove)
            return;
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 1, width() - 1, 1);
    }
};

// Text of the methods file or of the core's messages: the core hands over UTF-8.
QString fromFile(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The platform's focus rectangle: a dotted outline along the rectangle's inner edge,
// drawn by inverting every other pixel.
void drawFocusRect(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // All the dots in one call: a call per dot cost more than drawing the rest of the cell.
    QVarLengthArray<QPoint, DrawGrid::DefaultColWidth + DrawGrid::DefaultRowHeight> dots;
    for (int x = l; x <= r; x += 2) {
        dots.append(QPoint(x, t));
        dots.append(QPoint(x, b));
    }
    for (int y = t + 2; y < b; y += 2) {
        dots.append(QPoint(l, y));
        dots.append(QPoint(r, y));
    }
    painter.drawPoints(dots.constData(), int(dots.size()));
    painter.restore();
}

// The window's grid: its handlers are the window's.
class WindowGrid : public DrawGrid {
public:
    WindowGrid(MainWindow* owner, QWidget* parent) : DrawGrid(parent), m_owner(owner) {}
    MainWindow* m_owner;

protected:
    bool selectCell(int col, int row) override
    {
        if (m_owner)
            m_owner->selectCell(col, row);
        return true;
    }
    void drawCell(QPainter& painter, int col, int row, const QRect& rect,
                  GridDrawState state) override
    {
        if (m_owner)
            m_owner->drawCell(this, col, row, rect, state, painter);
    }
    void drawHeader(QPainter& painter, int col, const QRect& rect) override
    {
        if (m_owner)
            m_owner->drawHeader(col, rect, painter);
    }
    void drawMargin(QPainter& painter, int row, const QRect& rect) override
    {
        if (m_owner)
            m_owner->drawMargin(row, rect, painter);
    }
    bool keyDown(int key, Qt::KeyboardModifiers modifiers) override
    {
        return m_owner && m_owner->gridKeyDown(key, modifiers);
    }
    void keyTyped(QChar key, Qt::KeyboardModifiers modifiers) override
    {
        if (m_owner)
            m_owner->gridKeyPress(key, modifiers);
    }
    bool keyUp(int, Qt::KeyboardModifiers) override
    {
        if (m_owner)
            m_owner->centreRow();
        return false;
    }
    void mouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) override
    {
        if (m_owner)
            m_owner->centreRow();
    }
};

} // namespace

MainWindow::MainWindow(const std::filesystem::path& methodsFolder, QWidget* parent)
    : QMainWindow(parent), m_methodsFolder(methodsFolder)
{
    setWindowTitle(QStringLiteral("Tellaby"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    buildLayout();
    buildMenu();
    buildAids();
    buildDiagramMenu();
    trebleGlyphs = makeGlyphImages(Fuchsia);
    bellGlyphs = makeGlyphImages(QColor(0, 0, 0));
    wireEvents();

    // An error while the window is being created goes to the application-wide
    // handler, as an error in any event does.
    try {
        initialise();
    } catch (const std::exception& e) {
        reportError(this, e);
    }
}

MainWindow::~MainWindow()
{
    try {
        onDestroyed();
    } catch (const std::exception& e) {
        reportError(this, e);
    }
    if (auto* app = TellabyApplication::instance())
        app->onException = nullptr;
    // The controls outlive this object's own destructor: they must not call back into it.
    methodList->onCloseUp = nullptr;
    bellList->onCloseUp = nullptr;
    static_cast<WindowGrid*>(grid)->m_owner = nullptr;
}

void MainWindow::buildLayout()
{
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* options = new AnchoredPanel(client);
    options->topGroove = true;
    options->setFixedHeight(OptionsHeight);
    optionsPanel = options;
    methodList = new DropDownList(options);
    // The drop-down list shows every name whole, even where the window is narrow.
    methodList->fitListToItems = true;
    bellLabel = new QLabel(QStringLiteral("You are ringing the"), options);
    bellList = new DropDownList(options);
    showList = new DropDownList(options);
    for (int b = 1; b <= 8; ++b)
        bellList->addItem(QString::number(b));
    showList->addItems({QStringLiteral("Show bell and treble"), QStringLiteral("Show bell")});
    bellList->setCurrentIndex(0);
    showList->setCurrentIndex(0);
    bellLabel->move(14, 40);
    bellLabel->adjustSize();
    for (QWidget* w : {static_cast<QWidget*>(methodList), static_cast<QWidget*>(bellList),
                       static_cast<QWidget*>(showList)})
        w->setFixedHeight(21);
    options->onResize = [this](int width) {
        methodList->setGeometry(PanelBorder, 12, width - 2 * PanelBorder, 21);
        bellList->setGeometry(width - PanelBorder - 59, 37, 59, 21);
        showList->setGeometry(PanelBorder, 63, width - 2 * PanelBorder, 21);
    };

    grid = new WindowGrid(this, client);
    grid->setColCount(5);
    grid->setRowCount(41);
    // The place numbers above the columns and the place bells beside the rows.
    grid->setHeaderHeight(HeaderHeight);
    grid->setMarginWidth(MarginWidth);

    auto* formula = new AnchoredPanel(client);
    formula->setFixedHeight(FormulaHeight);
    formulaPanel = formula;
    formulaEdit = new QLineEdit(formula);
    formulaEdit->setReadOnly(true);
    formulaEdit->setFocusPolicy(Qt::ClickFocus);
    formula->onResize = [this](int width) {
        formulaEdit->setGeometry(PanelBorder, PanelBorder, width - 2 * PanelBorder, 21);
    };
    formulaPanel->hide();

    workPanel = new WorkPanel(client);
    workPanel->hide();

    auto* status = new QFrame(client);
    status->setObjectName(QStringLiteral("StatusPanel"));
    status->setFixedHeight(StatusHeight);
    status->setFrameShape(QFrame::StyledPanel);
    statusPanel = status;
    auto* statusLines = new QVBoxLayout(status);
    statusLines->setContentsMargins(6, 2, 6, 2);
    statusLines->setSpacing(0);
    leadLabel = new QLabel(status);
    hintLabel = new QLabel(status);
    QPalette hintPalette = hintLabel->palette();
    hintPalette.setColor(QPalette::WindowText, MistakeColour.darker(140));
    hintLabel->setPalette(hintPalette);
    statusLines->addWidget(leadLabel);
    statusLines->addWidget(hintLabel);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(grid, 1);
    middle->addWidget(workPanel);
    column->addWidget(optionsPanel);
    column->addLayout(middle, 1);
    column->addWidget(formulaPanel);
    column->addWidget(statusPanel);
    setCentralWidget(client);

    // The grid comes first in the tab order, so it has the focus when the window opens.
    QWidget::setTabOrder(grid, methodList);
    QWidget::setTabOrder(methodList, bellList);
    QWidget::setTabOrder(bellList, showList);
    grid->setFocus();
}

void MainWindow::buildMenu()
{
    fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->setStatusTip(QStringLiteral("File Commands"));
    startAgainAction = fileMenu->addAction(QStringLiteral("Start &Again"));
    startAgainAction->setShortcut(QKeySequence(Qt::Key_F2));
    startAgainAction->setStatusTip(
        QStringLiteral("Reset Grid and start again with current  settings"));
    fileMenu->addSeparator();
    findMethodAction = fileMenu->addAction(QStringLiteral("&Find Method..."));
    findMethodAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    findMethodAction->setStatusTip(
        QStringLiteral("Find a method of the methods file, the library or your own"));
    importLibraryAction = fileMenu->addAction(QStringLiteral("&Import Methods Library..."));
    importLibraryAction->setStatusTip(
        QStringLiteral("Import the Central Council's methods library (CCCBR_methods.xml.zip)"));
    fileMenu->addSeparator();
    soundOffAction = fileMenu->addAction(QStringLiteral("&Sound Off"));
    soundOffAction->setCheckable(true);
    soundOffAction->setStatusTip(QStringLiteral("Turn the Sound Off/On"));
    showFormulaAction = fileMenu->addAction(QStringLiteral("Show &Formula"));
    showFormulaAction->setCheckable(true);
    showFormulaAction->setStatusTip(QStringLiteral("Show/Hide the Notation formula"));
    hideBellExitAction = fileMenu->addAction(QStringLiteral("&Hide Bell Exit"));
    hideBellExitAction->setCheckable(true);
    hideBellExitAction->setStatusTip(QStringLiteral("Hiding the Bell Exit makes things harder"));
    fileMenu->addSeparator();
    exitAction = fileMenu->addAction(QStringLiteral("E&xit"));
    exitAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    exitAction->setStatusTip(QStringLiteral("Close the program"));
    methodMenu = menuBar()->addMenu(QStringLiteral("&Method"));
    newMethodAction = methodMenu->addAction(QStringLiteral("&New Method..."));
    newMethodAction->setStatusTip(QStringLiteral("Write a method of your own"));
    editMethodAction = methodMenu->addAction(QStringLiteral("&Edit Method..."));
    editMethodAction->setStatusTip(QStringLiteral("Change the method of your own being traced"));
    deleteMethodAction = methodMenu->addAction(QStringLiteral("&Delete Method"));
    deleteMethodAction->setStatusTip(QStringLiteral("Delete the method of your own being traced"));
    editMethodAction->setEnabled(false);
    deleteMethodAction->setEnabled(false);
    methodMenu->addSeparator();
    touchAction = methodMenu->addAction(QStringLiteral("&Touch..."));
    touchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    touchAction->setStatusTip(QStringLiteral("Ring a touch of the method, with bobs and singles"));
    helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    aboutAction = helpMenu->addAction(QStringLiteral("&About..."));

    // The width follows the stage; the height is the ringer's, from a few rows up.
    setFixedWidth(DesignWidth);
    const int extra = menuBar()->sizeHint().height() + StatusHeight + grid->headerHeight();
    setMinimumHeight(extra + ClientHeight - 12 * DrawGrid::DefaultRowHeight +
                     MinimumRows * (DrawGrid::DefaultRowHeight + DrawGrid::GridLineWidth));
    m_defaultHeight = extra + ClientHeight;
    resize(DesignWidth, m_defaultHeight);
}

void MainWindow::wireEvents()
{
    // Only the user's own choice in a list raises its change handler; a choice of
    // the item the line was built with changes nothing.
    connect(methodList, &QComboBox::activated, this, [this](int index) {
        if (!m_trace.hasLine() || index != lineListIndex())
            methodChosen();
    });
    connect(bellList, &QComboBox::activated, this, [this](int index) {
        if (!m_trace.hasLine() || index != m_trace.workingBell() - 1)
            bellChosen();
    });
    connect(showList, &QComboBox::activated, this, [this](int) { showChosen(); });
    methodList->onCloseUp = [this] { listClosed(); };
    bellList->onCloseUp = [this] { listClosed(); };
    connect(formulaEdit, &QLineEdit::textChanged, this,
            [this](const QString&) { formulaChanged(); });

    connect(startAgainAction, &QAction::triggered, this, [this] { bellChosen(); });
    connect(findMethodAction, &QAction::triggered, this, [this] { findMethodClicked(); });
    connect(importLibraryAction, &QAction::triggered, this, [this] { importLibraryClicked(); });
    connect(newMethodAction, &QAction::triggered, this, [this] { newMethodClicked(); });
    connect(editMethodAction, &QAction::triggered, this, [this] { editMethodClicked(); });
    connect(deleteMethodAction, &QAction::triggered, this, [this] { deleteMethodClicked(); });
    connect(touchAction, &QAction::triggered, this, [this] { touchClicked(); });
    connect(soundOffAction, &QAction::triggered, this, [this] { soundOffClicked(); });
    connect(showFormulaAction, &QAction::triggered, this, [this] { showFormulaClicked(); });
    connect(hideBellExitAction, &QAction::triggered, this, [this] { hideBellExitClicked(); });
    // The trace follows the check mark however it changes.
    connect(hideBellExitAction, &QAction::toggled, this,
            [this](bool on) { m_trace.setHideBellExit(on); });
    connect(exitAction, &QAction::triggered, this, [this] { exitClicked(); });
    connect(aboutAction, &QAction::triggered, this, [this] { aboutClicked(); });
}

// ---- Start and end ----------------------------------------------------------------

void MainWindow::initialise()
{
    if (auto* app = TellabyApplication::instance())
        app->onException = [this](QObject* sender, const std::exception& e) {
            reportError(sender, e);
        };
    m_noCheck = false;
    loadMethods();
    if (!m_terminated)
        openDatabase();
    restoreSettings();
}

void MainWindow::restoreSettings()
{
    namespace S = StoredSettings;
    m_stored = readGameSettings(gameSettingsStore());
    const GameSettings& v = m_stored.values;
    // A method that is no longer in the list, a bell outside the eight, or a display
    // choice outside the two starts on the first one. Only the methods file's methods
    // count: the recent ones below them are named by StoredMethod.
    if (m_stored.wasRead(S::Method))
        methodList->setCurrentIndex(v.method >= 0 && v.method < m_fileMethodCount ? v.method
                                    : m_fileMethodCount > 0                       ? 0
                                                                                  : -1);
    if (m_stored.wasRead(S::Bell)) {
        bellList->setCurrentIndex(v.bell >= 0 && v.bell < bellList->count() ? v.bell : 0);
        m_pendingBell = v.bell;
    }
    if (m_stored.wasRead(S::Show))
        showList->setCurrentIndex(v.show >= 0 && v.show < showList->count() ? v.show : 0);
    showFormulaAction->setChecked(v.formula);
    soundOffAction->setChecked(v.soundOff);
    if (m_stored.wasRead(S::ChosenMethod))
        restoreChosenMethod(v.chosenMethod);
    workPanelAction->setChecked(v.workPanel);
    oneLeadAction->setChecked(v.oneLead);
    workPanel->setVisible(workPanelAction->isChecked());
    // A value that is not text ends the program, as any error at start does.
    if (!m_stored.error.isEmpty())
        reportError(this, SettingsError(m_stored.error.toStdString()));
}

void MainWindow::saveSettings()
{
    // A window that was never shown, or a list that was never filled (a methods file that
    // failed to load), keeps the values it was given rather than losing them.
    GameSettings v = m_stored.values;
    const QPoint at = m_placed ? frameGeometry().topLeft() : restoredPosition();
    v.top = at.y();
    v.left = at.x();
    // While a stored method is traced, Method keeps the methods file's method last built.
    const int index = methodList->currentIndex();
    if (methodList->count() > 0 && index >= 0 && index < m_fileMethodCount)
        v.method = index;
    else if (methodList->count() > 0 && m_builtMethod >= 0)
        v.method = m_methodIndex;
    v.bell = bellList->currentIndex();
    v.show = showList->currentIndex();
    v.formula = showFormulaAction->isChecked();
    v.soundOff = soundOffAction->isChecked();
    v.chosenMethod = chosenMethodSetting();
    int height = m_placed ? this->height() : m_stored.values.height;
    // A height cut to fit a smaller screen, and not changed since, keeps the ringer's own.
    if (m_placed && m_stored.values.height > 0 && height == m_appliedHeight)
        height = m_stored.values.height;
    v.height = (m_placed && height != m_defaultHeight) ||
                       m_stored.held.contains(QLatin1String(StoredSettings::Height))
                   ? height
                   : 0;
    v.workPanel = workPanelAction->isChecked();
    v.oneLead = oneLeadAction->isChecked();
    SettingsStore store = gameSettingsStore();
    writeGameSettings(store, v, m_stored);
}

void MainWindow::placeWindow()
{
    const QPoint stored = restoredPosition();
    if (m_stored.hasPosition && onAScreen(stored))
        move(stored);
    else
        centreOnDesktop(this);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

void MainWindow::onShown()
{
    // After a failed load the program is already ending: no line is built.
    if (m_terminated)
        return;
    newLine();
    // Placed once its width fits the first line, at the height the ringer left it.
    if (!m_placed) {
        m_placed = true;
        if (m_stored.values.height >= minimumHeight()) {
            int height = m_stored.values.height;
            if (const QScreen* screen = this->screen())
                height = std::min(height, screen->availableGeometry().height());
            resize(width(), std::max(height, minimumHeight()));
            m_appliedHeight = this->height();
        }
        placeWindow();
    }
}

void MainWindow::onDestroyed()
{
    recordLine(false);
    saveSettings();
}

void MainWindow::reportError(QObject*, const std::exception& e)
{
    QString message = QString::fromUtf8(e.what());
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        message += QLatin1Char('.');
    showMessage(message, MessageIcon::Error);
    requestEnd();
}

void MainWindow::requestEnd()
{
    m_terminated = true;
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void MainWindow::fatal(const QString& message)
{
    m_trace.clear();
    showMessage(message);
    requestEnd();
}

void MainWindow::loadMethods()
{
    const LoadResult result = tellaby::loadMethods(m_methodsFolder, m_methods);
    // A replaced file is told once; the game goes on.
    if (!result.notice.empty())
        showMessage(fromFile(result.notice));
    for (const std::string& message : result.errors)
        showMessage(fromFile(message));
    if (!result.errors.empty())
        requestEnd();
    if (!result.loaded)
        return; // the list keeps what it had
    methodList->clear();
    for (int i = 0; i < result.count; ++i)
        methodList->addItem(fromFile(m_methods[static_cast<std::size_t>(i)].name));
    m_fileMethodCount = result.count;
    methodList->setCurrentIndex(-1);
}

// ---- Building a line ----------------------------------------------------------------

void MainWindow::newLine()
{
    if (m_terminated)
        return;
    // A stored method whose entry left the list (an import without it) is still the line:
    // Start Again and the bell list start it again.
    if (methodList->currentIndex() < 0 && m_storedLine) {
        QString error;
        if (buildStoredLine(*m_storedLine, error))
            return;
    }
    // With no method to choose there is nothing to trace.
    if (methodList->currentIndex() < 0)
        return;
    // Before the first line is built the game is starting: a stored method that no longer
    // builds must not end every start.
    const bool startingUp = m_builtMethod < 0 && !m_storedLine;
    setWindowTitle(QStringLiteral("Tellaby"));
    QString error;
    const int chosen = methodList->currentIndex();
    if (chosen >= m_fileMethodCount) {
        // A recent method, below the separator.
        // The separator, at m_fileMethodCount, names nothing.
        const auto recent = chosen > m_fileMethodCount
                                ? static_cast<std::size_t>(chosen - m_fileMethodCount - 1)
                                : m_recent.size();
        // Starting the same method again needs nothing from the database.
        if (recent < m_recent.size() && m_storedLine && m_storedLine->ref == m_recent[recent] &&
            buildStoredLine(*m_storedLine, error))
            return;
        if (recent < m_recent.size() && chooseStoredMethod(m_recent[recent]))
            return;
        // It could not be traced (and was told): back to the line there was, or at start-up
        // to the methods file's method.
        methodList->setCurrentIndex(m_storedLine || m_builtMethod >= 0 ? lineListIndex()
                                                                       : m_stored.values.method);
        if (m_trace.hasLine())
            return;
        if (methodList->currentIndex() < 0 || methodList->currentIndex() >= m_fileMethodCount)
            methodList->setCurrentIndex(m_fileMethodCount > 0 ? 0 : -1);
        if (methodList->currentIndex() < 0)
            return;
    }
    if (buildLine(methodList->currentIndex(), error))
        return;
    if (startingUp)
        for (int i = 0; i < m_fileMethodCount; ++i) {
            QString ignored;
            if (i != methodList->currentIndex() && buildLine(i, ignored)) {
                showMessage(
                    error +
                    QStringLiteral("\nStarting with %1 instead.").arg(methodList->itemText(i)));
                return;
            }
        }
    fatal(error);
    // The program ends; the method that failed must not be the one it starts with next
    // time.
    methodList->setCurrentIndex(m_builtMethod);
}

bool MainWindow::buildLine(int index, QString& error)
{
    const Method& m = m_methods[static_cast<std::size_t>(index)];
    CourseProblem problem;
    // Built aside: a method that fails leaves the line being traced as it was.
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
    if (!buildMethodsFileCourse(m.notation, m.bells, rows, &pieces, &problem).ok()) {
        // A course that cannot be built is told with its line in the file and the reason.
        error = fromFile(inputFileErrorMessage(m, problem));
        return false;
    }
    m_rows = std::move(rows);
    m_pieces = std::move(pieces);
    m_methodIndex = m_builtMethod = index;
    m_storedLine.reset();
    clearTouch();
    methodList->setCurrentIndex(index);
    m_leadEndOffset = m.leadEndOffset;
    m_leadLength = m.leadLength;
    showLine(fromFile(m.notation));
    return true;
}

void MainWindow::showLine(const QString& notation)
{
    // The bell list holds the stage's bells; the chosen bell stays where it can.
    const int bells = m_rows.stage;
    const int previous = std::max(bellList->currentIndex(), 0);
    if (bellList->count() != bells) {
        bellList->clear();
        for (int b = 1; b <= bells; ++b)
            bellList->addItem(QString::number(b));
    }
    bellList->setCurrentIndex(std::min(previous, bells - 1));
    // The bell stored with the settings, once the stage of the first line is known.
    if (m_pendingBell >= 0 && m_pendingBell < bells)
        bellList->setCurrentIndex(m_pendingBell);
    m_pendingBell = -1;
    editMethodAction->setEnabled(m_storedLine && m_storedLine->ref.source == MethodSource::Own);
    deleteMethodAction->setEnabled(editMethodAction->isEnabled());

    m_gridWidth = 32 * bells + 33 + grid->marginWidth();
    fitToLine();
    // A place bell to start at belongs to the method it was chosen for.
    if (!(lineMethod() == m_startMethod)) {
        m_startPlaceBell = 0;
        m_startMethod = lineMethod();
    }
    formulaEdit->setText(notation);
    formulaEdit->setCursorPosition(0); // show the start of a notation too long for the field
    resetLine();
}

void MainWindow::fitWidth(int width)
{
    // The window is as wide as the stage needs: every column beside the scroll bar.
    setFixedWidth(width);
}

void MainWindow::resetLine()
{
    // The line left behind is kept in the history before the next starts.
    recordLine(false);
    const int bell = bellList->currentIndex() + 1;
    m_trace.start(m_rows, m_pieces, bell, showList->currentIndex() == 0);
    m_trace.setLeadEnds(m_leadEndOffset, m_leadLength);
    m_trace.setHideBellExit(hideBellExitAction->isChecked());
    formulaPanel->setVisible(showFormulaAction->isChecked());

    startAids();

    // The cursor goes to the working bell's place where the trace starts: rounds, or the
    // lead head of the place bell chosen, with a few rows of the line above it in view.
    m_noCheck = true;
    grid->setColCount(m_rows.stage);
    grid->setRowCount(m_rows.changes + 1);
    grid->setRow(m_trace.lastCorrect().row);
    grid->setCol(m_trace.lastCorrect().place);
    m_noCheck = false;
    grid->setTopRow(m_trace.firstRow() - grid->visibleRowCount() / 4);
    grid->repaint();
    grid->updateMargin();
}

void MainWindow::showTreble()
{
    m_trace.setTrebleShown(showList->currentIndex() == 0);
    grid->repaint();
}

// ---- Drawing ----------------------------------------------------------------------

void MainWindow::drawCell(DrawGrid* sender, int col, int row, const QRect& rect,
                          GridDrawState state, QPainter& painter)
{
    painter.fillRect(rect, sender->palette().color(QPalette::Base));
    const Cell c{col, row};
    if (m_trace.contains(c)) {
        // A black rule along the bottom edge, over the grid line below the cell and
        // as far as the grid line to its right.
        if (m_trace.isLeadEnd(row))
            painter.fillRect(
                QRect(rect.left(), rect.top() + rect.height() - 1, rect.width() + 1, 2),
                LeadEndColour);
        const int code = m_trace.pieceAt(c);
        if (m_trace.isShown(c) && code > 0 && code < GlyphCount)
            painter.drawImage(rect.topLeft(), (m_trace.bellAt(c) == 1
                                                   ? trebleGlyphs
                                                   : bellGlyphs)[static_cast<std::size_t>(code)]);
        if (m_trace.isMistake(c))
            painter.fillRect(rect, MistakeColour);
        drawTouchMarks(col, row, rect, painter);
        // Rows outside the part being traced are greyed.
        if (m_trace.isContext(row))
            painter.fillRect(rect.adjusted(0, 0, 1, 1), ContextShade);
    }
    if (state.focused)
        drawFocusRect(painter, rect);
}

// ---- Moves --------------------------------------------------------------------------

void MainWindow::selectCell(int col, int row)
{
    if (m_noCheck)
        return;
    const MoveResult result = m_trace.check({col, row});
    followMove(result);
    switch (result.outcome) {
    case MoveOutcome::Ignored:
        return;
    case MoveOutcome::Correct:
        break;
    case MoveOutcome::Mistake:
        if (!soundOffAction->isChecked())
            beep();
        setWindowTitle(QStringLiteral("Mistakes : %1").arg(m_trace.mistakes()));
        break;
    case MoveOutcome::EndOfLine:
        if (endOfLineWindow == nullptr && onCreateCongrats)
            endOfLineWindow = onCreateCongrats();
        if (endOfLineWindow != nullptr)
            endOfLineWindow->announce((m_touchActive ? QStringLiteral("That's all. ") : QString()) +
                                      QString::fromStdString(m_trace.endOfLineMessage()));
        break;
    }
    // The cell to repaint is where the cursor is going: the grid repaints it as it moves.
}

void MainWindow::programMove(Cell target)
{
    m_noCheck = true;
    grid->setCol(target.place);
    m_noCheck = false;
    grid->setRow(target.row);
}

bool MainWindow::gridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // With Shift or Ctrl held the grid's own keys work unchecked, until the next move
    // the program makes.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier) || key == Qt::Key_Shift ||
        key == Qt::Key_Control) {
        m_noCheck = true;
        return false;
    }
    const Cell from{grid->col(), grid->row()};
    std::optional<Cell> target;
    switch (key) {
    case Qt::Key_Left:
        target = m_trace.runIn(from);
        break;
    case Qt::Key_Right:
        target = m_trace.runOut(from);
        break;
    case Qt::Key_Up:
        target = m_trace.backToLastCorrect(from);
        break;
    default:
        break;
    }
    // Where the trace has no move for the key, the grid handles it as its own.
    if (!target)
        return false;
    programMove(*target);
    return true;
}

void MainWindow::gridKeyPress(QChar key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl has already turned checking off, and a character typed with Ctrl, Alt or Meta
    // held is a command, not a move. Shift is allowed: some layouts need it for digits.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ||
        key.unicode() > 0x7F)
        return;
    if (const std::optional<Cell> target =
            m_trace.typedMove({grid->col(), grid->row()}, static_cast<char>(key.unicode())))
        programMove(*target);
}

void MainWindow::centreRow()
{
    // Only while the ringer is on the line does the view follow the cursor.
    const int half = grid->visibleRowCount() / 2;
    const int row = grid->row();
    if (m_trace.isOnLine({grid->col(), row}) && half < row && row < m_trace.changes() + 1 - half)
        grid->setTopRow(row - half);
}

// ---- Commands -------------------------------------------------------------------------

void MainWindow::methodChosen()
{
    newLine();
}

void MainWindow::bellChosen()
{
    // A touch starts again as it is, for the bell chosen; a plain course is built again.
    if (m_touchActive && m_trace.hasLine()) {
        setWindowTitle(QStringLiteral("Tellaby"));
        resetLine();
        return;
    }
    newLine();
}

void MainWindow::listClosed()
{
    grid->setFocus();
}

void MainWindow::showChosen()
{
    showTreble();
    grid->setFocus();
}

void MainWindow::formulaChanged()
{
    formulaEdit->setToolTip(formulaEdit->text());
}

void MainWindow::soundOffClicked() {}

void MainWindow::showFormulaClicked()
{
    formulaPanel->setVisible(showFormulaAction->isChecked());
}

void MainWindow::hideBellExitClicked() {}

void MainWindow::exitClicked()
{
    close();
}

void MainWindow::aboutClicked()
{
    if (aboutDialog == nullptr && onCreateAbout)
        aboutDialog = onCreateAbout();
    if (aboutDialog != nullptr)
        aboutDialog->exec();
}

} // namespace tellaby
