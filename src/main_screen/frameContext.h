#pragma once

#include "calendar/mainScreenContext.h"

#include <QPoint>

// What the main screen's own parts (the frame and the side lists) ask of the
// screen beyond the calendar's calls: the steps of the other parts that the
// frame's controls start, and the screen's own. The screen implements it and
// passes each call to the part that owns it.
class FrameContext : public MainScreenContext
{
public:
    // ---- The side lists ----
    virtual QWidget *getSectionBody(int section) = 0;
    virtual void onSideListSearchChanged() = 0;
    virtual void refreshSideList() = 0;

    // ---- The calendar's navigation ----
    virtual void gotoPreviousCalendar() = 0;
    virtual void gotoNextCalendar() = 0;
    virtual void showJumpToDatePicker() = 0;
    virtual void showMultiSelectToiletteur() = 0;
    // The view of the calendar section changed.
    virtual void onCalendarViewChanged() = 0;
    // Where the pointer went down over the calendar (where its menus open).
    virtual void onTapPosition(const QPoint &globalPosition) = 0;

    // ---- The client picker ----
    virtual void openListClientPage(const QString &title) = 0;
    // The client chosen for the next appointment is forgotten, its bar dismissed.
    virtual void dismissBarAnimalClient() = 0;

    // ---- The app bar ----
    // The search text of a list section (1 clients, 2 breeds) becomes the text of
    // its search field.
    virtual void takeSearchFieldText(int section) = 0;

    // ---- The reference data ----
    virtual void getNbFactureNonPaye(const QString &idkey, const QString &token) = 0;
    virtual void getLatestVersion() = 0;
    virtual void getParamApp() = 0;
    virtual void getStatut() = 0;

    // ---- The screen ----
    // What the screen shows instead of its data when the service could not be
    // reached, else that the salon's parameters could not be loaded (empty when
    // all came).
    virtual QString unreachableMessage() const = 0;
    // The refresh button while the session or the groomers could not be loaded.
    virtual void onRefreshPressed() = 0;
    virtual void logout() = 0;
};
