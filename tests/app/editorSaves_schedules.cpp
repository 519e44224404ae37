// The schedule editors as the save-road table drives them: the unavailability
// slot, the weekly schedule template and the template application.

#include "editorSaveCases.h"

#include "schedules/caseNaModel.h"
#include "schedules/caseNaPage.h"
#include "schedules/horaireModel.h"
#include "schedules/horairePage.h"
#include "schedules/modeleHoraireModel.h"
#include "schedules/modeleHorairePage.h"
#include "schedules/scheduleWidgets.h"
#include "app/saveRoad.h"
#include "screenFixture.h"
#include "widgets/editorAppBar.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// The account key passed to each page constructor below.
const QString kKey = QStringLiteral("cle-123");
// kIds and kNames run in parallel, index for index: "12" goes with Mélanie and "13" with Julien.
// The template and application pages take both lists, so choosing "Mélanie" in a groomer menu is
// expected to go out as idToiletteur "12".
const QStringList kIds{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("1001")};
const QStringList kNames{QStringLiteral("Sophie"), QString::fromUtf8("Mélanie"), QStringLiteral("Julien"),
                         QStringLiteral("Tous")};
// The type list that the slot page's load is answered with. The stored slot's typeCase "-3" and
// the stored change to "-7" below both appear in it, so the type menu can show either one.
const QByteArray kTypes = QByteArray(
    R"([{"idTypeCase":"-1","typeCase":"Avant l'ouverture"},{"idTypeCase":"-2","typeCase":"Après la fermeture"},)"
    R"({"idTypeCase":"-3","typeCase":"Dîner"},{"idTypeCase":"-7","typeCase":"Pause"}])");

// A JSON list of one record: `record` with `changes` laid over it.
QByteArray oneRecord(QJsonObject record, const QHash<QString, QString> &changes)
{
    // Each change overwrites or adds its key in `record`, which is a by-value copy, so
    // storedSlot() and storedTemplate() keep their values between calls. With an empty hash the
    // stored record is returned as it is. For example, {{"hreDebut","13.5"}} gives the same slot
    // starting at 13.5.
    for (auto change = changes.cbegin(); change != changes.cend(); ++change)
        record.insert(change.key(), change.value());
    // The read scripts answer a JSON array, so the one record is wrapped in brackets; goneRecord
    // "[]" is the same list with nothing in it.
    return "[" + QJsonDocument(record).toJson(QJsonDocument::Compact) + "]";
}

// Pushes the page through pushEditorPage and returns it as a Page *, which is the shape
// EditorSaveCase::open returns.
template<class P>
Page *push(Navigator *navigator, P *page, std::function<void(const PageResult &)> closed)
{
    pushEditorPage(navigator, page, [closed](const PageResult &result) {
        // `closed` may be an empty std::function, and calling an empty one throws
        // std::bad_function_call. When it is empty, the result is dropped instead.
        if (closed)
            closed(result);
    });
    return page;
}

// Chooses the item of a field's menu that reads `text`, as a tap on it does.
void chooseText(ScheduleField *field, const QString &text)
{
    // indexOf gives -1 when no item reads `text`; then nothing is emitted and the field keeps its
    // choice.
    const int position = field->menuItems().indexOf(text);
    if (position >= 0)
        Q_EMIT field->chosen(position);
}

void pressSaveIcon(Page *page)
{
    // When the page has no EditorAppBar, findChild gives null and nothing is pressed.
    if (auto *bar = page->findChild<EditorAppBar *>())
        bar->saveIconButton()->click();
}

// ---- The unavailability slot ------------------------------------------------

// Slot 55 of groomer 7: a dinner on 5 March 2024 from 14:00 to 14:30.
QJsonObject storedSlot()
{
    // Hours are decimal: "14" is 14:00 and "14.5" is 14:30. In the same way, typing 15:15 below is
    // expected to go out as "15.25".
    return {{"idCaseHoraire", "55"}, {"typeCase", "-3"},     {"descFr", QString::fromUtf8("Dîner")},
            {"dateJour", "2024-03-05"}, {"hreDebut", "14"}, {"hreFin", "14.5"},
            {"idToiletteur", "7"},   {"noteRDV", "Note"}};
}

