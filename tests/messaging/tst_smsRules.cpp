/*
 * Checks the pure rules behind the SMS messages, starting with which route sends each kind of
 * message for each account type: the web service or the device. It also covers the type code of
 * each kind, how a template is filled on each route, and the group status menu items with their
 * codes. The remaining tests cover the parsing of a group's id list, placeholder substitution and
 * the reminder date offsets. salon() gives three templates using vNomSalon, vNomAnimal and vRDV.
 * Each test calls one function and compares its result, so no state passes between tests.
 */
#include "messaging/smsRules.h"

#include <QTest>

namespace {

// Confirmation uses all three placeholders, care finished only the animal, and the reminder the
// animal and the salon, so fill can show which route replaces which.
ParamAppInfo salon()
{
    ParamAppInfo p;
    p.nomSalon = QStringLiteral("Salon Éden");
    p.msgConfirmation = QStringLiteral("vNomSalon : RDV de vNomAnimal le vRDV. Merci!");
    p.msgTermine = QStringLiteral("vNomAnimal est prêt(e).");
    p.msgRappel = QStringLiteral("Il est temps de revoir vNomAnimal (vNomSalon).");
    return p;
}

} // namespace

class TestSmsRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void route_data();
    void route();
    void smsTypes();
    void fill_data();
    void fill();
    void fillWithoutText_data();
    void fillWithoutText();
    void groupItems_data();
    void groupItems();
    void groupIds_data();
    void groupIds();
    void placeholders_data();
    void placeholders();
    void reminderDelta();
};

// Rows for each tried account type and kind of message. Of these types, only admin sends reminders
// through the web service; public, user and an unknown type send them from the device. autonome
// sends all three kinds from the device.
void TestSmsRules::route_data()
{
    QTest::addColumn<QString>("typeCompte"); // "<none>": not known yet
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("route");
    const int conf = int(SmsItem::Confirmation), done = int(SmsItem::SoinsTermines), rappel = int(SmsItem::Rappel);
    const int service = int(SmsRoute::WebService), device = int(SmsRoute::Device);
    QTest::newRow("admin confirmation") << "admin" << conf << service;
    QTest::newRow("admin care finished") << "admin" << done << service;
    QTest::newRow("admin reminder") << "admin" << rappel << service;
    QTest::newRow("public confirmation") << "public" << conf << service;
    QTest::newRow("public care finished") << "public" << done << service;
    QTest::newRow("public reminder") << "public" << rappel << device;
    QTest::newRow("user confirmation") << "user" << conf << service;
    QTest::newRow("user care finished") << "user" << done << service;
    QTest::newRow("user reminder") << "user" << rappel << device;
    QTest::newRow("autonome confirmation") << "autonome" << conf << device;
    QTest::newRow("autonome care finished") << "autonome" << done << device;
    QTest::newRow("autonome reminder") << "autonome" << rappel << device;
    // The account type is compared with its case. "Admin" is not admin, so its reminder goes by
    // the device, and "Autonome" is not autonome, so its confirmation goes by the service.
    QTest::newRow("Admin in another case, reminder") << "Admin" << rappel << device;
    QTest::newRow("Autonome in another case, confirmation") << "Autonome" << conf << service;
    QTest::newRow("unknown type, confirmation") << "<none>" << conf << service;
    QTest::newRow("unknown type, reminder") << "<none>" << rappel << device;
}

void TestSmsRules::route()
{
    QFETCH(QString, typeCompte);
    QFETCH(int, item);
    QFETCH(int, route);
    // The sentinel becomes an unset optional, the state of an account type not yet known.
    const std::optional<QString> type =
        typeCompte == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(typeCompte);
    // The enums are compared as ints because the data columns hold ints.
    QCOMPARE(int(smsRoute(type, SmsItem(item))), route);
}

// The codes are text, not numbers.
void TestSmsRules::smsTypes()
{
    QCOMPARE(smsType(SmsItem::Confirmation), QStringLiteral("1"));
    QCOMPARE(smsType(SmsItem::Rappel), QStringLiteral("6"));
    QCOMPARE(smsType(SmsItem::SoinsTermines), QStringLiteral("7"));
}

