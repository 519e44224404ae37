#pragma once

#include "app/saveGate.h"
#include "catalogue/soinsModel.h"
#include "widgets/navigation.h"

#include <QList>

class BreedTile;
class EditorAppBar;
class EditorLoadView;
class FieldBox;
class LoadingOverlay;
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

    const SoinsModel &model() const { return m_model; }

    enum Flag { Inactif, TarifAbsolu, TempsAbsolu, AllRaces, DispoWeb };

    EditorAppBar *appBar() const { return m_appBar; }
    FieldBox *field(SoinsModel::Field field) const { return m_fields[field]; }
    QLineEdit *lineEdit(SoinsModel::Field field) const;
    QCheckBox *checkBox(Flag flag) const { return m_checks[flag]; }
    QLabel *band() const { return m_band; }
    QWidget *breedArea() const { return m_breedArea; }
    QList<BreedTile *> breedTiles() const { return m_tiles; }
    QMenu *speciesMenu() const { return m_speciesMenu; }
    bool isSaving() const;
    bool breedsBusy() const;

    static constexpr auto kSearchEspece = "searchEspece.php";
    static constexpr auto kSearchRace = "searchRace.php";
    static constexpr auto kGetSoinsById = "getSoinsById.php";
    static constexpr auto kUpdateSoins = "updateSoins_v1.php";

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
    void saveSoins();
    void updateSoins();
    void continuePendingSave();
    void markModified();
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
    SaveGate m_saveGate;
    bool m_pendingSave = false; // the save waits for the breeds of the species

    EditorAppBar *m_appBar = nullptr;
    FieldBox *m_fields[SoinsModel::kFieldCount] = {};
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
