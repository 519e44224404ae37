// The stand-in's scripts of the schedules: the kinds of unavailability slot,
// one slot by id and its save, the weekly templates with their slots, their
// application to a range of days and the removal of a range's grey slots; and
// the template application screen against the stand-in, its slots read back as
// the calendar reloads them.
#include "schedules/horairePage.h"
#include "schedules/scheduleWidgets.h"
#include "widgets/editorAppBar.h"
#include "service/serviceClient.h"
#include "widgets/navigation.h"
#include "screenFixture.h"
#include "standinDemo.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QCalendarWidget>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QToolButton>

#include <memory>

using namespace ScreenFixture;

namespace {

// Formats a day the way the scripts and the caseHoraire table hold it, four-digit year, then
// two-digit month and day joined by dashes, so it can be posted as a field or compared with a
// stored dateJour.
QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The seven days from `sunday`, each followed by ";".
QString weekDates(const QDate &sunday)
{
    // The trailing separator after the seventh day is kept, matching the form that
    // insertCaseNaFromModele.php is sent elsewhere in this test, where a single day is also posted
    // with a closing ";".
    QString text;
    for (int day = 0; day < 7; ++day)
        text += sunday.addDays(day).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(';');
    return text;
}

// The Sunday after `day`.
QDate nextSunday(const QDate &day)
{
    // Qt numbers Monday 1 through Sunday 7, so a Wednesday (3) gives 7 - 3 = 4 days ahead, while a
    // Sunday (7 % 7 = 0) gives 7, the following Sunday and never the same day.
    return day.addDays(7 - day.dayOfWeek() % 7);
}

} // namespace

// Exercises the schedule scripts of m_server through post(), checking each answer both in the
// script's reply and directly in m_store, and ends with the template application screen driven
// through a Navigator. The test functions share one database opened in initTestCase, so the rows a
// test writes remain for the tests after it.
class TestStandinSchedules : public StandinSalonTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void scriptsNeedTheAccountKey_data();
    void scriptsNeedTheAccountKey();
    void slotKinds();
    void slotById();
    void slotSave();
    void templatesAndTheirSlots();
    void templateSave();
    void refusedTemplateSaves_data();
    void refusedTemplateSaves();
    void applyingATemplate();
    void removingARange();
    void refusedApplications_data();
    void refusedApplications();
    void applicationScreenFillsNextWeek();

private:
    // Every script call goes through here, so each form carries the license field first, followed
    // by the test's own fields in order.
    StandinResponse post(const QString &script, const FormFields &fields, const QString &key = QString());
    QString postText(const QString &script, const FormFields &fields);
    // Reads the stored slots of one groomer on one day for this account, bypassing the scripts, so
    // that what a script wrote can be checked on its own.
    QList<QJsonObject> dayOf(const QString &groomer, const QDate &day) const;
    QStringList kindsOf(const QString &groomer, const QDate &day) const;
    // Precondition: a template with this exact name must exist for the account, because the
    // selectOne result is dereferenced without a check.
    QString templateId(const char *name) const;

    // Filled in initTestCase in idToiletteur order; m_groomerNames holds the first names at the
    // same indexes, so at(i) of both lists refers to one groomer.
    QStringList m_groomerIds;
    QStringList m_groomerNames;
    // Taken once, so every test computes its days from the same starting date, even if the run
    // crosses midnight.
    QDate m_today;
};

void TestStandinSchedules::initTestCase()
{
    // The same date is passed to openSalon, which places the demo data relative to it; the tests
    // later find their free days as offsets from m_today.
    m_today = QDate::currentDate();
    QString error;
    QVERIFY2(openSalon(QStringLiteral("schedules.db"), QStringLiteral("schedules@vostrel.test"),
                       QStringLiteral("schedules-key"), m_today, &error),
             qPrintable(error));
    for (const QJsonValue &row : m_store.select(QStringLiteral("SELECT idToiletteur, prenomToiletteur FROM toiletteur"
                                                               " WHERE accountId = ? ORDER BY idToiletteur"),
                                                {m_account})) {
        m_groomerIds.append(field(row.toObject(), "idToiletteur"));
        m_groomerNames.append(field(row.toObject(), "prenomToiletteur"));
    }
    // Several tests index m_groomerIds up to at(2), so the demo account must provide exactly three
    // groomers.
    QCOMPARE(m_groomerIds.size(), 3);
}

StandinResponse TestStandinSchedules::post(const QString &script, const FormFields &fields, const QString &key)
{
    // An empty key falls back to m_key, so this helper cannot send a blank license; the refusal
    // checks therefore pass explicit wrong keys instead.
    FormFields all{{QStringLiteral("license"), key.isEmpty() ? m_key : key}};
    all.append(fields);
    return m_server->handle(script, encodeForm(all));
}

