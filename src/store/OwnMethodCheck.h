#pragma once

#include "engine/PlainCourse.h"

#include <QString>

#include <string>

namespace tellaby {

// The rules of one of the ringer's own methods, in one place: the method editor applies them
// as the ringer types, and the database before it saves. A title is not empty, at most
// MaxTitleLength characters and not another own method's; the stage is MinStage..MaxStage;
// the notation builds a plain course on that stage.
class OwnMethodCheck {
public:
    static constexpr int MaxTitleLength = 200;

    // Checks the title and notation as given (the caller trims them). TitleTaken: another
    // of the ringer's methods has the title. Course is kept by a caller that checks again and
    // again, so that its storage is reused.
    OwnMethodCheck(const QString& title, int stage, const QString& notation, bool titleTaken,
                   RowBlock& course);

    bool ok() const { return firstProblem().isEmpty(); }
    // The first thing wrong, as a sentence, in this order: the title missing or too long,
    // the stage, the notation missing, the title taken, the notation not building.
    QString firstProblem() const;

    // The title's problem, empty when it is fine. An empty title is "The method needs a
    // title."
    QString titleProblem() const { return m_titleProblem; }
    // Why the notation gives no plain course, in the engine's words (the middle of a
    // sentence); empty when it builds, and for no notation at all.
    const std::string& notationReason() const { return m_notationReason; }
    bool notationMissing() const { return m_notationMissing; }
    // The plain course's figures, when the notation builds.
    const CourseSummary& summary() const { return m_summary; }

private:
    int m_stage = 0;
    bool m_titleMissingOrLong = false;
    bool m_stageWrong = false;
    bool m_notationMissing = false;
    QString m_titleProblem;
    std::string m_notationReason;
    CourseSummary m_summary;
    BuildWorkspace m_workspace;
};

} // namespace tellaby
