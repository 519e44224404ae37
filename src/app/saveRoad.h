#pragma once

// The one road by which an editor writes its record. Every editor's save goes
// through SaveRoad::save(), which takes these steps in this order:
//
//   1. the gate: one save at a time (a press while one is out does nothing);
//   2. the load: a record that did not load is never saved over ("… Rien n'a
//      été enregistré." in the failure alert; "Chargement en cours" while it loads);
//   3. nothing modified: the editor closes with its cancel result (where its
//      save does so);
//   4. the validation: the editor's request, or its messages under the fields;
//   5. the records the save writes are read again, as they are stored now
//      (an existing record with those whose fields it carries; a creation's
//      found client and animal), and every field of the form is merged: the
//      text the records as loaded gave it, the form's text now, and the text
//      the records as stored now give it. Changed here only, the user's;
//      changed elsewhere only, the stored one, written into the form; changed
//      in both to different texts, a conflict the user settles. The request
//      is then built from the merged form, by the code that builds every
//      request, so that each field it sends is the one merged (and a field
//      computed from others follows them). A record removed or cancelled
//      elsewhere is never saved over;
//   6. a creation whose earlier send had an unknown outcome is looked for
//      first: only a record that was not there before the first send counts;
//      found, it is taken (and the form, if it differs from what was sent, goes
//      out at once as an update of it); not found, the user is asked before a
//      second send, for the first may still land;
//   7. the send, once;
//   8. a typed outcome (saved, refused, duplicate, unknown, no answer), and what
//      each does: the close with the editor's result, the failure alert that
//      waits for "OK", the opener asked again.
//
// An editor supplies (SaveRoadEditor) its form, its request, its read and its
// texts; the road holds the sequence, the gate, the form as it was loaded and
// the creation of unknown outcome. The screen's side (alerts, questions, the
// overlay, the close) is a SaveRoadView, the page's (app/pageSaveView.h).

#include "app/creationLook.h"
#include "app/pendingWrites.h"
#include "app/formLoad.h"
#include "app/saveGate.h"
#include "service/formCodec.h"
#include "service/serviceClient.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTimer;

// What a save's answer said.
struct SaveOutcome
{
    enum class Kind {
        Saved,     // the service stored it
        Refused,   // the service answered and did not store it: `text` is its answer
        Duplicate, // refused as a duplicate
        Unknown,   // no readable answer, though the request may have arrived
        NoAnswer,  // the request cannot have arrived (connection refused, no host)
    };
    Kind kind = Kind::Refused;
    QString text; // the service's answer (Saved, Refused, Duplicate)
};

// The common reading of a save's answer: its text whatever the status;
// "succes" saved, then "doublon" a duplicate, any other text refused; no text
// unknown or no answer by whether the request may have arrived.
SaveOutcome readSaveOutcome(const ServiceAnswer &answer);

// Whether a stored field reads as the request `sent` sent field `name`,
// blanks around either left aside.
bool sentAs(const FormFields &sent, const QString &stored, const char *name);

// The records as they are stored now, read again before a save: the record
// an update writes, and the records whose fields a save carries besides (an
// appointment's client and animal, a creation's found client).
struct StoredRecord
{
    enum class State {
        Found,  // `values` holds their fields
        Gone,   // removed (no record, or a status that deletes it) or cancelled elsewhere
        Failed, // the read failed: no answer, a status other than 200, an answer that does not decode
    };
    State state = State::Failed;
    // The form's text of each field that the records fill in, by the editor's
    // field number, as its load writes them (the same code writes both). A
    // field that no record fills is not changed elsewhere.
    QList<std::pair<int, QString>> values;
    // Found, but something the save relies on is no longer so (a waiting-list
    // entry booked and removed elsewhere): asked before anything goes, with
    // "Annuler" and "ENREGISTRER QUAND MÊME".
    QString warning;
};

// What an editor's form supplies to the road: its record's id, the load that
// guards it, its fields by number with their present texts and the program's
// write of a stored value, and how fields hang together in the merge.
class SaveRoadForm
{
public:
    virtual ~SaveRoadForm() = default;
    // The id of the record it edits; "0" (or empty) while it creates one.
    virtual QString recordId() const = 0;
    bool creates() const { return recordId().isEmpty() || recordId() == QLatin1String("0"); }
    // Whether the form holds edits of the user (the form's one modified flag).
    virtual bool formModified() const = 0;
    // The load that guards it (what the editor loads before it may save).
    virtual FormLoad &formLoad() = 0;
    // Every field of the form the merge goes over: each of the form's fields
    // (the form base gives them all), and those an editor holds beside them
    // (the care service's breeds, one field each).
    virtual QList<int> mergedFields() const = 0;
    // The form's present text of a field, and the program's write of a stored
    // value into it (it does not set the modified flag).
    virtual QString fieldText(int field) const = 0;
    virtual void writeStoredField(int field, const QString &text) = 0;
    // The user's edit of a field, by its number, as typed (it sets the modified flag).
    virtual void editField(int field, const QString &text) = 0;
    // A field computed from others (a price before taxes, a total): it is not
    // merged by itself, it follows the fields it comes from.
    virtual bool followsOthers(int field) const
    {
        Q_UNUSED(field);
        return false;
    }
    // The group a field is merged with (-1: by itself): the fields of a group
    // are taken together from one side, here or elsewhere (amounts that add up).
    virtual int mergeGroup(int field) const
    {
        Q_UNUSED(field);
        return -1;
    }
    // The form now holds what is stored (its modified flag clears).
    virtual void formSaved() {}
};