QString TestStandinSchedules::postText(const QString &script, const FormFields &fields)
{
    return QString::fromUtf8(post(script, fields).body);
}

QList<QJsonObject> TestStandinSchedules::dayOf(const QString &groomer, const QDate &day) const
{
    QList<QJsonObject> rows;
    // Casting hreDebut to REAL sorts the slots by numeric hour. Compared as text, "10.25" would
    // sort before "9.0". idCaseHoraire breaks ties between slots that start at the same hour.
    for (const QJsonValue &value : m_store.select(QStringLiteral("SELECT * FROM caseHoraire WHERE accountId = ?"
                                                                 " AND idToiletteur = ? AND dateJour = ?"
                                                                 " ORDER BY CAST(hreDebut AS REAL), idCaseHoraire"),
                                                  {m_account, groomer, dateText(day)}))
        rows.append(value.toObject());
    return rows;
}

// The kinds of the groomer's slots of that day that are not appointments, with their hours.
QStringList TestStandinSchedules::kindsOf(const QString &groomer, const QDate &day) const
{
    QStringList kinds;
    for (const QJsonObject &row : dayOf(groomer, day)) {
        // A slot is listed only when its typeCase is none of "1", "-99", "-98" and "-100"; each
        // remaining slot becomes "kind start-end", for example "-3 12-13".
        if (field(row, "typeCase") != QLatin1String("1") && field(row, "typeCase") != QLatin1String("-99")
            && field(row, "typeCase") != QLatin1String("-98") && field(row, "typeCase") != QLatin1String("-100"))
            kinds.append(field(row, "typeCase") + QLatin1Char(' ') + field(row, "hreDebut") + QLatin1Char('-')
                         + field(row, "hreFin"));
    }
    return kinds;
}

QString TestStandinSchedules::templateId(const char *name) const
{
    return field(*m_store.selectOne(QStringLiteral("SELECT idModeleHoraire FROM modeleHoraire WHERE accountId = ?"
                                                   " AND nomModele = ?"),
                                    {m_account, QString::fromUtf8(name)}),
                 "idModeleHoraire");
}

void TestStandinSchedules::scriptsNeedTheAccountKey_data()
{
    QTest::addColumn<QString>("script");
    // All nine schedule scripts go through the same license check; each one becomes its own data
    // row, so a failure names the script involved.
    for (const char *script : {"getTypeCaseNA.php", "getCaseHoraireById.php", "updateCaseNA_V4.php",
                               "getModeleHoraireById.php", "getModeleHoraireItem.php", "updateModeleHoraireSemaine.php",
                               "getModeleHoraire.php", "insertCaseNaFromModele.php", "deleteCaseNaByDates.php"})
        QTest::newRow(script) << QString::fromLatin1(script);
}

void TestStandinSchedules::scriptsNeedTheAccountKey()
{
    QFETCH(QString, script);
    // Checks that the script is registered, so a 403 cannot come from a script name that m_server
    // does not know.
    QVERIFY(m_server->hasScript(script));
    // Tries one key that simply does not match and one shaped as an SQL condition; both must be
    // refused with 403. The id and date fields are valid, so the license is the only thing wrong
    // with the request.
    for (const QString &key : {QStringLiteral("not-a-key"), QStringLiteral("' OR '1'='1")}) {
        const StandinResponse response = post(script, {{QStringLiteral("idToiletteur"), QStringLiteral("1001")},
                                                       {QStringLiteral("dateDeb"), dateText(m_today)},
                                                       {QStringLiteral("dateFin"), dateText(m_today)}},
                                              key);
        QCOMPARE(response.status, 403);
        QVERIFY(!response.body.contains("succes"));
    }
}

void TestStandinSchedules::slotKinds()
{
    const QList<QJsonObject> rows = rowsOf(post(QStringLiteral("getTypeCaseNA.php"), {}));
    // The account's own kinds come back in this fixed order, with "-99" last. The third entry is
    // "-3", whose label is checked on the next line.
    QCOMPARE(column(rows, "idTypeCase"), (QStringList{"-1", "-2", "-3", "-4", "-5", "-6", "-7", "-99"}));
    QCOMPARE(column(rows, "typeCase").at(2), QString::fromUtf8("Dîner"));
    // The rows must not expose the account column to the client.
    QVERIFY(!rows.first().contains(QStringLiteral("accountId")));
}

