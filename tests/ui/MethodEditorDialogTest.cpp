// The own-method editor, driven as a ringer drives it: typing a title and a notation,
// choosing a stage, and reading what the dialog says under each field and whether it
// offers OK.
#include "ui/MethodEditorDialog.h"
#include "QtTestRegistry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

using tellaby::MethodEditorDialog;
using Purpose = MethodEditorDialog::Purpose;

namespace {

// showsError() tells an error message from a summary by this exact text colour on the label's
// palette, not by its wording, so a message in any other colour counts as no error.
const QColor ErrorColour(204, 0, 0);
// A notation that builds at the dialog's default stage of 8, so tests that type only a title and
// this notation get an enabled OK without choosing a stage.
const QString CambridgeMajor = QStringLiteral("x38x14x1258x36x14x58x16x78,12");
// The summary for CambridgeMajor: 7 leads of 32 changes make the 224-change plain course.
const QString CambridgeMajorSummary =
    QStringLiteral("Lead length 32 \u00b7 lead head 15738264 \u00b7 plain course 224 changes");

// The dialog's fields, found as a user finds them: by what they are.
struct Fields {
    // Each field is found by its object name, and OK through the dialog's button box, so renaming
    // a widget in the dialog breaks every test here at once.
    explicit Fields(MethodEditorDialog& dialog)
        : title(dialog.findChild<QLineEdit*>(QStringLiteral("titleEdit"))),
          titleMessage(dialog.findChild<QLabel*>(QStringLiteral("titleMessage"))),
          stage(dialog.findChild<QComboBox*>(QStringLiteral("stageBox"))),
          notation(dialog.findChild<QLineEdit*>(QStringLiteral("notationEdit"))),
          notationMessage(dialog.findChild<QLabel*>(QStringLiteral("notationMessage"))),
          ok(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok))
    {
        // A missing field stops the whole run with qFatal rather than failing one test, which lets
        // every test use the pointers without checking them.
        if (!(title && titleMessage && stage && notation && notationMessage && ok))
            qFatal("the method editor lacks one of its fields");
    }

    QLineEdit* title;
    QLabel* titleMessage;
    QComboBox* stage;
    QLineEdit* notation;
    QLabel* notationMessage;
    QPushButton* ok;
};

// Replaces an edit's text through key events rather than setText(), so the dialog reacts as it
// does to a ringer's typing; with empty text only the deletion happens, which leaves the field
// empty.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void chooseStage(QComboBox* box, int stage)
{
    // findData() gives -1 for a stage the box lacks, which clears the selection; the comparison
    // below then records the failure, though the calling test still carries on.
    box->setCurrentIndex(box->findData(stage));
    QCOMPARE(box->currentData().toInt(), stage);
}

bool showsError(const QLabel* label)
{
    // Compares the label's own palette, so the dialog must mark errors by setting WindowText on
    // the label itself.
    return label->palette().color(QPalette::WindowText) == ErrorColour;
}

} // namespace

// Each slot builds its own dialog, so no widget state passes between tests; only the default
// locale is shared, and cleanup() resets it.
class MethodEditorDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void opensEmpty_data();
    void opensEmpty();
    void stageChoices_data();
    void stageChoices();
    void typedNotation_data();
    void typedNotation();
    void thousandsFollowTheLocale_data();
    void thousandsFollowTheLocale();
    void changingTheStageChecksAgain_data();
    void changingTheStageChecksAgain();
    void title_data();
    void title();
    void titleCheckSetLaterAppliesAtOnce();
    void setMethodFillsTheFields();
    void setMethodKeepsTheStageWhenOutOfRange();
    void enterAcceptsOnlyWhatCanBeSaved_data();
    void enterAcceptsOnlyWhatCanBeSaved();
    void aRefusedSaveKeepsTheDialogOpenWithTheReason();
};

void MethodEditorDialogTest::cleanup()
{
    // typedNotation and thousandsFollowTheLocale change the process-wide default locale; restoring
    // the system one after every test keeps number formatting elsewhere independent of the order
    // tests run in.
    QLocale::setDefault(QLocale::system());
}

void MethodEditorDialogTest::opensEmpty_data()
{
    QTest::addColumn<Purpose>("purpose");
    QTest::addColumn<QString>("caption");
    QTest::newRow("new") << Purpose::NewMethod << QStringLiteral("New Method");
    QTest::newRow("edit") << Purpose::EditMethod << QStringLiteral("Edit Method");
}

