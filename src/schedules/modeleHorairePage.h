#pragma once

// The weekly schedule template editor: a description, the groomer, and per
// weekday (Sunday first) the opening and closing times and the day off. Closes
// with "saved" after a save, with no value by its back arrow and the back action
// (they ask nothing). The program's ways out ask it, as they ask every editor,
// when the user changed the form: "ENREGISTRER" runs its save.

#include "schedules/modeleHoraireModel.h"
#include "widgets/navigation.h"

#include <array>
#include <memory>

class EditorLoadView;
class LoadFailedBanner;
class LoadingOverlay;
class PageSaveView;
class QCheckBox;
class SaveRoad;
class QLineEdit;
class EditorAppBar;
class ScheduleField;
class UnsavedChangesGuard;

class ModeleHorairePage : public Page
{
    Q_OBJECT
public:
    // `employeeId`: the groomer the screen opens with, by its id (two groomers
    // may share a name); `employeeName` only shows it.
    ModeleHorairePage(const QString &accountKey, const QStringList &employeeIds, const QStringList &employeeNames,
                      const QString &employeeName, const QString &idModeleHoraire, const ParamAppInfo &params,
                      const QString &employeeId = QString(), QWidget *parent = nullptr);
    ~ModeleHorairePage() override;

    const ModeleHoraireModel &model() const { return m_model; }
    SaveRoad *saveRoad() const { return m_road; }
    EditorAppBar *appBar() const { return m_appBar; }
    QLineEdit *descriptionEdit() const { return m_description; }
    ScheduleField *groomerField() const { return m_groomer; }
    ScheduleField *openingField(int day) const { return m_opening[day]; }
    ScheduleField *closingField(int day) const { return m_closing[day]; }
    QCheckBox *dayOffBox(int day) const { return m_dayOff[day]; }
    LoadingOverlay *overlay() const { return m_overlay; }
    LoadFailedBanner *loadFailedBanner() const;
    UnsavedChangesGuard *guard() const { return m_guard; }

    // The app bar's save and "ENREGISTRER" of a way out: the save road.
    void save();

Q_SIGNALS:
    // The loads of a stored template are done (or have failed).
    void loaded();

private:
    void fillModeleHoraireInfo();
    void getModeleHoraireItem(const FormFields &form);
    void onSelectToiletteur(int position);
    void showModel();
    void finishLoading();

    ModeleHoraireModel m_model;
    SaveRoad *m_road = nullptr;
    std::unique_ptr<PageSaveView> m_saveView;
    UnsavedChangesGuard *m_guard = nullptr;
    EditorAppBar *m_appBar = nullptr;
    QLineEdit *m_description = nullptr;
    ScheduleField *m_groomer = nullptr;
    std::array<ScheduleField *, ModeleHoraireModel::kDays> m_opening{};
    std::array<ScheduleField *, ModeleHoraireModel::kDays> m_closing{};
    std::array<QCheckBox *, ModeleHoraireModel::kDays> m_dayOff{};
    LoadingOverlay *m_overlay = nullptr;
    EditorLoadView *m_load = nullptr;
    bool m_showing = false;
};