void TestStandinSchedules::slotById()
{
    // Takes any stored "-3" slot of this account; the demo data must contain one for the
    // dereference to hold.
    const QJsonObject stored = *m_store.selectOne(
        QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ? AND typeCase = '-3' LIMIT 1"),
        {m_account});
    const QString id = field(stored, "idCaseHoraire");
    const QList<QJsonObject> rows = rowsOf(post(QStringLiteral("getCaseHoraireById.php"),
                                                {{QStringLiteral("idCaseHoraire"), id}}));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(field(rows.first(), "idCaseHoraire"), id);
    QCOMPARE(field(rows.first(), "descFr"), QString::fromUtf8("Dîner"));
    // Another account's slot, an unknown id and a text that is no id give nothing.
    const QString other = field(*m_store.selectOne(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire"
                                                                  " WHERE accountId <> ? LIMIT 1"),
                                                   {m_account}),
                                "idCaseHoraire");
    // All three ids must give exactly "[]" and no error: a real id owned by another account, an id
    // that exists nowhere, and a string shaped as an SQL condition.
    for (const QString &unknown : {other, QStringLiteral("99999999"), QStringLiteral("1 OR 1=1")})
        QCOMPARE(post(QStringLiteral("getCaseHoraireById.php"), {{QStringLiteral("idCaseHoraire"), unknown}}).body,
                 QByteArray("[]"));
}

void TestStandinSchedules::slotSave()
{
    // The day must hold no slot beforehand, because the check below expects exactly one row; it is
    // therefore placed DemoSalon::kDaysAhead + 20 days after m_today.
    const QDate day = m_today.addDays(DemoSalon::kDaysAhead + 20);
    const QString groomer = m_groomerIds.at(1);
    // idCaseHoraire "0" asks for a new slot. Fractional hours are posted as decimal hours, so
    // "10.25" is read back unchanged as hreFin.
    const QString answer = postText(QStringLiteral("updateCaseNA_V4.php"),
                                    {{QStringLiteral("idCaseHoraire"), QStringLiteral("0")},
                                     {QStringLiteral("dateJour"), dateText(day)},
                                     {QStringLiteral("hreDebut"), QStringLiteral("9.0")},
                                     {QStringLiteral("hreFin"), QStringLiteral("10.25")},
                                     {QStringLiteral("typeCaseHoraire"), QStringLiteral("-7")},
                                     {QStringLiteral("idToiletteur"), groomer},
                                     {QStringLiteral("noteRDV"), QString::fromUtf8("Café")}});
    // The reply has the form succes~id~date~…~…~groomer; index 1 is the new id, which must match
    // the one stored in the row.
    const QStringList fields = answer.split(QLatin1Char('~'));
    QCOMPARE(fields.size(), 6);
    QCOMPARE(fields.at(0), QStringLiteral("succes"));
    QCOMPARE(fields.at(2), dateText(day));
    QCOMPARE(fields.at(5), groomer);
    const QList<QJsonObject> rows = dayOf(groomer, day);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(field(rows.first(), "idCaseHoraire"), fields.at(1));
    // descFr comes from the kind "-7" that was posted, not from the note; the note is stored
    // separately in noteRDV and keeps its accent.
    QCOMPARE(field(rows.first(), "descFr"), QStringLiteral("Pause"));
    QCOMPARE(field(rows.first(), "noteRDV"), QString::fromUtf8("Café"));
    QCOMPARE(field(rows.first(), "hreFin"), QStringLiteral("10.25"));
}

void TestStandinSchedules::templatesAndTheirSlots()
{
    const QList<QJsonObject> templates = rowsOf(post(QStringLiteral("getModeleHoraire.php"), {}));
    // Template names arrive sorted by name, so the accented "Horaire d'été" comes before "Semaine
    // régulière".
    QCOMPARE(column(templates, "nomModele"),
             (QStringList{QString::fromUtf8("Horaire d'été"), QString::fromUtf8("Semaine régulière"),
                          QStringLiteral("Temps partiel")}));
    const QString id = templateId("Semaine régulière");
    const QList<QJsonObject> one =
        rowsOf(post(QStringLiteral("getModeleHoraireById.php"), {{QStringLiteral("idModeleHoraire"), id}}));
    QCOMPARE(one.size(), 1);
    // This demo template belongs to the first groomer, and its record carries that groomer's first
    // name.
    QCOMPARE(field(one.first(), "prenomToiletteur"), m_groomerNames.first());
    const QList<QJsonObject> items =
        rowsOf(post(QStringLiteral("getModeleHoraireItem.php"), {{QStringLiteral("idModeleHoraire"), id}}));
    QCOMPARE(items.size(), 1 + 6 * 3); // Sunday off, three slots on the other days
    // The first item is Sunday (jourSemaine "0"), which is a day off in this template and holds a
    // single "-5" slot.
    QCOMPARE(field(items.first(), "typeCase"), QStringLiteral("-5"));
    QCOMPARE(field(items.first(), "jourSemaine"), QStringLiteral("0"));
    // Another account's template is out of reach.
    const QString other = field(*m_store.selectOne(QStringLiteral("SELECT idModeleHoraire FROM modeleHoraire"
                                                                  " WHERE accountId <> ? LIMIT 1"),
                                                   {m_account}),
                                "idModeleHoraire");
    // Both lookup scripts must answer "[]" for a template owned by another account, so neither its
    // record nor its items can be read.
    QCOMPARE(post(QStringLiteral("getModeleHoraireById.php"), {{QStringLiteral("idModeleHoraire"), other}}).body,
             QByteArray("[]"));
    QCOMPARE(post(QStringLiteral("getModeleHoraireItem.php"), {{QStringLiteral("idModeleHoraire"), other}}).body,
             QByteArray("[]"));
}