// The unavailability slot's row of the save-road table. It has no createScript, so a creation and
// an update both go through updateScript.
EditorSaveCase slotCase()
{
    EditorSaveCase row;
    row.name = QStringLiteral("non-disponibilité");
    row.updateScript = QString::fromLatin1(CaseNaModel::kSaveScript);
    row.refusedText = QStringLiteral("Erreur de sauvegardeerreur");
    row.duplicateAnswer = "doublon";
    row.duplicateText = QString::fromUtf8(CaseNaModel::kDuplicateToast);
    row.readScript = QString::fromLatin1(CaseNaModel::kSlotScript);
    row.storedRecord = [](const QHash<QString, QString> &changes) { return oneRecord(storedSlot(), changes); };
    row.goneRecord = "[]";
    row.goneText = QString::fromUtf8(CaseNaModel::kGone);
    // The alert expected when save is pressed after a failed load: the model's load-failure text
    // followed by the sentence that nothing was recorded.
    row.notLoadedText = QString::fromUtf8(CaseNaModel::kLoadFailedText) + QString::fromUtf8(" Rien n'a été enregistré.");
    // The lambda captures storedRecord by value, so it still works after `row` is returned and
    // copied. It answers the three scripts the page reads when it opens: the type list, the slot,
    // and the groomer's day (an empty list).
    row.answerLoad = [storedRecord = row.storedRecord](ScriptedResponder &responder) {
        responder.answer(QString::fromLatin1(CaseNaModel::kTypeListScript), CannedAnswer::json(kTypes));
        responder.answer(QString::fromLatin1(CaseNaModel::kSlotScript), CannedAnswer::json(storedRecord({})));
        responder.answer(QString::fromLatin1(kGroomerDayScript), CannedAnswer::json("[]"));
    };
    // `existing` opens slot "55" to edit the stored record, and "0" opens a new slot. Groomer "7"
    // and 5 March 2024 at 14:00 match storedSlot, which is why a new slot saves without edits.
    row.open = [](Navigator *navigator, bool existing, std::function<void(const PageResult &)> closed) {
        return push(navigator,
                    new CaseNaPage(existing ? QStringLiteral("55") : QStringLiteral("0"), QStringLiteral("7"), kKey,
                                   QDateTime(QDate(2024, 3, 5), QTime(14, 0))),
                    closed);
    };
    // A new slot opens with a dinner from 14:00 to 14:30, which saves as it is.
    row.fillNew = [](Page *) {};
    row.pressSave = pressSaveIcon;
    // The user edits the appointment note. "Note d'ici" is typed here, and "Note d'ailleurs" is
    // the value another desk stores in the same key.
    row.userField = {QStringLiteral("Note RDV"),
                     [](Page *page, const QString &text) {
                         // The page is expected to name its note editor "noteRdv"; the stored
                         // record's key is spelled "noteRDV".
                         auto *note = page->findChild<QPlainTextEdit *>(QStringLiteral("noteRdv"));
                         note->setFocus();
                         // Select-all before typing makes the typed text replace the stored "Note"
                         // instead of being added to it.
                         note->selectAll();
                         ScreenFixture::typeText(note, text);
                     },
                     QString::fromUtf8("Note d'ici"),
                     QStringLiteral("noteRDV"),
                     QString::fromUtf8("Note d'ici"),
                     QStringLiteral("noteRDV"),
                     QString::fromUtf8("Note d'ailleurs"),
                     QString::fromUtf8("Note d'ailleurs")};
    // The end time is changed through the time picker dialog. Typed "15:15" is expected to be sent
    // as 15.25, and another desk's stored "15" to be sent as "15.0".
    row.otherField = {QStringLiteral("Heure fin"),
                      [](Page *page, const QString &text) {
                          auto *end = page->findChild<ScheduleField *>(QStringLiteral("heureFin"));
                          Q_EMIT end->tapped();
                          OverlayDialog *picker = ScreenFixture::openDialog(page);
                          // When no dialog opened, nothing is set, and the later comparison of the
                          // sent field shows it.
                          if (!picker)
                              return;
                          // The text is parsed as HH:mm, so "15:15" sets 15:15; a text in any
                          // other form gives an invalid QTime.
                          picker->findChild<QTimeEdit *>(QStringLiteral("schedulePickerTime"))
                              ->setTime(QTime::fromString(text, QStringLiteral("HH:mm")));
                          ScreenFixture::clickButton(picker, QString::fromLatin1(kPickerOk));
                      },
                      QStringLiteral("15:15"),
                      QStringLiteral("hreFin"),
                      QStringLiteral("15.25"),
                      QStringLiteral("hreFin"),
                      QStringLiteral("15"),
                      QStringLiteral("15.0")};
    // The script that is searched after a save of unknown outcome, to find whether the creation
    // landed.
    row.lookScript = QString::fromLatin1(kGroomerDayScript);
    // Builds one slot per id, identical except for idCaseHoraire. For example, {"900","901"} gives
    // two slots, and an empty list gives "[]".
    row.lookAnswer = [](const QStringList &ids) {
        QByteArray list = "[";
        for (const QString &id : ids) {
            // The list's size exceeds 1 only once "[" has an entry after it, so the first entry
            // gets no leading comma.
            if (list.size() > 1)
                list += ",";
            const QJsonObject slot{{"idCaseHoraire", id},       {"typeCase", "-3"},   {"descFr", QString::fromUtf8("Dîner")},
                                   {"dateJour", "2024-03-05"}, {"hreDebut", "14.0"}, {"hreFin", "14.5"},
                                   {"idToiletteur", "7"},      {"noteRDV", ""}};
            list += QJsonDocument(slot).toJson(QJsonDocument::Compact);
        }
        return list + "]";
    };
    // The table of every field: the record's own id; its kind by its id, with its name.
    row.notStored = QStringList{"idCaseHoraire"};
    // The request field typeCaseHoraire is held in the record's typeCase key. everyField changes
    // that key when it tests this field.
    row.storedAs = {{"typeCaseHoraire", "record.typeCase"}};
    // These fields get only a "changed elsewhere" row in everyField_data; no "changed in both" row
    // is built for them.
    row.notTyped = {{"dateJour", "its picker's text"}, {"hreFin", "its picker's text"}};
    // A type change sets the id "-7" and its label together, so the stored record stays
    // consistent. The start moves to 13.5, which is 13:30.
    row.storedChanges = {{"typeCaseHoraire", {{"typeCase", "-7"}, {"descFr", "Pause"}}},
                         {"hreDebut", {{"hreDebut", "13.5"}}}};
    // Changed in both: the user picks 14:00 again in the start's picker,
    // another desk stores 13:15.
    row.storedChangesAgain = {{"hreDebut", {{"hreDebut", "13.25"}}}};
    // In the second round of "changed in both", the start field already shows the other desk's
    // 13:30 after the merge. The user picks 14:00 and the other desk stores 13.25, so the two
    // sides differ and the question is asked.
    row.chooseAgain = {{"hreDebut", [](Page *page) {
                            auto *start = page->findChild<ScheduleField *>(QStringLiteral("heureDebut"));
                            Q_EMIT start->tapped();
                            OverlayDialog *picker = ScreenFixture::openDialog(page);
                            if (!picker)
                                return;
                            picker->findChild<QTimeEdit *>(QStringLiteral("schedulePickerTime"))->setTime(QTime(14, 0));
                            ScreenFixture::clickButton(picker, QString::fromLatin1(kPickerOk));
                        }}};
    return row;
}

