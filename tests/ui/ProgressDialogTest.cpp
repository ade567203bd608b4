// The Progress window over a real history in a temporary database: what it lists, the
// chart it draws, Practise, Export CSV and Clear History, and the window without a history.
#include "ui/ProgressDialog.h"
#include "QtTestRegistry.h"
#include "store/MethodDatabase.h"
#include "store/PracticeHistory.h"
#include "ui/Dialogs.h"
#include "ui/MistakeChart.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <optional>

using namespace tellaby;

namespace {

// Both references come from the methods file, so they differ only by title, and the expected rows
// below use these titles.
const MethodRef PlainBob{MethodSource::File, QStringLiteral("Plain Bob Minor")};
const MethodRef Cambridge{MethodSource::File, QStringLiteral("Cambridge Surprise Minor")};

// Builds a finished stage-6 attempt on the given day of November 2020 at 19:00 UTC. The mistake
// count always equals the number of marks, and the time is 800 ms a change, so 60 changes give
// 48000 ms. Judging by the practise test, each mark's second number is the place bell it fell in.
Attempt attempt(const MethodRef& method, int changes, std::vector<MistakeMark> marks, int bell,
                int day)
{
    Attempt a;
    a.method = method;
    a.stage = 6;
    a.bell = bell;
    a.changes = changes;
    a.mistakes = static_cast<int>(marks.size());
    a.mistakeMarks = std::move(marks);
    a.milliseconds = changes * 800;
    a.when = QDateTime(QDate(2020, 11, day), QTime(19, 0), Qt::UTC);
    a.finished = true;
    return a;
}

// Reads one column of every top-level row, in the view's row order; an empty view gives an empty
// list.
QStringList column(const QTreeWidget* view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->topLevelItemCount(); ++row)
        texts << view->topLevelItem(row)->text(column);
    return texts;
}

} // namespace

