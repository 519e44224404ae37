// The mileage extraction: the rows and trips of the appointments, the measuring of
// the trips one after the other, the file and the list of problem addresses.
#include "expenses_exports/mileage.h"

#include <QHash>
#include "distanceOutcomes.h"

#include <QTest>

namespace {

const QString kHome = QStringLiteral("Salon");

// Builds an appointment whose groomer last name, client last name and animal are fixed as
// "Bélanger", "Côté" and "Rex". Expected CSV rows and problem names such as "A Côté" therefore
// depend only on the client's first name. Passing QString() as the address gives a client an empty
// address.
CaseHoraire appointment(const QString &date, const QString &client, const QString &address,
                        const QString &groomer = QStringLiteral("Julie"))
{
    CaseHoraire a;
    a.prenomToiletteur = groomer;
    a.nomToiletteur = QStringLiteral("Bélanger");
    a.dateJour = date;
    a.prenomClient = client;
    a.nomClient = QStringLiteral("Côté");
    a.nomAnimal = QStringLiteral("Rex");
    a.adresseDep = address;
    return a;
}

// An appointment of the all-groomers answer: its groomer's id and its start.
CaseHoraire booked(const QString &date, const QString &start, const QString &groomerId, const QString &groomer,
                   const QString &client)
{
    // The address is the client's name in lower case, so client "A" is reached by the trip "Salon
    // -> a". This keeps the expected trips readable in the groomer tables below.
    CaseHoraire a = appointment(date, client, client.toLower(), groomer);
    a.idToiletteur = groomerId;
    a.hreDebut = start;
    return a;
}

// Turns a row into "client@date/groomer", with an absent field as empty text. A drive-home row
// reads like "Retour@2024-03-05/Julie".
QString describe(const CaseHoraire &row)
{
    return row.prenomClient.value_or(QString()) + QLatin1Char('@') + row.dateJour.value_or(QString())
        + QLatin1Char('/') + row.prenomToiletteur.value_or(QString());
}

// The service's resolved addresses are the asked ones with ", QC" appended. This is why the
// expected CSV shows "Salon, QC" and "a, QC" in its Départ and Destination columns rather than the
// raw text.
DistanceMatrixInfo answerFor(const QString &origin, const QString &destination)
{
    DistanceMatrixInfo info;
    info.originAddresses = {origin + QStringLiteral(", QC")};
    info.destinationAddresses = {destination + QStringLiteral(", QC")};
    return info;
}

// A maps service that knows the distance between two addresses, and which
// addresses it cannot find or may not use; it answers at once or when told.
struct FakeMaps
{
    // The key is the origin and destination joined by '|', as in "Salon|a". A trip that is absent
    // from the table measures 1.5 km.
    QHash<QString, double> km; // "origin|destination"
    QStringList unknown;       // not found
    QStringList unusable;      // an invalid request (the empty address among them)
    QStringList vague;         // "NOT_FOUND" without saying which address
    // The zero-based index of the one request answered with a default DistanceMatrixOutcome.
    // Request indices start at 0, so -1 matches none.
    int failAtRequest = -1;
    // When set, answers are queued in pending instead of being given inside the request. A test
    // can then see how many requests are out at once.
    bool deferred = false;

    // Every request in the order it was made, as "origin -> destination". A request's index is its
    // position here.
    QStringList asked;
    QList<std::function<void()>> pending;

