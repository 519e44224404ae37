#pragma once

// The unavailability-slot editor: the slot's kind, its start, its end and a
// note. Opened from the calendar for a stored slot, or from an empty cell's
// menu for a new one at that cell; closes with "saved~" followed by the answer
// of its save, or "cancel".

#include "schedules/caseNaModel.h"
#include "widgets/navigation.h"

#include <memory>

class EditorLoadView;
class LoadingOverlay;
class PageSaveView;
class SaveRoad;
class QPlainTextEdit;
class EditorAppBar;
class ScheduleField;
class UnsavedChangesGuard;

class CaseNaPage : public Page
{
    Q_OBJECT
public:
    // The slot ("0" for a new one), its groomer, the account key and the start
    // of a new slot (the tapped cell).
    CaseNaPage(const QString &idCaseHoraire, const QString &idToiletteur, const QString &accountKey,
               const QDateTime &start, QWidget *parent = nullptr);
    ~CaseNaPage() override;

    const CaseNaModel &model() const { return m_model; }
    SaveRoad *saveRoad() const { return m_road; }
    EditorAppBar *appBar() const { return m_appBar; }
    ScheduleField *typeField() const { return m_typeField; }
    ScheduleField *startField() const { return m_startField; }
    ScheduleField *endField() const { return m_endField; }
    QPlainTextEdit *noteEdit() const { return m_note; }
    LoadingOverlay *overlay() const { return m_overlay; }

    // The app bar's save and "ENREGISTRER" of the leave question: the save road.
    void saveFiche();
    // The back arrow and the system back action.
    void onLeavePage();

Q_SIGNALS:
    // The opening loads are done (types, and the stored slot).
    void loaded();

private:
    void getData_fillListTypeCase();
    void fillInfoCaseNA();
    void onSelectTypeCase(int position);
    void showPickerStart();
    void showPickerEnd();
    void showModel();
    // The messages of the last save's checks under their fields.
    void showSaveChecks();
    void reviseErrors();
    void setLoading(bool loading);

    CaseNaModel m_model;
    SaveRoad *m_road = nullptr;
    std::unique_ptr<PageSaveView> m_saveView;
    UnsavedChangesGuard *m_guard = nullptr;
    EditorLoadView *m_load = nullptr;
    EditorAppBar *m_appBar = nullptr;
    ScheduleField *m_typeField = nullptr;
    ScheduleField *m_startField = nullptr;
    ScheduleField *m_endField = nullptr;
    QPlainTextEdit *m_note = nullptr;
    LoadingOverlay *m_overlay = nullptr;
    bool m_showing = false;
};