void TestStandinSchedules::templateSave()
{
    // A new template ("0") for idToiletteur "-1". The hour lists hold seven entries separated by
    // "; ", from Sunday to Saturday; conges marks Sunday as the only day off.
    const FormFields week{{QStringLiteral("idModeleHoraire"), QStringLiteral("0")},
                          {QStringLiteral("idToiletteur"), QStringLiteral("-1")},
                          {QStringLiteral("nomModele"), QString::fromUtf8("Hiver à tous")},
                          {QStringLiteral("heuresOuv"), QStringLiteral("9.0; 9.0; 9.0; 9.0; 9.0; 9.0; 8.333333333333334")},
                          {QStringLiteral("heuresFerm"), QStringLiteral("17.5; 17.5; 17.5; 17.5; 17.5; 17.5; 12.0")},
                          {QStringLiteral("conges"), QStringLiteral("1;0;0;0;0;0;0")}};
    const QString answer = postText(QStringLiteral("updateModeleHoraireSemaine.php"), week);
    QVERIFY2(answer.startsWith(QLatin1String("succes~")), qPrintable(answer));
    // "succes~" is seven characters long, so the remainder is the new template's id.
    const QString id = answer.mid(7);
    const QList<QJsonObject> record =
        rowsOf(post(QStringLiteral("getModeleHoraireById.php"), {{QStringLiteral("idModeleHoraire"), id}}));
    QCOMPARE(field(record.first(), "idToiletteur"), QStringLiteral("-1"));
    QCOMPARE(field(record.first(), "prenomToiletteur"), QStringLiteral("Tous"));
    // Saturday's opening hour, the seventh entry, is stored as the exact text that was posted,
    // with all of its decimals.
    QCOMPARE(field(record.first(), "hreDebutSam"), QStringLiteral("8.333333333333334"));
    QStringList items;
    for (const QJsonObject &item :
         rowsOf(post(QStringLiteral("getModeleHoraireItem.php"), {{QStringLiteral("idModeleHoraire"), id}})))
        items.append(field(item, "jourSemaine") + QLatin1Char(' ') + field(item, "typeCase") + QLatin1Char(' ')
                     + field(item, "hreDebut") + QLatin1Char('-') + field(item, "hreFin"));
    // Sunday, being off, gives one "-5" item covering its opening hours; each of the six working
    // days gives a "-1" item from 0 to opening and a "-2" item from closing to 24, so 1 + 6 × 2 =
    // 13. A new template gets no "-3" items.
    QCOMPARE(items.size(), 13);
    QCOMPARE(items.first(), QStringLiteral("0 -5 9-17.5"));
    // Hours are written back in their shortest form: "9.0" becomes "9" and "12.0" becomes "12",
    // while 8.333333333333334 stays as it was posted.
    QVERIFY(items.contains(QStringLiteral("6 -1 0-8.333333333333334")));
    QVERIFY(items.contains(QStringLiteral("6 -2 12-24")));
    // The same name again is a duplicate.
    QVERIFY(postText(QStringLiteral("updateModeleHoraireSemaine.php"), week).contains(QLatin1String("doublon")));

    // A stored template changed: its days get new hours, its lunches stay.
    const QString regular = templateId("Semaine régulière");
    // Saving over an existing id with the same name counts as an update and not as a duplicate; it
    // also moves the template to the third groomer and makes Saturday the only day off.
    const QString changed = postText(QStringLiteral("updateModeleHoraireSemaine.php"),
                                     {{QStringLiteral("idModeleHoraire"), regular},
                                      {QStringLiteral("idToiletteur"), m_groomerIds.at(2)},
                                      {QStringLiteral("nomModele"), QString::fromUtf8("Semaine régulière")},
                                      {QStringLiteral("heuresOuv"), QStringLiteral("8.0; 8.0; 8.0; 8.0; 8.0; 8.0; 8.0")},
                                      {QStringLiteral("heuresFerm"), QStringLiteral("16.0; 16.0; 16.0; 16.0; 16.0; 16.0; 16.0")},
                                      {QStringLiteral("conges"), QStringLiteral("0;0;0;0;0;0;1")}});
    QCOMPARE(changed, QStringLiteral("succes~") + regular);
    QStringList monday;
    QStringList saturday;
    for (const QJsonObject &item :
         rowsOf(post(QStringLiteral("getModeleHoraireItem.php"), {{QStringLiteral("idModeleHoraire"), regular}}))) {
        const QString text = field(item, "typeCase") + QLatin1Char(' ') + field(item, "hreDebut") + QLatin1Char('-')
            + field(item, "hreFin");
        if (field(item, "jourSemaine") == QLatin1String("1"))
            monday.append(text);
        if (field(item, "jourSemaine") == QLatin1String("6"))
            saturday.append(text);
    }
    // Only Monday is sorted, because its "-3" lunch item kept its hours while the "-1" and "-2"
    // items were rebuilt from 8 and 16. Saturday, now off, holds a single "-5" item from 8 to 16.
    monday.sort();
    QCOMPARE(monday, (QStringList{"-1 0-8", "-2 16-24", "-3 12-13"}));
    QCOMPARE(saturday, (QStringList{"-5 8-16"}));
    const QList<QJsonObject> record2 =
        rowsOf(post(QStringLiteral("getModeleHoraireById.php"), {{QStringLiteral("idModeleHoraire"), regular}}));
    // The reassignment to m_groomerIds.at(2) shows up in the record's joined first name.
    QCOMPARE(field(record2.first(), "prenomToiletteur"), m_groomerNames.at(2));
}