    // The returned requester captures this object, so the FakeMaps must outlive any run using it.
    // The request is logged in asked before its answer is built, so deferred requests get their
    // index at the time they are asked.
    DistanceRequester requester()
    {
        return [this](const QString &origin, const QString &destination,
                      std::function<void(const DistanceMatrixOutcome &)> done) {
            asked.append(origin + QStringLiteral(" -> ") + destination);
            const int index = int(asked.size()) - 1;
            auto answer = [this, origin, destination, done, index] {
                // The cases are checked in a fixed order: the forced failure, then not found, then
                // invalid, then vague, then a measured distance. An address listed both as unknown
                // and unusable is reported as not found only.
                if (index == failAtRequest) {
                    done(DistanceMatrixOutcome());
                    return;
                }
                // Starting from the rejected outcome means the vague branch ends with no distance
                // and no address flag set.
                DistanceMatrixOutcome outcome = rejectedOutcome();
                if (unknown.contains(origin) || unknown.contains(destination)) {
                    outcome.originNotFound = unknown.contains(origin);
                    outcome.destinationNotFound = unknown.contains(destination);
                } else if (unusable.contains(origin) || unusable.contains(destination)) {
                    outcome.originInvalid = unusable.contains(origin);
                    outcome.destinationInvalid = unusable.contains(destination);
                } else if (vague.contains(destination)) {
                    // neither probe text: no distance, no address named
                } else {
                    // The outcome carries the ", QC" addresses from answerFor and the distance
                    // from km, or 1.5 when the trip is not in the table.
                    outcome = distanceOutcome(answerFor(origin, destination),
                                                        km.value(origin + QLatin1Char('|') + destination, 1.5));
                }
                done(outcome);
            };
            if (deferred)
                pending.append(answer);
            else
                answer();
        };
    }
};

// Builds the legs from kHome, starts the run without a progress callback, and for deferred maps
// hands out queued answers one at a time until the result arrives. With immediate answers the
// whole run ends inside start and the loop never turns. If it never ends, a default MileageResult
// comes back after a warning.
MileageResult run(const QList<CaseHoraire> &appointments, FakeMaps &maps)
{
    MileageResult result;
    bool finished = false;
    MileageRun mileage(mileageLegs(appointments, kHome), maps.requester());
    mileage.start({}, [&](const MileageResult &r) {
        result = r;
        finished = true;
    });
    while (!finished && !maps.pending.isEmpty())
        maps.pending.takeFirst()();
    if (!finished)
        qWarning("the run did not end");
    return result;
}

} // namespace

// Each *_data slot feeds the slot of the same name. groomerDays has no body of its own and reuses
// legs on its rows.
class TestMileage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void legs_data();
    void legs();
    void groomerDays_data();
    void groomerDays();
    void fileOfMeasuredTrips();
    void noAppointmentGivesHeaderAndZeroTotal();
    void problems_data();
    void problems();
    void problemEntriesAreComparedWhole();
    void failedRequestEndsTheRun();
    void eachRequestWaitsForTheAnswerBefore();
    void vagueNotFoundNamesItsOwnRow();
};

// Each row gives the appointments, the expected rows as written by describe, and the expected
// trips. The drive home is an extra row named "Retour" that carries the date and groomer of the
// day it closes.
void TestMileage::legs_data()
{
    QTest::addColumn<QList<CaseHoraire>>("appointments");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("trips");

    const QString d1 = QStringLiteral("2024-03-05");
    const QString d2 = QStringLiteral("2024-03-06");
    QTest::newRow("one appointment")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QStringLiteral("a"))}
        << QStringList{QStringLiteral("A@2024-03-05/Julie"), QStringLiteral("Retour@2024-03-05/Julie")}
        << QStringList{QStringLiteral("Salon -> a"), QStringLiteral("a -> Salon")};
    QTest::newRow("two on one day")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QStringLiteral("a")),
                              appointment(d1, QStringLiteral("B"), QStringLiteral("b"))}
        << QStringList{QStringLiteral("A@2024-03-05/Julie"), QStringLiteral("B@2024-03-05/Julie"),
                       QStringLiteral("Retour@2024-03-05/Julie")}
        << QStringList{QStringLiteral("Salon -> a"), QStringLiteral("a -> b"), QStringLiteral("b -> Salon")};
    // The drive home of the first day carries that day's groomer, not the next day's.
    QTest::newRow("two days")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QStringLiteral("a")),
                              appointment(d2, QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("Marc"))}
        << QStringList{QStringLiteral("A@2024-03-05/Julie"), QStringLiteral("Retour@2024-03-05/Julie"),
                       QStringLiteral("B@2024-03-06/Marc"), QStringLiteral("Retour@2024-03-06/Marc")}
        << QStringList{QStringLiteral("Salon -> a"), QStringLiteral("a -> Salon"), QStringLiteral("Salon -> b"),
                       QStringLiteral("b -> Salon")};
    // No appointments give no rows and no trips, not even a drive home.
    QTest::newRow("none") << QList<CaseHoraire>{} << QStringList{} << QStringList{};
}

