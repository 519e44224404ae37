#pragma once

// The unavailability-slot editor without its widgets: the slot's kind, start,
// end and note, the defaults of a new slot, the filling of a stored one, the
// checks of a save and the ordered form of "updateCaseNA_V4.php".
//
// The kinds get their meaning from their ids: "-1" before opening (midnight to
// the opening time, which "Heure début" holds), "-2" after closing (to 23:59),
// "-99" a day note (the whole day); any other kind has its own start and end.

#include "app/editorForm.h"
#include "records/casehoraire.h"
#include "records/typeCaseInfo.h"
#include "service/formCodec.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CaseNaModel : public FormLoad
{
public:
    static constexpr auto kTypeListScript = "getTypeCaseNA.php";
    static constexpr auto kSlotScript = "getCaseHoraireById.php";
    static constexpr auto kSaveScript = "updateCaseNA_V4.php";

    static constexpr auto kNewTitle = "Nouvel non-dispo      ";
    static constexpr auto kEditTitle = "Modif. non-dispo        ";
    static constexpr auto kRequired = "champ obligatoire";
    static constexpr auto kUnknownType = "choisissez un type de la liste";
    static constexpr auto kEndBeforeStart = "l'heure de fin précède l'heure de début";
    static constexpr auto kDuplicateToast = "doublon de téléphone";
    static constexpr auto kLoadFailedText = "La non-disponibilité n'a pas pu être chargée.";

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
    // The stored slot fills the form.
    void applySlot(const CaseHoraire &slot);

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
    // The start and end texts ("yyyy-MM-dd HH:mm") by the kind's id.
    std::pair<QString, QString> startAndEnd() const;
    // The 8 fields of the save, in order; nothing when the checks fail.
    std::optional<FormFields> saveForm() const;
    // "saved~" followed by the answer.
    static QString savedResult(const QString &answer);
    // The result of the same shape for a save of unknown outcome, from the form
    // sent: what the opener reads to ask the slot's days again.
    static QString unknownOutcomeResult(const FormFields &sent);
    // A creation sent without a readable answer, until it is looked for.
    UnknownCreation unknownCreation;
    // Whether the next save must first look for the slot it may have made.
    bool looksBeforeSaving() const { return unknownCreation.pending() && isNew(); }
    // The slot of that creation in its groomer's day: its kind, start, end and note.
    bool isUnknownCreation(const CaseHoraire &record) const;
    // The slot found: the next save updates it.
    void takeCreatedRecord(const CaseHoraire &record);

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

    const QString &typeText() const { return m_typeText; }
    const QString &startText() const { return m_startText; }
    const QString &endText() const { return m_endText; }
    const QString &minutesText() const { return m_minutesText; }
    const QString &noteText() const { return m_noteText; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }
    bool isEndEditable() const { return m_endEditable; }

    // Where the pickers open: "Heure début" (or 2000-01-01 12:00), and "Heure
    // fin" on the date of "Heure début".
    QDateTime startPickerValue() const;
    QTime endPickerValue() const;

private:
    // Whether a kind's start and end are the user's (not "-1", "-2", "-99").
    static bool hasOwnTimes(const QString &id);
    // Whether "Heure fin" is the user's, and the texts that follow the kind.
    void applyKind();
    // The texts of a kind that sets its own times follow the start.
    void showWhatIsSent();
    // The stored slot's own kind, by its id; shown by its description when the
    // menu lacks it.
    void selectStoredKind(const CaseHoraire &slot);

    QString m_accountKey;
    QString m_idCaseHoraire;
    QString m_idToiletteur;
    QDateTime m_start;
    QString m_title;
    QList<TypeCaseInfo> m_types;
    QStringList m_typeNames;
    QString m_typeText;
    QString m_typeId;
    QString m_startText; // "Heure début" as shown and sent
    QString m_endText;   // "Heure fin" as shown and sent
    // The start and end the user set (or the stored slot's own), kept while a
    // kind that sets its own times is chosen.
    QString m_ownStartText;
    QString m_ownEndText;
    QString m_minutesText;
    QString m_noteText;
    bool m_modified = false;
    bool m_loading = true;
    bool m_endEditable = true;
};
