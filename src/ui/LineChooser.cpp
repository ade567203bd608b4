#include "ui/LineChooser.h"

#include "session/LineSession.h"
#include "session/LineSources.h"
#include "store/MethodDatabase.h"
#include "ui/Dialogs.h"
#include "ui/MethodList.h"

namespace tellaby {

LineChooser::LineChooser(LineSession& session, const LineSources& sources, DropDownList* list,
                         QObject* parent)
    : QObject(parent), m_session(session), m_sources(sources),
      m_list(std::make_unique<MethodList>(list))
{
}

LineChooser::~LineChooser() = default;

bool LineChooser::tracesStoredMethod() const
{
    return m_session.hasSource() && m_session.source().method.source != MethodSource::File;
}

int LineChooser::lineIndex() const
{
    if (tracesStoredMethod())
        return m_list->indexOf(m_session.source().method);
    return m_lastFileMethod;
}

void LineChooser::listRecent()
{
    if (!m_list->setRecent(m_database != nullptr ? m_database->recentMethods()
                                                 : std::vector<MethodRef>{}))
        m_list->setCurrentIndex(lineIndex());
    emit recentChanged();
}

std::vector<QString> LineChooser::recentTitles() const
{
    std::vector<QString> titles;
    for (const MethodRef& r : m_list->recent())
        titles.push_back(r.title);
    return titles;
}

bool LineChooser::rebuild()
{
    // The line's own source: nothing from the database.
    const LineSource source = m_session.source();
    if (!m_session.buildPlainCourse(source))
        return false;
    emit choosing();
    emit lineBuilt();
    return true;
}

void LineChooser::chooseListed()
{
    // A stored method whose entry left the list (an import without it) is still the line:
    // Start Again and the bell list start it again.
    if (m_list->currentIndex() < 0 && tracesStoredMethod() && rebuild())
        return;
    // With no method to choose there is nothing to trace.
    if (m_list->currentIndex() < 0)
        return;
    // Before the first line is built the game is starting: a stored method that no longer
    // builds must not end every start.
    const bool startingUp = m_lastFileMethod < 0 && !tracesStoredMethod();
    emit choosing();
    const int files = m_list->fileCount();
    if (m_list->currentIndex() >= files) {
        // A recent method, below the separator; the same method again needs nothing from the
        // database.
        const std::optional<MethodRef> recent = m_list->recentAt(m_list->currentIndex());
        if (recent && tracesStoredMethod() && m_session.source().method == *recent && rebuild())
            return;
        if (recent && choose(*recent))
            return;
        // It could not be traced (and was told): back to the line there was, or at start-up
        // to the methods file's method.
        m_list->setCurrentIndex(tracesStoredMethod() || m_lastFileMethod >= 0 ? lineIndex()
                                                                              : m_fallback);
        if (m_session.hasLine())
            return;
        if (m_list->currentIndex() < 0 || m_list->currentIndex() >= files)
            m_list->setCurrentIndex(files > 0 ? 0 : -1);
        if (m_list->currentIndex() < 0)
            return;
    }
    const int chosen = m_list->currentIndex();
    QString error;
    if (buildFileLine(chosen, error))
        return;
    if (startingUp)
        for (int i = 0; i < files; ++i) {
            QString ignored;
            if (i != chosen && buildFileLine(i, ignored)) {
                showMessage(error +
                            QStringLiteral("\nStarting with %1 instead.").arg(m_list->text(i)));
                return;
            }
        }
    emit failed(error);
    // The method that failed must not be the one the program starts with next time.
    m_list->setCurrentIndex(m_lastFileMethod);
}

bool LineChooser::buildFileLine(int index, QString& error)
{
    LineProblem problem;
    if (!m_session.buildPlainCourse(m_sources.fileSource(index), &problem)) {
        // A course that cannot be built is told with its line in the file and the reason.
        error = problem.message;
        return false;
    }
    m_lastFileMethod = index;
    m_list->setCurrentIndex(index);
    emit lineBuilt();
    return true;
}

bool LineChooser::buildStoredLine(const MethodRef& ref, QString& error)
{
    const std::optional<LineSource> source = m_sources.storedSource(ref);
    if (!source) {
        error = QStringLiteral("\"%1\" is no longer in the methods library or your own methods.")
                    .arg(ref.title);
        listRecent();
        return false;
    }
    // Built aside: a method that fails leaves the line being traced as it was.
    LineProblem problem;
    if (!m_session.buildPlainCourse(*source, &problem)) {
        error = problem.message;
        return false;
    }
    emit choosing();
    emit lineBuilt();
    return true;
}

bool LineChooser::choose(const MethodRef& method)
{
    if (method.source == MethodSource::File) {
        const int index = m_list->findText(method.title);
        if (index < 0 || index >= m_list->fileCount())
            return false;
        m_list->setCurrentIndex(index);
        chooseListed();
        return m_session.hasLine() && m_session.source().method == method;
    }
    QString error;
    if (!buildStoredLine(method, error)) {
        showMessage(error);
        return false;
    }
    // The method just chosen heads the recent list; a failure to note it costs only that.
    // Without the database a built-in method is traced, but kept nowhere.
    if (m_database != nullptr)
        m_database->noteChosen(method);
    listRecent();
    m_list->setCurrentIndex(lineIndex());
    return true;
}

bool LineChooser::dropStoredMethod()
{
    m_session.clear();
    listRecent();
    const int files = m_list->fileCount();
    m_list->setCurrentIndex(m_lastFileMethod >= 0 ? m_lastFileMethod : files > 0 ? 0 : -1);
    if (m_list->currentIndex() < 0)
        return false;
    chooseListed();
    return true;
}

} // namespace tellaby