// legs.rows, legs.origins and legs.destinations are read with one index, so this assumes all three
// have the same length. The k-th trip is written as "origin -> destination".
void TestMileage::legs()
{
    QFETCH(QList<CaseHoraire>, appointments);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, trips);
    const MileageLegs legs = mileageLegs(appointments, kHome);
    QStringList gotRows, gotTrips;
    for (qsizetype k = 0; k < legs.rows.size(); ++k) {
        gotRows << describe(legs.rows[k]);
        gotTrips << legs.origins[k] + QStringLiteral(" -> ") + legs.destinations[k];
    }
    QCOMPARE(gotRows, rows);
    QCOMPARE(gotTrips, trips);
    for (const CaseHoraire &row : legs.rows) {
        if (row.prenomClient == QStringLiteral("Retour")) {
            // Comparing with an optional holding an empty QString requires the field to be present
            // but empty, not std::nullopt.
            QCOMPARE(row.nomClient, std::optional<QString>(QString()));
            QCOMPARE(row.adresseDep, std::optional<QString>(QString()));
        }
    }
}

// With "Tous" the answer holds every groomer's appointments of a date: each
// groomer's day is a chain of its own, the groomers in the order of their first
// appointment, each leg's row where it ends.
void TestMileage::groomerDays_data()
{
    QTest::addColumn<QList<CaseHoraire>>("appointments");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("trips");

    const QString d1 = QStringLiteral("2024-03-05");
    const QString d2 = QStringLiteral("2024-03-06");
    const QString sophie = QStringLiteral("Sophie");
    const QString melanie = QString::fromUtf8("Mélanie");
    const QString julien = QStringLiteral("Julien");
    // Converts UTF-8 literals so that accented names such as "Mélanie" compare equal to the
    // fetched rows.
    auto s = [](const char *text) { return QString::fromUtf8(text); };

    // Sophie drives A and B, Mélanie C and D: two chains, Sophie's first.
    const QStringList twoRows{s("A@2024-03-05/Sophie"), s("B@2024-03-05/Sophie"), s("Retour@2024-03-05/Sophie"),
                              s("C@2024-03-05/Mélanie"), s("D@2024-03-05/Mélanie"), s("Retour@2024-03-05/Mélanie")};
    const QStringList twoTrips{s("Salon -> a"), s("a -> b"), s("b -> Salon"),
                               s("Salon -> c"), s("c -> d"), s("d -> Salon")};
    // As the service gives them: by date, groomer, start.
    QTest::newRow("two groomers, one day")
        << QList<CaseHoraire>{booked(d1, "9", "1", sophie, "A"), booked(d1, "11", "1", sophie, "B"),
                              booked(d1, "10", "2", melanie, "C"), booked(d1, "13.5", "2", melanie, "D")}
        << twoRows << twoTrips;
    // The same day in the order of the start times: the chains do not mix.
    QTest::newRow("two groomers, answers interleaved")
        << QList<CaseHoraire>{booked(d1, "9", "1", sophie, "A"), booked(d1, "10", "2", melanie, "C"),
                              booked(d1, "11", "1", sophie, "B"), booked(d1, "13.5", "2", melanie, "D")}
        << twoRows << twoTrips;
    // The groomer whose first appointment comes first drives first, whatever
    // the order of the ids.
    QTest::newRow("three groomers, by their first appointment")
        << QList<CaseHoraire>{booked(d1, "10", "1", sophie, "A"), booked(d1, "14", "1", sophie, "B"),
                              booked(d1, "8.5", "2", melanie, "C"), booked(d1, "12", "3", julien, "E"),
                              booked(d1, "15", "3", julien, "F")}
        << QStringList{s("C@2024-03-05/Mélanie"), s("Retour@2024-03-05/Mélanie"), s("A@2024-03-05/Sophie"),
                       s("B@2024-03-05/Sophie"), s("Retour@2024-03-05/Sophie"), s("E@2024-03-05/Julien"),
                       s("F@2024-03-05/Julien"), s("Retour@2024-03-05/Julien")}
        << QStringList{s("Salon -> c"), s("c -> Salon"), s("Salon -> a"), s("a -> b"), s("b -> Salon"),
                       s("Salon -> e"), s("e -> f"), s("f -> Salon")};
    // On the first date the chains follow the first start times 9, 9.5 and 10: Sophie, Mélanie,
    // Julien. On the second date Sophie (8) comes before Julien (11), and Mélanie gets no chain
    // because she has no appointment that day. All the first date's chains come before the
    // second's.
    QTest::newRow("three groomers, two days")
        << QList<CaseHoraire>{booked(d1, "9", "1", sophie, "A"), booked(d1, "9.5", "2", melanie, "C"),
                              booked(d1, "10", "3", julien, "E"), booked(d2, "8", "1", sophie, "B"),
                              booked(d2, "13", "1", sophie, "G"), booked(d2, "11", "3", julien, "F")}
        << QStringList{s("A@2024-03-05/Sophie"), s("Retour@2024-03-05/Sophie"), s("C@2024-03-05/Mélanie"),
                       s("Retour@2024-03-05/Mélanie"), s("E@2024-03-05/Julien"), s("Retour@2024-03-05/Julien"),
                       s("B@2024-03-06/Sophie"), s("G@2024-03-06/Sophie"), s("Retour@2024-03-06/Sophie"),
                       s("F@2024-03-06/Julien"), s("Retour@2024-03-06/Julien")}
        << QStringList{s("Salon -> a"), s("a -> Salon"), s("Salon -> c"), s("c -> Salon"), s("Salon -> e"),
                       s("e -> Salon"), s("Salon -> b"), s("b -> g"), s("g -> Salon"), s("Salon -> f"),
                       s("f -> Salon")};
    // Two groomers of one first name are two drivers: they are told by their ids.
    QTest::newRow("two groomers of one name")
        << QList<CaseHoraire>{booked(d1, "9", "1", sophie, "A"), booked(d1, "10", "4", sophie, "C"),
                              booked(d1, "11", "1", sophie, "B")}
        << QStringList{s("A@2024-03-05/Sophie"), s("B@2024-03-05/Sophie"), s("Retour@2024-03-05/Sophie"),
                       s("C@2024-03-05/Sophie"), s("Retour@2024-03-05/Sophie")}
        << QStringList{s("Salon -> a"), s("a -> b"), s("b -> Salon"), s("Salon -> c"), s("c -> Salon")};
    // One groomer's answer: the day as before, in the order of the answer.
    QTest::newRow("one groomer")
        << QList<CaseHoraire>{booked(d1, "11", "1", sophie, "A"), booked(d1, "9", "1", sophie, "B"),
                              booked(d2, "9", "1", sophie, "C")}
        << QStringList{s("A@2024-03-05/Sophie"), s("B@2024-03-05/Sophie"), s("Retour@2024-03-05/Sophie"),
                       s("C@2024-03-06/Sophie"), s("Retour@2024-03-06/Sophie")}
        << QStringList{s("Salon -> a"), s("a -> b"), s("b -> Salon"), s("Salon -> c"), s("c -> Salon")};
}

