#pragma once

// The unavailability-slot editor without its widgets: the slot's kind, start,
// end and note, the defaults of a new slot, the filling of a stored one, the
// checks of a save and the ordered form of "updateCaseNA_V4.php", with what the
// save road asks of it (its read, its look, its texts).
//
// The kinds get their meaning from their ids: "-1" before opening (midnight to
// the opening time, which "Heure début" holds), "-2" after closing (to 23:59),
// "-99" a day note (the whole day); any other kind has its own start and end.
//
// The form's fields hold what the user sets: the kind's label, the start and
// end the user chose (or the stored slot's own), the hidden minutes and the
// note. What "Heure début" and "Heure fin" show follows from them and the kind
// (startText, endText): a kind that sets its own times shows those, and the
// user's own times come back when another kind is chosen.

#include "app/editorForm.h"
#include "records/casehoraire.h"
#include "records/typeCaseInfo.h"
#include "service/formCodec.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct CaseNaFields
{
    enum class Field {
        Type,    // "Type non-dispo": the kind's label
        Start,   // the start the user set ("yyyy-MM-dd HH:mm")
        End,     // the end the user set ("HH:mm")
        Minutes, // "Minutes" (never shown)
        Note,    // "Note RDV"
    };
    static constexpr int kFieldCount = 5;
};

class CaseNaModel : public EditorForm<CaseNaFields>
{
public:
    static constexpr auto kTypeListScript = "getTypeCaseNA.php";
    static constexpr auto kSlotScript = "getCaseHoraireById.php";
    static constexpr auto kSaveScript = "updateCaseNA_V4.php";

    static constexpr auto kNewTitle = "Nouvel non-dispo      ";
    static constexpr auto kEditTitle = "Modif. non-dispo        ";
    static constexpr auto kTypeLabel = "Type non-dispo";
    static constexpr auto kUnknownType = "choisissez un type de la liste";
    static constexpr auto kEndBeforeStart = "l'heure de fin précède l'heure de début";
    static constexpr auto kDuplicateToast = ::kDuplicateText;
    static constexpr auto kLoadFailedText = "La non-disponibilité n'a pas pu être chargée.";
    static constexpr auto kChangedElsewhere = "Cette non-disponibilité a été modifiée ailleurs depuis son ouverture.";
    static constexpr auto kGone = "Cette non-disponibilité a été supprimée ailleurs : rien n'a été enregistré.";

    static constexpr auto kBeforeOpening = "-1";
    static constexpr auto kAfterClosing = "-2";
    static constexpr auto kDayNote = "-99";

    // The opener's arguments: the slot ("0" for a new one), its groomer, the
    // account key and, for a new slot, its start.
    CaseNaModel(const QString &idCaseHoraire, const QString &idToiletteur, const QString &accountKey,
                const QDateTime &start);

    // ---- Loads -------------------------------------------------------------
    FormFields typeListForm() const;
    // The service's kinds; a new slot then gets its defaults. Returns true when
    // the stored slot is to be loaded next.
    bool applyTypes(const QList<TypeCaseInfo> &types);
    FormFields slotForm() const;
    // The stored slot fills the form (and is kept as stored).
    void applySlot(const CaseHoraire &slot);
    // The form's texts of a slot, by field, as applySlot writes them (the
    // hidden minutes, computed from the times, left out).
    QList<std::pair<int, QString>> slotValues(const CaseHoraire &slot) const;

    // ---- The user's changes ------------------------------------------------
    // The kind at `position` in the menu (typeNames()): chosen by its place, never its name.
    void selectType(int position);
    void setStart(const QDateTime &start);   // "Heure début": date and time
    void setEnd(const QTime &end);           // "Heure fin": time of day
    void setNote(const QString &note);
    void setMinutes(const QString &minutes);
    void minutesFocusLost();                 // "Minutes" to a whole number