void MethodEditorDialogTest::opensEmpty()
{
    QFETCH(Purpose, purpose);
    QFETCH(QString, caption);
    MethodEditorDialog dialog(purpose);
    Fields fields(dialog);
    QCOMPARE(dialog.windowTitle(), caption);
    // A fresh dialog starts at Major whatever the purpose.
    QCOMPARE(dialog.stage(), 8);
    QCOMPARE(fields.stage->currentText(), QStringLiteral("8 \u2013 Major"));
    QVERIFY(fields.title->text().isEmpty());
    QVERIFY(fields.notation->text().isEmpty());
    // Nothing typed yet is nothing wrong yet: no message, but no OK either.
    QVERIFY(fields.titleMessage->text().isEmpty());
    QVERIFY(fields.notationMessage->text().isEmpty());
    QVERIFY(!fields.ok->isEnabled());
    QVERIFY(!dialog.isAcceptable());
}

void MethodEditorDialogTest::stageChoices_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("text");
    QTest::newRow("3") << 3 << QStringLiteral("3 \u2013 Singles");
    QTest::newRow("5") << 5 << QStringLiteral("5 \u2013 Doubles");
    QTest::newRow("8") << 8 << QStringLiteral("8 \u2013 Major");
    QTest::newRow("10") << 10 << QStringLiteral("10 \u2013 Royal");
    QTest::newRow("12") << 12 << QStringLiteral("12 \u2013 Maximus");
    QTest::newRow("16") << 16 << QStringLiteral("16 \u2013 Sixteen");
}

void MethodEditorDialogTest::stageChoices()
{
    QFETCH(int, stage);
    QFETCH(QString, text);
    MethodEditorDialog dialog(Purpose::NewMethod);
    Fields fields(dialog);
    // The box holds one entry per stage from 3 to 16, so a stage's entry sits at index stage - 3,
    // e.g. 8 at index 5.
    QCOMPARE(fields.stage->count(), 14); // 3 to 16 bells, in order
    QCOMPARE(fields.stage->itemText(stage - 3), text);
    chooseStage(fields.stage, stage);
    QCOMPARE(dialog.stage(), stage);
}

// Each row gives the notation, the stage chosen before typing it, whether it builds, and the exact
// text shown under the notation: a summary when it builds, the reason otherwise.
void MethodEditorDialogTest::typedNotation_data()
{
    QTest::addColumn<QString>("notation");
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("builds");
    QTest::addColumn<QString>("message");

    QTest::newRow("Cambridge Surprise Major")
        << CambridgeMajor << 8 << true << CambridgeMajorSummary;
    // Only the ends are trimmed; the summary shows 16 changes a lead and 7 leads, 112 changes.
    QTest::newRow("spaces around")
        << QStringLiteral("  x18x18x18x18,12 ") << 8 << true
        << QStringLiteral(
               "Lead length 16 \u00b7 lead head 13527486 \u00b7 plain course 112 changes");
    // A stage of 7: 5 leads of 14 make the 70-change course.
    QTest::newRow("Grandsire Triples")
        << QStringLiteral("3,1.7.1.7.1.7.1") << 7 << true
        << QStringLiteral("Lead length 14 \u00b7 lead head 1253746 \u00b7 plain course 70 changes");
    // Sixteen bells: 15 leads of 32 make 480 changes, and the lead head uses the letters the
    // dialog writes for bells past 9.
    QTest::newRow("Plain Bob Sixteen")
        << QStringLiteral("x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12") << 16 << true
        << QStringLiteral(
               "Lead length 32 \u00b7 lead head 13527496E8A0CTDB \u00b7 plain course 480 changes");
    // A course of a single change takes the singular "change".
    QTest::newRow("all places made: one change")
        << QStringLiteral("1234") << 4 << true
        << QStringLiteral("Lead length 1 \u00b7 lead head 1234 \u00b7 plain course 1 change");

    // Error rows must not enable OK, and their message must be in ErrorColour.
    QTest::newRow("place beyond the stage")
        << QStringLiteral("x19x18") << 8 << false
        << QStringLiteral("\"19\" names 9ths, but Major has only 8 places");
    QTest::newRow("odd gap between places")
        << QStringLiteral("x16x15") << 6 << false
        << QStringLiteral("1sts and 5ths leave an odd number of places between them in \"15\"");
    QTest::newRow("cross on an odd stage")
        << QStringLiteral("x16x16x16,12") << 7 << false
        << QStringLiteral("A cross (x) needs an even number of bells, and Triples has 7");
    QTest::newRow("not a place") << QStringLiteral("x16?") << 6 << false
                                 << QStringLiteral(
                                        "\"?\" is not a place, a cross (x), \".\" or \",\"");
    QTest::newRow("two commas")
        << QStringLiteral("x16,12,12") << 6 << false
        << QStringLiteral("More than one comma: a comma splits the lead into two halves");
    // A lead of 35 changes whose lead head takes 152 leads to come round.
    QTest::newRow("course too long")
        << QStringLiteral("x1D").repeated(9) + QStringLiteral(".12ET,1D") << 16 << false
        << QStringLiteral("Not back in rounds within 5040 changes");
    QTest::newRow("only a comma") << QStringLiteral(",") << 6 << false
                                  << QStringLiteral("Nothing before the comma");
}