void TestStandinSchedules::refusedTemplateSaves_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("groomer");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("daysOff");
    const QString hours = QStringLiteral("9.0; 9.0; 9.0; 9.0; 9.0; 9.0; 9.0");
    const QString off = QStringLiteral("0;0;0;0;0;0;0");
    // An id that matches no template is refused and does not create a new one.
    QTest::newRow("unknown template") << "99999" << "-1" << hours << off;
    // "1001" is refused as a template's groomer, while "-1" is accepted by templateSave.
    QTest::newRow("unknown groomer") << "0" << "1001" << hours << off;
    // Each list must hold exactly seven entries separated by "; ". Six entries, or seven entries
    // without the space after each semicolon, are both refused.
    QTest::newRow("six days") << "0" << "-1" << "9.0; 9.0; 9.0; 9.0; 9.0; 9.0" << off;
    QTest::newRow("no blank") << "0" << "-1" << "9.0;9.0;9.0;9.0;9.0;9.0;9.0" << off;
    // An hour above 24 on any day rejects the whole save.
    QTest::newRow("past 24") << "0" << "-1" << "9.0; 9.0; 9.0; 9.0; 9.0; 9.0; 25.0" << off;
    // Each conges entry must be 0 or 1.
    QTest::newRow("days off not flags") << "0" << "-1" << hours << "0;0;0;2;0;0;0";
}

void TestStandinSchedules::refusedTemplateSaves()
{
    QFETCH(QString, id);
    QFETCH(QString, groomer);
    QFETCH(QString, opening);
    QFETCH(QString, daysOff);
    // The item count is taken over the whole table, with no account filter, so a refused save must
    // leave no partial items behind in any account.
    const int before = m_store.select(QStringLiteral("SELECT * FROM modeleHoraireItem")).size();
    const QString answer = postText(QStringLiteral("updateModeleHoraireSemaine.php"),
                                    {{QStringLiteral("idModeleHoraire"), id},
                                     {QStringLiteral("idToiletteur"), groomer},
                                     {QStringLiteral("nomModele"), QStringLiteral("Refus")},
                                     {QStringLiteral("heuresOuv"), opening},
                                     {QStringLiteral("heuresFerm"), QStringLiteral("17.0; 17.0; 17.0; 17.0; 17.0; 17.0; 17.0")},
                                     {QStringLiteral("conges"), daysOff}});
    QVERIFY2(answer.startsWith(QLatin1String("erreur")), qPrintable(answer));
    QCOMPARE(m_store.select(QStringLiteral("SELECT * FROM modeleHoraireItem")).size(), before);
}

