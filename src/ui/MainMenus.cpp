/*
 * Builds the File, Method, View and Help menus on a menu bar and, when asked, the band's pace,
 * cover and striking items on a given menu, storing each action at its Command's index so that
 * callers reach it by Command rather than by pointer. The constructor fills every command but the
 * band ones; those have actions only once addBandActions has run. Checkable items carry settings
 * that isChecked reads back, and some items start checked or disabled as defaults.
 */
#include "ui/MainMenus.h"

#include "ui/StartAtMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace tellaby {

MainMenus::MainMenus(QMenuBar* bar, QObject* parent) : QObject(parent)
{
    // Stays null until the first addMenu below, so add must not be called before a menu is
    // assigned.
    QMenu* menu = nullptr;
    // Appends to whichever menu `menu` names at the time of the call, so each run of add calls
    // follows the assignment of its own menu; storing at the Command's index replaces any action
    // stored there before.
    auto add = [&](Command command, const char* name, const QString& text, const QString& tip,
                   bool checkable = false, const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(tip);
        action->setCheckable(checkable);
        action->setShortcut(shortcut);
        m_actions[static_cast<std::size_t>(command)] = action;
    };

    menu = bar->addMenu(QStringLiteral("&File"));
    menu->setObjectName(QStringLiteral("fileMenu"));
    menu->setStatusTip(QStringLiteral("File Commands"));
    // F2 is the item's only shortcut; items given no sequence get the empty default, which is no
    // shortcut.
    add(Command::StartAgain, "startAgainAction", QStringLiteral("Start &Again"),
        QStringLiteral("Reset Grid and start again with current  settings"), false,
        QKeySequence(Qt::Key_F2));
    menu->addSeparator();
    // F is Show Formula's, as it always was; within a menu each access key is one item's.
    add(Command::FindMethod, "findMethodAction", QStringLiteral("Fi&nd Method..."),
        QStringLiteral("Find a method of the methods file, the library or your own"), false,
        QKeySequence(Qt::CTRL | Qt::Key_F));
    // No shortcut; the tip names the archive the import expects.
    add(Command::ImportLibrary, "importLibraryAction", QStringLiteral("&Import Methods Library..."),
        QStringLiteral("Import the Central Council's methods library (CCCBR_methods.xml.zip)"));
    menu->addSeparator();
    add(Command::Print, "printAction", QStringLiteral("&Print..."),
        QStringLiteral("Print the bell's line as a diagram"), false,
        QKeySequence(Qt::CTRL | Qt::Key_P));
    add(Command::ExportDiagram, "exportDiagramAction", QStringLiteral("Export &Diagram..."),
        QStringLiteral("Save the bell's line as a diagram: PDF, SVG or PNG"));
    menu->addSeparator();
    // The checkable items here are settings that callers read through isChecked, each starting
    // unchecked.
    add(Command::SoundOff, "soundOffAction", QStringLiteral("&Sound Off"),
        QStringLiteral("Turn the Sound Off/On"), true);
    add(Command::ShowFormula, "showFormulaAction", QStringLiteral("Show &Formula"),
        QStringLiteral("Show/Hide the Notation formula"), true);
    add(Command::HideBellExit, "hideBellExitAction", QStringLiteral("&Hide Bell Exit"),
        QStringLiteral("Hiding the Bell Exit makes things harder"), true);
    menu->addSeparator();
    // Alt+F4 is set as the item's own shortcut, so the menu shows it beside Exit.
    add(Command::Exit, "exitAction", QStringLiteral("E&xit"), QStringLiteral("Close the program"),
        false, QKeySequence(Qt::ALT | Qt::Key_F4));

    menu = bar->addMenu(QStringLiteral("&Method"));
    menu->setObjectName(QStringLiteral("methodMenu"));
    add(Command::NewMethod, "newMethodAction", QStringLiteral("&New Method..."),
        QStringLiteral("Write a method of your own"));
    add(Command::EditMethod, "editMethodAction", QStringLiteral("&Edit Method..."),
        QStringLiteral("Change the method of your own being traced"));
    add(Command::DeleteMethod, "deleteMethodAction", QStringLiteral("&Delete Method"),
        QStringLiteral("Delete the method of your own being traced"));
    // Edit and Delete start disabled, since they act on an own method being traced; nothing here
    // enables them.
    action(Command::EditMethod)->setEnabled(false);
    action(Command::DeleteMethod)->setEnabled(false);
    menu->addSeparator();
    add(Command::Touch, "touchAction", QStringLiteral("&Touch..."),
        QStringLiteral("Ring a touch of the method, with bobs and singles"), false,
        QKeySequence(Qt::CTRL | Qt::Key_T));
    menu->addSeparator();
    // Parented to the Method menu, which therefore owns it; it sits as a submenu between Touch and
    // One Lead Only.
    m_startAt = new StartAtMenu(menu);
    menu->addMenu(m_startAt);
    add(Command::OneLeadOnly, "oneLeadAction", QStringLiteral("&One Lead Only"),
        QStringLiteral("Trace one lead, from the place bell started at"), true);
    menu->addSeparator();
    add(Command::Handbells, "handbellsAction", QStringLiteral("&Handbells"),
        QStringLiteral("Ring a pair of handbells, one in each hand"), true);

    menu = bar->addMenu(QStringLiteral("&View"));
    menu->setObjectName(QStringLiteral("viewMenu"));
    add(Command::WorkPanel, "workPanelAction", QStringLiteral("&Work"),
        QStringLiteral("Show the bell's work in words, lead by lead"), true);
    menu->addSeparator();
    // The single shortcut given here is replaced after Actual Size by a list that keeps the
    // standard sequence first, so that one stays the sequence the menu shows.
    add(Command::ZoomIn, "zoomInAction", QStringLiteral("Zoom &In"),
        QStringLiteral("Make the grid larger"), false, QKeySequence(QKeySequence::ZoomIn));
    add(Command::ZoomOut, "zoomOutAction", QStringLiteral("Zoom &Out"),
        QStringLiteral("Make the grid smaller"), false, QKeySequence(QKeySequence::ZoomOut));
    add(Command::ActualSize, "actualSizeAction", QStringLiteral("&Actual Size"),
        QStringLiteral("Show the grid at its actual size"), false,
        QKeySequence(Qt::CTRL | Qt::Key_0));
    // Ctrl+= too: the plus sign needs Shift on many keyboards.
    action(Command::ZoomIn)
        ->setShortcuts(
            {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    menu->addSeparator();
    add(Command::Progress, "progressAction", QStringLiteral("&Progress..."),
        QStringLiteral("Your attempts, method by method, and what to practise next"));

    menu = bar->addMenu(QStringLiteral("&Help"));
    menu->setObjectName(QStringLiteral("helpMenu"));
    // An empty status tip: the status bar shows nothing for About.
    add(Command::About, "aboutAction", QStringLiteral("&About..."), QString());
}

// Adds to a menu that may already hold items, with a separator first only when it does, so an
// empty menu gets no leading separator.
void MainMenus::addBandActions(QMenu* band)
{
    if (!band->isEmpty())
        band->addSeparator();
    // Unlike the constructor's add, every band item is checkable, and a non-null group makes it
    // one of a set of exclusive choices.
    auto add = [&](Command command, const char* name, const QString& text, const QString& tip,
                   QActionGroup* group) {
        QAction* action = band->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(tip);
        action->setCheckable(true);
        if (group != nullptr)
            group->addAction(action);
        m_actions[static_cast<std::size_t>(command)] = action;
    };
    // Owned by the band menu; an action group is exclusive by default, so checking one pace item
    // unchecks the other.
    auto* pace = new QActionGroup(band);
    add(Command::BandFollows, "bandFollowsAction", QStringLiteral("Band &Follows You"),
        QStringLiteral("In Ring, the band's pace drifts toward yours, within 15% of the speed"),
        pace);
    add(Command::BandKeepsTime, "bandKeepsTimeAction", QStringLiteral("Band &Keeps Time"),
        QStringLiteral("In Ring, the band keeps the speed chosen, whatever your pace"), pace);
    // Following the ringer is the default pace.
    action(Command::BandFollows)->setChecked(true);
    band->addSeparator();
    // No group: covering is an independent toggle, on by default.
    add(Command::Cover, "coverAction", QStringLiteral("&Cover Odd Stages"),
        QStringLiteral("Ring Doubles, Triples, Caters and Cinques with a covering tenor"), nullptr);
    action(Command::Cover)->setChecked(true);
    band->addSeparator();
    // A second exclusive group, so pace and striking are chosen separately; Good is the default of
    // its three.
    auto* striking = new QActionGroup(band);
    add(Command::PerfectStriking, "perfectStrikingAction", QStringLiteral("&Perfect Striking"),
        QStringLiteral("The band strikes every blow exactly on the beat"), striking);
    add(Command::GoodStriking, "goodStrikingAction", QStringLiteral("&Good Striking"),
        QStringLiteral("The band strikes as a good band does, a few milliseconds either way"),
        striking);
    add(Command::LearnersStriking, "learnersStrikingAction", QStringLiteral("&Learners' Striking"),
        QStringLiteral("The band strikes as learners do: further out, and the odd clip"), striking);
    action(Command::GoodStriking)->setChecked(true);
}

// Reads the action's current check state; an item that is not checkable reports false.
bool MainMenus::isChecked(Command command) const
{
    return action(command)->isChecked();
}

} // namespace tellaby