// Every slot runs on this one object, so the temporary folder and its database file are shared by
// all of them, and init and cleanup reset the state each test relies on.
class ProgressDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test: it opens the database file in the shared folder and empties the
    // history, then captures messages instead of showing them.
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_db =
            std::make_unique<MethodDatabase>(m_folder.filePath(QStringLiteral("tellaby.sqlite")));
        QVERIFY2(m_db->open(), qPrintable(m_db->errorString()));
        m_history = std::make_unique<PracticeHistory>(*m_db);
        QString error;
        // The database file outlives each test in the shared folder, so earlier attempts must be
        // removed or rows and counts would leak between tests.
        QVERIFY(m_history->clear(&error));
        // Dates in English, whatever the machine's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        m_messages.clear();
        // The previous message function is kept so cleanup can put it back.
        m_oldMessage =
            setMessageFunction([this](const QString& text, MessageIcon) { m_messages << text; });
    }
    // The history is dropped before the database because it was built on *m_db.
    void cleanup()
    {
        setMessageFunction(m_oldMessage);
        QLocale::setDefault(QLocale::system());
        m_history.reset();
        m_db.reset();
    }

    void listsWhatWasRecorded()
    {
        // Three mistakes over 60 changes is 3 * 100 / 60 = 5.0 per 100.
        record(attempt(PlainBob, 60, {{5, 2}, {9, 3}, {20, 4}}, 2, 1)); // 5.0 per 100
        // One mistake over 120 changes is 0.83, shown as 0.8.
        record(attempt(Cambridge, 120, {{7, 4}}, 4, 2));
        record(attempt(PlainBob, 60, {{31, 6}}, 3, 3)); // 1.7 per 100: best and latest
        ProgressDialog dialog;
        dialog.setHistory(m_history.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Progress"));
        QVERIFY(!dialog.isModal());
        QTreeWidget* view = dialog.methodsView();
        // Rows run from the most recently practised method to the least, so Plain Bob (day 3)
        // comes before Cambridge (day 2).
        QCOMPARE(column(view, ProgressDialog::MethodColumn),
                 QStringList({PlainBob.title, Cambridge.title}));
        // The stage by its name, as Find gives it.
        QCOMPARE(column(view, ProgressDialog::StageColumn), QStringList({"Minor", "Minor"}));
        QCOMPARE(column(view, ProgressDialog::AttemptsColumn), QStringList({"2", "1"}));
        // Best is the lowest rate among finished attempts: day 3's 1.7 (1 in 60) beats day 1's
        // 5.0.
        QCOMPARE(column(view, ProgressDialog::BestColumn),
                 QStringList({"1.7 per 100 over 60 changes (3 Nov 2020)",
                              "0.8 per 100 over 120 changes (2 Nov 2020)"}));
        QCOMPARE(column(view, ProgressDialog::LatestColumn),
                 QStringList({"1.7 per 100 over 60 changes, finished (3 Nov 2020)",
                              "0.8 per 100 over 120 changes, finished (2 Nov 2020)"}));
        QVERIFY(dialog.noticeLabel()->isHidden());
        // The latest practised is chosen, and the chart shows its attempts in order.
        QCOMPARE(view->currentItem(), view->topLevelItem(0));
        // Only Plain Bob's two attempts are charted, oldest first, so point 0 is day 1's 5.0.
        QCOMPARE(dialog.chart()->points().size(), std::size_t(2));
        QCOMPARE(dialog.chart()->points()[0].value, 5.0);
        QVERIFY(dialog.chartTitle()->text().endsWith(PlainBob.title));
        // Changing the current row redraws the chart and its title for that method.
        view->setCurrentItem(view->topLevelItem(1));
        QCOMPARE(dialog.chart()->points().size(), std::size_t(1));
        QVERIFY(dialog.chartTitle()->text().endsWith(Cambridge.title));

        // A line recorded while the window is open shows after refresh; the choice stays.
        record(attempt(PlainBob, 60, {}, 2, 4));
        // refresh rereads the history. Plain Bob stays first, now with day 4 as its latest, while
        // the chosen row stays on Cambridge.
        dialog.refresh();
        QCOMPARE(column(view, ProgressDialog::AttemptsColumn), QStringList({"3", "1"}));
        QCOMPARE(view->currentItem()->text(ProgressDialog::MethodColumn), Cambridge.title);
        // No marks gives 0.0 per 100.
        QCOMPARE(column(view, ProgressDialog::LatestColumn)[0],
                 QStringLiteral("0.0 per 100 over 60 changes, finished (4 Nov 2020)"));
    }

    // A line given up after a few changes shows as such, and is never the best.
    void abandonedLinesShowButAreNeverBest()
    {
        record(attempt(PlainBob, 60, {{5, 2}, {9, 3}, {20, 4}}, 2, 1)); // 5.0 per 100
        Attempt abandoned = attempt(PlainBob, 6, {}, 2, 2);
        abandoned.finished = false;
        record(abandoned);
        // Cambridge's only attempt is unfinished, so it has no best, and one change is written in
        // the singular.
        Attempt one = attempt(Cambridge, 1, {}, 2, 3);
        one.finished = false;
        record(one);
        ProgressDialog dialog;
        dialog.setHistory(m_history.get());
        QTreeWidget* view = dialog.methodsView();
        // Cambridge (day 3) comes before Plain Bob (days 1 and 2).
        QCOMPARE(column(view, ProgressDialog::BestColumn),
                 QStringList({"None finished", "5.0 per 100 over 60 changes (1 Nov 2020)"}));
        QCOMPARE(column(view, ProgressDialog::LatestColumn),
                 QStringList({"0.0 per 100 over 1 change, abandoned (3 Nov 2020)",
                              "0.0 per 100 over 6 changes, abandoned (2 Nov 2020)"}));
        // Plain Bob's chart includes the abandoned attempt; filled tells finished points from
        // abandoned ones.
        view->setCurrentItem(view->topLevelItem(1));
        const std::vector<MistakeChart::Point>& points = dialog.chart()->points();
        QCOMPARE(points.size(), std::size_t(2));
        QVERIFY(points[0].filled);
        QVERIFY(!points[1].filled);
        // Each point's detail joins the date with the same wording as the Latest column.
        QCOMPARE(points[0].detail,
                 QStringLiteral("1 Nov 2020: 5.0 per 100 over 60 changes, finished"));
        QCOMPARE(points[1].detail,
                 QStringLiteral("2 Nov 2020: 0.0 per 100 over 6 changes, abandoned"));
    }

    // The methods file's and the library's Plain Bob Minor are two rows that say which is which.
    void sharedTitlesSayWhereTheyComeFrom()
    {
        record(attempt(PlainBob, 60, {}, 2, 1));
        record(attempt(Cambridge, 120, {}, 2, 2));
        // This title differs from the file's Plain Bob only in case, yet both rows get their
        // source in brackets. The Cambridge and Kent rows stay plain.
        record(attempt({MethodSource::Library, QStringLiteral("plain bob minor")}, 60, {}, 2, 3));
        record(attempt({MethodSource::Own, QStringLiteral("Kent Treble Bob Minor")}, 60, {}, 2, 4));
        ProgressDialog dialog;
        dialog.setHistory(m_history.get());
        QCOMPARE(column(dialog.methodsView(), ProgressDialog::MethodColumn),
                 QStringList({"Kent Treble Bob Minor", "plain bob minor (library)",
                              "Cambridge Surprise Minor", "Plain Bob Minor (methods file)"}));
        // Row 3 is the file's Plain Bob, the least recently practised.
        dialog.methodsView()->setCurrentItem(dialog.methodsView()->topLevelItem(3));
        QCOMPARE(dialog.chartTitle()->text(),
                 QStringLiteral("Mistakes per 100 changes: Plain Bob Minor (methods file)"));
    }

    void practiseStartsTheLineWithTheMostMistakes()
    {
        record(attempt(PlainBob, 60, {{3, 2}}, 2, 1));
        // Across both Cambridge attempts, 4ths place bell has three marks (7, 40 and 9), more than
        // any other place bell in any method.
        record(attempt(Cambridge, 120, {{7, 4}, {40, 4}, {55, 5}}, 5, 2));
        record(attempt(Cambridge, 120, {{9, 4}, {60, 2}}, 3, 3));
        ProgressDialog dialog;
        std::optional<PractiseNext> asked;
        // The handler is set before the history so the suggestion is built with it in place.
        dialog.onPractise = [&asked](const PractiseNext& next) { asked = next; };
        dialog.setHistory(m_history.get());
        QCOMPARE(dialog.practiseLabel()->text(),
                 QStringLiteral("Practise next: Cambridge Surprise Minor, 4ths place bell (3 "
                                "mistakes in recent attempts)"));
        QVERIFY(!dialog.practiseButton()->isHidden());
        QVERIFY(dialog.practiseButton()->isEnabled());
        QTest::mouseClick(dialog.practiseButton(), Qt::LeftButton);
        QVERIFY(asked.has_value());
        QCOMPARE(asked->method, Cambridge);
        // Bell 3 is the bell of the latest Cambridge attempt (day 3), not the 5 of day 2.
        QCOMPARE(asked->bell, 3);
        QCOMPARE(asked->placeBell, 4);
        QCOMPARE(asked->stage, 6);
    }

    void nothingToPractiseWithoutMistakes()
    {
        record(attempt(PlainBob, 60, {}, 2, 1));
        ProgressDialog dialog;
        bool asked = false;
        dialog.onPractise = [&asked](const PractiseNext&) { asked = true; };
        dialog.setHistory(m_history.get());
        QVERIFY(dialog.practiseButton()->isHidden());
        QCOMPARE(dialog.practiseLabel()->text(),
                 QStringLiteral("No mistakes in your recent attempts."));
        // Even a click sent to the hidden button must not reach onPractise.
        QTest::mouseClick(dialog.practiseButton(), Qt::LeftButton);
        QVERIFY(!asked);
    }

    // The test runs once with the user answering yes and once answering no.
    void clearAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void clearAsksFirst()
    {
        QFETCH(bool, answer);
        record(attempt(PlainBob, 60, {{3, 2}}, 2, 1));
        record(attempt(Cambridge, 120, {}, 2, 2));
        ProgressDialog dialog;
        dialog.setHistory(m_history.get());
        QString question;
        // The question is answered without a dialog and restored straight after the click, so the
        // stub does not outlive this test.
        const QuestionFunction old = setQuestionFunction([&](const QString& text) {
            question = text;
            return answer;
        });
        QTest::mouseClick(dialog.clearButton(), Qt::LeftButton);
        setQuestionFunction(old);
        QVERIFY(question.startsWith(QStringLiteral("Clear the whole practice history?")));
        // Yes empties both the view and the stored history; no leaves both rows.
        const int rows = answer ? 0 : 2;
        QCOMPARE(dialog.methodsView()->topLevelItemCount(), rows);
        QCOMPARE(static_cast<int>(m_history->progress().size()), rows);
        QCOMPARE(dialog.practiseButton()->isHidden(), answer);
        QCOMPARE(dialog.chart()->points().empty(), answer);
        // With nothing left to clear, the Clear button is disabled.
        QCOMPARE(dialog.clearButton()->isEnabled(), !answer);
        // Neither answer should raise a message.
        QVERIFY(m_messages.isEmpty());
    }

    void exportWritesTheChosenFile()
    {
        // A title with a comma and quotes checks CSV quoting: the field is enclosed in quotes and
        // its inner quotes are doubled.
        record(attempt({MethodSource::Own, QStringLiteral("Bob, \"Mine\" Minor")}, 60, {{3, 2}}, 2,
                       1));
        ProgressDialog dialog;
        dialog.setHistory(m_history.get());
        const QString path = m_folder.filePath(QStringLiteral("out.csv"));
        QString chosen = path;
        QString suggested;
        // The stub records the suggested file name and returns whatever chosen holds, standing in
        // for the save dialog.
        const SaveFileFunction old =
            setSaveFileFunction([&](const QString&, const QString& name, const QString&) {
                suggested = name;
                return chosen;
            });
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        QCOMPARE(suggested, QStringLiteral("tellaby-history.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting CRLF lines on '\n' leaves a trailing '\r' on each piece and an empty piece
        // after the last line, so two lines give three.
        QCOMPARE(lines.size(), 3); // header, one attempt, and after the last CRLF nothing
        QVERIFY(lines[0].startsWith("Date,Method,"));
        // The row carries the source as "own", then stage 6 and bell 2.
        QVERIFY(lines[1].contains(",\"Bob, \"\"Mine\"\" Minor\",own,6,2,"));
        file.close();
        QVERIFY(m_messages.isEmpty());

        // Cancelled: nothing written. Unwritable: a message.
        QFile::remove(path);
        // An empty path is taken as a cancelled save.
        chosen.clear();
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        QVERIFY(!QFile::exists(path));
        QVERIFY(m_messages.isEmpty());
        // The folder does not exist, so the write fails and exactly one message follows.
        chosen = m_folder.filePath(QStringLiteral("no such folder/out.csv"));
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        // Restored before the checks, so a failing check leaves no stub behind.
        setSaveFileFunction(old);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("The history could not be exported to ")));
    }

    void withoutAHistory()
    {
        ProgressDialog dialog;
        bool asked = false;
        dialog.onPractise = [&asked](const PractiseNext&) { asked = true; };
        // With no history the window shows a notice and disables export, clear and practise.
        dialog.setHistory(nullptr);
        QVERIFY(!dialog.noticeLabel()->isHidden());
        QVERIFY(dialog.noticeLabel()->text().startsWith(
            QStringLiteral("The practice history cannot be kept")));
        QVERIFY(!dialog.exportButton()->isEnabled());
        QVERIFY(!dialog.clearButton()->isEnabled());
        QVERIFY(dialog.practiseButton()->isHidden());
        QCOMPARE(dialog.methodsView()->topLevelItemCount(), 0);
        QVERIFY(dialog.chart()->points().empty());
        // The same once a history comes.
        record(attempt(PlainBob, 60, {{1, 2}}, 2, 1));
        // setHistory may be called again, and a real history replaces the missing one.
        dialog.setHistory(m_history.get());
        QVERIFY(dialog.noticeLabel()->isHidden());
        QVERIFY(dialog.exportButton()->isEnabled());
        QCOMPARE(dialog.methodsView()->topLevelItemCount(), 1);
        QVERIFY(!asked);
    }

    // Low values: the axis runs to 1 in halves, and "0.5" is wider than the "1" at the top.
    // Every figure is drawn whole, clear of the chart's left edge.
    void chartFiguresAreNotClipped()
    {
        MistakeChart chart;
        chart.resize(400, 160);
        // Each point is its value, axis label, whether it is filled, and a detail text.
        chart.setPoints(
            {{0.2, QStringLiteral("1 Dec"), true, {}}, {0.4, QStringLiteral("2 Dec"), true, {}}});
        // Values of 0.2 and 0.4 give an axis that tops out at 1, in steps of a half.
        QCOMPARE(chart.axisMaximum(), 1.0);
        const QImage image = chart.grab().toImage();
        const QRgb base = chart.palette().color(QPalette::Base).rgb();
        // Counts pixels in columns [fromX, toX) whose colour, with alpha masked off, differs from
        // the base colour.
        auto inked = [&](int fromX, int toX) {
            int count = 0;
            for (int x = fromX; x < toX; ++x)
                for (int y = 0; y < image.height(); ++y)
                    count += (image.pixel(x, y) & 0xFFFFFF) != (base & 0xFFFFFF) ? 1 : 0;
            return count;
        };
        // Something must be drawn left of the plot area, where the axis figures go.
        QVERIFY2(inked(0, int(chart.plotArea().left())) > 0, "the figures are drawn");
        // The first three columns stay blank, so even the wider "0.5" is not cut off at the edge.
        QCOMPARE(inked(0, 3), 0);
    }

    // A rising series: its points are drawn in the line's colour where the chart says,
    // and the drawn line climbs from left to right.
    void chartDrawsTheSeries()
    {
        MistakeChart chart;
        chart.resize(400, 160);
        // The top value of 6.8 rounds the axis up to 8.
        const std::vector<double> values{0.5, 1.2, 2.0, 3.5, 6.8};
        std::vector<MistakeChart::Point> points;
        for (std::size_t i = 0; i < values.size(); ++i)
            points.push_back({values[i], QStringLiteral("%1 Dec").arg(i + 1), true, {}});
        chart.setPoints(points);
        QCOMPARE(chart.axisMaximum(), 8.0);
        const QImage image = chart.grab().toImage();
        const QRgb line = MistakeChart::lineColour().rgb();
        for (int i = 0; i < static_cast<int>(values.size()); ++i) {
            // The pixel at each reported point position must be exactly the line colour.
            const QPoint p = chart.pointPosition(i).toPoint();
            QCOMPARE(QColor(image.pixel(p)).rgb(), line);
        }
        // Independently of pointPosition: the line's pixels, in the plot's left and right
        // tenths.
        const QRectF area = chart.plotArea();
        // Averages the y of line-coloured pixels in a column range, giving -1 when none are found.
        auto meanRow = [&](double from, double to) {
            double sum = 0;
            int count = 0;
            for (int x = int(from); x < int(to); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if ((image.pixel(x, y) & 0xFFFFFF) == (line & 0xFFFFFF)) {
                        sum += y;
                        ++count;
                    }
            return count > 0 ? sum / count : -1.0;
        };
        const double left = meanRow(area.left(), area.left() + area.width() / 10);
        const double right = meanRow(area.right() - area.width() / 10, area.right());
        // A -1 on either side would mean the line was not found there.
        QVERIFY(left > 0 && right > 0);
        // y grows downward, so near the bottom means a large y.
        QVERIFY2(left > area.bottom() - area.height() / 4, "the first point is near the bottom");
        QVERIFY2(right < area.top() + area.height() / 4, "the last point is near the top");

        // No points: the empty text, and nothing in the line's colour.
        chart.setPoints({});
        chart.setEmptyText(QStringLiteral("Nothing yet"));
        const QImage empty = chart.grab().toImage();
        bool any = false;
        // Stops scanning at the first line-coloured pixel.
        for (int y = 0; y < empty.height() && !any; ++y)
            for (int x = 0; x < empty.width() && !any; ++x)
                any = (empty.pixel(x, y) & 0xFFFFFF) == (line & 0xFFFFFF);
        QVERIFY(!any);
    }

private:
    // A failed write is reported with the history's own error text.
    void record(const Attempt& a)
    {
        QString error;
        QVERIFY2(m_history->record(a, &error), qPrintable(error));
    }

    // One folder serves every test of this object, as the database file in it does.
    QTemporaryDir m_folder;
    std::unique_ptr<MethodDatabase> m_db;
    std::unique_ptr<PracticeHistory> m_history;
    // Texts sent to the message function while the stub installed by init is in place.
    QStringList m_messages;
    MessageFunction m_oldMessage;
};

TELLABY_REGISTER_TEST(ProgressDialogTest);
#include "ProgressDialogTest.moc"
