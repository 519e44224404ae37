// The expense editor in the save-road table: a stored trip to the supplier, and
// a new expense "Essence 40.00" of today.
#include "editorSaveCases.h"

#include "expenses_exports/depensePage.h"
#include "platform/clock.h"
#include "screenFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Key and id passed to DepensePage; kExpenseId is also the idDepense of the stored record.
const QString kExpenseKey = QStringLiteral("key-1");
const QString kExpenseId = QStringLiteral("42");

QJsonObject storedExpense()
{
    // The stored amounts add up: 100.00 + 5.00 + 9.98 = 114.98, the sum that consistent checks.
    // adresseDep equals the initial address that open passes.
    return {
        {QStringLiteral("idDepense"), kExpenseId},
        {QStringLiteral("descDepense"), QStringLiteral("Déplacement chez le fournisseur")},
        {QStringLiteral("dateDepense"), QStringLiteral("2026-11-03")},
        {QStringLiteral("idCatDepense"), QStringLiteral("3")},
        {QStringLiteral("montantDepense"), QStringLiteral("100.00")},
        {QStringLiteral("montantTps"), QStringLiteral("5.00")},
        {QStringLiteral("montantTvq"), QStringLiteral("9.98")},
        {QStringLiteral("montantTotal"), QStringLiteral("114.98")},
        {QStringLiteral("adresseDep"), QStringLiteral("2150, rue King Ouest, Sherbrooke (Québec) J1J 2E8")},
        {QStringLiteral("adresseDest"), QStringLiteral("Animalerie du Lac, Magog (Québec)")},
        {QStringLiteral("retourDomicile"), QStringLiteral("1")},
        {QStringLiteral("km"), QStringLiteral("45.50")},
        {QStringLiteral("refNum"), QStringLiteral("F-1001")},
    };
}

QByteArray listOf(const QJsonArray &records)
{
    return QJsonDocument(records).toJson(QJsonDocument::Compact);
}

template<class T>
T *childOf(Page *page, const char *name)
{
    // A null page gives null, so typeInto and pressSave then do nothing.
    return page ? page->findChild<T *>(QLatin1String(name)) : nullptr;
}

// The user replaces the text of a line field, or of a text area, by typing,
// once the expense has loaded (what a user sees before typing).
void typeInto(Page *page, const char *name, const QString &text)
{
    // Unlike the client editors, open here does not wait for the load, so each typing waits first;
    // the result of qWaitFor is not checked.
    if (auto *expense = qobject_cast<DepensePage *>(page)) {
        QTest::qWaitFor([expense] { return expense->model().loadState() != FormLoad::LoadState::Loading; });
    }
    // A line field with that name is taken first. The text area is tried only when no such line
    // field exists, and a name that matches neither types nothing.
    if (auto *line = childOf<QLineEdit>(page, name)) {
        line->setFocus();
        line->selectAll();
        ScreenFixture::typeText(line, text);
        return;
    }
    if (auto *area = childOf<QPlainTextEdit>(page, name)) {
        area->setFocus();
        area->selectAll();
        ScreenFixture::typeText(area, text);
    }
}

} // namespace

