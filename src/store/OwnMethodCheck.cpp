/*
 * Checks one of the ringer's own methods in the constructor, keeping each problem as a flag or
 * text, and firstProblem reports them in a fixed order of priority. The notation is built into a
 * plain course only when it is present and the stage is in range, so summary() stays empty
 * otherwise.
 */
#include "store/OwnMethodCheck.h"

#include "engine/PlaceNotation.h"

namespace tellaby {

OwnMethodCheck::OwnMethodCheck(const QString& title, int stage, const QString& notation,
                               bool titleTaken, RowBlock& course)
    : m_stage(stage)
{
    // Only a title that is neither empty nor too long is checked against titleTaken, and
    // m_titleMissingOrLong keeps these cases apart so firstProblem can rank a taken title below
    // the stage and the missing notation.
    if (title.isEmpty()) {
        m_titleMissingOrLong = true;
        m_titleProblem = QStringLiteral("The method needs a title.");
    } else if (title.size() > MaxTitleLength) {
        m_titleMissingOrLong = true;
        m_titleProblem =
            QStringLiteral("A title can be at most %1 characters long.").arg(MaxTitleLength);
    } else if (titleTaken) {
        m_titleProblem =
            QStringLiteral("You already have a method called \u201c%1\u201d.").arg(title);
    }
    m_stageWrong = stage < MinStage || stage > MaxStage;
    m_notationMissing = notation.isEmpty();
    if (m_notationMissing || m_stageWrong)
        return;
    // A notation that does not build leaves its reason in m_notationReason, and the summary is
    // reset so no figures from a failed build are shown.
    if (!buildPlainCourse(notation.toStdString(), stage, course, m_notationReason, MaxCourseChanges,
                          &m_summary, nullptr, &m_workspace))
        m_summary = {};
}

QString OwnMethodCheck::firstProblem() const
{
    if (m_titleMissingOrLong)
        return m_titleProblem;
    if (m_stageWrong)
        return QStringLiteral("The stage must be %1 to %2 bells.").arg(MinStage).arg(MaxStage);
    if (m_notationMissing)
        return QStringLiteral("The method needs its place notation.");
    // Here m_titleProblem can only be the title-taken message, since the missing and too-long
    // cases returned above.
    if (!m_titleProblem.isEmpty())
        return m_titleProblem;
    if (!m_notationReason.empty())
        return QStringLiteral("The notation does not give a plain course on %1 bells: %2.")
            .arg(m_stage)
            .arg(QString::fromStdString(m_notationReason));
    return {};
}

} // namespace tellaby
