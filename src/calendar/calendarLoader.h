#pragma once

#include "calendar/calendarLoadingData.h"
#include "calendar/mainScreenContext.h"

#include <memory>
#include <optional>

class QThreadPool;
struct CalendarEntryRules;
struct ServiceAnswer;

// The calendar's loads: the groomer shown and its parameters, the full loads in
// passes, the conversion of their answers into entries (with groups), and the
// partial refresh of the days a change touched. Writes the entry lists
// (calendarEntryListSingle, calendarEntryListPerEmployee), calendarLoadFlags,
// selectedEmployee, the hours and window (calendarStartHour, calendarEndHour,
// calendarInterval, loadWindowStart, cellHeight and savedCellHeight when the
// mode changes), and the view a phone falls back to in all-groomers mode.
//
// The answers of a full load are read and converted on a worker thread, from
// copies (the answer, and the conversion rules as they stood when the request
// left); the interface thread only puts the finished entries in place, and
// drops them when a newer load replaced theirs or the screen is gone.
class CalendarLoader : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    // The groomer shown, its parameters and the loads. A groomer is chosen by
    // its id (the groomer menu) or by a text (the stored choice, "Tous"): its
    // label, else its first name.
    void onSelectToiletteuseId(const QString &id);
    void setCalendarParam(bool allEmployees);
    void getData_fillCaseHoraire(const QString &date, const QString &idToiletteur);
    void calendarReload();
    // The reload after a change of view: while a load of its kind runs, it
    // waits for that load's end.
    void calendarReloadForView();
    // From now on, a move of the calendar controller (a jump to a date, the
    // previous or next period) to days its last load did not ask for reloads
    // as a change of view does: no calendar shows a day it has not loaded as
    // empty.
    void followShownDays();
    // Turns an answer's records into the calendar's entries: replacing them all
    // (newList) or adding to them. Records that cannot be shown are left out.
    void fillCalendarFromListCaseHoraire(QList<CaseHoraire> records, bool newList = true);
    // Puts converted entries in place, replacing them all (newList) or adding
    // to them, with what the load left out counted.
    void applyCalendarConversion(CalendarConversion conversion, bool newList);
    // A partial refresh of one groomer's days (the shown groomer, or when all
    // groomers are shown the column of `column`, by default cellEmployeeId), and
    // of the two days and groomers a change left and reached. idCaseHoraire
    // names the changed record. An action whose answer comes later names its
    // column, which a long press meanwhile may have moved cellEmployeeId from.
    void smartRefreshCalendarByDateInterval(const QString &idCaseHoraire, const QString &dateDebut,
                                            const QString &dateFin,
                                            const std::optional<QString> &column = std::nullopt);
    void smartRefreshCalendarByDateDistinct(const QString &idCaseHoraire, const QString &oldDate,
                                            const QString &newDate, const QString &idToiletteur,
                                            const std::optional<QString> &column = std::nullopt);
    // What the conversion of records depends on, as the state stands.
    CalendarEntryRules calendarEntryRules() const;
    // The loading overlay on or off, then a redraw.
    void setCalendarOverlay(bool on, bool redraw = true);
    // Writes of the loader's fields that other parts ask for through the context,
    // and the screen's own: the error look of the refresh button, a load given up.
    void setLoadWindowStart(const QDateTime &start);
    void setSelectedEmployee(const QString &name, const QString &id);
    void resetGroomerEntries();
    void setLoadError(bool on);
    void clearLoading();

    // The statuses answered (loaded: a list that is not empty): groups drawn
    // without their colours meanwhile take them from their own appointments
    // (nothing is asked again), or are said to have none.
    void onStatusesAnswered(bool loaded);

    // Where the answers are read and converted: the workers' pool unless
    // another is set (a test holds its conversions there).
    void setConversionPool(QThreadPool *pool) { m_pool = pool; }
    // How many answers are being read and converted off the interface thread.
    int conversionsRunning() const { return m_conversions; }

private:
    CalendarLoadingData &calendarLoading();
    void runCalendarPass(quint64 generation, int pass);
    void onCalendarPassAnswer(quint64 generation, int pass, const ServiceAnswer &answer,
                              const std::shared_ptr<const CalendarEntryRules> &rules);
    void onCalendarPassConverted(quint64 generation, int pass, const QString &failure,
                                 std::optional<CalendarConversion> conversion,
                                 const std::shared_ptr<CalendarPreparedLists> &prepared);
    void applyCalendarConversion(CalendarConversion conversion, bool newList, CalendarPreparedLists *prepared);
    // The one change of the entry lists by a conversion: the prepared lists
    // swapped in when they are still right, else the conversion's entries put
    // in place.
    void changeEntryLists(CalendarConversion &conversion, bool newList, CalendarPreparedLists *prepared);
    // The lists change otherwise than by prepared lists: the calendars index them.
    void dropDayIndexes();
    void endCalendarLoad(quint64 generation);
    void loadShownDaysIfMissing();
    CalendarViewType shownView() const;
    // The entries in place take the texts of the view shown.
    void retextForView();
    // Records an answer held that could not be shown: the message, and the
    // refresh button in its error look.
    void reportLeftOut(int count, const QString &firstId, const QString &reason);
    // Groups drawn in the fallback colour: made again once the statuses come,
    // or said.
    void noteUncolouredGroups(const CalendarConversion &conversion);
    // The group entries in place take the colours of the statuses now loaded.
    void recolourGroups();
    void runCalendarRefresh(const QString &idCaseHoraire, const QList<CalendarRefreshSpan> &asked);
    void continueCalendarRefresh(const std::shared_ptr<CalendarRefreshJob> &job);
    void finishCalendarRefresh(const std::shared_ptr<CalendarRefreshJob> &job);
    void applyCalendarRefreshPatch(const CalendarRefreshPatch &patch);

    CalendarLoadingData m_loading;
    bool m_reloadAfterLoad = false; // a reload asked while a load of its kind ran
    // The passes of the newest full load of the calendar section (none after a
    // load of the reminders), and the first day its account may ask for.
    QList<CalendarLoadPass> m_shownDaysAsked;
    std::optional<QDate> m_earliestAsked;
    QThreadPool *m_pool = nullptr;
    int m_conversions = 0;
    bool m_regroupOnStatuses = false;   // groups wait for the statuses
    bool m_statusesFailed = false;      // the statuses could not be loaded
    bool m_sayUncolouredGroups = false; // the running load says it at its end
};