// QFETCH in legs reads the data row of the test function that is running, which here is a row of
// groomerDays_data. The same checks therefore run on these rows.
void TestMileage::groomerDays()
{
    legs();
}

// 12.345 + 5.0 + 0.001 = 17.346, which the total line shows as 17.35. Each row's KM is shown as
// "12.345", "5.0" and "0.001". The drive-home row's client is "Retour " with a trailing space and
// an empty animal. Its Départ and Destination are the resolved ", QC" addresses.
void TestMileage::fileOfMeasuredTrips()
{
    FakeMaps maps;
    maps.km[QStringLiteral("Salon|a")] = 12.345;
    maps.km[QStringLiteral("a|b")] = 5.0;
    maps.km[QStringLiteral("b|Salon")] = 0.001;
    const MileageResult result = run({appointment(QStringLiteral("2024-03-05"), QStringLiteral("Hélène"), QStringLiteral("a")),
                                      appointment(QStringLiteral("2024-03-05"), QStringLiteral("Guy"), QStringLiteral("b"))},
                                     maps);
    QCOMPARE(result.kind, MileageResult::Kind::File);
    QCOMPARE(result.csv, QStringLiteral("TOILETTEUR;DATE;CLIENT;ANIMAL;Départ;Destination;KM\n"
                                        "Julie Bélanger;2024-03-05;Hélène Côté;Rex;Salon, QC;a, QC;12.345\n"
                                        "Julie Bélanger;2024-03-05;Guy Côté;Rex;a, QC;b, QC;5.0\n"
                                        "Julie Bélanger;2024-03-05;Retour ;;b, QC;Salon, QC;0.001\n"
                                        ";;;;;TOTAL KM:;17.35"));
}