// hreDebut is the start in decimal hours: 14.5 is 14:30, 9.25 is 09:15, and 10 and 8 print as
// 10:00 and 08:00. On the web service route vNomSalon is filled, and vRDV becomes the French
// weekday, day and month followed by the start time between two line breaks. On the device route
// vNomSalon is left as is, and vRDV is weekday, comma, day, month and time on one line.
void TestSmsRules::fill_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("animal");
    QTest::addColumn<QString>("dateJour");
    QTest::addColumn<QString>("hreDebut");
    QTest::addColumn<QString>("expected");
    const int conf = int(SmsItem::Confirmation);
    const int service = int(SmsRoute::WebService), device = int(SmsRoute::Device);
    QTest::newRow("confirmation, service: salon, day, start")
        << conf << service << "Médor" << "2024-03-05" << "14.5"
        << QStringLiteral("Salon Éden : RDV de Médor le mardi 5 mars\n14:30\n. Merci!");
    QTest::newRow("confirmation, device: salon kept, one date-time")
        << conf << device << "Médor" << "2024-03-05" << "14.5"
        << QStringLiteral("vNomSalon : RDV de Médor le mardi, 5 mars 14:30. Merci!");
    QTest::newRow("confirmation, service, group, August, morning")
        << conf << service << "vos animaux" << "2024-08-17" << "9.25"
        << QStringLiteral("Salon Éden : RDV de vos animaux le samedi 17 août\n09:15\n. Merci!");
    // On this day the start still prints as 10:00.
    QTest::newRow("confirmation, device, group, clock change day")
        << conf << device << "vos animaux" << "2024-03-10" << "10"
        << QStringLiteral("vNomSalon : RDV de vos animaux le dimanche, 10 mars 10:00. Merci!");
    // A day followed by a time of day is read by its date part, 2024-12-02, a Monday.
    QTest::newRow("confirmation, date-time text as the day")
        << conf << service << "Rex" << "2024-12-02 00:00:00" << "8"
        << QStringLiteral("Salon Éden : RDV de Rex le lundi 2 décembre\n08:00\n. Merci!");
    // Care finished needs no day or start, and only vNomAnimal is replaced.
    QTest::newRow("care finished, service") << int(SmsItem::SoinsTermines) << service << "Minou" << "" << ""
                                            << QStringLiteral("Minou est prêt(e).");
    QTest::newRow("care finished, device, group") << int(SmsItem::SoinsTermines) << device << "vos animaux" << ""
                                                  << "" << QStringLiteral("vos animaux est prêt(e).");
    // The reminder keeps vNomSalon even on the web service route, while its animal is filled.
    QTest::newRow("reminder: the animal only, salon kept")
        << int(SmsItem::Rappel) << service << "Biscuit" << "" << ""
        << QStringLiteral("Il est temps de revoir Biscuit (vNomSalon).");
    // Filled text is not scanned again, so an animal named vRDV prints as named after the real
    // vRDV is filled.
    QTest::newRow("animal named like a placeholder stays as named")
        << conf << service << "vRDV" << "2024-03-05" << "14.5"
        << QStringLiteral("Salon Éden : RDV de vRDV le mardi 5 mars\n14:30\n. Merci!");
}

void TestSmsRules::fill()
{
    QFETCH(int, item);
    QFETCH(int, route);
    QFETCH(QString, animal);
    QFETCH(QString, dateJour);
    QFETCH(QString, hreDebut);
    QFETCH(QString, expected);
    // Empty day or start columns become unset optionals before the call.
    const std::optional<QString> text = smsTemplateFill(salon(), SmsItem(item), SmsRoute(route), animal,
                                                        dateJour.isEmpty() ? std::nullopt : std::optional(dateJour),
                                                        hreDebut.isEmpty() ? std::nullopt : std::optional(hreDebut));
    QVERIFY(text.has_value());
    QCOMPARE(*text, expected);
}

// Rows where no message can be made: the kind's template is removed, or a confirmation's day is
// unreadable or absent.
void TestSmsRules::fillWithoutText_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("missing");  // the parameter left out, or "" for none
    QTest::addColumn<QString>("dateJour");
    QTest::newRow("no confirmation text") << int(SmsItem::Confirmation) << "msgConfirmation" << "2024-03-05";
    QTest::newRow("no care-finished text") << int(SmsItem::SoinsTermines) << "msgTermine" << "2024-03-05";
    QTest::newRow("no reminder text") << int(SmsItem::Rappel) << "msgRappel" << "2024-03-05";
    // 05/03/2024 is not read as a day, unlike the year-month-day form used in fill_data.
    QTest::newRow("confirmation, unreadable day") << int(SmsItem::Confirmation) << "" << "05/03/2024";
    QTest::newRow("confirmation, no day") << int(SmsItem::Confirmation) << "" << "";
}

void TestSmsRules::fillWithoutText()
{
    QFETCH(int, item);
    QFETCH(QString, missing);
    QFETCH(QString, dateJour);
    ParamAppInfo p = salon();
    if (missing == QLatin1String("msgConfirmation"))
        p.msgConfirmation.reset();
    else if (missing == QLatin1String("msgTermine"))
        p.msgTermine.reset();
    else if (missing == QLatin1String("msgRappel"))
        p.msgRappel.reset();
    // Each case must fail on both routes, so neither route gets around the missing text or day.
    for (SmsRoute route : {SmsRoute::WebService, SmsRoute::Device}) {
        QVERIFY(!smsTemplateFill(p, SmsItem(item), route, QStringLiteral("Rex"),
                                 dateJour.isEmpty() ? std::nullopt : std::optional(dateJour), QStringLiteral("9"))
                     .has_value());
    }
}

