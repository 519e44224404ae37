// The catalogue editors (care service, breed, salon parameters) as the save-road
// table drives them.
#include "editorSaveCases.h"
#include "screenFixture.h"

#include "catalogue/breedTile.h"
#include "catalogue/paramAppPage.h"
#include "catalogue/racePage.h"
#include "catalogue/soinsPage.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"

#include <QAction>
#include <QMenu>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// The key handed to every catalogue page built below (service, breed and parameters) as their
// constructor's key argument.
const QString kKey = QStringLiteral("clé-catalogue");

// A record's answer: an array of the record, `changes` laid over it.
QByteArray recordAnswer(QJsonObject record, const QHash<QString, QString> &changes)
{
    // Each change replaces the record's field of that name, or adds it when the record lacks it;
    // for example, storedSoins() with {"idEspece":"2","nomEspece":"Chat"} reads back as species 2,
    // Chat, with every other field as stored.
    for (auto change = changes.cbegin(); change != changes.cend(); ++change)
        record.insert(change.key(), change.value());
    // Wraps the one record in a compact JSON array, the shape a read answers; with no changes it
    // is the stored record unchanged.
    return QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact);
}

// The user replaces the text of a line edit, and leaves it.
void replaceLine(QLineEdit *edit, const QString &text)
{
    // Focus first, so the key events typed below reach this edit.
    edit->setFocus();
    // Selecting everything makes the typing replace the old text instead of adding to it.
    edit->selectAll();
    // Typing nothing would leave the selected text in place, so an empty value is made by deleting
    // the selection.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        ScreenFixture::typeText(edit, text);
    // Losing focus is how the user leaves the field; a QLineEdit emits editingFinished when it
    // loses focus.
    edit->clearFocus();
}

// The user replaces the text of a text box.
void replaceBox(QPlainTextEdit *box, const QString &text)
{
    // The same order as replaceLine: focus, select all, type or delete, then leave.
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        ScreenFixture::typeText(box, text);
    box->clearFocus();
}

// The page pushed, once its load has answered (loaded or failed).
template<class P>
Page *pushed(Navigator *nav, P *page, std::function<void(const PageResult &)> closed)
{
    // Pushes the page, then waits for its model's load state to leave Loading, so a case starts
    // from a loaded or a failed page.
    pushEditorPage(nav, page, std::move(closed));
    // The wait's result is ignored: after QTest::qWaitFor's timeout the page is returned even if
    // it is still loading.
    QTest::qWaitFor([page] { return page->model().loadState() != FormLoad::LoadState::Loading; });
    return page;
}

// ---- The care service --------------------------------------------------------

const QByteArray kSpecies =
    R"([{"idEspece":"1","nomEspece":"Chien"},{"idEspece":"2","nomEspece":"Chat"},{"idEspece":"3","nomEspece":"Lapin"}])";
// Two dog breeds; the "soins" text names each service code of the breed in brackets, so only breed
// 12 lists CANI, the stored service's code.
const QByteArray kDogs =
    R"([{"idRace":"12","nomRaceFr":"Caniche nain","tempsExtra":"0","tarifExtra":"0","codeTaille":"P","soins":"[BAIN][CANI]"},)"
    R"({"idRace":"15","nomRaceFr":"Bichon maltais","tempsExtra":"0.25","tarifExtra":"5","codeTaille":"P","soins":"[TOIL]"}])";

// Service 7 as its read answers it: the CANI cut for dogs (species 1), with its price, time and
// flags.
QJsonObject storedSoins()
{
    return QJsonObject{{"idSoins", "7"},         {"codeSoins", "CANI"},      {"descSoins", "Coupe caniche"},
                       {"idEspece", "1"},        {"nomEspece", "Chien"},     {"tarifExtra", "85.00"},
                       {"soinsTempsExtra", "0.75"}, {"nonUtilise", "0"},     {"tarifAbsolu", "0"},
                       {"tempsAbsolu", "1"},     {"dispoWeb", "1"},          {"allRaces", "0"}};
}