// What an editor's request supplies: its script, its fields, how the answer
// reads and what each outcome does, and how a creation is found again.
class SaveRoadRequest
{
public:
    virtual ~SaveRoadRequest() = default;
    // The script of the save (the insert's or the update's).
    virtual QString saveScript() const = 0;
    // The request for the present form, validated: none when a field is refused
    // (the editor shows its messages, and `refusal`, when set, is said too).
    // The road may ask it more than once in one save (after a merge, after a
    // look): it must give the same request for the same form.
    virtual std::optional<FormFields> saveRequest(QString *refusal) = 0;
    // How the save's answer reads.
    virtual SaveOutcome readAnswer(const ServiceAnswer &answer) const { return readSaveOutcome(answer); }

    // The read in which the records that look like the creation `sent` are
    // found (none: a creation of unknown outcome cannot be looked for). Its
    // reader must not rely on the editor being there: the road may read it
    // once more after the editor closed. Only the `take` of what it finds,
    // run while the editor is open, may reach the editor.
    virtual std::optional<CreationLook> creationLook(const FormFields &sent) const
    {
        Q_UNUSED(sent);
        return std::nullopt;
    }
    // The read of its stored record by id (an array holding it), made without
    // the editor: after an update of unknown outcome and a later save, the
    // record is read again for as long as the older send may land (none: it
    // is not watched).
    virtual std::optional<RecordRead> recordRead() const { return std::nullopt; }

    // Whether a form without edits closes with cancelResult() instead of saving.
    virtual bool unmodifiedCancels() const { return true; }
    virtual QString cancelResult() const { return QStringLiteral("cancel"); }
    // The result the editor closes with once saved, and the one its opener
    // asks again after when the outcome is unknown.
    virtual QString savedResult(const SaveOutcome &outcome, const FormFields &sent) const
    {
        Q_UNUSED(outcome);
        Q_UNUSED(sent);
        return QStringLiteral("saved");
    }
    virtual QString unknownResult(const FormFields &sent) const { return savedResult({SaveOutcome::Kind::Saved, {}}, sent); }
    // A save that succeeded: by default the editor closes with savedResult.
    // An editor with a step of its own after a save (a question, a second
    // script) takes it here and ends with SaveRoad::close or SaveRoad::stay.
    virtual bool afterSaved(const SaveOutcome &outcome, const FormFields &sent)
    {
        Q_UNUSED(outcome);
        Q_UNUSED(sent);
        return false;
    }
    // The editor now holds the record that its creation made, with this id
    // (after a save whose answer gave it, or a look that found it): its title
    // becomes the record's.
    virtual void recordMade(const QString &id) { Q_UNUSED(id); }
};

// What an editor's read supplies: whether the records its save writes are read
// again first, and the read.
class SaveRoadRead
{
public:
    virtual ~SaveRoadRead() = default;
    // Whether an existing record is read again before its save (false: the
    // editor's fields are its whole record, or it has no read).
    virtual bool rereads() const { return false; }
    // Whether a creation is: one that carries the fields of stored records (a
    // found client and its animal) reads them again before it goes.
    virtual bool rereadsCreation() const { return false; }
    // Reads the records as stored now and keeps them (their unshown fields go
    // out from them); `done` with their values, or gone or failed.
    virtual void readStored(QObject *context, std::function<void(const StoredRecord &)> done)
    {
        Q_UNUSED(context);
        done({});
    }
};