// ---- The weekly schedule template -------------------------------------------

// Template 40 of Julien (13): the salon's hours but Monday, which opens at 08:30.
QJsonObject storedTemplate()
{
    // The template's own record holds no week: its days come from the items script answered in
    // answerLoad.
    return {{"idModeleHoraire", "40"}, {"nomModele", "Semaine"}, {"idToiletteur", "13"}, {"prenomToiletteur", "Julien"}};
}

// The weekly template's row. Its week fields are stored in the items list, so storedAs points them
// at "items.*" keys.
EditorSaveCase templateCase()
{
    EditorSaveCase row;
    row.name = QStringLiteral("modèle d'horaire");
    row.updateScript = QString::fromLatin1(ModeleHoraireModel::kSaveScript);
    row.refusedText = QStringLiteral("Erreur de sauvegardeerreur");
    row.duplicateAnswer = "doublon";
    row.duplicateText = QString::fromUtf8(ModeleHoraireModel::kDuplicateToast);
    row.unmodifiedCancels = false; // the template is saved whatever changed
    row.readScript = QString::fromLatin1(ModeleHoraireModel::kRecordScript);
    row.storedRecord = [](const QHash<QString, QString> &changes) { return oneRecord(storedTemplate(), changes); };
    row.goneRecord = "[]";
    row.goneText = QString::fromUtf8(ModeleHoraireModel::kGone);
    // Unlike the slot case, no sentence is added to this load-failure text.
    row.notLoadedText = QString::fromUtf8(ModeleHoraireModel::kLoadFailedToast);
    // The single item, for jourSemaine 1, runs from 0 to 8.5, which makes Monday open at 08:30.
    // The other days take the salon hours from `params`.
    row.answerLoad = [storedRecord = row.storedRecord](ScriptedResponder &responder) {
        responder.answer(QString::fromLatin1(ModeleHoraireModel::kRecordScript), CannedAnswer::json(storedRecord({})));
        responder.answer(QString::fromLatin1(ModeleHoraireModel::kItemsScript),
                         CannedAnswer::json(R"([{"jourSemaine":"1","typeCase":"-1","hreDebut":"0","hreFin":"8.5"}])"));
        responder.answer(QStringLiteral("searchModeleHoraire.php"), CannedAnswer::json("[]"));
    };
    // The salon hours are 09:00 and 17:30. They appear as 9.0 and 17.5 for the days without an
    // item in the "=sent" lists below.
    row.open = [](Navigator *navigator, bool existing, std::function<void(const PageResult &)> closed) {
        ParamAppInfo params;
        params.hreOuverture = QStringLiteral("09:00");
        params.hreFermeture = QStringLiteral("17:30");
        return push(navigator,
                    new ModeleHorairePage(kKey, kIds, kNames, QStringLiteral("Julien"),
                                          existing ? QStringLiteral("40") : QStringLiteral("0"), params,
                                          QStringLiteral("13")),
                    closed);
    };
    // Used both by fillNew and as the user's field. Select-all makes the typed text replace the
    // stored "Semaine".
    const auto typeDescription = [](Page *page, const QString &text) {
        auto *field = page->findChild<ScheduleField *>(QStringLiteral("descriptifHoraire"));
        QLineEdit *edit = field->edit();
        edit->setFocus();
        edit->selectAll();
        ScreenFixture::typeText(edit, text);
    };
    // A new template gets the name "Nouveau", the same name that lookAnswer gives to found
    // templates.
    row.fillNew = [typeDescription](Page *page) { typeDescription(page, QStringLiteral("Nouveau")); };
    row.pressSave = pressSaveIcon;
    row.userField = {QStringLiteral("Descriptif de l'horaire"),
                     typeDescription,
                     QStringLiteral("Hiver"),
                     QStringLiteral("nomModele"),
                     QStringLiteral("Hiver"),
                     QStringLiteral("nomModele"),
                     QString::fromUtf8("Été"),
                     QString::fromUtf8("Été")};
    // The groomer is chosen by menu text. "Mélanie" is expected to go out as idToiletteur "12",
    // her id in kIds.
    row.otherField = {QStringLiteral("Toiletteur"),
                      [](Page *page, const QString &text) {
                          chooseText(page->findChild<ScheduleField *>(QStringLiteral("toiletteur")), text);
                      },
                      QString::fromUtf8("Mélanie"),
                      QStringLiteral("idToiletteur"),
                      QStringLiteral("12"),
                      QStringLiteral("idToiletteur"),
                      QStringLiteral("12"),
                      QStringLiteral("12")};
    // The same search script that answerLoad answers with an empty list when the page opens.
    row.lookScript = QStringLiteral("searchModeleHoraire.php");
    row.lookAnswer = [](const QStringList &ids) {
        QByteArray list = "[";
        for (const QString &id : ids) {
            if (list.size() > 1)
                list += ",";
            const QJsonObject modele{{"idModeleHoraire", id}, {"nomModele", "Nouveau"}, {"idToiletteur", "13"}};
            list += QJsonDocument(modele).toJson(QJsonDocument::Compact);
        }
        return list + "]";
    };
    // The table of every field: the record's own id; its week ("heuresOuv",
    // "heuresFerm", "conges") is the template's items, which the template's
    // own record does not hold. Its groomer is chosen in the groomer list:
    // another desk chooses Mélanie, then Sophie; here the user Julien again.
    row.notStored = QStringList{"idModeleHoraire"};
    // Id and first name change together, so the stored record names the groomer it points to.
    row.storedChanges = {{"idToiletteur", {{"idToiletteur", "12"}, {"prenomToiletteur", QString::fromUtf8("Mélanie")}}}};
    row.storedChangesAgain = {{"idToiletteur", {{"idToiletteur", "11"}, {"prenomToiletteur", QStringLiteral("Sophie")}}}};
    // After the merge the field shows Mélanie. The user picks Julien (13) while the other desk
    // stores Sophie (11), so the two sides differ.
    row.chooseAgain = {{"idToiletteur", [](Page *page) {
                            chooseText(page->findChild<ScheduleField *>(QStringLiteral("toiletteur")), QStringLiteral("Julien"));
                        }}};
    // The week's openings go out as one list per day, but each is stored as the end of that day's
    // item.
    row.storedAs.insert(QStringLiteral("heuresOuv"), QStringLiteral("items.hreFin"));
    // The week: another desk opens Monday at 09:30 (its "before the opening"
    // item ends then), the other days at the salon's 09:00; in both places,
    // the user types 10:00 and the other desk stores 10:30.
    row.storedChanges.insert(QStringLiteral("heuresOuv"),
                             {{"hreFin", "9.5"}, {"=sent", "9.0; 9.5; 9.0; 9.0; 9.0; 9.0; 9.0"}});
    // "=sent" is the value the request is expected to carry; everyField removes it before changing
    // the record. Of the seven hours, only the second, Monday's, differs: 10.5 is 10:30.
    row.storedChangesAgain.insert(QStringLiteral("heuresOuv"),
                                  {{"hreFin", "10.5"}, {"=sent", "9.0; 10.5; 9.0; 9.0; 9.0; 9.0; 9.0"}});
    // Monday's closing: another desk closes it at 16:00 (an "after the
    // closing" item), then 15:00; the user types 16:30. Monday off: another
    // desk gives it a day-off item.
    row.storedAs.insert(QStringLiteral("heuresFerm"), QStringLiteral("items.hreDebut"));
    // An item with typeCase "-2" from 16 to 24 makes Monday close at 16:00. The other days keep
    // 17.5, the salon's 17:30.
    row.storedChanges.insert(QStringLiteral("heuresFerm"), {{"typeCase", "-2"}, {"hreDebut", "16"}, {"hreFin", "24"},
                                                           {"=sent", "17.5; 16.0; 17.5; 17.5; 17.5; 17.5; 17.5"}});
    row.storedChangesAgain.insert(QStringLiteral("heuresFerm"), {{"typeCase", "-2"}, {"hreDebut", "15"}, {"hreFin", "24"},
                                                                {"=sent", "17.5; 15.0; 17.5; 17.5; 17.5; 17.5; 17.5"}});
    row.chooseAgain.insert(QStringLiteral("heuresFerm"), [](Page *page) {
        // The closing fields start at FirstClosing, so +1 is Monday, the week's second day.
        // "16:30" differs from the other desk's 15.
        page->findChild<SaveRoad *>()->editor().editField(int(ModeleHoraireModel::Field::FirstClosing) + 1,
                                                          QStringLiteral("16:30"));
    });
    // A day off is held as an item's typeCase.
    row.storedAs.insert(QStringLiteral("conges"), QStringLiteral("items.typeCase"));
    // A "-5" item on Monday sets only the second day of the sent list.
    row.storedChanges.insert(QStringLiteral("conges"), {{"typeCase", "-5"}, {"=sent", "0;1;0;0;0;0;0"}});
    // A day off is a yes or a no in a menu: changed in both places it is
    // changed alike, and nothing is asked.
    row.notTyped.insert(QStringLiteral("conges"), QStringLiteral("a yes or a no, changed alike in both places"));
    // The user's 10:00 differs from the other desk's 10.5, so the question is asked.
    row.chooseAgain.insert(QStringLiteral("heuresOuv"), [](Page *page) {
        // Monday's opening, the week's second day.
        page->findChild<SaveRoad *>()->editor().editField(int(ModeleHoraireModel::Field::FirstOpening) + 1,
                                                          QStringLiteral("10:00"));
    });
    return row;
}

