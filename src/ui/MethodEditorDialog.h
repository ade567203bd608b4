#pragma once

#include "engine/PlainCourse.h"

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace tellaby {

// The dialog for one of the ringer's own methods: a title, a stage and the place notation
// of one lead. Every change of a field checks the method again: the notation either builds
// a plain course, whose lead and length are shown under it, or the engine's reason why not
// is shown there instead. OK is offered only for a method that can be saved.
class MethodEditorDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { NewMethod, EditMethod };

    // Returns why a title cannot be used (for example a title already taken), or an empty
    // string when it can. It is given the trimmed title.
    using TitleCheck = std::function<QString(const QString& title)>;

    explicit MethodEditorDialog(Purpose purpose, QWidget* parent = nullptr);

    void setTitleCheck(TitleCheck check);
    // Fills the fields with a method to edit. A stage outside MinStage..MaxStage leaves
    // the stage as it was.
    void setMethod(const QString& title, int stage, const QString& notation);

    // The fields as they will be saved: title and notation trimmed, the notation as typed.
    QString title() const;
    int stage() const;
    QString notation() const;

    // Whether the fields hold a method that can be saved (what enables OK).
    bool isAcceptable() const { return m_acceptable; }

private:
    void recheck();
    QString checkTitle() const;
    bool checkNotation(QString& message);

    QLineEdit* m_titleEdit;
    QLabel* m_titleMessage;
    QComboBox* m_stageBox;
    QLineEdit* m_notationEdit;
    QLabel* m_notationMessage;
    QDialogButtonBox* m_buttons;

    TitleCheck m_titleCheck;
    bool m_acceptable = false;
    // Kept between checks so that checking as the user types reuses its storage.
    RowBlock m_course;
};

} // namespace tellaby