// The care-service editor's case: service 7 when it exists, a new service named Bain with code BN
// otherwise.
EditorSaveCase soinsCase()
{
    EditorSaveCase c;
    c.name = QStringLiteral("soin");
    c.updateScript = QString::fromLatin1(SoinsModel::kUpdateSoins);
    c.refusedAnswer = "erreur";
    c.refusedText = QStringLiteral("Erreur de sauvegarde erreur");
    c.duplicateAnswer = "doublon";
    c.duplicateText = QString::fromUtf8(SoinsModel::kDuplicateToast);
    c.readScript = QString::fromLatin1(SoinsModel::kGetSoinsById);
    c.storedRecord = [](const QHash<QString, QString> &changes) { return recordAnswer(storedSoins(), changes); };
    c.goneRecord = "[]";
    c.goneText = QString::fromUtf8(SoinsModel::kGone);
    c.notLoadedText = QString::fromUtf8(SoinsModel::kLoadFailedText) + QStringLiteral(" Rien n'a été enregistré.");
    // The lambda copies c as it stands here, so readScript and storedRecord must already be set;
    // anything assigned to c after this line is not seen by the load answers.
    c.answerLoad = [c](ScriptedResponder &responder) {
        responder.answer(QStringLiteral("searchEspece.php"), CannedAnswer::json(kSpecies));
        responder.answer(QStringLiteral("searchRace.php"), CannedAnswer::json(kDogs));
        responder.answer(c.readScript, CannedAnswer::json(c.storedRecord({})));
        responder.answer(QString::fromLatin1(SoinsModel::kSearchSoins), CannedAnswer::json("[]"));
    };
    c.open = [](Navigator *nav, bool existing, std::function<void(const PageResult &)> closed) {
        // An existing service opens by its id with its code and species name; a new one opens with
        // id "0" and empty code and species.
        auto *page = existing ? new SoinsPage(QStringLiteral("7"), kKey, QStringLiteral("CANI"), QStringLiteral("Chien"))
                              : new SoinsPage(QStringLiteral("0"), kKey, QString(), QString());
        // For an existing service, the breeds of its species load after the record, so the wait
        // below lasts until their tiles are shown.
        pushed(nav, page, std::move(closed));
        // The breeds of its species, as the user sees them before an edit.
        if (existing)
            (void)QTest::qWaitFor([page] { return !page->findChildren<BreedTile *>().isEmpty(); });
        return page;
    };
    // The two fields typed for a new service; the matching lookAnswer records below carry the same
    // code and description.
    c.fillNew = [](Page *page) {
        auto *soins = static_cast<SoinsPage *>(page);
        replaceLine(soins->lineEdit(SoinsModel::DescSoins), QStringLiteral("Bain"));
        replaceLine(soins->lineEdit(SoinsModel::Code), QStringLiteral("BN"));
    };
    // Saving is a left click on the app bar's save icon, as the user presses it.
    c.pressSave = [](Page *page) {
        QTest::mouseClick(static_cast<SoinsPage *>(page)->appBar()->saveIconButton(), Qt::LeftButton);
    };
    // In this file, the fourth and sixth entries repeat one key in every case except the breed's,
    // where the name is nomRace in one and nomRaceFr in the other.
    c.userField = {QStringLiteral("Desc. soin"),
                   [](Page *page, const QString &text) {
                       replaceLine(static_cast<SoinsPage *>(page)->lineEdit(SoinsModel::DescSoins), text);
                   },
                   QStringLiteral("Coupe caniche royale"),
                   QStringLiteral("descSoins"),
                   QStringLiteral("Coupe caniche royale"),
                   QStringLiteral("descSoins"),
                   QStringLiteral("Coupe caniche d'été"),
                   QStringLiteral("Coupe caniche d'été")};
    c.otherField = {QStringLiteral("Prix"),
                    [](Page *page, const QString &text) {
                        replaceLine(static_cast<SoinsPage *>(page)->lineEdit(SoinsModel::Prix), text);
                    },
                    QStringLiteral("95.00"),
                    QStringLiteral("tarifExtra"),
                    QStringLiteral("95.00"),
                    QStringLiteral("tarifExtra"),
                    QStringLiteral("90.00"),
                    QStringLiteral("90.00")};
    // The table of every field: its breeds are stored in the breed list, each
    // naming the services it has ("[CANI]"); another desk unticks the first.
    c.notStored = QStringList{"idSoins"};
    // Fields whose values live under other names: inactif in the record's nonUtilise, and raceIds
    // in the "soins" text of the breed list.
    c.storedAs = {{"inactif", "record.nonUtilise"}, {"raceIds", "breeds.soins"}};
    // The species change moves the record from Chien (1) to Chat (2); the breed change leaves the
    // first breed's list with BAIN only.
    c.storedChanges = {{"raceIds", {{"soins", "[BAIN]"}, {"=sent", "9999999"}}},
                       {"idEspece", {{"idEspece", "2"}, {"nomEspece", "Chat"}}}};
    // Changed in both: the user chooses "Chien" again in the species menu,
    // another desk "Lapin"; the breeds, breed by breed, are boxes.
    c.storedChangesAgain = {{"idEspece", {{"idEspece", "3"}, {"nomEspece", "Lapin"}}},
                            {"raceIds", {{"soins", "[BAIN][CANI]"}, {"=sent", "12,9999999"}}}};
    // Emitting aboutToShow lets the menu fill its actions as it would when opened, before the
    // Chien action is searched for and triggered.
    c.chooseAgain = {{"idEspece", [](Page *page) {
                          // The menu as it opens.
                          auto *menu = page->findChild<QMenu *>(QStringLiteral("especeMenu"));
                          Q_EMIT menu->aboutToShow();
                          for (QAction *action : menu->actions()) {
                              if (action->text() == QLatin1String("Chien")) {
                                  action->trigger();
                                  break;
                              }
                          }
                          // Choosing a species reloads its breeds, so the wait lasts until their
                          // tiles are back before the case goes on.
                          auto *soins = static_cast<SoinsPage *>(page);
                          (void)QTest::qWaitFor([soins] { return !soins->findChildren<BreedTile *>().isEmpty(); });
                      }}};
    c.lookScript = QString::fromLatin1(SoinsModel::kSearchSoins);
    // Builds one record per id, each with the code, description and species that fillNew gives a
    // new service, so each looks like the one just made.
    c.lookAnswer = [](const QStringList &ids) {
        QJsonArray records;
        for (const QString &id : ids)
            records.append(QJsonObject{{"idSoins", id}, {"codeSoins", "BN"}, {"descSoins", "Bain"}, {"idEspece", "1"}});
        return QJsonDocument(records).toJson(QJsonDocument::Compact);
    };
    return c;
}

