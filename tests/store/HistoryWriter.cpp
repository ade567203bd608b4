// A program for the practice history's crash test: records attempts in the database
// given, one line of output after each commit, and is killed by the test.
//   history-writer <database> steady <count>: records Count attempts, then opens a
//     transaction with an attempt in it, says "open" and works on inside it until killed.
//   history-writer <database> busy: records attempts one after another until killed.
#include "store/MethodDatabase.h"
#include "store/PracticeHistory.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <cstdio>

using namespace tellaby;

namespace {

Attempt numbered(int n)
{
    Attempt a;
    a.method = {MethodSource::File, QStringLiteral("Plain Bob Minor")};
    a.stage = 6;
    a.bell = 2 + n % 5;
    a.changes = n;
    a.mistakes = n % 3;
    for (int i = 0; i < a.mistakes; ++i)
        a.mistakeMarks.push_back({n + i, 2 + i});
    a.milliseconds = 1000 * n;
    a.finished = n % 2 == 0;
    return a;
}

void say(const char* text, int n = -1)
{
    if (n >= 0)
        std::printf("%s %d\n", text, n);
    else
        std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    MethodDatabase database(args[1]);
    if (!database.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(database.errorString()));
        return 1;
    }
    PracticeHistory history(database);
    const bool steady = args[2] == QLatin1String("steady");
    const int count = steady && args.size() > 3 ? args[3].toInt() : -1;
    for (int n = 1; count < 0 || n <= count; ++n) {
        QString error;
        if (!history.record(numbered(n), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        say("recorded", n);
    }
    // The line in progress: its transaction is open when the kill comes.
    QSqlQuery query(QSqlDatabase::database(database.connectionName(), false));
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return 1;
    for (int n = 0;; ++n) {
        query.exec(QStringLiteral("INSERT INTO attempt (source, title, stage, bell, touch, "
                                  "start_place_bell, one_lead, changes, mistakes, milliseconds, "
                                  "finished_at, finished) VALUES (0, 'In Progress', 6, 2, '', 1, "
                                  "0, 1, 0, 1, '2024-01-01T00:00:00Z', 0)"));
        if (n == 0)
            say("open");
        QThread::msleep(5);
    }
}