    // ---- Save --------------------------------------------------------------
    struct Checks
    {
        QString type;   // under "Type non-dispo"
        QString start;  // under "Heure début"
        QString end;    // under "Heure fin"
        bool passed() const { return type.isEmpty() && start.isEmpty() && end.isEmpty(); }
    };
    Checks validate() const;
    // The checks of the last save, whose messages the page shows under the fields.
    const Checks &saveChecks() const { return m_saveChecks; }
    // The start and end texts ("yyyy-MM-dd HH:mm") by the kind's id.
    std::pair<QString, QString> startAndEnd() const;
    // The 8 fields of the save, in order; nothing when the checks fail.
    std::optional<FormFields> saveForm() const;
    // "saved~" followed by the answer.
    static QString savedResult(const QString &answer);
    // The result of the same shape for a save of unknown outcome, from the form
    // sent: what the opener reads to ask the slot's days again.
    static QString unknownOutcomeResult(const FormFields &sent);
    // Whether a slot is the one a creation `sent` made: its day, groomer, kind,
    // times and note.
    static bool isCreationOf(const FormFields &sent, const CaseHoraire &record);

    // ---- The save road -----------------------------------------------------
    QString recordId() const override { return m_idCaseHoraire; }
    QString saveScript() const override { return QString::fromLatin1(kSaveScript); }
    std::optional<FormFields> saveRequest(QString *refusal) override;
    bool rereads() const override { return !isNew(); }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    void writeStoredField(int field, const QString &text) override;
    QString fieldLabel(int field) const override;
    QString changedElsewhereText() const override { return QString::fromUtf8(kChangedElsewhere); }
    QString goneText() const override { return QString::fromUtf8(kGone); }
    std::optional<CreationLook> creationLook(const FormFields &sent) const override;
    QString savedResult(const SaveOutcome &outcome, const FormFields &sent) const override;
    QString unknownResult(const FormFields &sent) const override { return unknownOutcomeResult(sent); }
    QString duplicateText(const SaveOutcome &) const override { return QString::fromUtf8(kDuplicateToast); }
    void recordMade(const QString &id) override;

    // ---- State -------------------------------------------------------------
    const QString &title() const { return m_title; }
    const QString &idCaseHoraire() const { return m_idCaseHoraire; }
    const QString &idToiletteur() const { return m_idToiletteur; }
    bool isNew() const { return m_idCaseHoraire == QLatin1String("0"); }
    const QList<TypeCaseInfo> &types() const { return m_types; }
    // The menu's labels, in the kinds' order, no two alike.
    const QStringList &typeNames() const { return m_typeNames; }
    // The kind chosen (or the stored slot's own), "0" for none.
    QString typeId() const;
    // The groomer the save sends: the stored slot's, else the opener's.
    QString sentGroomer() const;

    QString typeText() const { return text(Field::Type); }
    // "Heure début" and "Heure fin" as shown and sent.
    QString startText() const;
    QString endText() const;
    QString minutesText() const { return text(Field::Minutes); }
    QString noteText() const { return text(Field::Note); }

    using EditorForm::setLoading;
    bool isEndEditable() const { return hasOwnTimes(typeId()); }

    // Where the pickers open: "Heure début" (or 2000-01-01 12:00), and "Heure
    // fin" on the date of "Heure début".
    QDateTime startPickerValue() const;
    QTime endPickerValue() const;

private:
    // Whether a kind's start and end are the user's (not "-1", "-2", "-99").
    static bool hasOwnTimes(const QString &id);
    // The kind of a slot, by its id, and its label: the menu's for that id, else
    // the slot's own description.
    std::pair<QString, QString> storedKind(const CaseHoraire &slot) const;
    // The kind's id of a label that a stored slot shows.
    QString typeIdOfStoredLabel(const QString &label) const;

    QString m_accountKey;
    QString m_idCaseHoraire;
    QString m_idToiletteur;
    QDateTime m_start;
    QString m_title;
    QList<TypeCaseInfo> m_types;
    QStringList m_typeNames;
    QString m_typeId;
    // The slot as it is stored (as loaded, or as last read again).
    std::optional<CaseHoraire> m_stored;
    Checks m_saveChecks;
};
