#pragma once

#include "expenses_exports/exportModel.h"
#include "expenses_exports/mileage.h"
#include "records/paramAppInfo.h"
#include "widgets/navigation.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class ExportFileOutput;
class LoadFailedBanner;
class LoadingOverlay;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct ServiceAnswer;

// The export screen: the kind of extraction (the four built-in kinds and the account's
// stored queries), the groomer, the dates and the free fields a stored query asks for;
// the export action fetches the records, builds the CSV text and hands it to the file
// output. It closes with no value.
class ExportPage : public Page
{
    Q_OBJECT
public:
    ExportPage(const QString &licenseKey, const QStringList &groomerIds, const QStringList &groomerNames,
               const ParamAppInfo &params, QWidget *parent = nullptr);
    ~ExportPage() override;

    const ExportModel &model() const { return m_model; }
    bool isRunning() const { return m_running; }

    void onSelectExtraction(int position);
    void onSelectToiletteurId(const QString &id);
    void showPickerDateDeb();
    void showPickerDateFin();
    // Runs the chosen kind; ignored while a run is under way.
    void extractToFile();
    // The alert "Adresse invalide pour:" with `text` as its body.
    void openErrorPage(const QString &text);
    void onLeavePage();

    // The distance request of the mileage (tests give canned outcomes).
    void setDistanceRequester(DistanceRequester requester) { m_distanceRequester = std::move(requester); }

    // The failure texts of a run.
    // Under the addresses of the alert "Adresse invalide pour:".
    static constexpr auto kNoFileWritten = "Aucun fichier n'a été écrit : corrigez ces adresses, puis recommencez.";
    // Under "Extraction" when "getRequete.php" brought no list.
    static constexpr auto kStoredQueriesFailed =
        "Les requêtes enregistrées n'ont pas pu être chargées : la liste des extractions ne les offre pas.";
    static constexpr auto kRunFailed = "L'extraction a échoué : la réponse du service est illisible.";
    static constexpr auto kLegsMeasured = "Trajets mesurés : %1 sur %2";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildScreen();
    void refreshFields();
    void fillListExtraction();
    void fillRequete();
    void openDatePicker(bool start);
    void setRunning(bool running);
    // Sends one extraction's request; `build` turns the answer into the CSV text.
    void runExtraction(const QString &script, const FormFields &fields,
                       std::function<std::optional<QString>(const ServiceAnswer &)> build);
    void getStatsMessage();
    void getClientsMessage();
    void getDepenseMessage();
    void getDistanceMessage();
    void getCustomMessage();
    void runFailed(const ServiceAnswer *answer);
    void complete(const QString &fileName, const QString &subject);
    void writeDataAndOpenFile(const QString &fileName);
    void writeDataAndShareFile(const QString &fileName, const QString &subject);

    QString m_licenseKey;
    ExportModel m_model;
    QString m_csvText;
    bool m_running = false;
    DistanceRequester m_distanceRequester;
    std::unique_ptr<MileageRun> m_mileage;
    ExportFileOutput *m_output = nullptr;

    QPushButton *m_exportText = nullptr;
    QToolButton *m_exportIcon = nullptr;
    QLineEdit *m_extraction = nullptr;
    QToolButton *m_extractionMenu = nullptr;
    QWidget *m_toiletteurRow = nullptr;
    QLineEdit *m_toiletteur = nullptr;
    QToolButton *m_toiletteurMenu = nullptr;
    QWidget *m_dateDebutRow = nullptr;
    QLineEdit *m_dateDebut = nullptr;
    QWidget *m_dateFinRow = nullptr;
    QLineEdit *m_dateFin = nullptr;
    std::array<QWidget *, ExportModel::kFreeFields> m_freeRows{};
    std::array<QLabel *, ExportModel::kFreeFields> m_freeLabels{};
    std::array<QLineEdit *, ExportModel::kFreeFields> m_freeEdits{};
    LoadingOverlay *m_overlay = nullptr;
    LoadFailedBanner *m_queriesFailed = nullptr;
};
