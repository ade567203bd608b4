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
// of one lead. Every change of a field checks the method again by the rules the database
// saves by (OwnMethodCheck): what is wrong with the title is shown under it, and the
// notation either builds a plain course, whose lead and length are shown under it, or the
// engine's reason why not is shown there instead. OK is offered only for a method that can
// be saved, and saves it before the dialog closes: a method the database refuses keeps the
// dialog open, with the reason, and with what was typed.
class MethodEditorDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { NewMethod, EditMethod };

    // Whether another of the ringer's methods has the title; given the trimmed title.
    using TitleTaken = std::function<bool(const QString& title)>;
    // Saves the method; returns why it could not be saved, or an empty string.
    using Saver = std::function<QString(const QString& title, int stage, const QString& notation)>;

    explicit MethodEditorDialog(Purpose purpose, QWidget* parent = nullptr);

    void setTitleTaken(TitleTaken taken);
    // What another source has under the title, given the trimmed title: an empty string, or
    // a warning shown under the title that leaves OK on ("The library has ...").
    using TitleClash = std::function<QString(const QString& title)>;
    void setTitleClash(TitleClash clash);
    void setSaver(Saver saver);
    // Fills the fields with a method to edit. A stage outside MinStage..MaxStage leaves
    // the stage as it was.
    void setMethod(const QString& title, int stage, const QString& notation);

    // The fields as they will be saved: title and notation trimmed, the notation as typed.
    QString title() const;
    int stage() const;
    QString notation() const;

    // Whether the fields hold a method that can be saved (what enables OK).
    bool isAcceptable() const { return m_acceptable; }

    // Saves the method, and closes the dialog only once it is saved.
    void accept() override;

private:
    void recheck();

    QLineEdit* m_titleEdit;
    QLabel* m_titleMessage;
    QComboBox* m_stageBox;
    QLineEdit* m_notationEdit;
    QLabel* m_notationMessage;
    QLabel* m_saveMessage;
    QDialogButtonBox* m_buttons;

    TitleTaken m_titleTaken;
    TitleClash m_titleClash;
    Saver m_saver;
    bool m_acceptable = false;
    // Kept between checks so that checking as the user types reuses its storage.
    RowBlock m_course;
};

} // namespace tellaby
