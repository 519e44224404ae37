/*
 * Rules for appointment text messages and group status changes: each message's type code and
 * route, how its template is filled, which menu label maps to which status and confirmation, and
 * the single-pass placeholder filling that receipts use too. smsTemplateFill picks the template by
 * item. For a confirmation, it writes the day and start in a form that depends on the route that
 * smsRoute chooses.
 */
#include "messaging/smsRules.h"

#include "messaging/statusLabels.h"
#include "utils/utils.h"

#include <QDate>
#include <QLocale>

namespace {

const QLocale &frenchCanada()
{
    // Built once and shared, so day and month names come out in French whatever the system locale.
    static const QLocale locale(QLocale::French, QLocale::Canada);
    return locale;
}

std::optional<QDate> readServiceDate(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // A day that is present but unreadable counts as absent, so no confirmation is written without
    // a readable day.
    const QDate date = readServiceDay(*text);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QString smsType(SmsItem item)
{
    // An item outside the enum gives an empty code.
    switch (item) {
    case SmsItem::Confirmation:
        return QStringLiteral("1");
    case SmsItem::SoinsTermines:
        return QStringLiteral("7");
    case SmsItem::Rappel:
        return QStringLiteral("6");
    }
    return {};
}

SmsRoute smsRoute(const std::optional<QString> &typeCompte, SmsItem item)
{
    const QString type = typeCompte.value_or(QString());
    // Reminders go through the web service only for "admin" accounts, and other items go from the
    // device only for "autonome" accounts; an absent type thus sends reminders from the device and
    // other texts through the web service.
    if (item == SmsItem::Rappel)
        return type == QLatin1String("admin") ? SmsRoute::WebService : SmsRoute::Device;
    return type == QLatin1String("autonome") ? SmsRoute::Device : SmsRoute::WebService;
}

std::optional<QString> smsTemplateFill(const ParamAppInfo &param, SmsItem item, SmsRoute route,
                                       const QString &nomAnimal, const std::optional<QString> &dateJour,
                                       const std::optional<QString> &hreDebut, const QString &webDayPrefix)
{
    const QString animal = QStringLiteral("vNomAnimal");
    switch (item) {
    // Finished care and reminders fill only the animal's name; only the confirmation needs the
    // day.
    case SmsItem::SoinsTermines:
        if (!param.msgTermine)
            return std::nullopt;
        return substitutePlaceholders(*param.msgTermine, {{animal, nomAnimal}});
    case SmsItem::Rappel:
        if (!param.msgRappel)
            return std::nullopt;
        return substitutePlaceholders(*param.msgRappel, {{animal, nomAnimal}});
    case SmsItem::Confirmation:
        break;
    }
    if (!param.msgConfirmation)
        return std::nullopt;
    const std::optional<QDate> day = readServiceDate(dateJour);
    if (!day)
        return std::nullopt;
    const QString start = floatToTimeFormat(hreDebut);
    const QString rdv = QStringLiteral("vRDV");
    // Web-service form: the prefix, the day such as "mardi 3 juin", then the start, each followed
    // by a newline; the salon's name is filled too.
    if (route == SmsRoute::WebService) {
        const QString when = webDayPrefix + frenchCanada().toString(*day, QStringLiteral("dddd d MMMM")) + QLatin1Char('\n')
                             + start + QLatin1Char('\n');
        return substitutePlaceholders(*param.msgConfirmation,
                                      {{QStringLiteral("vNomSalon"), param.nomSalon.value_or(QString())},
                                       {animal, nomAnimal},
                                       {rdv, when}});
    }
    // The device form: the day and the "HH:mm" start read as one date-time.
    QDateTime moment;
    // A day and start that make no date-time give no text at all; this form fills only the animal
    // and the moment, e.g. "mardi, 3 juin 14:30".
    try {
        moment = getDateTimeFromStrings(day->toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + start,
                                        QStringLiteral("0"));
    } catch (const ConversionError &) {
        return std::nullopt;
    }
    const QString when = frenchCanada().toString(moment, QStringLiteral("dddd, d MMMM HH:mm"));
    return substitutePlaceholders(*param.msgConfirmation, {{animal, nomAnimal}, {rdv, when}});
}

QString reminderDeltaDate(int reminderMode)
{
    // Only the cancel mode gets "-365"; every other mode, known or not, gets "0".
    return reminderMode == kReminderCancel ? QStringLiteral("-365") : QStringLiteral("0");
}

std::optional<GroupStatusItem> groupStatusItemFor(const QString &label)
{
    const QString yes = QStringLiteral("oui");
    const QString statuses = QStringLiteral("Modifier les statuts");
    // Cancelling is the one item confirmed by "SUPPRIMER"; the others confirm with "oui".
    if (label == MenuLabel::annuler)
        return GroupStatusItem{QString::fromUtf8(kDeleteAppointmentTitle), QStringLiteral("SUPPRIMER"),
                               AppointmentStatus::cancelled, std::nullopt};
    if (label == MenuLabel::confirmer)
        return GroupStatusItem{QStringLiteral("Confirmer les RDV"), yes, AppointmentStatus::confirmed, std::nullopt};
    if (label == MenuLabel::smsConf)
        return GroupStatusItem{QStringLiteral("Envoi SMS confirmation"), yes, AppointmentStatus::smsConfirmationSent,
                               SmsItem::Confirmation};
    // These four share one title and send no text; only the SMS confirmation and finished care
    // carry an SmsItem.
    if (label == MenuLabel::clientArrive)
        return GroupStatusItem{statuses, yes, AppointmentStatus::clientArrived, std::nullopt};
    if (label == MenuLabel::msgLaisse)
        return GroupStatusItem{statuses, yes, AppointmentStatus::messageLeft, std::nullopt};
    if (label == MenuLabel::noShow)
        return GroupStatusItem{statuses, yes, AppointmentStatus::noShow, std::nullopt};
    if (label == MenuLabel::inscrit)
        return GroupStatusItem{statuses, yes, AppointmentStatus::registered, std::nullopt};
    if (label == MenuLabel::soinsTermines)
        return GroupStatusItem{QStringLiteral("Envoi Soins terminés"), yes, AppointmentStatus::careFinished,
                               SmsItem::SoinsTermines};
    return std::nullopt;
}

QStringList groupEntryIds(const QString &entryIdList)
{
    // Empty pieces are dropped, so "12;;34;" gives "12" and "34".
    return entryIdList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString substitutePlaceholders(const QString &text, const QList<std::pair<QString, QString>> &values)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // At each position, the first listed placeholder that matches wins, so a placeholder that
        // begins a longer one must be listed after it.
        bool replaced = false;
        const QChar c = text.at(i);
        for (const auto &[placeholder, value] : values) {
            // Empty placeholders are skipped, because matching one would advance by zero and never
            // leave this position.
            if (!placeholder.isEmpty() && placeholder.front() == c
                && QStringView(text).mid(i).startsWith(placeholder)) {
                // Scanning resumes after the placeholder in the text, so a value holding a
                // placeholder name is never replaced.
                out += value;
                i += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text.at(i);
            ++i;
        }
    }
    return out;
}

QString statusCodeOfKey(const QString &key)
{
    if (key == QLatin1String("confirmer"))
        return AppointmentStatus::confirmed;
    if (key == QLatin1String("annuler"))
        return AppointmentStatus::cancelled;
    if (key == QLatin1String("smsConfirmation"))
        return AppointmentStatus::smsConfirmationSent;
    if (key == QLatin1String("clientArrive"))
        return AppointmentStatus::clientArrived;
    if (key == QLatin1String("noShow"))
        return AppointmentStatus::noShow;
    if (key == QLatin1String("inscrit"))
        return AppointmentStatus::registered;
    if (key == QLatin1String("msgLaisse"))
        return AppointmentStatus::messageLeft;
    if (key == QLatin1String("soinsTermines"))
        return AppointmentStatus::careFinished;
    return QString();
}