void TestStandinSchedules::applyingATemplate()
{
    const QString id = templateId("Temps partiel"); // Monday, Wednesday and Friday; the other days off
    // The week starts on a Sunday after DemoSalon::kDaysAhead + 40 days from m_today; the
    // comparisons below expect those days to hold only what the template writes.
    const QDate first = nextSunday(m_today.addDays(DemoSalon::kDaysAhead + 40));
    const QString groomer = m_groomerIds.at(2);
    const FormFields form{{QStringLiteral("idModeleHoraire"), id},
                          {QStringLiteral("dates"), weekDates(first)},
                          {QStringLiteral("idToiletteur"), groomer}};
    QCOMPARE(postText(QStringLiteral("insertCaseNaFromModele.php"), form), QStringLiteral("succes"));
    const QStringList working{"-1 0-8.5", "-3 12-13", "-2 17.5-24"};
    const QStringList off{"-5 8.5-17.5"};
    for (int day = 0; day < 7; ++day)
        QCOMPARE(kindsOf(groomer, first.addDays(day)), day % 2 ? working : off);
    // The earliest Monday slot, sorted by hour, is the "-1" slot starting at 0.
    const QJsonObject slot = dayOf(groomer, first.addDays(1)).first();
    QCOMPARE(field(slot, "descFr"), QStringLiteral("Avant l'ouverture"));
    QCOMPARE(field(slot, "prenomToiletteur"), m_groomerNames.at(2));
    // Applied again, the days hold the template's slots once.
    QCOMPARE(postText(QStringLiteral("insertCaseNaFromModele.php"), form), QStringLiteral("succes"));
    for (int day = 0; day < 7; ++day)
        QCOMPARE(kindsOf(groomer, first.addDays(day)), day % 2 ? working : off);
    // The first groomer's Monday is checked to confirm that the application touched only the
    // groomer named in the form.
    QVERIFY(kindsOf(m_groomerIds.at(0), first.addDays(1)).isEmpty());

    // "1001" is every groomer.
    const QDate monday = first.addDays(8);
    QCOMPARE(postText(QStringLiteral("insertCaseNaFromModele.php"),
                      {{QStringLiteral("idModeleHoraire"), id},
                       {QStringLiteral("dates"), dateText(monday) + QLatin1Char(';')},
                       {QStringLiteral("idToiletteur"), QStringLiteral("1001")}}),
             QStringLiteral("succes"));
    // One day posted for "1001" gives every one of the three groomers the template's Monday slots.
    for (const QString &each : m_groomerIds)
        QCOMPARE(kindsOf(each, monday), working);
}

void TestStandinSchedules::removingARange()
{
    // Days of the demo: appointments, grey slots and notes.
    const QDate monday = nextSunday(m_today).addDays(1);
    const QString groomer = m_groomerIds.at(0);
    // Collects the ids of the "1" and "-99" slots. These are the ones the removal must keep, and
    // their ids prove they are the same rows afterwards, not copies.
    const auto appointments = [this, &groomer](const QDate &day) {
        QStringList ids;
        for (const QJsonObject &row : dayOf(groomer, day)) {
            if (field(row, "typeCase") == QLatin1String("1") || field(row, "typeCase") == QLatin1String("-99"))
                ids.append(field(row, "idCaseHoraire"));
        }
        return ids;
    };
    QVERIFY(!kindsOf(groomer, monday).isEmpty());
    const QStringList mondayKept = appointments(monday);
    const QStringList tuesdayKept = appointments(monday.addDays(1));
    QVERIFY(!mondayKept.isEmpty());
    const QStringList wednesday = kindsOf(groomer, monday.addDays(2));
    const QStringList otherGroomer = kindsOf(m_groomerIds.at(1), monday);
    // The range runs from Monday to Tuesday inclusive; Wednesday and the second groomer's Monday
    // serve as controls that must stay unchanged.
    QCOMPARE(postText(QStringLiteral("deleteCaseNaByDates.php"),
                      {{QStringLiteral("dateDeb"), dateText(monday)},
                       {QStringLiteral("dateFin"), dateText(monday.addDays(1))},
                       {QStringLiteral("idToiletteur"), groomer}}),
             QStringLiteral("succes"));
    // After the removal, no slot of any kind counted by kindsOf is left on the two days.
    QVERIFY(kindsOf(groomer, monday).isEmpty());
    QVERIFY(kindsOf(groomer, monday.addDays(1)).isEmpty());
    QCOMPARE(appointments(monday), mondayKept);
    QCOMPARE(appointments(monday.addDays(1)), tuesdayKept);
    QCOMPARE(kindsOf(groomer, monday.addDays(2)), wednesday);
    QCOMPARE(kindsOf(m_groomerIds.at(1), monday), otherGroomer);
}