void MethodEditorDialogTest::typedNotation()
{
    QFETCH(QString, notation);
    QFETCH(int, stage);
    QFETCH(bool, builds);
    QFETCH(QString, message);
    // Pins the locale so the summaries' number formatting does not follow the machine running the
    // tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));

    MethodEditorDialog dialog(Purpose::NewMethod);
    Fields fields(dialog);
    typeInto(fields.title, QStringLiteral("Test Method"));
    chooseStage(fields.stage, stage);
    typeInto(fields.notation, notation);

    // The message is checked after the notation is typed last, so it reflects the stage already
    // chosen.
    QCOMPARE(fields.notationMessage->text(), message);
    QCOMPARE(showsError(fields.notationMessage), !builds);
    QCOMPARE(fields.ok->isEnabled(), builds);
    QCOMPARE(dialog.isAcceptable(), builds);
    // notation() gives the typed text with its ends trimmed.
    QCOMPARE(dialog.notation(), notation.trimmed());
}

void MethodEditorDialogTest::thousandsFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("changes");
    QTest::newRow("British") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                             << QStringLiteral("1,080");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringLiteral("1.080");
}

// The 1080-change course at stage 12 (60 leads of 18) is the only one here large enough to show a
// thousands separator.
void MethodEditorDialogTest::thousandsFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, changes);
    QLocale::setDefault(locale);

    MethodEditorDialog dialog(Purpose::NewMethod);
    Fields fields(dialog);
    chooseStage(fields.stage, 12);
    // No title is typed, so only the summary is checked, not OK.
    typeInto(fields.notation, QStringLiteral("x1Tx1Tx1Tx1T.127T,1T"));
    QCOMPARE(fields.notationMessage->text(),
             QStringLiteral("Lead length 18 \u00b7 lead head 9725E3T18406 \u00b7 plain course ") +
                 changes + QStringLiteral(" changes"));
}

void MethodEditorDialogTest::changingTheStageChecksAgain_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("builds");
    QTest::addColumn<QString>("message");
    QTest::newRow("Minor")
        << 6 << true
        << QStringLiteral("Lead length 12 \u00b7 lead head 135264 \u00b7 plain course 60 changes");
    QTest::newRow("Triples") << 7 << false
                             << QStringLiteral(
                                    "A cross (x) needs an even number of bells, and Triples has 7");
    QTest::newRow("Minimus") << 4 << false
                             << QStringLiteral("\"16\" names 6ths, but Minimus has only 4 places");
}

// Starts from Plain Bob Minor, which builds at 6, then changes only the stage: the notation is
// checked again without being retyped.
void MethodEditorDialogTest::changingTheStageChecksAgain()
{
    QFETCH(int, stage);
    QFETCH(bool, builds);
    QFETCH(QString, message);

    MethodEditorDialog dialog(Purpose::NewMethod);
    Fields fields(dialog);
    typeInto(fields.title, QStringLiteral("Plain Bob"));
    chooseStage(fields.stage, 6);
    typeInto(fields.notation, QStringLiteral("x16x16x16,12"));
    QVERIFY(fields.ok->isEnabled());

    // At 7 the cross fails, at 4 the place 6 lies beyond the stage; at 6 it builds as before.
    chooseStage(fields.stage, stage);
    QCOMPARE(fields.notationMessage->text(), message);
    QCOMPARE(showsError(fields.notationMessage), !builds);
    QCOMPARE(fields.ok->isEnabled(), builds);

    // And back: the error goes as soon as the stage fits again.
    chooseStage(fields.stage, 6);
    QVERIFY(fields.ok->isEnabled());
    QVERIFY(!showsError(fields.notationMessage));
}

