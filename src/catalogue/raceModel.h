#pragma once

// The state of the breed editor without its widgets: the form of one breed, the
// size menu (a size belongs to one species, so it fixes the breed's species),
// the care services of that species with the codes chosen among them, and the
// save (its checks, the ordered form it posts, its result).

#include "app/editorForm.h"
#include "records/raceInfo.h"
#include "records/soinsInfo.h"
#include "records/tailleInfo.h"
#include "service/formCodec.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The text fields of the breed form.
struct RaceFields
{
    // The text fields of the form, in screen order. Taille is the field labelled
    // "Espèce", which shows the size's name.
    enum Field { Race, Taille, Prix, Minutes, Soins };
    static constexpr int kFieldCount = 5;
};

class RaceModel : public EditorForm<RaceFields>
{
public:

    enum class SaveStep {
        Cancel,       // nothing was changed: the editor closes with "cancel"
        Invalid,      // a required field is empty: its message stands under it
        UnknownSize,  // the size names no loaded size: nothing is sent, a message says why
        Send,
    };

    explicit RaceModel(const QString &idRace);

    const QString &idRace() const { return m_idRace; }
    bool isNew() const { return m_idRace == QLatin1String("0"); }
    // The breed that a creation of unknown outcome made: its name and size.
    bool isUnknownCreation(const RaceInfo &race) const;
    // The breed found: the next save updates it.
    void takeCreatedId(const QString &idRace);
    QString title() const;

    // ---- The form -------------------------------------------------------
    bool inactif = false;
    void setInactif(bool on);

    // The focus rules of Minutes and Prix; a text that holds no number stays as typed.
    void formatMinutes();
    void formatPrix();

    // ---- Sizes ----------------------------------------------------------
    void applySizes(const QList<TailleInfo> &sizes);
    const QList<TailleInfo> &sizes() const { return m_sizes; }
    // The menu's labels, in the sizes' order, no two alike.
    QStringList sizeNames() const;
    // The breed's size: the menu entry last chosen, else for a loaded breed its
    // own idTaille (a record without it: the one size of its nomTaille within its
    // own species); nothing when neither names a loaded size.
    std::optional<TailleInfo> currentSize() const;

    // Entry `index` of the size menu was chosen. The species whose services must
    // be loaded now, if any. A change of species empties the Soins text and the
    // services.
    std::optional<QString> selectTaille(int index);

    // ---- The breed ------------------------------------------------------
    // Element 0 of "getRaceById.php" fills the form (not a change of the user);
    // gives the species whose services to load.
    QString applyRace(const RaceInfo &race);

    // ---- Services of the species ----------------------------------------
    int beginServicesRequest(const QString &idEspece);
    // Only the latest request's answer is used; false when dropped.
    bool applyServices(int token, const QList<SoinsInfo> &services);
    // The dialog's items: value codeSoins, label descSoins, in the answer's order.
    const QList<std::pair<QString, QString>> &serviceItems() const { return m_items; }
    const QStringList &selectedCodes() const { return m_selectedCodes; }
    // "OK" of the services dialog with the codes it returns.
    void applyDialogResult(const QStringList &codes);

    static QString serviceCodeList(const QStringList &codes);

    // ---- Save -----------------------------------------------------------
    // The message of the field's validator, "" when it passes: "champ obligatoire"
    // for an empty text (Soins has none); "doit être un nombre" for a Prix or
    // Minutes that reads as no number (it would go out as 0.00 or 0).
    QString fieldMessage(Field field) const;
    bool fieldFails(Field field) const { return !fieldMessage(field).isEmpty(); }
    SaveStep saveStep() const;
    // The 10 fields of "insertRace.php", in their order (a size must be known).
    FormFields saveForm(const QString &accountKey) const;

    static constexpr auto kNewTitle = "Nouvelle race              ";
    static constexpr auto kEditTitle = "Modif. race               ";
    static constexpr auto kRequired = "champ obligatoire";
    static constexpr auto kNotANumber = "doit être un nombre";
    static constexpr auto kUnknownSizeToast = "Choisissez la taille dans le menu Espèce.";
    static constexpr auto kLoadFailedText = "La race n'a pas pu être chargée.";

private:
    QString m_idRace;

    QList<TailleInfo> m_sizes;
    std::optional<TailleInfo> m_chosenSize;   // the menu entry chosen
    std::optional<TailleInfo> m_loadedSize;   // the loaded breed's own size: its id, name and species

    QList<std::pair<QString, QString>> m_items;
    QStringList m_selectedCodes;
    int m_servicesToken = 0;
};