// What an editor's texts supply: the labels of its fields in the merge
// question, and what is said of a record changed, removed or refused.
class SaveRoadTexts
{
public:
    virtual ~SaveRoadTexts() = default;
    // The label of a field in the conflict question.
    virtual QString fieldLabel(int field) const
    {
        Q_UNUSED(field);
        return {};
    }
    // The first line of the conflict question ("Ce rendez-vous a été modifié
    // ailleurs depuis son ouverture."), and what is said of a record removed
    // or cancelled elsewhere.
    virtual QString changedElsewhereText() const { return QString::fromUtf8(kChangedElsewhereText); }
    virtual QString goneText() const { return QString::fromUtf8(kGoneText); }
    // What the failure alert says of a refusal and of a duplicate.
    virtual QString refusalText(const SaveOutcome &outcome) const { return saveFailureToast(outcome.text); }
    virtual QString duplicateText(const SaveOutcome &outcome) const
    {
        Q_UNUSED(outcome);
        return QString::fromUtf8(kDuplicateText);
    }
    // What a save of unknown outcome says (with the status, when one came).
    virtual QString unknownOutcomeText(const ServiceAnswer &answer) const { return saveWithoutAnswerText(answer); }

    static constexpr auto kChangedElsewhereText = "Cet enregistrement a été modifié ailleurs depuis son ouverture.";
    static constexpr auto kGoneText = "Cet enregistrement a été supprimé ailleurs : rien n'a été enregistré.";
    static constexpr auto kDuplicateText = ::kDuplicateText;
};

// What an editor supplies to the road: its form, its request, its read and its texts.
class SaveRoadEditor : public SaveRoadForm, public SaveRoadRequest, public SaveRoadRead, public SaveRoadTexts
{
};

// The screen's side of the road.
class SaveRoadView
{
public:
    virtual ~SaveRoadView() = default;
    // The overlay while a request of the save is out.
    virtual void setSaving(bool saving) = 0;
    // A failure or an outcome told in the alert that waits for "OK".
    virtual void failureAlert(const QString &text) = 0;
    // A passing word (the load still running).
    virtual void notice(const QString &text) = 0;
    // A question with its buttons, the first of which only closes it: `answer`
    // gets the index of the button pressed (0 as well when it was closed otherwise).
    virtual void ask(const QString &message, const QStringList &buttons, std::function<void(int)> answer) = 0;
    // The editor closes with `result`.
    virtual void close(const QString &result) = 0;
    // The opener asks again what lies beneath (what it would after `result`).
    virtual void tellOpener(const QString &result) = 0;
    // The editor's title or state changed (a record taken, stored values written).
    virtual void refresh() {}
    // Whether the editor's page is going.
    virtual bool closing() const { return false; }
    // How a last word is said once the editor may have closed (over the window
    // that held it).
    virtual std::function<void(const QString &)> lastingAlert() = 0;
    // How the opener is asked again once the editor may have closed: what lies
    // beneath loads again as after `result` (none: nothing beneath to ask).
    virtual std::function<void(const QString &result)> lastingOpener() { return {}; }
};

class SaveRoad : public QObject
{
    Q_OBJECT
public:
    SaveRoad(SaveRoadEditor &editor, QObject *parent = nullptr);
    ~SaveRoad() override;

    void setView(SaveRoadView *view) { m_view = view; }
    // The editor it saves.
    SaveRoadEditor &editor() const { return m_editor; }
    // What a save refused after a failed load says.
    void setNotSavedText(const QString &text) { m_notSavedText = text; }

    // The save (the steps above).
    void save();
    // A save is out (or a question of it is open).
    bool isSaving() const { return m_gate.isBusy(); }

    // The records as loaded: the editor tells their values once its load has
    // filled the form (also after "RECHARGER", and after a found client fills
    // a creation), as StoredRecord::values. The form's texts of every merged
    // field at that moment are what the user's edits are told from.
    void recordLoaded(const QList<std::pair<int, QString>> &values);
    // Some records filled some fields since (a found client, the animal
    // chosen): those fields' values and the form's texts of them now are
    // what the user's edits of them are told from.
    void fieldsLoaded(const QList<std::pair<int, QString>> &values);

    // For an editor's own step after a save (SaveRoadEditor::afterSaved): it
    // closes with `result`, or stays open with the gate opened again.
    void close(const QString &result);
    void stay();

    // The creation of unknown outcome, while one waits to be looked for.
    bool creationPending() const { return m_unknownSent.has_value(); }
    // How many times the present creation went out (tests).
    int creationSends() const { return m_sends; }

