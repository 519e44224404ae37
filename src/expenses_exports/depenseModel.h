#pragma once

// The expense editor without its widgets: the form's texts and flags, the
// fixed-rate taxes, the consistency of the amounts, the distance read from the
// maps service, the requests it posts and what their answers do.

#include "app/editorForm.h"
#include "expenses_exports/distanceMatrixRequest.h"
#include "records/catDepenseInfo.h"
#include "records/depenseInfo.h"
#include "records/paramAppInfo.h"
#include "service/formCodec.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The expense taxes follow fixed rates, whatever the salon parameters say.
namespace fixedExpenseTaxRates {
inline constexpr double kTps = 0.05;
inline constexpr double kTvq = 0.09975;
inline constexpr double kOnePlusRates = 1.14975;
} // namespace fixedExpenseTaxRates

namespace DepenseTexts {
inline constexpr auto kTitleEdit = "Modif. dépense      ";  // 6 trailing blanks
inline constexpr auto kTitleNew = "Nouvelle dépense   ";     // 3 trailing blanks
inline constexpr auto kAmountsInconsistent = "Incohérence montants";
inline constexpr auto kInvalidAddress = "Adresse invalide";
inline constexpr auto kNoDistance = "Distance non disponible pour ces adresses";
inline constexpr auto kDuplicate = "doublon de téléphone";
inline constexpr auto kSaved = "saved";
inline constexpr auto kLoadFailed = "La dépense n'a pas pu être chargée.";
} // namespace DepenseTexts

// The script names of the editor.
inline constexpr auto kGetCatDepenseScript = "getCatDepense.php";
inline constexpr auto kGetDepenseByIdScript = "getDepenseById.php";
inline constexpr auto kUpdateDepenseScript = "updateDepense.php";

// The ten text fields of the form and the return-home flag.
struct DepenseForm
{
    QString dateDepense;   // "Date dépense", a service date
    QString descDepense;   // "Description de la dépense"
    QString montant;       // "Montant"
    QString montantTotal;  // "Montant total"
    QString tvq;           // "TVQ"
    QString tps;           // "TPS"
    QString pointDepart;   // "Point départ"
    QString pointArrivee;  // "Point arrivée"
    QString distanceKm;    // "Distance KM"
    QString refNum;        // "No Réf."
    bool retourDomicile = false; // "Retour à domicile"

    bool operator==(const DepenseForm &) const = default;
};

class DepenseModel : public FormLoad
{
public:
    // A new expense ("0") starts with zero amounts, `today`'s date and the
    // salon's starting address; any other id waits for its load.
    DepenseModel(const QString &idDepense, const QString &licenseKey, const ParamAppInfo &params,
                 const QDate &today);

    const QString &idDepense() const { return m_idDepense; }
    const QString &title() const { return m_title; }
    bool needsLoad() const { return m_idDepense != QLatin1String("0"); }

    DepenseForm form;
    bool modified = false; // the leave-page guard's flag: set by the user's edits
    bool loading = false;  // the overlay over the form (distance request, save)
    QList<CatDepenseInfo> categories; // loaded, read by nothing: the save sends category "0"
    // The last distance computation, in kilometres.
    double distanceAller = 0.0;
    double distanceRetour = 0.0;

    // ---- Loads -------------------------------------------------------------
    FormFields categoriesRequest() const; // "getCatDepense.php"
    FormFields loadRequest() const;       // "getDepenseById.php"
    // The loaded expense fills the form and clears the loading and modified flags.
    void applyLoad(const DepenseInfo &record);

    // ---- Amounts -----------------------------------------------------------
    // The five number fields, in screen order: "Montant", "TPS", "Montant total",
    // "TVQ", "Distance KM". An empty one (or one of blanks) is zero; any other
    // text that holds no number is never made a zero.
    static constexpr QString DepenseForm::*kNumbers[] = {&DepenseForm::montant, &DepenseForm::tps,
                                                         &DepenseForm::montantTotal, &DepenseForm::tvq,
                                                         &DepenseForm::distanceKm};
    // Leaving one of the five number fields formats all five to two decimals;
    // a text that holds no number stays as typed, for the save to refuse.
    void formatNumbers();
    // Whether every number field holds a number within its range (or is empty).
    bool numbersReadable() const;
    // The message under a number field, "" when it passes: "doit être un nombre"
    // for a text that holds no number, the range for a number beyond it (money up
    // to 99 999.99 in size, a distance 0 to 10 000 km); under the four amounts,
    // once all read,
    // "Incohérence montants" when they disagree.
    QString numberMessage(QString DepenseForm::*field) const;
    // "Calculer les taxes" beside "Montant": the taxes and the total from the amount.
    // Each tax to the cent (halves up, on the decimal amount); an amount that holds
    // no number within its range computes nothing.
    void addTaxes();
    // "Calculer les taxes" beside "Montant total": the amount back from the total,
    // then the taxes and the total from that amount (which may move it by a cent).
    // A total that holds no number computes nothing.
    void removeTaxes();
    // The clear buttons of "TPS" and "TVQ", then the total as the sum (left as it
    // is while an amount holds no number).
    void clearTps();
    void clearTvq();
    void afterDeleteTaxe();
    // Whether the total equals the amount plus the two taxes (rounded to the cent).
    bool verifyMontants() const;
    // The message under the four money fields, "" when the amounts agree.
    QString amountsError() const;

    // ---- Distance ----------------------------------------------------------
    // "Calcul Kilométrage": resets the last distances; with an empty address
    // "Distance KM" takes "0.00" and false says no request goes out.
    bool startDistance();
    // The answer: the distance (doubled with the return home ticked now) into
    // "Distance KM"; a rejected address makes it "0.00"; a failed request keeps
    // it. The toasts to show, in order.
    QStringList applyDistance(const DistanceMatrixOutcome &outcome);

    // ---- Date --------------------------------------------------------------
    // Where the picker opens: the first ten characters of the field followed by
    // today's date; a text that is no date opens on today.
    QDate datePickerStart(const QDate &today) const;
    static QDate datePickerFirst() { return QDate(1900, 1, 1); }
    static QDate datePickerLast() { return QDate(3000, 12, 31); }
    void setPickedDate(const QDate &date); // also sets the modified flag

    // ---- Save --------------------------------------------------------------
    enum class SaveStep {
        CloseCancelled, // nothing was changed: close with "cancel", send nothing
        Invalid,        // a number holds none, or the amounts disagree: show the messages, send nothing
        Send,           // post saveRequest()
    };
    // Formats the numbers, refuses one that holds no number, completes an amount
    // or a total left alone, validates.
    SaveStep prepareSave();
    FormFields saveRequest() const; // "updateDepense.php", fourteen fields

    struct SaveReply
    {
        bool close = false; // close with "saved"
        QString toast;      // else the message to show ("" for none)
    };
    static SaveReply saveReply(const QString &answerText);

private:
    QString m_idDepense;
    QString m_licenseKey;
    ParamAppInfo m_params;
    QString m_title;
    QString m_today; // the service date of the day the editor opened
};
