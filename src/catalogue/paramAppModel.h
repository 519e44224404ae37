#pragma once

// The state of the salon-parameters editor without its widgets: the twenty
// fields of the account's parameters, their load, the length limits of the
// three text-message templates, and what its save supplies to the save road
// (its checks, the ordered form it posts, its read, its texts).

#include "app/editorForm.h"
#include "records/paramAppInfo.h"
#include "service/formCodec.h"
#include "service/serviceClient.h"

#include <QString>
#include <QTime>

#include <array>
#include <functional>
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

    // The load is out from the start.
    explicit ParamAppModel(const QString &accountKey = QString())
        : m_accountKey(accountKey)
    {
        beginLoad();
    }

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
    // The form's texts of the stored parameters (none: an account without them
    // yet), by field, as applyLoad writes them.
    static QList<std::pair<int, QString>> recordValues(const std::optional<ParamAppInfo> &param);
    // The parameters as loaded: the load succeeded (element 0, or none).
    const std::optional<std::optional<ParamAppInfo>> &loadedParam() const { return m_loaded; }
    // Whether the user may edit and save.
    bool isEditable() const { return isLoaded(); }

    // Whether a rate field holds no number within -1 and 1 (the appointments compute with it).
    bool rateFails(Field field) const;
    // The message under a rate: "" for a rate that holds a number within -1 and 1,
    // "doit être un nombre" or the range otherwise.
    QString rateMessage(Field field) const;
    // The 21 fields of "updateParam_V4.php", in their order.
    FormFields saveForm(const QString &accountKey) const;

    // ---- The save road ----------------------------------------------------
    // Told each save that validates, with whether the rates are refused (the
    // page's messages under them).
    void setRatesView(std::function<void()> view) { m_ratesView = std::move(view); }

    // The account's one record of parameters: always an update.
    QString recordId() const override { return m_accountKey.isEmpty() ? QStringLiteral("parametres") : m_accountKey; }
    QString saveScript() const override { return QString::fromLatin1(kUpdateParam); }
    std::optional<FormFields> saveRequest(QString *refusal) override;
    bool rereads() const override { return true; }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    QString fieldLabel(int field) const override;
    QString changedElsewhereText() const override { return QString::fromUtf8(kChangedElsewhere); }
    QString cancelResult() const override { return QStringLiteral("cancel"); }
    // Every answer without "succes" is a refusal, told with no blank after
    // "Erreur de sauvegarde".
    QString refusalText(const SaveOutcome &outcome) const override { return saveFailureToast(outcome.text); }
    QString duplicateText(const SaveOutcome &outcome) const override { return refusalText(outcome); }

    static constexpr auto kGetParam = "getParam_V4.php";
    static constexpr auto kUpdateParam = "updateParam_V4.php";
    static constexpr auto kChangedElsewhere = "Les paramètres ont été modifiés ailleurs depuis leur ouverture.";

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
    QString m_accountKey;
    std::optional<std::optional<ParamAppInfo>> m_loaded;
    std::function<void()> m_ratesView;
};