// ---- The breed ---------------------------------------------------------------

const QByteArray kSizes =
    R"([{"idTaille":"1","taille":"Petit","idEspece":"1"},{"idTaille":"2","taille":"Grand","idEspece":"1"},)"
    R"({"idTaille":"3","taille":"Moyen","idEspece":"1"},{"idTaille":"4","taille":"Petit","idEspece":"2"}])";
// The services of species 1, listed with a code and a description each.
const QByteArray kDogServices =
    R"([{"codeSoins":"BAIN","descSoins":"Bain et séchage"},{"codeSoins":"TOIL","descSoins":"Toilettage complet"}])";

// Breed 12 as its read answers it: a small dog breed (size 1, Petit) with BAIN as its one service.
QJsonObject storedRace()
{
    return QJsonObject{{"idRace", "12"},      {"nomRaceFr", "Bichon maltais"}, {"nomRaceEn", "Maltese"},
                       {"idEspece", "1"},     {"nomEspece", "Chien"},          {"idTaille", "1"},
                       {"nomTaille", "Petit"}, {"codeTaille", "P"},            {"tempsExtra", "0.25"},
                       {"tarifExtra", "5.00"}, {"actif", "1"},                 {"soins", "[BAIN]"}};
}

// The breed editor's case: breed 12 when it exists, a new breed named Minou otherwise.
EditorSaveCase raceCase()
{
    EditorSaveCase c;
    c.name = QStringLiteral("race");
    c.updateScript = QString::fromLatin1(RaceModel::kInsertRace);
    c.refusedAnswer = "erreur";
    c.refusedText = QStringLiteral("Erreur de sauvegarde erreur");
    // The breed tells a duplicate as any other refusal.
    c.duplicateAnswer = "doublon";
    // Built as the refusal text followed by the answer, so a duplicate reads "Erreur de
    // sauvegarde" plus " doublon".
    c.duplicateText = QStringLiteral("Erreur de sauvegarde doublon");
    c.readScript = QString::fromLatin1(RaceModel::kGetRaceById);
    c.storedRecord = [](const QHash<QString, QString> &changes) { return recordAnswer(storedRace(), changes); };
    c.goneRecord = "[]";
    c.goneText = QString::fromUtf8(RaceModel::kGone);
    c.notLoadedText = QString::fromUtf8(RaceModel::kLoadFailedText) + QStringLiteral(" Rien n'a été enregistré.");
    // Copies c as set so far, so the read script and stored record used here are the ones assigned
    // above.
    c.answerLoad = [c](ScriptedResponder &responder) {
        responder.answer(QStringLiteral("getTaille.php"), CannedAnswer::json(kSizes));
        responder.answer(QStringLiteral("getSoinsByIdEspece.php"), CannedAnswer::json(kDogServices));
        responder.answer(c.readScript, CannedAnswer::json(c.storedRecord({})));
        responder.answer(QString::fromLatin1(RaceModel::kGetRace), CannedAnswer::json("[]"));
    };
    c.open = [](Navigator *nav, bool existing, std::function<void(const PageResult &)> closed) {
        // Id "12" opens the stored breed and "0" a new one; pushed() returns only once the load
        // has answered.
        return pushed(nav, new RacePage(existing ? QStringLiteral("12") : QStringLiteral("0"), kKey), std::move(closed));
    };
    c.fillNew = [](Page *page) {
        auto *race = static_cast<RacePage *>(page);
        replaceLine(race->lineEdit(RaceModel::Race), QStringLiteral("Minou"));
        // Size index 0 is the choice that lookAnswer's records match with size 1, Petit.
        race->chooseSize(0);
    };
    c.pressSave = [](Page *page) {
        QTest::mouseClick(static_cast<RacePage *>(page)->appBar()->saveIconButton(), Qt::LeftButton);
    };
    c.userField = {QStringLiteral("Race"),
                   [](Page *page, const QString &text) {
                       replaceLine(static_cast<RacePage *>(page)->lineEdit(RaceModel::Race), text);
                   },
                   QStringLiteral("Bichon à poil long"),
                   QStringLiteral("nomRace"),
                   QStringLiteral("Bichon à poil long"),
                   QStringLiteral("nomRaceFr"),
                   QStringLiteral("Bichon de Malte"),
                   QStringLiteral("Bichon de Malte")};
    c.otherField = {QStringLiteral("Prix"),
                    [](Page *page, const QString &text) {
                        replaceLine(static_cast<RacePage *>(page)->lineEdit(RaceModel::Prix), text);
                    },
                    QStringLiteral("8.00"),
                    QStringLiteral("tarifExtra"),
                    QStringLiteral("8.00"),
                    QStringLiteral("tarifExtra"),
                    QStringLiteral("7.50"),
                    QStringLiteral("7.50")};
    c.lookScript = QString::fromLatin1(RaceModel::kGetRace);
    // One record per id, named Minou with size 1 and species 1, like the breed fillNew makes.
    c.lookAnswer = [](const QStringList &ids) {
        QJsonArray records;
        for (const QString &id : ids) {
            records.append(QJsonObject{{"idRace", id}, {"nomRaceFr", "Minou"}, {"idTaille", "1"}, {"nomTaille", "Petit"},
                                       {"idEspece", "1"}});
        }
        return QJsonDocument(records).toJson(QJsonDocument::Compact);
    };
    // The table of every field: the record's own id. Its size is chosen in
    // the size list, and its species is the size's: another desk chooses
    // another size ("Grand"), or the size of the same name of another species
    // (the cat's "Petit"); here the user chooses "Petit", and there "Moyen".
    c.notStored = QStringList{"idRace"};
    // The page's time field is held in the record as tempsExtra.
    c.storedAs = {{"soinsTempsExtra", "record.tempsExtra"}};
    // A species change comes through the size: size 4 is the cat's Petit, so idTaille, nomTaille
    // and the species change together.
    c.storedChanges = {{"idTaille", {{"idTaille", "2"}, {"nomTaille", "Grand"}, {"codeTaille", "G"}}},
                       {"idEspece", {{"idEspece", "2"}, {"idTaille", "4"}, {"nomTaille", "Petit"}, {"nomEspece", "Chat"}}}};
    const QHash<QString, QString> moyen{{"idTaille", "3"}, {"nomTaille", "Moyen"}, {"idEspece", "1"}, {"=sent", "3"}};
    // Both rows end on size 3, Moyen, of species 1; they differ in the "=sent" value, 3 for the
    // size and 1 for the species.
    c.storedChangesAgain = {{"idTaille", moyen}, {"idEspece", {{"idTaille", "3"}, {"nomTaille", "Moyen"}, {"idEspece", "1"}, {"=sent", "1"}}}};
    const auto choosePetit = [](Page *page) { static_cast<RacePage *>(page)->chooseSize(0); };
    // Per the table's comment, index 0 picks Petit and index 1 Moyen.
    c.chooseAgain = {{"idTaille", choosePetit}, {"idEspece", [](Page *page) { static_cast<RacePage *>(page)->chooseSize(1); }}};
    return c;
}

