// The appointment's price, duration and the amount beside the price.
#include "appointments/caseHoraireRules.h"

#include <QTest>

namespace {

// Fills only the four fields the rules read, each from a Latin-1 literal, so a row can state a
// price, or a time in hours, as text.
SoinsInfo service(const char *price, const char *hours, const char *priceAlone, const char *timeAlone)
{
    SoinsInfo soins;
    soins.tarifExtra = QString::fromLatin1(price);
    soins.soinsTempsExtra = QString::fromLatin1(hours);
    soins.tarifAbsolu = QString::fromLatin1(priceAlone);
    soins.tempsAbsolu = QString::fromLatin1(timeAlone);
    return soins;
}

// The breed's extra price and its extra time in hours, as text; the rules add these to the
// service's unless the service is absolute.
RaceInfo breed(const char *price, const char *hours)
{
    RaceInfo race;
    race.tarifExtra = QString::fromLatin1(price);
    race.tempsExtra = QString::fromLatin1(hours);
    return race;
}

} // namespace

class TestCaseHoraireRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void price_data();
    void price();
    void minutes_data();
    void minutes();
    void amountBesidePrice_data();
    void amountBesidePrice();
};

void TestCaseHoraireRules::price_data()
{
    QTest::addColumn<QString>("tarifAbsolu");
    QTest::addColumn<bool>("withBreed");
    QTest::addColumn<QString>("prixSup");
    QTest::addColumn<QString>("expected");
    // Service 45, breed 10, then the animal's extra: 45 + 10 + 5 = 60.00. An absolute flag of "1",
    // or of any value but "0", keeps 45 alone. A missing breed gives 45 + 5 = 50.00. The extra
    // "2,5" reads as 2.5, for 57.50. The extra "abc" adds nothing, for 55.00.
    QTest::newRow("service + breed + animal") << "0" << true << "5.00" << "60.00";
    QTest::newRow("absolute service stands alone") << "1" << true << "5.00" << "45.00";
    QTest::newRow("any other flag is absolute") << "oui" << true << "5.00" << "45.00";
    QTest::newRow("no breed counts as none") << "0" << false << "5.00" << "50.00";
    QTest::newRow("comma in the animal's extra") << "0" << true << "2,5" << "57.50";
    QTest::newRow("unreadable extra counts as 0") << "0" << true << "abc" << "55.00";
}

void TestCaseHoraireRules::price()
{
    QFETCH(QString, tarifAbsolu);
    QFETCH(bool, withBreed);
    QFETCH(QString, prixSup);
    QFETCH(QString, expected);
    SoinsInfo soins = service("45", "1.25", "0", "0");
    soins.tarifAbsolu = tarifAbsolu;
    // std::nullopt stands for an appointment without a breed, which the rules count as a breed
    // adding nothing.
    const std::optional<RaceInfo> race = withBreed ? std::optional(breed("10", "0.5")) : std::nullopt;
    QCOMPARE(appointmentPrice(soins, race, prixSup), expected);
}

void TestCaseHoraireRules::minutes_data()
{
    QTest::addColumn<QString>("tempsAbsolu");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minSup");
    QTest::addColumn<QString>("expected");
    // Hours become minutes before the sum. 1.25 h is 75 minutes and the breed's 0.5 h is 30, so
    // adding 15 gives 120. Absolute keeps 75. A third of an hour must round to 20 rather than
    // truncate to 19, so 20 + 30 = 50. An absent service time gives 0 + 30 + 10 = 40.
    QTest::newRow("service + breed + animal") << "0" << "1.25" << "15" << "120";
    QTest::newRow("absolute time stands alone") << "1" << "1.25" << "15" << "75";
    QTest::newRow("a third of an hour") << "0" << "0.3333333333333333" << "0" << "50";
    QTest::newRow("absent service time counts as 0") << "0" << "" << "10" << "40";
}

void TestCaseHoraireRules::minutes()
{
    QFETCH(QString, tempsAbsolu);
    QFETCH(QString, hours);
    QFETCH(QString, minSup);
    QFETCH(QString, expected);
    SoinsInfo soins = service("45", "", "0", "0");
    soins.tempsAbsolu = tempsAbsolu;
    // An empty column means no service time at all, so the optional is reset rather than left
    // holding an empty string.
    if (!hours.isEmpty())
        soins.soinsTempsExtra = hours;
    else
        soins.soinsTempsExtra.reset();
    QCOMPARE(appointmentMinutes(soins, breed("10", "0.5"), minSup), expected);
}

void TestCaseHoraireRules::amountBesidePrice_data()
{
    QTest::addColumn<QString>("prix");
    QTest::addColumn<QString>("tps");
    QTest::addColumn<QString>("tvq");
    QTest::addColumn<std::optional<QString>>("expected");
    // Positive rates are added to the price: 40 × (1 + 0.05 + 0.09975) = 45.99. When both rates
    // are negative, the price already holds the taxes and they are divided out: 45.99 / 1.14975 =
    // 40.00.
    QTest::newRow("taxes added") << "40.00" << "0.05" << "0.09975" << std::optional<QString>("45.99");
    QTest::newRow("taxes included") << "45.99" << "-0.05" << "-0.09975" << std::optional<QString>("40.00");
    // A single negative rate beside a zero one is added like any other rate: 100 × (1 − 0.05) =
    // 95.00, with no division.
    QTest::newRow("one negative rate adds") << "100.00" << "-0.05" << "0" << std::optional<QString>("95.00");
    QTest::newRow("no taxes") << "25.00" << "0" << "0" << std::optional<QString>("25.00");
    // A price or a rate that does not parse, an empty one included, yields no amount at all.
    QTest::newRow("unreadable price") << "abc" << "0.05" << "0.09975" << std::optional<QString>();
    QTest::newRow("unreadable rate") << "40.00" << "" << "0.09975" << std::optional<QString>();
}

void TestCaseHoraireRules::amountBesidePrice()
{
    QFETCH(QString, prix);
    QFETCH(QString, tps);
    QFETCH(QString, tvq);
    QFETCH(std::optional<QString>, expected);
    // The leading :: calls the free function rather than the slot of the same name.
    QCOMPARE(::amountBesidePrice(prix, tps, tvq), expected);
}

// The rules are plain functions, so the test needs no GUI application.
QTEST_GUILESS_MAIN(TestCaseHoraireRules)
#include "tst_caseHoraireRules.moc"
