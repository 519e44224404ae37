#pragma once

// The template application: applies a weekly schedule template to one groomer
// for every day of a range of dates, or removes that groomer's grey slots of
// the range. Closes with "saved" after either, with no value by its back arrow.

#include "records/paramAppInfo.h"
#include "schedules/horaireModel.h"
#include "widgets/navigation.h"

#include <memory>

class LoadingOverlay;
class EditorLoadView;
class LoadFailedBanner;
class PageSaveView;
class SaveRoad;
class EditorAppBar;
class ScheduleField;

class HorairePage : public Page
{
    Q_OBJECT
public:
    // `employeeId`: the id of the groomer named `employeeName`, which tells apart
    // two groomers of one name.
    HorairePage(const QString &accountKey, const QStringList &employeeIds, const QStringList &employeeNames,
                const QString &employeeName, const QDateTime &date, const ParamAppInfo &params,
                const QString &employeeId = QString(), QWidget *parent = nullptr);
    ~HorairePage() override;

    const HoraireModel &model() const { return m_model; }
    SaveRoad *saveRoad() const { return m_road; }
    EditorAppBar *appBar() const { return m_appBar; }
    ScheduleField *templateField() const { return m_template; }
    ScheduleField *groomerField() const { return m_groomer; }
    ScheduleField *startField() const { return m_start; }
    ScheduleField *endField() const { return m_end; }
    LoadingOverlay *overlay() const { return m_overlay; }
    LoadFailedBanner *loadFailedBanner() const;

    void save();

Q_SIGNALS:
    void templatesLoaded();

private:
    void fillListModele();
    void onSelectModele(int position);
    void onSelectToiletteur(int position);
    void showPickerDateDeb();
    void showPickerDateFin();
    void showModel();
    // The messages of the last save's checks under their fields.
    void showSaveChecks();

    HoraireModel m_model;
    SaveRoad *m_road = nullptr;
    std::unique_ptr<PageSaveView> m_saveView;
    EditorAppBar *m_appBar = nullptr;
    ScheduleField *m_template = nullptr;
    ScheduleField *m_groomer = nullptr;
    ScheduleField *m_start = nullptr;
    ScheduleField *m_end = nullptr;
    LoadingOverlay *m_overlay = nullptr;
    EditorLoadView *m_load = nullptr;
};