void TestStandinSchedules::refusedApplications_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<FormFields>("form");
    // The data function runs before each data row is used, so the templates and groomers it reads
    // must already exist; they come from the demo data and not from earlier tests.
    const QString id = templateId("Temps partiel");
    const QString other = field(*m_store.selectOne(QStringLiteral("SELECT idModeleHoraire FROM modeleHoraire"
                                                                  " WHERE accountId <> ? LIMIT 1"),
                                                   {m_account}),
                                "idModeleHoraire");
    const QString groomer = m_groomerIds.at(0);
    const QString day = dateText(m_today);
    const QString apply = QStringLiteral("insertCaseNaFromModele.php");
    const QString remove = QStringLiteral("deleteCaseNaByDates.php");
    const auto applying = [&](const QString &templ, const QString &dates, const QString &who) {
        return FormFields{{QStringLiteral("idModeleHoraire"), templ},
                          {QStringLiteral("dates"), dates},
                          {QStringLiteral("idToiletteur"), who}};
    };
    const auto removing = [&](const QString &from, const QString &to, const QString &who) {
        return FormFields{{QStringLiteral("dateDeb"), from}, {QStringLiteral("dateFin"), to},
                          {QStringLiteral("idToiletteur"), who}};
    };
    // The last four application rows vary a single field of an otherwise valid request; the fourth
    // one adds a non-existent calendar day after a valid one, and the whole request must be
    // refused.
    QTest::newRow("unknown template") << apply << applying(QStringLiteral("99999"), day + u';', groomer);
    QTest::newRow("another account's template") << apply << applying(other, day + u';', groomer);
    QTest::newRow("no date") << apply << applying(id, QString(), groomer);
    QTest::newRow("not a day") << apply << applying(id, day + QStringLiteral(";2024-02-30;"), groomer);
    QTest::newRow("unknown groomer") << apply << applying(id, day + u';', QStringLiteral("99999"));
    // An end date before the start date is refused, rather than being swapped or treated as an
    // empty range.
    QTest::newRow("removal, end before start") << remove << removing(day, dateText(m_today.addDays(-1)), groomer);
    QTest::newRow("removal, not a day") << remove << removing(QStringLiteral("2024-13-01"), day, groomer);
    // "-1" is accepted as a template's groomer in templateSave but is refused as the groomer of a
    // removal.
    QTest::newRow("removal, unknown groomer") << remove << removing(day, day, QStringLiteral("-1"));
}

void TestStandinSchedules::refusedApplications()
{
    QFETCH(QString, script);
    QFETCH(FormFields, form);
    // SQLite's total_changes() counts the rows changed on the store's connection, so an equal
    // count before and after shows the refused request wrote nothing, not even a partial write.
    const auto changes = [this] {
        return field(*m_store.selectOne(QStringLiteral("SELECT total_changes() AS n")), "n");
    };
    const QString before = changes();
    const QString answer = postText(script, form);
    QVERIFY2(answer.startsWith(QLatin1String("erreur")), qPrintable(answer));
    QCOMPARE(changes(), before);
}

