#pragma once

// What the scripts that write the calendar's slots share: reading the times and
// days they are sent, finding the groomer they name, and adding, copying,
// moving and removing slots of one groomer's day. Every statement binds its
// values; the only names put into SQL text are the table's own columns.

#include "standinServer.h"
#include "standinStore.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace SlotWrites {

// A time or a duration in decimal hours as the client sends it ("14.5000",
// "8.5", "17.0", "0"), or nothing for anything else (a comma, a blank, a sign,
// an exponent, no digit).
std::optional<double> hoursField(const QString &text);

// Decimal hours as the slots store them, the shortest text that reads back the
// same ("8.5", "17", "10.333333333333334").
QString hoursText(double hours);

struct Groomer
{
    QString id;
    QString prenom;
    QString nom;
    QString code;
};

// The account's groomer of this id ("1001", "Tous", is no groomer), or nothing.
std::optional<Groomer> groomerOf(const StandinStore &store, qint64 account, const QString &id);

// The ids of a ";"-separated list ("12;13;"); nothing when a piece is not a
// positive whole number or the list names no id.
std::optional<QList<qint64>> idList(const QString &text);

// Pastes the account's slots `ids` at the day, the start and the groomer of the
// request ("dateJour", "hreDebut", "idToiletteur"), each keeping its length:
// copies make new slots (an appointment copy is a new booking: status "1", no
// receipt, its extra care copied), a move changes the slots themselves.
// `appointments` says which family the script handles: appointments ("1") or
// the other slots. Answers "succes", or a text without it that says why.
StandinResponse pasteSlots(const StandinRequest &request, StandinStore &store, const QList<qint64> &ids,
                           bool appointments, bool move);

// How a slot of a kind shows: its name, its colour and the colour's name.
struct SlotLook
{
    QString name;
    QString colour;
    QString colourName;
};
SlotLook slotLook(const StandinStore &store, qint64 account, const QString &kind);

// The values of kPlaceAssignments: the day, the times and the groomer of a slot.
QVariantList placeValues(const QDate &day, double start, double end, const Groomer &groomer);
extern const QString kPlaceAssignments;

// Adds a slot of `kind` to the groomer's day; returns its id, 0 on failure.
qint64 insertSlot(StandinStore &store, qint64 account, const QString &kind, const QDate &day,
                  const Groomer &groomer, double start, double end, const QString &note);

// Removes the groomer's slots of these kinds on that day.
bool deleteSlots(StandinStore &store, qint64 account, const QString &groomerId, const QDate &day,
                 const QStringList &kinds);

// The salon's opening and closing hours in decimal hours (09:00 and 18:00 when
// the parameters hold none that can be read).
std::pair<double, double> salonHours(const StandinStore &store, qint64 account);

// Creates ("idCaseHoraire" "0" or "") or changes one slot that is not an
// appointment from "dateJour", "hreDebut", "hreFin", "typeCaseHoraire",
// "idToiletteur" and "noteRDV"; answers "succes~" with the slot's id, day,
// start, end and groomer (the slot editor's saves).
StandinResponse updateSlot(const StandinRequest &request, StandinStore &store);

} // namespace SlotWrites