    static constexpr auto kStillLoadingText = "Chargement en cours : rien n'a été enregistré.";
    static constexpr auto kCreationFoundText = "L'enregistrement avait été fait.";
    static constexpr auto kNotFoundQuestion =
        "Le premier envoi n'a pas été retrouvé, mais il peut encore arriver si le service est lent. Envoyer de nouveau ?";
    static constexpr auto kSendAgain = "ENVOYER";
    static constexpr auto kCancel = "Annuler";
    static constexpr auto kTwoMadeText = PendingWrites::kTwoMadeText;
    static constexpr auto kKeepMine = "GARDER MES VALEURS";
    static constexpr auto kTakeTheirs = "PRENDRE LES LEURS";
    static constexpr auto kHere = "ici : ";
    static constexpr auto kElsewhere = "ailleurs : ";
    static constexpr auto kRereadFailedText = "L'enregistrement n'a pas pu être relu : rien n'a été enregistré.";
    static constexpr auto kSaveAnyway = "ENREGISTRER QUAND MÊME";

Q_SIGNALS:
    // A save ended without closing its editor (refused, failed, cancelled).
    void saveEnded();

private:
    void stop(const QString &alert);
    void afterValidation(const FormFields &request);
    void merge(const StoredRecord &stored, const FormFields &request);
    void afterRead(const FormFields &request);
    void lookForUnknownCreation();
    void readCandidates(const FormFields &request);
    void find(const FormFields &sent, std::function<void(const FoundRecords &)> done);
    void send(const FormFields &request, bool creating);
    void onAnswer(const ServiceAnswer &answer, const FormFields &sent, bool creating, const QDateTime &left);
    void onUnknownOutcome(const ServiceAnswer &answer, const FormFields &sent, bool creating, const QDateTime &left);
    void takeFound(const FoundRecord &record);
    // [pending] The watches of what a send of unknown outcome may still do (app/pendingWrites.h).
    void watchTwins();
    void watchOlderUpdate(const FormFields &later);
    // [pending] What lies beneath loads again as after `result`, once the editor may have closed.
    std::function<void()> showAgain(const QString &result) const;
    QString currentText(int field) const;

    SaveRoadEditor &m_editor;
    SaveRoadView *m_view = nullptr;
    SaveGate m_gate;
    QString m_notSavedText;

    // The record as loaded (or as last merged or saved): its stored values and
    // the form's texts that showed them.
    QList<std::pair<int, QString>> m_loadedValues;
    QList<std::pair<int, QString>> m_loadedTexts;
    bool m_hasLoaded = false;

    // The creation: the ids of the records that looked like it before its first
    // send, and the form of a send whose outcome is unknown.
    std::optional<QSet<QString>> m_before;
    std::optional<FormFields> m_unknownSent;
    FormFields m_lastCreation;
    int m_sends = 0;           // sends of this creation so far
    // [pending] When the creation's send of unknown outcome left; whether its
    // twins are watched for already.
    QDateTime m_unknownSentAt;
    bool m_twinsWatched = false;
    // [pending] An update of unknown outcome of this record, and when it left.
    std::optional<std::pair<FormFields, QDateTime>> m_unknownUpdate;
};

// Whether the answer of a read by id is about the record asked: its record
// bears the id that the read sent (the field after the account key, under its
// own name). An answer about another record, or without an id, is a failed
// read, never a record to merge; an empty list is a record gone.
bool storedAnswerIsAbout(const ServiceAnswer &answer, const FormFields &fields);

// One record read again: `then` is given it, or none when it is no longer
// stored; a failed read (no answer, a status other than 200, an answer that
// does not decode) tells `done` so, and `then` is not called.
template<class T>
void readStoredThen(const QString &script, const FormFields &fields, QObject *context,
                    std::function<void(const StoredRecord &)> done, std::function<void(const std::optional<T> &)> then)
{
    ServiceClient::instance().post(script, fields, context, [fields, done, then](const ServiceAnswer &answer) {
        const std::optional<std::optional<T>> record = singleRecordAnswer<T>(answer, StatusCheck::Require200);
        if (!record || !storedAnswerIsAbout(answer, fields))
            done({StoredRecord::State::Failed, {}, {}});
        else
            then(*record);
    });
}

// The read again that most editors make: posts `script` with `fields` (the
// load's own read) and tells `done` what it found. No record is a record gone;
// a failed read (no answer, a status other than 200, an answer that does not
// decode) is Failed. `keep` is given the record found (the editor keeps it for
// the fields it sends but does not show) and answers its values by field.
template<class T>
void readStoredRecord(const QString &script, const FormFields &fields, QObject *context,
                      std::function<QList<std::pair<int, QString>>(const T &)> keep,
                      std::function<void(const StoredRecord &)> done)
{
    ServiceClient::instance().post(script, fields, context, [fields, keep, done](const ServiceAnswer &answer) {
        const std::optional<std::optional<T>> record = singleRecordAnswer<T>(answer, StatusCheck::Require200);
        if (!record || !storedAnswerIsAbout(answer, fields))
            done({StoredRecord::State::Failed, {}});
        else if (!*record)
            done({StoredRecord::State::Gone, {}});
        else
            done({StoredRecord::State::Found, keep(**record)});
    });
}

// A box as the form's text of it, which the question on a record changed
// elsewhere shows, and back.
inline QString boxText(bool ticked)
{
    return ticked ? QStringLiteral("oui") : QStringLiteral("non");
}
inline bool boxTicked(const QString &text)
{
    return text == QLatin1String("oui");
}