// With no legs the run makes no request and still ends with a File result: the header followed by
// a total of 0.00.
void TestMileage::noAppointmentGivesHeaderAndZeroTotal()
{
    FakeMaps maps;
    const MileageResult result = run({}, maps);
    QCOMPARE(result.kind, MileageResult::Kind::File);
    QCOMPARE(result.csv, QStringLiteral("TOILETTEUR;DATE;CLIENT;ANIMAL;Départ;Destination;KM\n;;;;;TOTAL KM:;0.00"));
    QVERIFY(maps.asked.isEmpty());
}

// alert is the exact expected problems text, with each entry preceded by a newline. unknown and
// unusable are given to FakeMaps as the addresses it cannot find or may not use.
void TestMileage::problems_data()
{
    QTest::addColumn<QList<CaseHoraire>>("appointments");
    QTest::addColumn<QStringList>("unknown");
    QTest::addColumn<QStringList>("unusable");
    QTest::addColumn<QString>("alert");

    const QString d1 = QStringLiteral("2024-03-05");
    const QString d2 = QStringLiteral("2024-03-06");
    // Not found on the trip that reaches it, and again as the origin of the next: once.
    QTest::newRow("client not found")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QStringLiteral("a")),
                              appointment(d1, QStringLiteral("B"), QStringLiteral("b"))}
        << QStringList{QStringLiteral("a")} << QStringList{} << QStringLiteral("\nA Côté");
    // An empty address: invalid on the trip that reaches it and on the one that
    // leaves it, and both name its own client, not the next one.
    QTest::newRow("client with no address")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QString()),
                              appointment(d1, QStringLiteral("B"), QStringLiteral("b"))}
        << QStringList{} << QStringList{QString()} << QStringLiteral("\nA Côté");
    // The only trips are Salon -> "" and "" -> Salon, both invalid. The drive home's invalid
    // origin is still charged to A, so no "Retour " entry appears.
    QTest::newRow("last client with no address")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QString())} << QStringList{}
        << QStringList{QString()} << QStringLiteral("\nA Côté");
    // The trips a -> "" and "" -> g are both invalid because of M's empty address. The second trip
    // ends at G's row, yet M is the one named, so an invalid origin is charged to the row before
    // the trip.
    QTest::newRow("first client with no address, the next one's good")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QStringLiteral("a")),
                              appointment(d1, QStringLiteral("M"), QString()),
                              appointment(d1, QStringLiteral("G"), QStringLiteral("g"))}
        << QStringList{} << QStringList{QString()} << QStringLiteral("\nM Côté");
    // The salon's address unusable: it is named, not the clients it leads to.
    QTest::newRow("home unusable")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QStringLiteral("a")),
                              appointment(d2, QStringLiteral("B"), QStringLiteral("b"))}
        << QStringList{} << QStringList{kHome}
        << QStringLiteral("\nVotre adresse initiale dans les paramètres\nRetour ");
    // The salon's address not found: named from the first trip, and "Retour " once for
    // every drive home.
    QTest::newRow("home not found")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QStringLiteral("a")),
                              appointment(d2, QStringLiteral("B"), QStringLiteral("b"))}
        << QStringList{kHome} << QStringList{}
        << QStringLiteral("\nVotre adresse initiale dans les paramètres\nRetour ");
    // The same client on two days stands once, at the place of the later problem.
    QTest::newRow("same client twice")
        << QList<CaseHoraire>{appointment(d1, QStringLiteral("A"), QStringLiteral("a")),
                              appointment(d1, QStringLiteral("C"), QStringLiteral("c")),
                              appointment(d2, QStringLiteral("A"), QStringLiteral("a"))}
        << QStringList{QStringLiteral("a"), QStringLiteral("c")} << QStringList{}
        << QStringLiteral("\nC Côté\nA Côté");
}

// Problems do not stop the run: the number of requests equals the number of legs. The result is
// AddressProblems whose text must match alert exactly.
void TestMileage::problems()
{
    QFETCH(QList<CaseHoraire>, appointments);
    QFETCH(QStringList, unknown);
    QFETCH(QStringList, unusable);
    QFETCH(QString, alert);
    FakeMaps maps;
    maps.unknown = unknown;
    maps.unusable = unusable;
    const MileageResult result = run(appointments, maps);
    QCOMPARE(result.kind, MileageResult::Kind::AddressProblems);
    QCOMPARE(result.problems, alert);
    // Every trip is measured, whatever happened to those before.
    QCOMPARE(maps.asked.size(), mileageLegs(appointments, kHome).rows.size());
}

