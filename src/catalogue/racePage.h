#pragma once

#include "catalogue/raceModel.h"
#include "widgets/navigation.h"

#include <memory>

class EditorAppBar;
class EditorLoadView;
class FieldBox;
class LoadingOverlay;
class PageSaveView;
class SaveRoad;
class QCheckBox;
class QLineEdit;
class QMenu;
class QToolButton;
class UnsavedChangesGuard;
class MultiSelectDialogView;

// The breed editor: one breed, its size (which fixes its species), its extra
// price and duration, whether it is inactive, and the care services of its
// species that apply to it. Opened with the breed's id ("0" for a new one) and
// the account key; closes with "saved", "cancel" or no value.
class RacePage : public Page
{
    Q_OBJECT
public:
    RacePage(const QString &idRace, const QString &accountKey, QWidget *parent = nullptr);
    ~RacePage() override;

    const RaceModel &model() const { return m_model; }

    EditorAppBar *appBar() const { return m_appBar; }
    FieldBox *field(RaceModel::Field field) const { return m_fields[field]; }
    // The road of its saves.
    SaveRoad *saveRoad() const { return m_road; }
    QLineEdit *lineEdit(RaceModel::Field field) const;
    QCheckBox *inactifBox() const { return m_inactif; }
    QMenu *sizeMenu() const { return m_sizeMenu; }
    QToolButton *soinsButton() const { return m_soinsButton; }
    bool isSaving() const;
    // Entry `index` of the size menu, as the user picks it.
    void chooseSize(int index);

    static constexpr auto kGetTaille = "getTaille.php";
    static constexpr auto kGetRaceById = RaceModel::kGetRaceById;
    static constexpr auto kGetSoinsByIdEspece = "getSoinsByIdEspece.php";
    static constexpr auto kInsertRace = RaceModel::kInsertRace;

private:
    // The opening load (and "RECHARGER"): the sizes, and a stored breed with its
    // species' services.
    void loadRace();
    void fillListTailleInfo();
    void fillRaceInfo(const QString &idRace);
    // `opening`: the services of the loaded breed, a part of the load.
    void fillMultiListSoins(const QString &idEspece, bool opening = false);
    void onSelectTaille(int index);
    void _showMultiSelectSoins();
    void saveRace();
    // What a save that validates shows of its step (messages, the sizes asked again).
    void showSaveStep(RaceModel::SaveStep step);
    // The record loaded (or loaded again): the road is told what it holds.
    void tellRecordLoaded();
    // The form shows the model again (after stored values were written, a record taken).
    void showModel();
    void reviseMessages();
    void showForm();
    void showSizeMenu();

    RaceModel m_model;
    QString _globalLicenceKey;
    UnsavedChangesGuard *m_guard = nullptr;
    EditorLoadView *m_load = nullptr;
    SaveRoad *m_road = nullptr;
    std::unique_ptr<PageSaveView> m_saveView;
    bool m_loadTold = false; // the road was told the record of the present load

    EditorAppBar *m_appBar = nullptr;
    FieldBox *m_fields[RaceModel::kTextFieldCount] = {};
    QCheckBox *m_inactif = nullptr;
    QMenu *m_sizeMenu = nullptr;
    QToolButton *m_soinsButton = nullptr;
    LoadingOverlay *m_overlay = nullptr;
};