// Each menu label maps to a dialog title, the word the user confirms with, the status code sent,
// and the SMS that follows, if any; -1 in the sms column stands for none. Only Sms conf. and Soins
// terminés carry an SMS.
void TestSmsRules::groupItems_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("sms"); // -1: no text
    // Annuler is the only row confirmed by typing SUPPRIMER, and it sends code 99.
    QTest::newRow("Annuler") << "Annuler" << "Suppression du RDV" << "SUPPRIMER" << "99" << -1;
    QTest::newRow("Confirmer") << "Confirmer" << "Confirmer les RDV" << "oui" << "3" << -1;
    QTest::newRow("Sms conf.") << "Sms conf." << "Envoi SMS confirmation" << "oui" << "2"
                               << int(SmsItem::Confirmation);
    QTest::newRow("Client arrivé") << QStringLiteral("Client\narrivé") << "Modifier les statuts" << "oui" << "7"
                                   << -1;
    QTest::newRow("Msg laissé") << QStringLiteral("Msg laissé") << "Modifier les statuts" << "oui" << "5"
                                << -1;
    QTest::newRow("No show") << "No show" << "Modifier les statuts" << "oui" << "4" << -1;
    QTest::newRow("Inscrit") << "Inscrit" << "Modifier les statuts" << "oui" << "1" << -1;
    // This label includes two leading blanks and a line break, which the exact match below depends
    // on.
    QTest::newRow("Soins terminés") << QStringLiteral("  Soins\nterminés") << QStringLiteral("Envoi Soins terminés")
                                    << "oui" << "8" << int(SmsItem::SoinsTermines);
}

void TestSmsRules::groupItems()
{
    QFETCH(QString, label);
    QFETCH(QString, title);
    QFETCH(QString, confirm);
    QFETCH(QString, code);
    QFETCH(int, sms);
    const std::optional<GroupStatusItem> item = groupStatusItemFor(label);
    QVERIFY(item.has_value());
    QCOMPARE(item->title, title);
    QCOMPARE(item->confirmText, confirm);
    QCOMPARE(item->idStatut, code);
    // Whether an SMS is present must match the -1 sentinel; its kind is compared only when one is
    // expected.
    QCOMPARE(item->sms.has_value(), sms >= 0);
    if (sms >= 0)
        QCOMPARE(int(*item->sms), sms);
    // Labels are compared exactly: the blanks and the line break belong to them.
    QVERIFY(!groupStatusItemFor(label.simplified() + QLatin1Char(' ')).has_value());
    // One fixed question is used for group actions, whatever the label.
    QCOMPARE(kGroupQuestion, QStringLiteral("Exécuter pour tous les RDV du groupe?"));
}

// Ids are separated by ';', often with a trailing one. Empty ids from a trailing or doubled ';'
// are dropped, and an empty list gives no ids.
void TestSmsRules::groupIds_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("three with the last separator") << "12;13;14;" << QStringList{"12", "13", "14"};
    QTest::newRow("without the last separator") << "12;13" << QStringList{"12", "13"};
    QTest::newRow("one") << "7;" << QStringList{"7"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("empty id inside") << "4;;5;" << QStringList{"4", "5"};
}

void TestSmsRules::groupIds()
{
    QFETCH(QString, list);
    QFETCH(QStringList, ids);
    QCOMPARE(groupEntryIds(list), ids);
}

// Each placeholder is replaced at every occurrence in one pass. Text coming from a value is not
// looked at again, so vA turned into vB stays vB. Adjacent placeholders are both replaced, and a
// lone v is left as is.
void TestSmsRules::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every occurrence") << "vA et vA, vB" << "1 et 1, 2";
    QTest::newRow("value holding another placeholder") << "vA puis vB" << "vB puis 2";
    QTest::newRow("adjacent") << "vAvB" << "12";
    QTest::newRow("nothing to replace") << "Bonjour v" << "Bonjour v";
    QTest::newRow("empty") << "" << "";
}

void TestSmsRules::placeholders()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Only the row tagged "value holding another placeholder" maps vA to the text vB; every other
    // row maps it to 1.
    const QString a = QTest::currentDataTag() == QByteArray("value holding another placeholder")
                          ? QStringLiteral("vB")
                          : QStringLiteral("1");
    QCOMPARE(substitutePlaceholders(text, {{QStringLiteral("vA"), a}, {QStringLiteral("vB"), QStringLiteral("2")}}),
             expected);
}

void TestSmsRules::reminderDelta()
{
    // Both offsets come back as text, a count in the form 0 or -365.
    QCOMPARE(reminderDeltaDate(kReminderSend), QStringLiteral("0"));
    QCOMPARE(reminderDeltaDate(kReminderCancel), QStringLiteral("-365"));
}

// Runs every slot under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSmsRules)
#include "tst_smsRules.moc"
