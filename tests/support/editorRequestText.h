/*
 * Builds the line by appending "label=value" pieces after r.opener and joining them with spaces.
 * Lists are joined with '|', so groomer ids "1" and "2" read "ids=1|2". A missing value still
 * shows its label, so an invalid dateTime gives "at=" and an unset salon gives "salon=". An opener
 * that matches no branch yields its name alone.
 */
#pragma once

// An editor request as one line: the opener's name, then its values in the
// opener's own order, each with a short label.

#include "calendar/editorRequest.h"

#include <QStringList>

inline QString describeEditorRequest(const EditorRequest &r)
{
    const auto list = [](const QStringList &values) { return values.join(QLatin1Char('|')); };
    // Minute precision: 15 May 2024 at 10:00 reads "at=2024-05-15 10:00", and seconds are dropped.
    const QString at = r.dateTime.isValid() ? r.dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
    const QString salon = r.paramApp.nomSalon.value_or(QString());
    // Only how many clients there are is written, never who they are.
    const QString clients = QString::number(r.clients.size());
    QStringList parts{r.opener};
    const auto add = [&parts](const char *label, const QString &value) {
        parts.append(QString::fromUtf8(label) + QLatin1Char('=') + value);
    };
    if (r.opener == EditorOpener::caseHoraire) {
        // The comma operator runs each add from left to right, so this order is the order of the
        // pieces in the line.
        add("id", r.id), add("clients", clients), add("names", list(r.groomerNames)), add("ids", list(r.groomerIds));
        add("groomer", r.employeeId), add("session", r.sessionEmployeeId), add("at", at), add("salon", salon);
        // The animal reads "name#id", or the name alone when it has no id; an empty name with an
        // id reads "#id".
        add("attente", r.idAttente), add("client", r.idClient), add("animal", r.idAnimal.isEmpty() ? r.nomAnimal : r.nomAnimal + QLatin1Char('#') + r.idAnimal);
    } else if (r.opener == EditorOpener::caseNa) {
        add("id", r.id), add("names", list(r.groomerNames)), add("ids", list(r.groomerIds));
        add("groomer", r.employeeId), add("session", r.sessionEmployeeId), add("at", at);
    } else if (r.opener == EditorOpener::horaire) {
        add("at", at), add("salon", salon);
    } else if (r.opener == EditorOpener::animal) {
        // Unlike the appointment branch, the animal branch writes no groomer ids, only the names.
        add("id", r.id), add("client", r.idClient), add("names", list(r.groomerNames));
    } else if (r.opener == EditorOpener::client || r.opener == EditorOpener::depense) {
        add("id", r.id), add("salon", salon);
    } else if (r.opener == EditorOpener::attente) {
        add("id", r.id), add("clients", clients), add("names", list(r.groomerNames)), add("ids", list(r.groomerIds));
        add("groomer", r.employeeId), add("session", r.sessionEmployeeId), add("salon", salon);
    } else if (r.opener == EditorOpener::modeleHoraire) {
        add("id", r.id), add("names", list(r.groomerNames)), add("ids", list(r.groomerIds));
        add("name", r.employeeName), add("groomer", r.employeeId);
    } else if (r.opener == EditorOpener::race) {
        add("id", r.id);
    } else if (r.opener == EditorOpener::soins) {
        add("id", r.id), add("code", r.codeSoins), add("espece", r.nomEspece);
    } else if (r.opener == EditorOpener::paramApp) {
        add("key", r.accountKey);
    } else if (r.opener == EditorOpener::exportCsv) {
        add("salon", salon), add("key", r.accountKey), add("names", list(r.groomerNames)), add("ids", list(r.groomerIds));
    }
    return parts.join(QLatin1Char(' '));
}