// ---- The template application -------------------------------------------------

// No record of its own: each save makes slots anew. Only the rows of a new
// record apply (no read, and no look: `readScript` and `lookScript` empty).
EditorSaveCase applicationCase()
{
    // The template application's row. It has no readScript and no storedRecord, so everyField_data
    // and the road rows that need a read or a look skip it.
    EditorSaveCase row;
    row.name = QStringLiteral("application d'horaire");
    row.updateScript = QString::fromLatin1(HoraireModel::kApplyScript);
    // When the load fails, road() answers loadScript with an error, because readScript is empty
    // here.
    row.loadScript = QString::fromLatin1(HoraireModel::kTemplatesScript);
    row.refusedText = QStringLiteral("Erreur de sauvegardeerreur");
    row.duplicateAnswer = "doublon";
    row.duplicateText = QString::fromUtf8(HoraireModel::kDuplicateToast);
    // The "not modified" row is skipped for this case.
    row.unmodifiedCancels = false;
    row.notLoadedText = QString::fromUtf8(HoraireModel::kTemplatesFailedText) + QString::fromUtf8(" Rien n'a été enregistré.");
    // Two templates, 40 and 41. Their names fill the menu that chooseTemplate picks from.
    row.answerLoad = [](ScriptedResponder &responder) {
        responder.answer(QString::fromLatin1(HoraireModel::kTemplatesScript),
                         CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine"},)"
                                            R"({"idModeleHoraire":"41","nomModele":"Hiver"}])"));
    };
    // `existing` is ignored: the page always opens for Mélanie (id "12") on 5 March 2024 at 10:00.
    row.open = [](Navigator *navigator, bool, std::function<void(const PageResult &)> closed) {
        return push(navigator,
                    new HorairePage(kKey, kIds, kNames, QString::fromUtf8("Mélanie"),
                                    QDateTime(QDate(2024, 3, 5), QTime(10, 0)), ParamAppInfo(), QStringLiteral("12")),
                    closed);
    };
    const auto chooseTemplate = [](Page *page, const QString &text) {
        chooseText(page->findChild<ScheduleField *>(QStringLiteral("modeleHoraire")), text);
    };
    row.fillNew = [chooseTemplate](Page *page) { chooseTemplate(page, QStringLiteral("Semaine")); };
    row.pressSave = pressSaveIcon;
    // Choosing "Hiver" is expected to send idModeleHoraire "41", the id paired with that name in
    // the load answer. The remaining members stay empty because no stored record is read.
    row.userField = {QStringLiteral("Modele Horaire"), chooseTemplate, QStringLiteral("Hiver"),
                     QStringLiteral("idModeleHoraire"), QStringLiteral("41"), {}, {}, {}};
    return row;
}