// Adding a name that is already present moves it to the end rather than adding a second copy, so
// "Anne Roy" ends up after "Anne Roy-Côté". That "Anne Roy" is a prefix of "Anne Roy-Côté" does
// not make them the same entry.
void TestMileage::problemEntriesAreComparedWhole()
{
    AddressProblems problems;
    problems.add(QStringLiteral("Anne Roy"));
    problems.add(QStringLiteral("Anne Roy-Côté"));
    problems.add(QStringLiteral("Anne Roy"));
    QCOMPARE(problems.text(), QStringLiteral("\nAnne Roy-Côté\nAnne Roy"));
}

// The legs are Salon -> a, a -> b and b -> Salon. Request 0 reports "a" not found and request 1
// fails. The result is Failed rather than AddressProblems, and b -> Salon is never asked.
void TestMileage::failedRequestEndsTheRun()
{
    FakeMaps maps;
    maps.failAtRequest = 1;
    maps.unknown = {QStringLiteral("a")};
    const MileageResult result = run({appointment(QStringLiteral("2024-03-05"), QStringLiteral("A"), QStringLiteral("a")),
                                      appointment(QStringLiteral("2024-03-05"), QStringLiteral("B"), QStringLiteral("b"))},
                                     maps);
    QCOMPARE(result.kind, MileageResult::Kind::Failed);
    QCOMPARE(maps.asked.size(), 2); // the trips after the failed one are not measured
}

// i / 4 runs from 0 to 9, so the 40 appointments fall four per day on 2024-03-01 to 2024-03-10.
// Each day has four client legs and one drive home, giving 10 × 5 = 50 legs.
void TestMileage::eachRequestWaitsForTheAnswerBefore()
{
    FakeMaps maps;
    maps.deferred = true;
    QList<CaseHoraire> appointments;
    for (int i = 0; i < 40; ++i)
        appointments << appointment(QStringLiteral("2024-03-%1").arg(1 + i / 4, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("C%1").arg(i), QStringLiteral("a%1").arg(i));
    MileageRun mileage(mileageLegs(appointments, kHome), maps.requester());
    QList<QPair<int, int>> progress;
    bool finished = false;
    mileage.start([&](int measured, int total) { progress.append({measured, total}); },
                  [&](const MileageResult &) { finished = true; });
    QCOMPARE(mileage.legCount(), 50);
    // A queue of exactly one each time means the next trip is asked only from within the previous
    // answer's callback.
    while (!maps.pending.isEmpty()) {
        QCOMPARE(maps.pending.size(), 1); // one request out at a time
        maps.pending.takeFirst()();
    }
    QVERIFY(finished);
    // Progress is reported once as (0, 50) before any answer and then once after each of the 50
    // answers, which makes 51 calls.
    QCOMPARE(progress.first(), qMakePair(0, 50));
    QCOMPARE(progress.last(), qMakePair(50, 50));
    QCOMPARE(progress.size(), 51);
}

// Only the trip a -> b gets the vague answer, since b -> Salon ends at Salon, which is not in
// vague. A NOT_FOUND that names neither address is charged to B, the row where that trip ends.
void TestMileage::vagueNotFoundNamesItsOwnRow()
{
    FakeMaps maps;
    maps.vague = {QStringLiteral("b")};
    const MileageResult result = run({appointment(QStringLiteral("2024-03-05"), QStringLiteral("A"), QStringLiteral("a")),
                                      appointment(QStringLiteral("2024-03-05"), QStringLiteral("B"), QStringLiteral("b"))},
                                     maps);
    QCOMPARE(result.kind, MileageResult::Kind::AddressProblems);
    QCOMPARE(result.problems, QStringLiteral("\nB Côté"));
}

// Runs the tests without a GUI application object. The moc include is needed because TestMileage,
// which uses Q_OBJECT, is declared in this .cpp.
QTEST_GUILESS_MAIN(TestMileage)
#include "tst_mileage.moc"