// The title check, when set, refuses only "Cambridge"; result is what title() returns, trimmed,
// even when the title cannot be accepted.
void MethodEditorDialogTest::title_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withCheck"); // "Cambridge" is taken
    QTest::addColumn<bool>("acceptable");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("result");

    const QString refused =
        QStringLiteral("You already have a method called \u201cCambridge\u201d.");
    const QString tooLong = QStringLiteral("A title can be at most 200 characters long.");
    // An empty or all-space title shows no message yet still leaves OK disabled.
    QTest::newRow("empty") << QString() << false << false << QString() << QString();
    QTest::newRow("only spaces") << QStringLiteral("   ") << false << false << QString()
                                 << QString();
    QTest::newRow("no check") << QStringLiteral("Cambridge") << false << true << QString()
                              << QStringLiteral("Cambridge");
    QTest::newRow("trimmed") << QStringLiteral("  Bristol ") << false << true << QString()
                             << QStringLiteral("Bristol");
    QTest::newRow("check passes") << QStringLiteral("Bristol") << true << true << QString()
                                  << QStringLiteral("Bristol");
    QTest::newRow("check refuses")
        << QStringLiteral("Cambridge") << true << false << refused << QStringLiteral("Cambridge");
    QTest::newRow("check sees the trimmed title") << QStringLiteral(" Cambridge  ") << true << false
                                                  << refused << QStringLiteral("Cambridge");
    QTest::newRow("empty with a check") << QString() << true << false << QString() << QString();
    QTest::newRow("only spaces with a check")
        << QStringLiteral("  ") << true << false << QString() << QString();
    // 200 characters is the longest title allowed; 201 gets the length message.
    QTest::newRow("200 characters") << QString(200, QLatin1Char('T')) << false << true << QString()
                                    << QString(200, QLatin1Char('T'));
    QTest::newRow("201 characters") << QString(201, QLatin1Char('T')) << false << false << tooLong
                                    << QString(201, QLatin1Char('T'));
}

void MethodEditorDialogTest::title()
{
    QFETCH(QString, typed);
    QFETCH(bool, withCheck);
    QFETCH(bool, acceptable);
    QFETCH(QString, message);
    QFETCH(QString, result);

    MethodEditorDialog dialog(Purpose::NewMethod);
    Fields fields(dialog);
    // Records every title the dialog hands the check; the lambda holds checked by reference, which
    // is sound because both live to the end of this test.
    QStringList checked;
    if (withCheck)
        dialog.setTitleTaken([&checked](const QString& title) {
            checked << title;
            return title == QLatin1String("Cambridge");
        });
    // The notation is typed first and builds, so the title alone decides whether OK is enabled.
    typeInto(fields.notation, CambridgeMajor);
    typeInto(fields.title, typed);

    QCOMPARE(dialog.title(), result);
    QCOMPARE(fields.titleMessage->text(), message);
    QVERIFY(message.isEmpty() || showsError(fields.titleMessage));
    QCOMPARE(fields.ok->isEnabled(), acceptable);
    // The notation's own message is untouched by the title.
    QCOMPARE(fields.notationMessage->text(), CambridgeMajorSummary);
    // The check is given only real titles, trimmed.
    if (withCheck && !result.isEmpty())
        QCOMPARE(checked.value(checked.size() - 1), result);
    // Holds for every row, including the empty and all-space ones, so the check must never be
    // called with those.
    for (const QString& title : checked)
        QVERIFY2(!title.isEmpty() && title == title.trimmed(), qPrintable(title));
}

void MethodEditorDialogTest::titleCheckSetLaterAppliesAtOnce()
{
    MethodEditorDialog dialog(Purpose::NewMethod);
    Fields fields(dialog);
    typeInto(fields.title, QStringLiteral("Cambridge"));
    typeInto(fields.notation, CambridgeMajor);
    QVERIFY(fields.ok->isEnabled());

    // Setting a check re-checks the title already typed at once, without any new typing.
    dialog.setTitleTaken([](const QString&) { return true; });
    QCOMPARE(fields.titleMessage->text(),
             QStringLiteral("You already have a method called \u201cCambridge\u201d."));
    QVERIFY(!fields.ok->isEnabled());

    // An empty callable removes the check, and the refusal goes with it.
    dialog.setTitleTaken({});
    QVERIFY(fields.titleMessage->text().isEmpty());
    QVERIFY(fields.ok->isEnabled());
}

