#pragma once

#include "catalogue/soinsModel.h"
#include "widgets/navigation.h"

#include <QList>

#include <memory>

class BreedTile;
class EditorAppBar;
class EditorLoadView;
class FieldBox;
class LoadingOverlay;
class PageSaveView;
class SaveRoad;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class UnsavedChangesGuard;
struct ServiceAnswer;

// The care-service editor: one care service of one species, its price and
// duration, its flags, and the breeds of its species it applies to (all of them,
// or those ticked in the list). Opened with the service's id ("0" for a new
// one), the account key, the service's code and its species' name; closes with
// "saved", "cancel" or no value.
class SoinsPage : public Page
{
    Q_OBJECT
public:
    SoinsPage(const QString &idSoins, const QString &accountKey, const QString &codeSoins,
              const QString &nomEspece, QWidget *parent = nullptr);
    ~SoinsPage() override;

    const SoinsModel &model() const { return m_model; }

    enum Flag { Inactif, TarifAbsolu, TempsAbsolu, AllRaces, DispoWeb };

    EditorAppBar *appBar() const { return m_appBar; }
    FieldBox *field(SoinsModel::Field field) const { return m_fields[field]; }
    // The road of its saves.
    SaveRoad *saveRoad() const { return m_road; }
    QLineEdit *lineEdit(SoinsModel::Field field) const;
    QCheckBox *checkBox(Flag flag) const { return m_checks[flag]; }
    QLabel *band() const { return m_band; }
    QWidget *breedArea() const { return m_breedArea; }
    QList<BreedTile *> breedTiles() const { return m_tiles; }
    QMenu *speciesMenu() const { return m_speciesMenu; }
    bool isSaving() const;
    bool breedsBusy() const;

    static constexpr auto kSearchEspece = "searchEspece.php";
    static constexpr auto kSearchRace = SoinsModel::kSearchRace;
    static constexpr auto kGetSoinsById = SoinsModel::kGetSoinsById;
    static constexpr auto kUpdateSoins = SoinsModel::kUpdateSoins;

private:
    void buildForm(QVBoxLayout *layout);
    // The opening load (and "RECHARGER"): the species, and a stored service.
    void loadSoins();
    void fillListEspeceInfo();
    void fillSoinsInfo();
    // The breed-list rule: asks for the breeds of the Espèce text when needed.
    void _fetchDataRaceInfo();
    void startBreedRequest(const QString &species);
    void onSelectEspece(int position);
    // The breeds' tiles ticked as the model holds them.
    void showBreedTicks();
    void saveSoins();
    // What a save that validates shows of its step (messages, the wait for the breeds).
    void showSaveStep(SoinsModel::SaveStep step);
    void continuePendingSave();
    // The record loaded (or loaded again): the road is told what it holds.
    void tellRecordLoaded();
    // The form shows the model again (after stored values were written, a record taken).
    void showModel();
    void reviseMessages();
    void showTexts();
    void showFlags();
    void showBreeds();
    void showBreedBusy();
    void showSpeciesMenu();

    SoinsModel m_model;
    QString _globalLicenceKey;
    UnsavedChangesGuard *m_guard = nullptr;
    EditorLoadView *m_load = nullptr;
    SaveRoad *m_road = nullptr;
    std::unique_ptr<PageSaveView> m_saveView;
    bool m_loadTold = false; // the road was told the record of the present load
    bool m_pendingSave = false; // the save waits for the breeds of the species

    EditorAppBar *m_appBar = nullptr;
    FieldBox *m_fields[SoinsModel::kTextFieldCount] = {};
    QCheckBox *m_checks[5] = {};
    QLabel *m_band = nullptr;
    QMenu *m_speciesMenu = nullptr;
    QWidget *m_breedArea = nullptr;
    QScrollArea *m_breedScroll = nullptr;
    QWidget *m_breedColumn = nullptr;
    QList<BreedTile *> m_tiles;
    LoadingOverlay *m_breedBusy = nullptr;
    LoadingOverlay *m_overlay = nullptr;
};
