#pragma once

// The state of the salon-parameters editor without its widgets: the twenty
// fields of the account's parameters, their load, the length limits of the
// three text-message templates, and the save (its checks and the ordered form
// it posts).

#include "app/editorForm.h"
#include "records/paramAppInfo.h"
#include "service/formCodec.h"

#include <QString>
#include <QTime>

#include <array>
#include <optional>

struct ServiceAnswer;

// The fields of the salon parameters.
struct ParamAppFields
{
    // The fields, in screen order.
    enum Field {
        NomSalon,
        AdresseInitiale,
        UrlRdv,
        UrlLogo,
        AfficherAdresse,
        HeureRappel,
        HeureOuverture,
        HeureFermeture,
        MsgConfirmation,
        MsgRappel,
        MsgTermine,
        NoTPS,
        NoTVQ,
        TauxTPS,
        TauxTVQ,
        Password,
        LabelNote1,
        LabelNote2,
        LabelNote3,
        LabelNote4,
    };
    static constexpr int kFieldCount = 20;
};

class ParamAppModel : public EditorForm<ParamAppFields>
{
public:
    enum class Kind { Text, Address, Time, Message, Rate, Secret };

    struct FieldInfo
    {
        const char *label;
        const char *hint;      // nullptr: none
        RecordText ParamAppInfo::*loadedFrom;
        const char *sentAs;
        Kind kind;
        int maxLength;         // 0: no limit
    };
    static const FieldInfo &info(Field field);

    enum class SaveStep {
        Cancel,     // nothing was changed: the editor closes with "cancel"
        NotLoaded,  // the parameters were never loaded: a save would wipe them, nothing is sent
        BadRates,   // a tax rate does not read as a number: its message stands under it
        Send,
    };

    // The load is out from the start.
    ParamAppModel() { beginLoad(); }

    // A load goes out (again after a failure).
    void beginLoad()
    {
        FormLoad::beginLoad();
        m_loadPart = beginLoadPart();
    }
    // The answer of "getParam_V4.php": element 0 fills the fields. An empty array
    // is an account without parameters yet (the fields stay empty); an answer
    // without status 200 or that is no array of records is a failure. Returns
    // the new state.
    LoadState applyLoad(const ServiceAnswer &answer);
    // Whether the user may edit and save.
    bool isEditable() const { return isLoaded(); }

    // Whether a rate field holds no number within -1 and 1 (the appointments compute with it).
    bool rateFails(Field field) const;
    // The message under a rate: "" for a rate that holds a number within -1 and 1,
    // "doit être un nombre" or the range otherwise.
    QString rateMessage(Field field) const;
    SaveStep saveStep() const;
    // The 21 fields of "updateParam_V4.php", in their order.
    FormFields saveForm(const QString &accountKey) const;

    // What a field with a length limit keeps of an edit: an edit that lengthens
    // the text past the limit keeps only the typed characters that fit (none once
    // the text is at or past it); an edit that does not lengthen it is kept, so a
    // longer text loaded from the service stays as it is until the user shortens it.
    static QString limitedEdit(const QString &before, const QString &after, int maxLength);
    // The counter shown under a limited field: "12/130".
    static QString counterText(const QString &text, int maxLength);
    // A length in the characters that the user sees (a surrogate pair counts once).
    static int characterCount(const QString &text);

    // The time a picker starts at: the field's "HH:mm", else 00:00.
    static QTime pickerStart(const QString &text);
    // A picked time as the field writes it: "HH:mm".
    static QString timeText(const QTime &time);

    static constexpr auto kTitle = "Paramètres";
    static constexpr auto kLoadFailedText = "Les paramètres n'ont pas pu être chargés.";
    static constexpr auto kNotLoadedToast = "Les paramètres ne sont pas chargés : rien n'a été enregistré.";

private:
    Part m_loadPart = 0;
};
