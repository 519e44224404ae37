#pragma once

#include "records/recordFields.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <optional>

// One slot of the calendar as the web service sends it: an appointment ("1"), a
// money line ("0"), the closed time before opening ("-1") or after closing
// ("-2"), a reminder ("-98"), a day note ("-99") or an unavailability slot (the
// other negative kinds). Every field is a text, absent when the service's object
// lacks its key.
struct CaseHoraire
{
    RecordText typeCase;         // kind of slot
    RecordText idCaseHoraire;
    RecordText idClient;
    RecordText prenomClient;
    RecordText nomClient;
    RecordText idAnimal;
    RecordText nomAnimal;
    RecordText nomFr;            // breed, in French
    RecordText idStatut;
    RecordText dateJour;         // service date yyyy-MM-dd
    RecordText dateJourYear;
    RecordText dateJourMonth;
    RecordText dateJourDay;
    RecordText hreDebut;         // decimal hours
    RecordText hreFin;           // decimal hours, may exceed 24
    RecordText idSoins;
    RecordText codeSoins;
    RecordText descFr;           // description of the slot's kind, or of the reminder
    RecordText idEspece;
    RecordText proprioPresent;
    RecordText couleur;          // six or eight hexadecimal digits, "#" or not
    RecordText descCouleur;
    RecordText prenomToiletteur;
    RecordText nomToiletteur;
    RecordText note;
    RecordText codeDifficulte;
    RecordText codeDegriffe;
    RecordText tel;              // the phone shown with the slot
    RecordText telCell;
    RecordText telMaison;
    RecordText tarifExtra;
    RecordText soinsTempsExtra;
    RecordText tarifEstime;
    RecordText tarifDeBase;
    RecordText tempsDeBase;
    RecordText noteClient;
    RecordText noteClient2;
    RecordText noteClient3;
    RecordText noteClient4;
    RecordText idToiletteur;
    RecordText codeToiletteur;
    RecordText codeDisplay;
    RecordText noteRDV;          // appointment note; text of a day note; note of a slot
    RecordText prixFinal;        // price, or the amount of a money line
    RecordText prixAvTx;
    RecordText tauxTPS;
    RecordText tauxTVQ;
    RecordText adresseDep;
    RecordText courriel;
    RecordText descSoins;
    RecordText idRecu;           // receipt number; read, never written back
    RecordText noteAnimal;
    RecordText descSoinsExtras;
    RecordText codeSoinsExtras;  // codes separated by ";"
    RecordText montantExtras;
    RecordText dureeExtras;

    // The 56 fields in the service's order.
    static RecordFieldTable<CaseHoraire> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<CaseHoraire> fromJson(const QJsonObject &object);
    // The 55 keys of the table, without "idRecu"; an absent field as null.
    QJsonObject toJson() const;

    // The calendar's texts in its three densities and the record's short form.
    // They throw ConversionError (MissingFieldError for an absent field) when a
    // field they show is absent or a time cannot be read. An absent or unreadable
    // price shows as "0.00"; an absent or blank note adds no note line.
    QString toStringLong() const;
    QString toStringShort() const;
    QString toStringSingleLine() const;
    QString toString() const;   // nomAnimal (nomClient)

    // The slot's colour: "couleur" (always read, for every kind), green or pink
    // for a money line by the sign of its amount, yellow for a day note. Throws
    // ConversionError when "couleur" is absent or not a colour text, or when a
    // money line's amount is not a number.
    QColor getColor() const;

    bool operator==(const CaseHoraire &) const = default;
};

// The status with which the service deletes a calendar record: an appointment
// cancelled, a slot deleted from the calendar. A record stored with it is gone.
inline constexpr auto kRemovedStatus = "99";
inline bool isRemovedByStatus(const CaseHoraire &record)
{
    return record.idStatut && record.idStatut->trimmed() == QLatin1String(kRemovedStatus);
}
