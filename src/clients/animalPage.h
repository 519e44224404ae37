#pragma once

// The animal editor: name, breed, the animal's price and time extras with their
// totals, birthday, preferred groomer, note, the inactive flag and the reminder
// of one animal of a client, loaded from and saved to the web service. State and
// rules live in AnimalModel; this page shows its fields, forwards the user's
// edits, focus changes and taps to it, and acts on what it asks.
//
// Closing hands back "saved", "cancel", or nothing (left without a change).

#include "clients/animalModel.h"
#include "widgets/navigation.h"

#include <QHash>

#include <memory>

class EditorLoadView;
class LoadingOverlay;
class PageSaveView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class SuggestionField;
class UnsavedChangesGuard;

class AnimalPage : public Page
{
    Q_OBJECT
public:
    using Field = AnimalModel::Field;
    using Flag = AnimalModel::Flag;

    AnimalPage(const QString &idAnimal, const QString &idClient, const QString &licenseKey,
               const QStringList &groomerNames, QWidget *parent = nullptr);
    ~AnimalPage() override;

    AnimalModel *model() const { return m_model; }
    UnsavedChangesGuard *guard() const { return m_guard; }

    // The one-line field of a form field ("Note animal" has its own editor and
    // "Race" is a field with suggestions), and the message under a field.
    QLineEdit *fieldEdit(Field field) const { return m_edits.value(field); }
    QLabel *fieldMessage(Field field) const { return m_messages.value(field); }
    SuggestionField *raceField() const { return m_race; }
    QPlainTextEdit *noteEdit() const { return m_note; }
    QCheckBox *checkBox(Flag flag) const { return m_boxes.value(flag); }
    QLabel *titleLabel() const { return m_title; }
    QToolButton *dateRappelIcon() const { return m_dateRappelIcon; }
    LoadingOverlay *overlay() const { return m_overlay; }

    // The app bar's back arrow: the leave-page guard.
    void onLeavePage();
    // "enreg." and the save icon.
    void saveAnimal();

    static constexpr auto kToilPrefMenuTooltip = "Extraction";
    static constexpr auto kReminderBand = "  RAPPEL PROCHAIN RDV";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addEdit(Field field, const QString &objectName);
    QLabel *addMessage(Field field, const QString &objectName);
    QWidget *fieldBox(Field field, QWidget *editor, QWidget *beside = nullptr);
    QCheckBox *addBox(Flag flag, const QString &objectName, const QString &label);
    void showField(Field field, const QString &text);
    void showFlags();
    void showMessages(const AnimalModel::Messages &messages);
    void tapAnniversaire();
    void tapDateRappel();
    // Opens the date picker at `start` (none: no picker); a confirmed date goes to `chosen`.
    void openPicker(const std::optional<QDate> &start, void (AnimalModel::*chosen)(const QDate &));

    AnimalModel *m_model;
    UnsavedChangesGuard *m_guard;
    std::unique_ptr<PageSaveView> m_saveView;
    EditorLoadView *m_load = nullptr;
    QHash<Field, QLineEdit *> m_edits;
    QHash<Field, QLabel *> m_messages;
    QHash<QObject *, Field> m_fieldOf;
    QHash<Flag, QCheckBox *> m_boxes;
    SuggestionField *m_race = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_dateRappelIcon = nullptr;
    LoadingOverlay *m_overlay = nullptr;
    bool m_showingRace = false;
};