// The removal of the grey slots, the last entry of the same list: a
// deletion, and said as one.
EditorSaveCase removalCase()
{
    // Starts from the application case and keeps its load, page and save press; only what the
    // removal changes is replaced.
    EditorSaveCase row = applicationCase();
    row.name = QStringLiteral("suppression des cases grises");
    row.updateScript = QString::fromLatin1(HoraireModel::kRemoveScript);
    row.refusedText = QString::fromUtf8(HoraireModel::kRemovalRefused) + QStringLiteral("erreur");
    // With no duplicate answer, road_data builds no "duplicate" row for this case.
    row.duplicateAnswer.clear();
    // Status 0 means no status came back; any other status is filled into the status text, as 502
    // would be.
    row.unknownText = [](int status) {
        return status == 0 ? QString::fromUtf8(kDeletionOutcomeUnknownText)
                           : QString::fromUtf8(kDeletionStatusUnknownText).arg(status);
    };
    const auto chooseRemoval = [](Page *page, const QString &text) {
        chooseText(page->findChild<ScheduleField *>(QStringLiteral("modeleHoraire")), text);
    };
    row.fillNew = [chooseRemoval](Page *page) { chooseRemoval(page, QString::fromUtf8(HoraireModel::kRemovalEntry)); };
    // The removal is expected to send idToiletteur "12", the groomer the page was opened for, not
    // a template id.
    row.userField = {QStringLiteral("Modele Horaire"), chooseRemoval, QString::fromUtf8(HoraireModel::kRemovalEntry),
                     QStringLiteral("idToiletteur"), QStringLiteral("12"), {}, {}, {}};
    return row;
}

} // namespace

// These three go into allCases after the expense and catalogue cases.
QList<EditorSaveCase> scheduleSaveCases()
{
    return {slotCase(), templateCase(), applicationCase()};
}

// Kept apart so that allCases adds the removal last, after the other folders' cases.
QList<EditorSaveCase> templateRemovalCases()
{
    return {removalCase()};
}