// ---- The salon parameters ----------------------------------------------------

QJsonObject storedParameters()
{
    // The salon's one parameters record as its read answers it, with every field the page can
    // show.
    return QJsonObject{{"nomSalon", "Salon Bijou"},     {"adresseInitiale", "1 rue Principale"},
                       {"urlRdv", "https://rdv"},       {"urlLogo", "https://logo"},
                       {"afficherAdresse", "1"},        {"heureRappel", "18:00"},
                       {"hreOuverture", "08:00"},       {"hreFermeture", "17:00"},
                       {"msgConfirmation", "Confirmé"}, {"msgRappel", "Rappel"},
                       {"msgTermine", "Terminé"},       {"noTPS", "TPS-1"},
                       {"noTVQ", "TVQ-1"},              {"tauxTPS", "0.05"},
                       {"tauxTVQ", "0.09975"},          {"password", "secret"},
                       {"labelNote1", "Note 1"},        {"labelNote2", "Note 2"},
                       {"labelNote3", "Note 3"},        {"labelNote4", "Note 4"}};
}

// Valid only for fields whose input is a QPlainTextEdit; the cast is not checked.
QPlainTextEdit *paramBox(Page *page, ParamAppModel::Field field)
{
    return static_cast<QPlainTextEdit *>(static_cast<ParamAppPage *>(page)->field(field)->input());
}

