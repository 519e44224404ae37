#pragma once

#include "standinStore.h"

#include <QDate>
#include <QStringList>
#include <QStringView>

#include <span>

// The demo salon's fixed values, for the README and the tests of both sides.
namespace DemoSalon {
inline constexpr auto kCourriel = "demo@vostrel.test";
inline constexpr auto kNomSalon = "Toilettage Pattes de velours";
inline constexpr auto kAdminPassword = "velours2024";
inline constexpr auto kIdKey = "pdv-idkey-5c1e";
inline constexpr auto kToken = "pdv-token-93ab";
inline constexpr int kUnpaidInvoices = 2;
// The stored queries of the export screen: the sales by care service (groomer and
// dates), the clients of a town (one free field, "Ville").
inline constexpr auto kStoredQueryServices = "Ventes par service";
inline constexpr auto kStoredQueryTown = "Clients d'une ville";
// The salon is drawn from this seed, so a given day always gives the same salon.
inline constexpr quint32 kRandomSeed = 20240915;
// Days of appointments on each side of the seeding day.
inline constexpr int kDaysBack = 182;
inline constexpr int kDaysAhead = 183;

// The look of the calendar's slots other than appointments (unavailability,
// notes, slots offered on the web), as the salon has them.
struct SlotKindLook
{
    const char *code;
    const char *name;
    const char *colour;
    const char *colourName;
};
std::span<const SlotKindLook> slotKindLooks();
// The look of a kind, or null for a kind the salon has none for.
const SlotKindLook *slotKindLook(QStringView code);
// The addresses of the demo salon: its own, its suppliers', its clients'. The
// stand-in's maps services know them.
QStringList demoAddresses();
} // namespace DemoSalon

// Fills the demo salon (parameters, statuses, groomers, catalogue, clients and
// animals, waiting list, expenses, schedule templates, invoices and a year of
// calendar slots around `today`) for one account, and makes its first groomer
// the account's session groomer. Runs inside the caller's transaction.
bool seedDemoSalon(StandinStore &store, qint64 accountId, const QDate &today, QString *error = nullptr);