QList<EditorSaveCase> expenseSaveCases()
{
    EditorSaveCase expense;
    expense.name = QStringLiteral("dépense");
    expense.updateScript = QStringLiteral("updateDepense.php");
    expense.createScript = QString(); // one script creates ("idDepense" "0") and updates
    expense.refusedAnswer = "erreur";
    expense.refusedText = QStringLiteral("Erreur de sauvegardeerreur");
    expense.duplicateAnswer = "doublon";
    expense.duplicateText = QStringLiteral("doublon de téléphone");
    // Among the cases in these files, only this one sets this flag.
    expense.unmodifiedCancels = true;

    expense.readScript = QStringLiteral("getDepenseById.php");
    // Same merge as withChanges in the client cases: each change overwrites or adds a key, then
    // the record is wrapped in a one-element array.
    expense.storedRecord = [](const QHash<QString, QString> &changes) {
        QJsonObject record = storedExpense();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            record.insert(it.key(), it.value());
        return listOf({record});
    };
    expense.goneRecord = "[]";
    expense.goneText = QStringLiteral("Cette dépense a été supprimée ailleurs : rien n'a été enregistré.");
    expense.notLoadedText = QStringLiteral("La dépense n'a pas pu être chargée. Rien n'a été enregistré.");

    const auto stored = expense.storedRecord;
    // stored is a copy taken before the lambda, so the lambda does not refer to expense, which is
    // returned by value. The category list holds one category, and the search answers empty while
    // loading.
    expense.answerLoad = [stored](ScriptedResponder &responder) {
        responder.answer(QStringLiteral("getCatDepense.php"),
                         CannedAnswer::json(R"([{"idCatDepense":"1","descCatDepense":"Loyer","compteComptable":"5200"}])"));
        responder.answer(QStringLiteral("getDepenseById.php"), CannedAnswer::json(stored({})));
        responder.answer(QStringLiteral("searchDepense.php"), CannedAnswer::json("[]"));
    };

    expense.open = [](Navigator *navigator, bool existing, std::function<void(const PageResult &)> closed) -> Page * {
        ParamAppInfo params;
        params.adresseInitiale = QStringLiteral("2150, rue King Ouest, Sherbrooke (Québec) J1J 2E8");
        // Id "0" opens a new expense; the same page and script serve both cases.
        auto *page = new DepensePage(existing ? kExpenseId : QStringLiteral("0"), kExpenseKey, params);
        pushEditorPage(navigator, page, std::move(closed));
        return page;
    };
    // "Essence", 40.00 before taxes and no taxes: the save completes the total.
    expense.fillNew = [](Page *page) {
        // The fields are found by the object names descDepense and montant.
        typeInto(page, "descDepense", QStringLiteral("Essence"));
        typeInto(page, "montant", QStringLiteral("40.00"));
    };
    expense.pressSave = [](Page *page) {
        // If no saveText button exists, no click happens and no failure is recorded here, unlike
        // the client editors' pressSaveOf.
        if (auto *save = childOf<QPushButton>(page, "saveText"))
            QTest::mouseClick(save, Qt::LeftButton);
    };

    expense.userField.label = QStringLiteral("Description de la dépense");
    expense.userField.type = [](Page *page, const QString &text) { typeInto(page, "descDepense", text); };
    expense.userField.typed = QStringLiteral("Déplacement et péage");
    expense.userField.requestField = QStringLiteral("descDepense");
    expense.userField.sentTyped = QStringLiteral("Déplacement et péage");
    expense.userField.jsonKey = QStringLiteral("descDepense");
    expense.userField.storedElsewhere = QStringLiteral("Déplacement à Magog");
    expense.userField.sentElsewhere = QStringLiteral("Déplacement à Magog");

    expense.otherField.label = QStringLiteral("No Réf.");
    expense.otherField.type = [](Page *page, const QString &text) { typeInto(page, "refNum", text); };
    expense.otherField.typed = QStringLiteral("F-3003");
    expense.otherField.requestField = QStringLiteral("refNum");
    expense.otherField.sentTyped = QStringLiteral("F-3003");
    expense.otherField.jsonKey = QStringLiteral("refNum");
    expense.otherField.storedElsewhere = QStringLiteral("F-2002");
    expense.otherField.sentElsewhere = QStringLiteral("F-2002");

    // The expense list, where "Essence 40.00" of today is looked for: one record
    // of each id, all alike.
    // The table of every field: the amounts are stored under other names, and
    // change together (they add up).
    expense.notStored = QStringList{"idDepense"};
    expense.storedAs = {{"retourDom", "record.retourDomicile"},
                        {"montantTotalDepense", "record.montantTotal"},
                        {"tpsDepense", "record.montantTps"},
                        {"tvqDepense", "record.montantTvq"}};
    // With montantDepense at 110.00, 110.00 + 5.00 + 9.98 = 124.98. The same pair is stored
    // whether the other desk's change reached the amount or the total.
    const QHash<QString, QString> amounts{{"montantDepense", "110.00"}, {"montantTotal", "124.98"}};
    for (const char *field : {"montantDepense", "montantTotalDepense"})
        expense.storedChanges.insert(QString::fromLatin1(field), amounts);
    // 100.00 + 6.00 + 9.98 = 115.98; the next line gives 100.00 + 5.00 + 10.98 = 115.98 the same
    // way.
    expense.storedChanges.insert(QStringLiteral("tpsDepense"), {{"montantTps", "6.00"}, {"montantTotal", "115.98"}});
    expense.storedChanges.insert(QStringLiteral("tvqDepense"), {{"montantTvq", "10.98"}, {"montantTotal", "115.98"}});
    // The amounts sent add up, whichever side was taken.
    expense.consistent = [](const FormFields &sent) {
        // A field missing from the request reads as empty text, which converts to 0.0.
        auto amount = [&sent](const char *name) { return formValue(sent, QString::fromLatin1(name)).value_or(QString()).toDouble(); };
        // The half-cent tolerance absorbs the binary rounding of decimal amounts, since 100.00 +
        // 5.00 + 9.98 as doubles need not equal 114.98 exactly.
        return qAbs(amount("montantDepense") + amount("tpsDepense") + amount("tvqDepense") - amount("montantTotalDepense"))
            < 0.005;
    };
    expense.lookScript = QStringLiteral("searchDepense.php");
    // Every id gets a copy of the stored expense, overwritten to read as "Essence", 40.00 with no
    // taxes, dated today.
    expense.lookAnswer = [](const QStringList &ids) {
        QJsonArray records;
        for (const QString &id : ids) {
            QJsonObject record = storedExpense();
            record.insert(QStringLiteral("idDepense"), id);
            record.insert(QStringLiteral("descDepense"), QStringLiteral("Essence"));
            // Today's date comes from Clock, in the same yyyy-MM-dd form as dateDepense.
            record.insert(QStringLiteral("dateDepense"), Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
            record.insert(QStringLiteral("montantDepense"), QStringLiteral("40.00"));
            record.insert(QStringLiteral("montantTps"), QStringLiteral("0.00"));
            record.insert(QStringLiteral("montantTvq"), QStringLiteral("0.00"));
            record.insert(QStringLiteral("montantTotal"), QStringLiteral("40.00"));
            // The trip fields are cleared, so no distance, destination, return or reference
            // carries over from the stored trip.
            record.insert(QStringLiteral("km"), QStringLiteral("0.00"));
            record.insert(QStringLiteral("adresseDest"), QString());
            record.insert(QStringLiteral("retourDomicile"), QStringLiteral("0"));
            record.insert(QStringLiteral("refNum"), QString());
            records.append(record);
        }
        return listOf(records);
    };
    // One case only, the expense editor.
    return {expense};
}