EditorSaveCase parametersCase()
{
    EditorSaveCase c;
    c.name = QStringLiteral("paramètres");
    c.updateScript = QString::fromLatin1(ParamAppModel::kUpdateParam);
    c.refusedAnswer = "erreur";
    // Unlike the service and the breed, this text has no space between the prefix and the answer.
    c.refusedText = QStringLiteral("Erreur de sauvegardeerreur");
    c.duplicateAnswer = "doublon";
    c.duplicateText = QStringLiteral("Erreur de sauvegardedoublon");
    c.readScript = QString::fromLatin1(ParamAppModel::kGetParam);
    c.storedRecord = [](const QHash<QString, QString> &changes) { return recordAnswer(storedParameters(), changes); };
    // The account's parameters are never removed: an empty answer is an account without them.
    c.notLoadedText = QString::fromUtf8(ParamAppModel::kNotLoadedToast);
    // Only the parameters read is answered; this page loads no other list.
    c.answerLoad = [c](ScriptedResponder &responder) {
        responder.answer(c.readScript, CannedAnswer::json(c.storedRecord({})));
    };
    // One record, always there: the editor never creates one.
    c.open = [](Navigator *nav, bool, std::function<void(const PageResult &)> closed) {
        return pushed(nav, new ParamAppPage(kKey), std::move(closed));
    };
    c.pressSave = [](Page *page) {
        QTest::mouseClick(static_cast<ParamAppPage *>(page)->appBar()->saveIconButton(), Qt::LeftButton);
    };
    c.userField = {QStringLiteral("Nom du salon"),
                   [](Page *page, const QString &text) { replaceBox(paramBox(page, ParamAppModel::NomSalon), text); },
                   QStringLiteral("Salon Bijou et Moka"),
                   QStringLiteral("nomSalon"),
                   QStringLiteral("Salon Bijou et Moka"),
                   QStringLiteral("nomSalon"),
                   QStringLiteral("Chez Bijou"),
                   QStringLiteral("Chez Bijou")};
    c.otherField = {QStringLiteral("Numéro de TPS"),
                    [](Page *page, const QString &text) { replaceBox(paramBox(page, ParamAppModel::NoTPS), text); },
                    QStringLiteral("TPS-3"),
                    QStringLiteral("noTPS"),
                    QStringLiteral("TPS-3"),
                    QStringLiteral("noTPS"),
                    QStringLiteral("TPS-2"),
                    QStringLiteral("TPS-2")};
    // The table of every field: the opening hours are stored under other names.
    c.storedAs = {{"heureOuverture", "record.hreOuverture"}, {"heureFermeture", "record.hreFermeture"}};
    // Fields left out of the typed rows, each with the reason given beside it.
    c.notTyped = {{"afficherAdresse", "a box the page ticks"}, {"password", "a password, never shown"}};
    // A rate lies within a rate's bounds: another desk stores 0.06 then 0.08,
    // and the user types 0.07 (the TVQ: 0.1, 0.12 and 0.11).
    c.storedChanges = {{"tauxTPS", {{"tauxTPS", "0.06"}}}, {"tauxTVQ", {{"tauxTVQ", "0.1"}}}};
    c.storedChangesAgain = {{"tauxTPS", {{"tauxTPS", "0.08"}}}, {"tauxTVQ", {{"tauxTVQ", "0.12"}}}};
    // The user's retyped rates, 0.07 and 0.11, each lying between the two values stored by the
    // other desk.
    c.chooseAgain = {{"tauxTPS", [](Page *page) { replaceBox(paramBox(page, ParamAppModel::TauxTPS), QStringLiteral("0.07")); }},
                     {"tauxTVQ", [](Page *page) { replaceBox(paramBox(page, ParamAppModel::TauxTVQ), QStringLiteral("0.11")); }}};
    return c;
}

} // namespace

// The three catalogue cases in a fixed order: service, breed, then parameters.
QList<EditorSaveCase> catalogueSaveCases()
{
    return {soinsCase(), raceCase(), parametersCase()};
}