void TestStandinSchedules::applicationScreenFillsNextWeek()
{
    // The screen talks to the server over the network, so the server must be listening on
    // loopback; a result of 0 means it is not.
    QVERIFY(serveOnLoopback(*m_server) != 0);
    // The screen receives every groomer plus the "1001" entry named "Tous", in the same order, so
    // ids and names stay index-aligned.
    const QStringList ids = m_groomerIds + QStringList{QStringLiteral("1001")};
    const QStringList names = m_groomerNames + QStringList{QStringLiteral("Tous")};
    const QString groomer = m_groomerIds.at(1);
    const QDate sunday = nextSunday(m_today);
    const QDate saturday = sunday.addDays(6);
    std::unique_ptr<Navigator> nav(showNavigator(QSize(700, 600)));

    // Applies the menu's entry `position` from Sunday to Saturday.
    const auto run = [&](const QString &choice) {
        PageResult result;
        bool closed = false;
        // The page opens for the second groomer on the coming Sunday at 09:00; the end date chosen
        // below makes the range Sunday to Saturday.
        auto *page = new HorairePage(m_key, ids, names, m_groomerNames.at(1), QDateTime(sunday, QTime(9, 0)),
                                     ParamAppInfo(), groomer);
        // The callback runs when the page is popped and records its result; closed tells the
        // QTRY_VERIFY below that the save has finished.
        nav->push(page, [&](const PageResult &r) {
            closed = true;
            result = r;
        });
        QSignalSpy loaded(page, &HorairePage::templatesLoaded);
        // The menu is filled only after templatesLoaded fires; reading menuItems() before that
        // could miss the entries.
        QVERIFY(loaded.wait());
        // The removal is the menu's last entry; a template by its name.
        const QStringList items = page->templateField()->menuItems();
        // Template entries are looked up by name, and indexOf gives -1 when a name is missing,
        // which the QVERIFY then catches.
        const int position = choice == QLatin1String("Supression cases grises") ? int(items.size()) - 1
                                                                                 : int(items.indexOf(choice));
        QVERIFY(position >= 0);
        // The menu opens from the field's end button and is found by its object name "fieldMenu";
        // triggering the action directly selects the entry without any menu positioning.
        QTest::mouseClick(page->templateField()->endButton(), Qt::LeftButton);
        auto *menu = page->templateField()->findChild<QMenu *>(QStringLiteral("fieldMenu"));
        QVERIFY(menu);
        menu->actions().at(position)->trigger();
        menu->close();
        // Clicking the end field opens a calendar dialog; choosing Saturday and pressing OK must
        // write the date to the field in the same format as dateText.
        QTest::mouseClick(page->endField()->edit(), Qt::LeftButton);
        OverlayDialog *dialog = openDialog(nav.get());
        QVERIFY(dialog);
        dialog->findChild<QCalendarWidget *>()->setSelectedDate(saturday);
        QVERIFY(clickButton(dialog, QStringLiteral("OK")));
        QCOMPARE(page->endField()->edit()->text(), dateText(saturday));
        // Saving posts the application, or the removal, and closes the page with the "saved"
        // result.
        QTest::mouseClick(page->appBar()->saveIconButton(), Qt::LeftButton);
        QTRY_VERIFY(closed);
        QCOMPARE(result, PageResult(QStringLiteral("saved")));
    };
    // The calendar's reload of the week: the groomer's slots of each day that are not appointments.
    const auto reloadGreyKinds = [&] {
        QList<QStringList> days(7);
        // The same script the calendar reloads from is used here, so the check sees the week
        // exactly as the screen would show it after the save.
        const StandinResponse response = post(QStringLiteral("getCaseHoraireByToiletteurV9.php"),
                                              {{QStringLiteral("dateDebut"), dateText(sunday)},
                                               {QStringLiteral("dateFin"), dateText(saturday)},
                                               {QStringLiteral("idToiletteur"), groomer}});
        for (const QJsonObject &row : rowsOf(response)) {
            const QString kind = field(row, "typeCase");
            if (kind == QLatin1String("1") || kind == QLatin1String("-98") || kind == QLatin1String("-99")
                || kind == QLatin1String("-100"))
                continue;
            // Each row is filed by its distance from Sunday, so index 0 is Sunday and index 6 is
            // Saturday; the range requested keeps every index within 0 to 6.
            days[sunday.daysTo(QDate::fromString(field(row, "dateJour"), QStringLiteral("yyyy-MM-dd")))].append(
                kind + QLatin1Char(' ') + field(row, "hreDebut") + QLatin1Char('-') + field(row, "hreFin"));
        }
        return days;
    };
    // Counts the groomer's "1" slots in the week directly from the store; it must stay the same
    // across both runs.
    const auto appointmentCount = [&] {
        return m_store.select(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                             " AND idToiletteur = ? AND dateJour BETWEEN ? AND ? AND typeCase = '1'"),
                              {m_account, groomer, dateText(sunday), dateText(saturday)})
            .size();
    };
    const qsizetype booked = appointmentCount();

    // "Horaire d'été": Sunday and Monday off, Tuesday to Friday 08:30 to 17:30, Saturday 09:00 to 15:00.
    run(QString::fromUtf8("Horaire d'été"));
    const QList<QStringList> applied = reloadGreyKinds();
    const QStringList working{"-1 0-8.5", "-3 12-13", "-2 17.5-24"};
    for (int day = 0; day < 7; ++day) {
        QStringList kinds;
        // Only the "-1", "-2", "-3" and "-5" slots are compared. Other kinds that demo data may
        // place in the coming week are left out of the comparison, so it covers only what the
        // template writes.
        for (const QString &slot : applied.at(day)) {
            if (slot.startsWith(QLatin1String("-1 ")) || slot.startsWith(QLatin1String("-2 "))
                || slot.startsWith(QLatin1String("-3 ")) || slot.startsWith(QLatin1String("-5 ")))
                kinds.append(slot);
        }
        // Sunday and Monday are off and hold one "-5" slot covering 8.5 to 17.5. Tuesday to Friday
        // hold the working slots, and Saturday has its own hours from 9 to 15 with a lunch from 12
        // to 12.5.
        if (day < 2)
            QCOMPARE(kinds, QStringList{QStringLiteral("-5 8.5-17.5")});
        else if (day < 6)
            QCOMPARE(kinds, working);
        else
            QCOMPARE(kinds, (QStringList{"-1 0-9", "-3 12-12.5", "-2 15-24"}));
    }
    QCOMPARE(appointmentCount(), booked);

    // The removal entry empties those days of their grey slots; the appointments stay.
    run(QStringLiteral("Supression cases grises"));
    // Every day of the week is now empty, with no kinds at all, including the ones the earlier
    // comparison left out.
    for (const QStringList &day : reloadGreyKinds())
        QCOMPARE(day, QStringList());
    QCOMPARE(appointmentCount(), booked);
}

QTEST_MAIN(TestStandinSchedules)
#include "tst_standinSchedules.moc"
