#pragma once

// Every editor as the save-road table sees it: how to open it on a stored
// record or a new one, a field the user changes, a field another desk changes,
// the answers of its load, its read and its look. tst_editorSaves runs each
// through every outcome of the road against the scripted responder, and
// asserts what was sent and what the screen shows.
//
// Each folder of editors adds its cases in a file of its own
// (editorSaves_<folder>.cpp), through one function declared below.

#include "scriptedResponder.h"
#include "service/formCodec.h"
#include "widgets/navigation.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// A field as the table uses it: how the user (or the test) writes it on the
// page, the request's field that carries it and the value it then sends, and
// the record's JSON key with the value another desk stores.
struct EditorSaveField
{
    QString label;        // its label in the conflict question
    std::function<void(Page *, const QString &text)> type; // the user replaces its text
    QString typed;        // what the user types
    QString requestField; // the request field that carries it
    QString sentTyped;    // what that field sends once `typed` was typed
    QString jsonKey;      // the record's key in the read's answer
    QString storedElsewhere; // what another desk stores there
    QString sentElsewhere;   // what the request sends once that value is taken
};

struct EditorSaveCase
{
    QString name;           // names the rows: "dépense", "client", ...
    QString updateScript;   // the save of a stored record
    QString createScript;   // the save of a new one (empty: the same script)
    QString savedAnswer = QStringLiteral("succes");
    QByteArray refusedAnswer = "erreur";
    QString refusedText;    // what the failure alert says of it
    QByteArray duplicateAnswer; // empty: the editor has no duplicate outcome
    QString duplicateText;
    bool unmodifiedCancels = true; // a save without edits closes with "cancel"
    // What the failure alert says of a save of unknown outcome, with the status
    // that came (0: none); none: the road's own texts.
    std::function<QString(int status)> unknownText;

    // Sets on `responder` the standing answers of everything the editor loads
    // for a stored record (its read included: `readScript` with `storedRecord({})`)
    // and for a new one.
    std::function<void(ScriptedResponder &)> answerLoad;
    // The script of the record's read (the load's, which the road asks again)
    // and its answer for the stored record with `changes` (JSON key → value)
    // laid over it; `goneRecord` the answer once removed or cancelled elsewhere.
    QString readScript;
    std::function<QByteArray(const QHash<QString, QString> &changes)> storedRecord;
    QByteArray goneRecord;
    QString goneText;      // what the failure alert says then
    QString notLoadedText; // "… Rien n'a été enregistré."
    // The script whose failure leaves the load failed (empty: `readScript`).
    QString loadScript;

    // Opens the editor in `navigator` on the stored record (`existing`) or a
    // new one, once the load's answers are set; `closed` is told its result.
    std::function<Page *(Navigator *, bool existing, std::function<void(const PageResult &)> closed)> open;
    // Fills a new record so that its save validates.
    std::function<void(Page *)> fillNew;
    // A creation for a found client and its animal (none: the editor makes
    // none): the answers of their reads again, set over `answerLoad`'s; the
    // opening; what else its save needs (a care service chosen).
    std::function<void(ScriptedResponder &)> answerFound;
    std::function<Page *(Navigator *, std::function<void(const PageResult &)> closed)> openFound;
    std::function<void(Page *)> fillFound;
    // The fields of such a creation whose row "changed in both" cannot be, with the reason.
    QHash<QString, QString> creationNotTyped;
    // Presses the save button.
    std::function<void(Page *)> pressSave;

    EditorSaveField userField;  // a field the user changes
    EditorSaveField otherField; // a field another desk changes (the user leaves it)

    // The table of every field: the request's fields that no stored record
    // holds under the field's own name. `storedAs` names where one is held
    // ("client.note": the client's "note"; "animal.x", "record.x"); `notStored`
    // lists the record's own id and what the form computes or the salon's
    // parameters give (the table asserts these go out as the form has them);
    // `storedChanges` gives, for a field that must name a listed record (a
    // breed, a groomer), the changes another desk stores.
    QHash<QString, QString> storedAs;
    QStringList notStored;
    QHash<QString, QHash<QString, QString>> storedChanges;
    // The row "changed in both" of such a field: another desk's second change
    // (none: each value of `storedChanges` changed once more, as a number is),
    // and the user's own choice on the page, made as a user makes it (none:
    // the fields that show it typed over).
    QHash<QString, QHash<QString, QString>> storedChangesAgain;
    QHash<QString, std::function<void(Page *)>> chooseAgain;
    // Whether a request's fields that go together agree (amounts that add
    // up); set, the grouped fields get a row where the user's side is kept.
    std::function<bool(const FormFields &)> consistent;
    // The fields whose row "changed in both" cannot be, with the reason (a
    // password, never shown).
    QHash<QString, QString> notTyped;

    // The look for a creation of unknown outcome: its script, and its answer
    // holding records like the one `fillNew` makes, of these ids.
    QString lookScript;
    std::function<QByteArray(const QStringList &ids)> lookAnswer;
};

// Pushes an editor's page as its opener would (Navigator::pushEditor): its
// result goes to `closed`, and each time its opener is asked again what lies
// beneath (a save of unknown outcome, a write that lands or goes again after
// the editor closed) the result is added to openerAskedAgain(), or to
// openerAskedAfterClose() once the editor has closed.
inline QStringList &openerAskedAgain()
{
    static QStringList asked;
    return asked;
}
inline QStringList &openerAskedAfterClose()
{
    static QStringList asked;
    return asked;
}
inline void pushEditorPage(Navigator *navigator, Page *page, std::function<void(const PageResult &)> closed)
{
    EditorReturn editorReturn;
    editorReturn.onResult = std::move(closed);
    editorReturn.onUnknown = [open = QPointer<Page>(page)](const QString &result) {
        (open && !open->isClosing() ? openerAskedAgain() : openerAskedAfterClose()).append(result);
    };
    navigator->pushEditor(page, navigator, std::move(editorReturn));
}

// One per folder of editors.
QList<EditorSaveCase> expenseSaveCases();
QList<EditorSaveCase> catalogueSaveCases();
QList<EditorSaveCase> scheduleSaveCases();
QList<EditorSaveCase> clientSaveCases();
QList<EditorSaveCase> appointmentSaveCases();
// The removal of the grey slots (the template application's page), last: the
// table of every field numbers the editors before it.
QList<EditorSaveCase> templateRemovalCases();