void MethodEditorDialogTest::setMethodFillsTheFields()
{
    MethodEditorDialog dialog(Purpose::EditMethod);
    Fields fields(dialog);
    // Upper-case crosses and inner spaces are kept as typed; only the ends are trimmed.
    const QString notation = QStringLiteral(" X3TX14X125TX36X147TX58X169TX70X18X9TX10XET , 12 ");
    dialog.setMethod(QStringLiteral("Cambridge Surprise Maximus"), 12, notation);

    QCOMPARE(fields.title->text(), QStringLiteral("Cambridge Surprise Maximus"));
    QCOMPARE(fields.stage->currentText(), QStringLiteral("12 \u2013 Maximus"));
    QCOMPARE(fields.notation->text(), notation);
    QCOMPARE(dialog.title(), QStringLiteral("Cambridge Surprise Maximus"));
    QCOMPARE(dialog.stage(), 12);
    QCOMPARE(dialog.notation(), notation.trimmed());
    // 11 leads of 48 make the 528-change course.
    QCOMPARE(fields.notationMessage->text(),
             QStringLiteral(
                 "Lead length 48 \u00b7 lead head 157392E4T608 \u00b7 plain course 528 changes"));
    QVERIFY(fields.ok->isEnabled());
}

void MethodEditorDialogTest::setMethodKeepsTheStageWhenOutOfRange()
{
    MethodEditorDialog dialog(Purpose::EditMethod);
    Fields fields(dialog);
    chooseStage(fields.stage, 6);
    // Stage 17 is not in the box, so the stage stays at 6, where the notation still builds.
    dialog.setMethod(QStringLiteral("Too Big"), 17, QStringLiteral("x16x16x16,12"));
    QCOMPARE(dialog.stage(), 6);
    QVERIFY(fields.ok->isEnabled());
}

void MethodEditorDialogTest::enterAcceptsOnlyWhatCanBeSaved_data()
{
    QTest::addColumn<QString>("notation");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("builds") << CambridgeMajor << true;
    QTest::newRow("does not build") << QStringLiteral("x19x18") << false;
}

void MethodEditorDialogTest::enterAcceptsOnlyWhatCanBeSaved()
{
    QFETCH(QString, notation);
    QFETCH(bool, accepted);

    MethodEditorDialog dialog(Purpose::NewMethod);
    Fields fields(dialog);
    // Shown and exposed so that Return reaches a live dialog and accepting it can close it.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeInto(fields.title, QStringLiteral("Cambridge"));
    typeInto(fields.notation, notation);
    // Return in the notation field tries to accept; a notation that does not build must leave the
    // dialog open.
    QTest::keyClick(fields.notation, Qt::Key_Return);

    QCOMPARE(dialog.isVisible(), !accepted);
    // A dialog never accepted keeps the Rejected result.
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void MethodEditorDialogTest::aRefusedSaveKeepsTheDialogOpenWithTheReason()
{
    MethodEditorDialog dialog(Purpose::NewMethod);
    Fields fields(dialog);
    QStringList saved;
    QString refusal = QStringLiteral("The method could not be saved: the disk is full.");
    // The saver gets the trimmed title, the stage and the notation; a non-empty return is a
    // refusal that keeps the dialog open, an empty one lets it close accepted. refusal is captured
    // by reference, so clearing it below changes the next answer.
    dialog.setSaver([&](const QString& title, int stage, const QString& notation) {
        saved << QStringLiteral("%1 %2 %3").arg(title).arg(stage).arg(notation);
        return refusal;
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeInto(fields.title, QStringLiteral("Cambridge"));
    typeInto(fields.notation, CambridgeMajor);
    QTest::keyClick(fields.notation, Qt::Key_Return);
    // The stage is the default 8, as none was chosen.
    QCOMPARE(saved, QStringList{"Cambridge 8 " + CambridgeMajor});
    QVERIFY(dialog.isVisible());
    auto* reason = dialog.findChild<QLabel*>(QStringLiteral("saveMessage"));
    QVERIFY(reason != nullptr && reason->isVisible());
    QCOMPARE(reason->text(), refusal);
    QVERIFY(showsError(reason));
    QCOMPARE(fields.title->text(), QStringLiteral("Cambridge"));
    // A change of a field clears what the last try said.
    typeInto(fields.title, QStringLiteral("Cambridge S"));
    // Any field change hides the refusal from the last save.
    QVERIFY(!reason->isVisible());
    // Saved: the dialog closes, accepted.
    refusal.clear();
    QTest::keyClick(fields.notation, Qt::Key_Return);
    // The second Return calls the saver again, now with the title "Cambridge S".
    QCOMPARE(saved.size(), 2);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

TELLABY_REGISTER_TEST(MethodEditorDialogTest);

#include "MethodEditorDialogTest.moc"
