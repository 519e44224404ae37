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
inline constexpr auto kSaved = "saved";
inline constexpr auto kLoadFailed = "La dépense n'a pas pu être chargée.";
inline constexpr auto kChangedElsewhere = "Cette dépense a été modifiée ailleurs depuis son ouverture.";
inline constexpr auto kGone = "Cette dépense a été supprimée ailleurs : rien n'a été enregistré.";
} // namespace DepenseTexts

// The script names of the editor.
inline constexpr auto kGetCatDepenseScript = "getCatDepense.php";
inline constexpr auto kGetDepenseByIdScript = "getDepenseById.php";
inline constexpr auto kUpdateDepenseScript = "updateDepense.php";
// The expense list's read: where a creation of unknown outcome is looked for.
inline constexpr auto kSearchDepenseScript = "searchDepense.php";

// The fields of the form: the ten text fields, in the order of the editor's
// state, and the return-home flag ("1" ticked, "0" not).
struct DepenseFields
{
    enum Field {
        DateDepense,   // "Date dépense", a service date
        DescDepense,   // "Description de la dépense"
        Montant,       // "Montant"
        MontantTotal,  // "Montant total"
        Tvq,           // "TVQ"
        Tps,           // "TPS"
        PointDepart,   // "Point départ"
        PointArrivee,  // "Point arrivée"
        DistanceKm,    // "Distance KM"
        RefNum,        // "No Réf."
        RetourDomicile // "Retour à domicile"
    };
    static constexpr int kFieldCount = 11;
};

class DepenseModel : public EditorForm<DepenseFields>
{
public:
    // A new expense ("0") starts with zero amounts, `today`'s date and the
    // salon's starting address; any other id waits for its load.
    DepenseModel(const QString &idDepense, const QString &licenseKey, const ParamAppInfo &params,
                 const QDate &today);

    const QString &idDepense() const { return m_idDepense; }
    const QString &title() const { return m_title; }
    bool needsLoad() const { return m_idDepense != QLatin1String("0"); }

    // "Retour à domicile", and the user's tick of it (which modifies the form).
    bool retourDomicile() const { return text(RetourDomicile) == QLatin1String("1"); }
    void editRetourDomicile(bool ticked);

    // The overlay over the form (distance request, save).
    bool overlayShown() const { return isLoading(); }
    void setOverlayShown(bool shown) { setLoading(shown); }

    QList<CatDepenseInfo> categories; // loaded, read by nothing: a new expense sends category "0"
    // The last distance computation, in kilometres.
    double distanceAller = 0.0;
    double distanceRetour = 0.0;

    // ---- Loads -------------------------------------------------------------
    FormFields categoriesRequest() const; // "getCatDepense.php"
    FormFields loadRequest() const;       // "getDepenseById.php"
    // The form's texts of a stored expense, by field, as its load writes them.
    static QList<std::pair<int, QString>> recordValues(const DepenseInfo &record);
    // The loaded expense fills the form (a program write) and is kept as stored.
    void applyLoad(const DepenseInfo &record);
    // The expense as last read from the service, if any.
    const std::optional<DepenseInfo> &storedRecord() const { return m_stored; }

    // ---- Amounts -----------------------------------------------------------
    // The five number fields, in screen order: "Montant", "TPS", "Montant total",
    // "TVQ", "Distance KM". An empty one (or one of blanks) is zero; any other
    // text that holds no number is never made a zero.
    static constexpr Field kNumbers[] = {Montant, Tps, MontantTotal, Tvq, DistanceKm};
    // Leaving one of the five number fields formats all five to two decimals;
    // a text that holds no number stays as typed, for the save to refuse.
    void formatNumbers();
    // Whether every number field holds a number within its range (or is empty).
    bool numbersReadable() const;
    // The message under a number field, "" when it passes: "doit être un nombre"
    // for a text that holds no number, the range for a number beyond it (money up
    // to 99 999.99 in size, a distance 0 to 10 000 km); under the four amounts,
    // once all read, "Incohérence montants" when they disagree.
    QString numberMessage(Field field) const;
    // The tax buttons are the user's edits: what they change modifies the form.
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
    // it. The toasts to show, in order. Asked for by the user, the computation
    // is an edit: a distance that changed modifies the form, which "enreg." saves.
    QStringList applyDistance(const DistanceMatrixOutcome &outcome);

    // ---- Date --------------------------------------------------------------
    // Where the picker opens: the first ten characters of the field followed by
    // today's date; a text that is no date opens on today.
    QDate datePickerStart(const QDate &today) const;
    static QDate datePickerFirst() { return QDate(1900, 1, 1); }
    static QDate datePickerLast() { return QDate(3000, 12, 31); }
    void setPickedDate(const QDate &date); // the user's: modifies the form

    // ---- Save --------------------------------------------------------------
    // "updateDepense.php", fourteen fields, for the form as it is now.
    FormFields request() const;
    // Whether the last validation refused the form (its messages stand under the fields).
    bool validationFailed() const { return m_validationFailed; }

    // ---- What the save road asks -------------------------------------------
    QString recordId() const override { return m_idDepense; }
    QString saveScript() const override { return QString::fromLatin1(kUpdateDepenseScript); }
    // Formats the numbers, refuses one that holds no number, completes an amount
    // or a total left alone, validates: the request, or none.
    std::optional<FormFields> saveRequest(QString *refusal) override;
    bool rereads() const override { return !creates(); }
    // "getDepenseById.php" again: the expense as stored now.
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    static StoredRecord storedFromAnswer(const ServiceAnswer &answer, std::optional<DepenseInfo> *record);
    QString fieldLabel(int field) const override;
    // The amounts add up: they are merged together, from one side.
    int mergeGroup(int field) const override;
    QString changedElsewhereText() const override { return QString::fromUtf8(DepenseTexts::kChangedElsewhere); }
    QString goneText() const override { return QString::fromUtf8(DepenseTexts::kGone); }
    // The expense list ("searchDepense.php", "search" empty: how the service
    // matches a text is its own business), in which the expense of that day,
    // description and amount is looked for.
    std::optional<CreationLook> creationLook(const FormFields &sent) const override;
    static bool looksLikeCreation(const FormFields &sent, const DepenseInfo &record);
    QString savedResult(const SaveOutcome &, const FormFields &) const override
    {
        return QString::fromLatin1(DepenseTexts::kSaved);
    }
    // The expense that a creation made: the next save updates it.
    void recordMade(const QString &id) override;

private:
    // The computed fields as they stand, and the mark of a computation that changed them.
    QStringList computedTexts() const;
    void markComputed(const QStringList &before);
    void computeTaxes();
    void setMoney(Field field, double value);

    QString m_idDepense;
    QString m_licenseKey;
    ParamAppInfo m_params;
    QString m_title;
    QString m_today; // the service date of the day the editor opened
    std::optional<DepenseInfo> m_stored;
    bool m_validationFailed = false;
};
