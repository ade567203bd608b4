#include "ui/MainWindow.h"

#include "settings/SettingsStore.h"
#include "settings/StoredSettings.h"
#include "store/LibraryImport.h"
#include "store/MethodDatabase.h"
#include "store/PracticeHistory.h"
#include "ui/DiagramCommands.h"
#include "ui/Dialogs.h"
#include "ui/FindCommand.h"
#include "ui/FormulaPanel.h"
#include "ui/ImportProgress.h"
#include "ui/LineChooser.h"
#include "ui/LineGrid.h"
#include "ui/MainMenus.h"
#include "ui/MethodList.h"
#include "ui/OptionsPanel.h"
#include "ui/OwnMethodCommands.h"
#include "ui/ProgressDialog.h"
#include "ui/SoundControls.h"
#include "ui/StartAtMenu.h"
#include "ui/StatusPanel.h"
#include "ui/TellabyApplication.h"
#include "ui/TouchCommand.h"
#include "ui/WindowPlacement.h"
#include "ui/WorkPanel.h"
#include "ui/ZoomSteps.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tellaby {

namespace {

// Milliseconds from the end of a line to its recording.
constexpr int RecordDelay = 100;

} // namespace

MainWindow::MainWindow(const std::filesystem::path& methodsFolder, QWidget* parent)
    : QMainWindow(parent), m_methodsFolder(methodsFolder), m_geometry(LineGrid::HeaderHeight)
{
    setWindowTitle(QStringLiteral("Tellaby"));
    for (QString& title : m_mistakeTitles)
        title.reserve(32);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    buildWindow();
    wire();
    // An error while the window is being created goes to the application-wide handler, as
    // an error in any event does.
    try {
        if (auto* app = TellabyApplication::instance())
            app->onException = [this](QObject*, const std::exception& e) { reportError(e); };
        loadMethods();
        m_stored = readGameSettings(gameSettingsStore());
        // The database (Qt SQL and SQLite) waits until the first frame is painted, unless
        // that frame shows a method stored in it; whatever needs it first opens it sooner.
        if (!m_stored.values.chosenMethod.isEmpty())
            ensureDatabase();
        restoreSettings();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

MainWindow::~MainWindow()
{
    try {
        // The line under way is kept in the history.
        m_sound->windowClosing();
        record(m_session.abandon(), false);
        saveSettings();
    } catch (const std::exception& e) {
        reportError(e);
    }
    if (auto* app = TellabyApplication::instance())
        app->onException = nullptr;
    // What reads the session goes before it.
    delete m_find;
    delete m_touch;
    delete m_ownMethods;
    delete m_diagrams;
    delete takeCentralWidget();
}

void MainWindow::buildWindow()
{
    auto* client = new QWidget(this);
    m_options = new OptionsPanel(client);
    m_chooser = new LineChooser(m_session, m_sources, m_options->methodList(), this);
    m_grid = new LineGrid(m_session, client);
    m_formula = new FormulaPanel(client);
    m_formula->hide();
    m_workPanel = new WorkPanel(client);
    m_workPanel->setObjectName(QStringLiteral("workPanel"));
    m_workPanel->hide();
    // A handbell pair's second bell's work, beside the first's.
    m_secondWorkPanel = new WorkPanel(client);
    m_secondWorkPanel->setObjectName(QStringLiteral("secondWorkPanel"));
    m_secondWorkPanel->hide();
    m_status = new StatusPanel(client);
    m_sound = new SoundControls(m_session, m_grid, client);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(m_grid, 1);
    middle->addWidget(m_workPanel);
    middle->addWidget(m_secondWorkPanel);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_options);
    column->addLayout(middle, 1);
    column->addWidget(m_sound);
    column->addWidget(m_formula);
    column->addWidget(m_status);
    setCentralWidget(client);
    // The grid comes first in the tab order, so it has the focus when the window opens.
    m_options->setTabOrderAfter(m_grid);
    m_grid->setFocus();

    m_menus = new MainMenus(menuBar(), this);
    if (auto* method = menuBar()->findChild<QMenu*>(QStringLiteral("methodMenu"))) {
        method->addSeparator();
        method->addAction(m_sound->listenAction());
        method->addAction(m_sound->ringAction());
        method->addMenu(m_sound->bellsMenu());
        method->addMenu(m_sound->bandMenu());
    }
    m_menus->addBandActions(m_sound->bandMenu());
    // The width follows the stage; the height is the ringer's, from a few rows up.
    fitWindow();
    resize(width(), m_geometry.defaultHeight());

    m_find = new FindCommand(m_sources, this);
    m_ownMethods = new OwnMethodCommands(this);
    m_touch = new TouchCommand(m_session, m_sources, this, m_grid);
    m_diagrams = new DiagramCommands(m_session, this);
}

void MainWindow::wire()
{
    // Only the user's own choice in a list starts a line; a choice of the item the line was
    // built with changes nothing.
    connect(m_options, &OptionsPanel::methodActivated, this, [this](int index) {
        if (!m_session.hasLine() || index != m_chooser->lineIndex())
            buildChosenLine();
    });
    connect(m_options, &OptionsPanel::bellActivated, this, [this](int bell) {
        if (!m_session.hasLine() || bell != m_session.trace().workingBell() ||
            m_options->secondBell() != m_session.trace().secondBell())
            startAgain();
    });
    connect(m_options, &OptionsPanel::showActivated, this, &MainWindow::showChosen);
    connect(m_options, &OptionsPanel::listClosed, m_grid, [this] { m_grid->setFocus(); });
    connect(m_grid, &LineGrid::moved, this, &MainWindow::moved);

    auto on = [this](Command command, auto slot) {
        connect(m_menus->action(command), &QAction::triggered, this, slot);
    };
    on(Command::StartAgain, [this] { startAgain(); });
    on(Command::FindMethod, [this] {
        ensureDatabase();
        m_find->open(m_session.hasLine() ? m_session.trace().bells() : 0,
                     m_chooser->recentTitles());
    });
    on(Command::ImportLibrary, [this] {
        const QString file =
            chooseOpenFile(QStringLiteral("Import Methods Library"),
                           QStringLiteral("Methods library (*.zip *.xml);;All files (*)"));
        if (!file.isEmpty())
            importLibraryFile(file);
    });
    on(Command::Print, [this] { m_diagrams->print(); });
    on(Command::ExportDiagram, [this] { m_diagrams->exportDiagram(); });
    on(Command::ShowFormula,
       [this] { m_formula->setVisible(m_menus->isChecked(Command::ShowFormula)); });
    on(Command::Exit, [this] { close(); });
    on(Command::NewMethod, [this] {
        ensureDatabase();
        m_ownMethods->newMethod();
    });
    on(Command::EditMethod, [this] {
        const LineSource& source = m_session.source();
        if (m_chooser->tracesStoredMethod() && source.method.source == MethodSource::Own)
            m_ownMethods->editMethod(source.method.title, source.stage, source.shownNotation);
    });
    on(Command::DeleteMethod, [this] { deleteOwnMethod(); });
    on(Command::Touch, [this] {
        ensureDatabase();
        m_touch->open();
    });
    on(Command::OneLeadOnly, [this] {
        if (m_session.hasLine())
            startAgain();
    });
    on(Command::WorkPanel, [this] { workPanelClicked(); });
    on(Command::ZoomIn, [this] { setZoom(ZoomSteps::zoomIn(m_grid->zoom())); });
    on(Command::ZoomOut, [this] { setZoom(ZoomSteps::zoomOut(m_grid->zoom())); });
    on(Command::ActualSize, [this] { setZoom(ZoomSteps::ActualSize); });
    on(Command::Progress, [this] { progressClicked(); });
    on(Command::About, [this] { emit aboutRequested(); });
    // The session follows the check marks however they change.
    connect(m_menus->action(Command::HideBellExit), &QAction::toggled, this, [this](bool on) {
        m_session.setHideBellExit(on);
        // The panel hides the work not yet traced while Hide Bell Exit is on.
        m_workPanel->setHideUntraced(on);
        m_secondWorkPanel->setHideUntraced(on);
    });
    connect(m_menus->action(Command::OneLeadOnly), &QAction::toggled, this,
            [this](bool on) { m_session.setOneLeadOnly(on); });
    connect(m_menus->action(Command::BandFollows), &QAction::toggled, this,
            [this](bool on) { m_sound->playback().setBandFollows(on); });
    m_sound->playback().setBandFollows(m_menus->isChecked(Command::BandFollows));
    connect(m_menus->action(Command::Cover), &QAction::toggled, this,
            [this](bool on) { m_sound->setCover(on); });
    m_sound->setCover(m_menus->isChecked(Command::Cover));
    for (const auto& [command, striking] :
         {std::pair{Command::PerfectStriking, BandStriking::Perfect},
          std::pair{Command::GoodStriking, BandStriking::Good},
          std::pair{Command::LearnersStriking, BandStriking::Learners}}) {
        connect(m_menus->action(command), &QAction::toggled, this, [this, striking](bool on) {
            if (on)
                m_sound->playback().setBandStriking(striking);
        });
        if (m_menus->isChecked(command))
            m_sound->playback().setBandStriking(striking);
    }
    connect(m_menus->action(Command::Handbells), &QAction::toggled, this, [this](bool on) {
        m_options->setHandbells(on);
        m_sound->setHandbells(on);
        fitWindow();
        if (m_session.hasLine())
            startAgain();
    });
    connect(m_menus->startAtMenu(), &StartAtMenu::chosen, this, [this](int key) {
        m_session.chooseStart(key);
        if (m_session.hasLine())
            startAgain();
    });

    connect(m_find, &FindCommand::fileMethodChosen, this, [this](int index) {
        m_chooser->list().setCurrentIndex(index);
        buildChosenLine();
        m_grid->setFocus();
    });
    connect(m_find, &FindCommand::storedMethodChosen, this, [this](const MethodRef& ref) {
        chooseMethod(ref);
        m_grid->setFocus();
    });
    // The line of the method being changed is kept under the title it was traced as, before
    // a rename carries the method's history to its new title.
    connect(m_ownMethods, &OwnMethodCommands::aboutToSave, this,
            [this] { record(m_session.abandon(), false); });
    connect(m_ownMethods, &OwnMethodCommands::saved, this, &MainWindow::ownMethodSaved);
    connect(m_touch, &TouchCommand::plainCourseChosen, this, &MainWindow::buildChosenLine);
    connect(m_chooser, &LineChooser::choosing, this,
            [this] { setWindowTitle(QStringLiteral("Tellaby")); });
    connect(m_chooser, &LineChooser::lineBuilt, this, &MainWindow::lineBuilt);
    connect(m_chooser, &LineChooser::recentChanged, this,
            [this] { m_find->setTraced(m_chooser->recentTitles()); });
    connect(m_chooser, &LineChooser::failed, this, [this](const QString& message) {
        // The program ends.
        changeLine(LineChange::Clear);
        showMessage(message);
        requestEnd();
    });
    connect(m_touch, &TouchCommand::touchRung, this, &MainWindow::startLineAgain);

    // Going through the line by ear: Ring starts the line afresh and its blows are moves.
    // Each Ring and Listen counts its mistakes afresh in the title.
    connect(m_sound, &SoundControls::ringStarting, this, &MainWindow::startLineAgain);
    connect(m_sound, &SoundControls::listenStarting, this,
            [this] { setWindowTitle(QStringLiteral("Tellaby")); });
    connect(m_sound, &SoundControls::playingChanged, m_grid, &DrawGrid::setCursorAlwaysShown);
    connect(m_sound, &SoundControls::cursorTo, m_grid, &LineGrid::showCursorAt);
    // Listen moves the progress below the grid and the margin's place bells as tracing
    // does, and leaves them where the trace is when it stops.
    connect(m_sound, &SoundControls::cursorTo, this, [this](Cell cell) {
        if (m_sound->playback().isPlaying() && m_sound->playback().mode() == PlaybackMode::Listen)
            heard(cell.row);
    });
    connect(m_sound, &SoundControls::playingChanged, this, [this](bool playing) {
        if (!playing)
            heard(-1);
    });
    connect(m_sound, &SoundControls::moved, this, &MainWindow::moved);
    connect(m_sound, &SoundControls::ringOver, this, [this] { record(m_session.abandon(), true); });
}

// ---- Start and end ---------------------------------------------------------------------

void MainWindow::loadMethods()
{
    const LoadResult result = m_sources.loadMethodsFile(m_methodsFolder);
    auto fromUtf8 = [](const std::string& text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    // A replaced file is told once; the game goes on.
    if (!result.notice.empty())
        showMessage(fromUtf8(result.notice));
    for (const std::string& message : result.errors)
        showMessage(fromUtf8(message));
    if (!result.errors.empty())
        requestEnd();
    // Lines that are not methods are left out; the game goes on with the rest.
    if (!result.skippedLines.empty()) {
        showMessage(fromUtf8(result.skippedProblem));
        showMessage(fromUtf8(skippedLinesMessage(result.skippedLines)));
    }
    if (!result.loaded)
        return; // the list keeps what it had
    QStringList titles;
    for (int i = 0; i < m_sources.fileMethodCount(); ++i)
        titles << m_sources.fileTitle(i);
    m_chooser->list().setFileTitles(titles);
}

void MainWindow::ensureDatabase()
{
    if (m_databaseTried || m_terminated)
        return;
    m_databaseTried = true;
    openDatabase();
}

void MainWindow::openDatabase()
{
    auto database = std::make_unique<MethodDatabase>();
    if (!database->open()) {
        // The game goes on with the methods file; the ringer learns why the rest is missing.
        showMessage(QStringLiteral("The methods library and your own methods cannot be used: "
                                   "%1\nThe game goes on with the methods file's methods.")
                        .arg(database->errorString()),
                    MessageIcon::Error);
        m_menus->action(Command::ImportLibrary)->setEnabled(false);
        m_menus->action(Command::NewMethod)->setEnabled(false);
        return;
    }
    m_database = std::move(database);
    m_history = std::make_unique<PracticeHistory>(*m_database);
    m_sources.setDatabase(m_database.get());
    m_recorder.setHistory(m_history.get());
    m_ownMethods->setDatabase(m_database.get());
    m_ownMethods->setHistory(m_history.get());
    m_touch->setDatabase(m_database.get());
    m_chooser->setDatabase(m_database.get());
    m_chooser->listRecent();
}

void MainWindow::restoreSettings()
{
    namespace S = StoredSettings;
    const GameSettings& v = m_stored.values;
    m_geometry.setStoredHeight(v.height);
    // A method that is no longer in the list, a bell outside the eight, or a display choice
    // outside the two starts on the first one. Only the methods file's methods count: the
    // recent ones below them are named by StoredMethod.
    MethodList& list = m_chooser->list();
    const int files = list.fileCount();
    if (m_stored.wasRead(S::Method))
        list.setCurrentIndex(v.method >= 0 && v.method < files ? v.method : files > 0 ? 0 : -1);
    m_chooser->setFallback(v.method);
    if (m_stored.wasRead(S::Bell)) {
        m_options->setBell(v.bell >= 0 && v.bell < 8 ? v.bell + 1 : 1);
        m_pendingBell = v.bell;
    }
    if (const QStringList pair = v.handbellPair.split(QLatin1Char('-')); pair.size() == 2)
        m_pendingPair = {pair[0].toInt(), pair[1].toInt()};
    m_menus->action(Command::Handbells)->setChecked(v.handbells);
    if (m_stored.wasRead(S::Show))
        m_options->setShow(v.show >= 0 && v.show < 2 ? v.show : 0);
    m_menus->action(Command::ShowFormula)->setChecked(v.formula);
    m_menus->action(Command::SoundOff)->setChecked(v.soundOff);
    // The line is built when the window is first shown, from the list's choice: a stored
    // method is chosen when it is among the recent ones.
    if (const std::optional<MethodRef> ref = storedMethodFromText(v.chosenMethod);
        ref && m_database && list.indexOf(*ref) >= 0)
        list.setCurrentIndex(list.indexOf(*ref));
    m_menus->action(Command::WorkPanel)->setChecked(v.workPanel);
    m_menus->action(Command::OneLeadOnly)->setChecked(v.oneLead);
    m_workPanel->setVisible(v.workPanel);
    if (v.tenorHz > 0)
        m_sound->setTenorHz(v.tenorHz);
    if (v.pealMinutes > 0)
        m_sound->setPealMinutes(v.pealMinutes);
    m_sound->setRingSize(ringSizeFromStored(v.ringSize));
    m_sound->setRoom(v.room);
    m_menus->action(v.bandFollows ? Command::BandFollows : Command::BandKeepsTime)
        ->setChecked(true);
    m_menus->action(Command::Cover)->setChecked(v.cover);
    m_menus
        ->action(v.bandStriking == 1   ? Command::PerfectStriking
                 : v.bandStriking == 2 ? Command::LearnersStriking
                                       : Command::GoodStriking)
        ->setChecked(true);
    m_sound->setRoundsPulls(v.roundsPulls > 0 ? v.roundsPulls : DefaultRoundsPulls);
    m_sound->setRingingEnd(v.ringingEnd == 1 ? RingingEnd::StopAtRounds : RingingEnd::Stand);
    m_sound->setStrikeKeys(v.strikeKeys);
    m_sound->setHandbellGap(v.handbellGap);
    setZoom(ZoomSteps::isStep(v.zoom) ? v.zoom : ZoomSteps::ActualSize);
    // A value that is not text ends the program, as any error at start does.
    if (!m_stored.error.isEmpty())
        reportError(SettingsError(m_stored.error.toStdString()));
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
    const MethodList& list = m_chooser->list();
    const int index = list.currentIndex();
    if (list.count() > 0 && index >= 0 && index < list.fileCount())
        v.method = index;
    else if (list.count() > 0 && m_chooser->lastFileMethod() >= 0)
        v.method = m_chooser->lastFileMethod();
    v.bell = m_options->towerBell() - 1;
    v.handbells = m_options->handbells();
    if (const auto [first, second] = m_options->pair(); first != 1 || second != 2)
        v.handbellPair = QStringLiteral("%1-%2").arg(first).arg(second);
    else
        v.handbellPair.clear();
    v.show = m_options->show();
    v.formula = m_menus->isChecked(Command::ShowFormula);
    v.soundOff = m_menus->isChecked(Command::SoundOff);
    // A methods-file line clears the stored method; with no line built at all, or without
    // the database (which may be back next time), what was read stays.
    if (m_chooser->tracesStoredMethod())
        v.chosenMethod = storedMethodText(m_session.source().method);
    else if (m_chooser->lastFileMethod() >= 0 && m_database)
        v.chosenMethod.clear();
    v.height = m_geometry.heightToStore(
        m_placed, height(), m_stored.held.contains(QLatin1String(StoredSettings::Height)));
    v.workPanel = m_menus->isChecked(Command::WorkPanel);
    v.oneLead = m_menus->isChecked(Command::OneLeadOnly);
    v.tenorHz = m_sound->tenorHz() == static_cast<int>(DefaultTenorHz) ? 0 : m_sound->tenorHz();
    v.pealMinutes = m_sound->pealMinutes() == DefaultPealMinutes ? 0 : m_sound->pealMinutes();
    v.ringSize = storedRingSize(m_sound->ringSize());
    v.room = m_sound->room();
    v.bandFollows = m_menus->isChecked(Command::BandFollows);
    v.cover = m_menus->isChecked(Command::Cover);
    v.bandStriking = m_menus->isChecked(Command::PerfectStriking)    ? 1
                     : m_menus->isChecked(Command::LearnersStriking) ? 2
                                                                     : 0;
    v.roundsPulls = m_sound->roundsPulls() == DefaultRoundsPulls ? 0 : m_sound->roundsPulls();
    v.ringingEnd = m_sound->ringingEnd() == RingingEnd::StopAtRounds ? 1 : 0;
    v.handbellGap = m_sound->handbellGap();
    if (const QString keys = m_sound->strikeKeys();
        keys != QLatin1String(StoredSettings::DefaultStrikeKeys))
        v.strikeKeys = keys;
    else
        v.strikeKeys.clear();
    v.zoom = m_grid->zoom();
    SettingsStore store = gameSettingsStore();
    writeGameSettings(store, v, m_stored);
}

QPoint MainWindow::restoredPosition() const
{
    return {m_stored.values.left, m_stored.values.top};
}

void MainWindow::placeWindow()
{
    const QPoint stored = restoredPosition();
    if (m_stored.hasPosition && onAScreen(stored))
        moveFrameTo(this, stored);
    else
        centreOnDesktop(this);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // After a failed load the program is already ending: no line is built.
    if (event->spontaneous() || m_terminated)
        return;
    buildChosenLine();
    // Placed once its width fits the first line, at the height the ringer left it.
    if (!m_placed) {
        m_placed = true;
        const QScreen* screen = this->screen();
        if (const std::optional<int> height =
                m_geometry.openingHeight(screen ? screen->availableGeometry().height() : 0)) {
            resize(width(), *height);
            m_geometry.setOpenedHeight(this->height());
        }
        placeWindow();
    }
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // Once the first frame is on the screen; the ringer has not yet had time to need it.
    if (!m_databaseTried)
        QMetaObject::invokeMethod(
            this, [this] { ensureDatabase(); }, Qt::QueuedConnection);
}

void MainWindow::reportError(const std::exception& e)
{
    QString message = QString::fromUtf8(e.what());
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        message += QLatin1Char('.');
    showMessage(message, MessageIcon::Error);
    requestEnd();
}

void MainWindow::requestEnd()
{
    // Ends the program after the current event, as closing the window does.
    m_terminated = true;
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

// ---- Building and starting lines -----------------------------------------------------

void MainWindow::buildChosenLine()
{
    if (!m_terminated)
        m_chooser->chooseListed();
}

bool MainWindow::chooseMethod(const MethodRef& method)
{
    ensureDatabase();
    return m_chooser->choose(method);
}

void MainWindow::lineBuilt()
{
    // The bell list holds the stage's bells; the chosen bell stays where it can.
    const int bells = m_session.rows().stage;
    m_options->setStage(bells);
    // The bell stored with the settings, once the stage of the first line is known.
    if (m_pendingBell >= 0 && m_pendingBell < bells)
        m_options->setBell(m_pendingBell + 1);
    m_pendingBell = -1;
    if (m_pendingPair.second > 0)
        m_options->setPair(m_pendingPair.first, m_pendingPair.second);
    m_pendingPair = {};
    const bool own = m_session.source().method.source == MethodSource::Own;
    m_menus->action(Command::EditMethod)->setEnabled(own);
    m_menus->action(Command::DeleteMethod)->setEnabled(own);
    m_geometry.setStage(bells);
    fitWindow();
    m_formula->setNotation(m_session.source().shownNotation);
    startBuiltLine();
}

void MainWindow::startBuiltLine()
{
    changeLine(LineChange::Start);
    m_formula->setVisible(m_menus->isChecked(Command::ShowFormula));
    // A recording of the line left behind that failed is told once, here.
    m_status->showHint(m_pendingNotice);
    m_pendingNotice.clear();
    m_status->showProgress(m_session.progressText());
    m_menus->startAtMenu()->setOptions(m_session.startOptions(),
                                       m_menus->action(Command::OneLeadOnly));
    const Trace& trace = m_session.trace();
    const bool hideBellExit = m_menus->isChecked(Command::HideBellExit);
    m_workPanel->setWork(m_session.work(), m_session.divisions());
    m_workPanel->setHideUntraced(hideBellExit);
    m_workPanel->setProgress(trace.firstRow(), trace.firstRow());
    m_secondWorkPanel->setWork(m_session.secondWork(), m_session.secondDivisions());
    m_secondWorkPanel->setHideUntraced(hideBellExit);
    m_secondWorkPanel->setProgress(trace.firstRow(), trace.firstRow());
    if (const bool second = trace.isPair() && m_menus->isChecked(Command::WorkPanel);
        m_secondWorkPanel->isHidden() == second) {
        m_secondWorkPanel->setVisible(second);
        fitWindow();
    }
    m_grid->showStart();
}

void MainWindow::startLineAgain()
{
    setWindowTitle(QStringLiteral("Tellaby"));
    startBuiltLine();
}

void MainWindow::startAgain()
{
    if (m_session.isTouch() && m_session.hasLine()) {
        startLineAgain();
        return;
    }
    buildChosenLine();
}

void MainWindow::changeLine(LineChange change)
{
    // What plays is the playback's own copy of the line left behind: it stops before the
    // line changes, and a Ring under way ends (and is recorded) as Stop ends it.
    m_sound->stop();
    record(m_session.abandon(), false);
    if (change == LineChange::Start)
        m_session.start(m_options->bell(), m_options->trebleShown(),
                        m_menus->isChecked(Command::HideBellExit), m_options->secondBell());
    else
        m_session.clear();
    m_sound->lineChanged();
}

// ---- Following the ringer --------------------------------------------------------------

void MainWindow::moved(const MoveEffects& effects)
{
    const MoveResult& result = effects.result;
    if (result.outcome == MoveOutcome::Ignored)
        return;
    if (result.outcome == MoveOutcome::EndOfLine) {
        // Kept once the move and the end window are on the screen: the ringer never waits
        // for the database. Starting again or closing before then records it, finished; the
        // line started since is not the one that ended.
        QTimer::singleShot(RecordDelay, this, [this, id = m_session.attemptId()] {
            record(m_session.takeAttempt(id), true);
        });
    }
    m_status->showHint(m_session.hint());
    m_status->showProgress(m_session.progressText());
    if (effects.marginChanged)
        m_grid->updateMargin();
    if (result.outcome != MoveOutcome::Mistake && m_workPanel->isVisible()) {
        m_workPanel->setProgress(m_session.trace().lastCorrect().row, m_session.furthestRow());
        if (m_secondWorkPanel->isVisible())
            m_secondWorkPanel->setProgress(m_session.trace().lastCorrect().row,
                                           m_session.furthestRow());
    }
    switch (result.outcome) {
    case MoveOutcome::Mistake:
        if (!m_menus->isChecked(Command::SoundOff))
            beep();
        showMistakes(m_session.trace().mistakes());
        break;
    case MoveOutcome::EndOfLine:
        emit lineEnded(m_session.endOfLineText());
        break;
    default:
        break;
    }
}

void MainWindow::heard(int row)
{
    if (m_session.hear(row))
        m_grid->updateMargin();
    m_status->showProgress(m_session.progressText());
}

void MainWindow::showMistakes(int mistakes)
{
    // "Mistakes : n", written over the text of the title before last: the window holds
    // only the last one, so this one is ours alone, and no move allocates to count.
    QString& title = m_mistakeTitles[m_lastMistakeTitle ^= 1];
    title.truncate(0);
    title.append(QStringView(u"Mistakes : "));
    char16_t digits[12];
    qsizetype n = 0;
    do {
        digits[n++] = char16_t(u'0' + mistakes % 10);
        mistakes /= 10;
    } while (mistakes > 0);
    while (n > 0)
        title.append(QChar(digits[--n]));
    setWindowTitle(title);
}

void MainWindow::record(const std::optional<Attempt>& attempt, bool finishedNow)
{
    if (!attempt)
        return;
    ensureDatabase();
    if (!m_recorder.record(*attempt)) {
        // The game goes on: the ringer is told below the grid, not stopped; for a line left
        // behind, below the next.
        if (finishedNow)
            m_status->showHint(m_recorder.notice());
        else
            m_pendingNotice = m_recorder.notice();
        return;
    }
    if (m_progress != nullptr && m_progress->isVisible())
        m_progress->refresh();
}

void MainWindow::fitWindow()
{
    m_geometry.setGrid(m_grid->cellSize(), m_grid->marginWidth(), m_grid->headerHeight());
    const bool pair = m_session.hasLine() && m_session.trace().isPair();
    m_geometry.setWorkPanel(m_workPanel->width() + (pair ? m_secondWorkPanel->width() : 0),
                            m_menus->isChecked(Command::WorkPanel));
    m_geometry.setBars(menuBar()->sizeHint().height(), m_sound->sizeHint().height(),
                       StatusPanel::Height);
    m_geometry.setControlWidths({menuBar()->sizeHint().width(),
                                 m_options->minimumSizeHint().width(),
                                 m_sound->minimumSizeHint().width()});
    setMinimumHeight(m_geometry.minimumHeight());
    setFixedWidth(m_geometry.fixedWidth());
}

void MainWindow::setZoom(int percent)
{
    m_grid->setZoom(percent);
    m_menus->action(Command::ZoomIn)->setEnabled(ZoomSteps::zoomIn(percent) != percent);
    m_menus->action(Command::ZoomOut)->setEnabled(ZoomSteps::zoomOut(percent) != percent);
    const int before = height();
    fitWindow();
    if (const std::optional<int> height = m_geometry.heightAfterZoom(before, this->height()))
        resize(width(), *height);
    if (m_session.hasLine())
        m_grid->centreRow();
}

// ---- Commands --------------------------------------------------------------------------

void MainWindow::showChosen()
{
    m_session.setTrebleShown(m_options->trebleShown());
    m_grid->repaint();
    m_grid->setFocus();
}

bool MainWindow::ringTouch(const QString& calling, const MethodCallTexts& calls, QString* error)
{
    ensureDatabase();
    m_session.setOwnCalls(m_sources.ownCalls(m_session.source().method));
    LineProblem problem;
    if (!m_session.ringTouch(calling, calls, &problem)) {
        if (error != nullptr)
            *error = problem.message;
        return false;
    }
    startLineAgain();
    return true;
}

void MainWindow::startAt(int placeBell)
{
    m_session.setStart(placeBell, m_session.oneLeadOnly());
    if (m_session.hasLine())
        startAgain();
}

void MainWindow::practise(const PractiseNext& next)
{
    if (!chooseMethod(next.method)) {
        if (next.method.source == MethodSource::File)
            showMessage(
                QStringLiteral("%1 is no longer in the methods file.").arg(next.method.title));
        return;
    }
    m_options->setBell(next.bell);
    m_session.setStart(next.placeBell, next.placeBell > 0);
    m_menus->action(Command::OneLeadOnly)->setChecked(next.placeBell > 0);
    startAgain();
    activateWindow();
    m_grid->setFocus();
}

ImportReport MainWindow::importLibraryFile(const QString& file)
{
    ensureDatabase();
    if (!m_database) {
        ImportReport report;
        report.error = QStringLiteral("The methods library cannot be used.");
        showMessage(report.error, MessageIcon::Error);
        return report;
    }
    const ImportReport report = importLibraryWithProgress(*m_database, file, this);
    // The ringer goes on where they were: the grid, in the active window.
    activateWindow();
    m_grid->setFocus();
    m_find->setStale();
    m_chooser->listRecent();
    showMessage(report.summary(),
                report.ok || report.cancelled ? MessageIcon::None : MessageIcon::Error);
    return report;
}

void MainWindow::ownMethodSaved(const MethodRef& ref)
{
    m_find->setStale();
    chooseMethod(ref);
}

void MainWindow::deleteOwnMethod()
{
    const MethodRef method = m_session.source().method;
    if (!m_chooser->tracesStoredMethod() || method.source != MethodSource::Own ||
        !m_ownMethods->deleteMethod(method.title))
        return;
    // Its history went with it: so does the line being traced, which goes back to the
    // methods file's method last traced, or the first.
    m_session.dropAttempt();
    changeLine(LineChange::Clear);
    m_find->setStale();
    m_menus->action(Command::EditMethod)->setEnabled(false);
    m_menus->action(Command::DeleteMethod)->setEnabled(false);
    if (!m_chooser->dropStoredMethod())
        m_grid->repaint();
}

void MainWindow::workPanelClicked()
{
    m_workPanel->setVisible(m_menus->isChecked(Command::WorkPanel));
    m_secondWorkPanel->setVisible(m_menus->isChecked(Command::WorkPanel) && m_session.hasLine() &&
                                  m_session.trace().isPair());
    for (WorkPanel* panel : {m_workPanel, m_secondWorkPanel})
        if (panel->isVisible())
            panel->setProgress(m_session.trace().lastCorrect().row, m_session.furthestRow());
    fitWindow();
    m_grid->setFocus();
}

void MainWindow::progressClicked()
{
    ensureDatabase();
    if (m_progress == nullptr) {
        m_progress = new ProgressDialog(this);
        m_progress->onPractise = [this](const PractiseNext& next) { practise(next); };
    }
    m_progress->setHistory(m_history.get());
    m_progress->refresh();
    m_progress->show();
    m_progress->raise();
    m_progress->activateWindow();
}

} // namespace tellaby
