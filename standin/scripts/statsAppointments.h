#pragma once

#include "standinServer.h"
#include "standinStore.h"

#include <QJsonArray>

// The appointments of the account from "dateDebut" to "dateFin" (both included) of
// the groomer "idToiletteur" ("1001": every groomer), cancelled ones left out, by day,
// groomer and start time. Dates that are not service dates give none.
QJsonArray statsAppointments(const StandinStore &store, const StandinRequest &request);
