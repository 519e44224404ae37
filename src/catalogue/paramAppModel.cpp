/*
 * Holds the salon-parameters form without widgets. A static table describes each of the twenty
 * fields (label, hint, record member, posted name, kind and length limit), and the methods read
 * that table to load a record into the texts, build the save form in the service's order and
 * answer the save road. applyLoad and readStored both go through recordValues, so the loaded texts
 * and the re-read stored values show a record the same way. The static helpers for the limited
 * message fields count characters as the user sees them: a surrogate pair counts as one.
 */
#include "catalogue/paramAppModel.h"

#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

namespace {

using F = ParamAppModel::FieldInfo;
using K = ParamAppModel::Kind;

// Indexed by Field, so the rows must stay in the enum's order. Only the three messages have a
// length limit (130, 160 and 160).
const F kFields[ParamAppModel::kFieldCount] = {
    {"Nom du salon", nullptr, &ParamAppInfo::nomSalon, "nomSalon", K::Text, 0},
    {"adresse", "Adresse de départ pour calcul du KM", &ParamAppInfo::adresseInitiale, "adresseInitiale",
     K::Address, 0},
    {"URL de la page de RDV en ligne", nullptr, &ParamAppInfo::urlRdv, "urlRdv", K::Text, 0},
    {"URL du logo", nullptr, &ParamAppInfo::urlLogo, "urlLogo", K::Text, 0},
    {"Afficher adresse", "afficher adresse", &ParamAppInfo::afficherAdresse, "afficherAdresse", K::Text, 0},
    {"Heure d'envoi des confirmations", nullptr, &ParamAppInfo::heureRappel, "heureRappel", K::Time, 0},
    {"Heure d'ouverture", nullptr, &ParamAppInfo::hreOuverture, "heureOuverture", K::Time, 0},
    {"Heure de fermeture", nullptr, &ParamAppInfo::hreFermeture, "heureFermeture", K::Time, 0},
    {"SMS de confirmation des RDV", nullptr, &ParamAppInfo::msgConfirmation, "msgConfirmation", K::Message, 130},
    {"SMS de rappel", nullptr, &ParamAppInfo::msgRappel, "msgRappel", K::Message, 160},
    {"SMS soins terminés", nullptr, &ParamAppInfo::msgTermine, "msgTermine", K::Message, 160},
    {"Numéro de TPS", nullptr, &ParamAppInfo::noTPS, "noTPS", K::Text, 0},
    {"Numéro de TVQ", nullptr, &ParamAppInfo::noTVQ, "noTVQ", K::Text, 0},
    {"Taux TPS ex.: 0.05", nullptr, &ParamAppInfo::tauxTPS, "tauxTPS", K::Rate, 0},
    {"Taux TVQ ex.: 0.09975", nullptr, &ParamAppInfo::tauxTVQ, "tauxTVQ", K::Rate, 0},
    {"Mot de passe admin", nullptr, &ParamAppInfo::password, "password", K::Secret, 0},
    {"Libellé note client 1", nullptr, &ParamAppInfo::labelNote1, "labelNote1", K::Text, 0},
    {"Libellé note client 2", nullptr, &ParamAppInfo::labelNote2, "labelNote2", K::Text, 0},
    {"Libellé note client 3", nullptr, &ParamAppInfo::labelNote3, "labelNote3", K::Text, 0},
    {"Libellé note client 4", nullptr, &ParamAppInfo::labelNote4, "labelNote4", K::Text, 0},
};

// The fields of the save after "license", in the order the service reads them.
constexpr ParamAppModel::Field kSaveOrder[] = {
    ParamAppModel::AfficherAdresse, ParamAppModel::HeureRappel,     ParamAppModel::HeureOuverture,
    ParamAppModel::HeureFermeture,  ParamAppModel::MsgConfirmation, ParamAppModel::MsgRappel,
    ParamAppModel::MsgTermine,      ParamAppModel::NoTPS,           ParamAppModel::NoTVQ,
    ParamAppModel::TauxTPS,         ParamAppModel::TauxTVQ,         ParamAppModel::NomSalon,
    ParamAppModel::UrlRdv,          ParamAppModel::UrlLogo,         ParamAppModel::AdresseInitiale,
    ParamAppModel::Password,        ParamAppModel::LabelNote1,      ParamAppModel::LabelNote2,
    ParamAppModel::LabelNote3,      ParamAppModel::LabelNote4,
};
// The save order must list as many fields as the enum has.
static_assert(std::size(kSaveOrder) == ParamAppModel::kFieldCount);

} // namespace

const ParamAppModel::FieldInfo &ParamAppModel::info(Field field)
{
    // No range check: `field` must be a valid Field.
    return kFields[field];
}

ParamAppModel::LoadState ParamAppModel::applyLoad(const ServiceAnswer &answer)
{
    const std::optional<std::optional<ParamAppInfo>> param =
        singleRecordAnswer<ParamAppInfo>(answer, StatusCheck::Require200);
    // If endLoadPart refuses this part, or the answer failed, the texts stay as they are and the
    // current state is returned.
    if (!endLoadPart(m_loadPart, param.has_value()) || !param)
        return loadState();
    // Stored even without a record, so a loaded account without parameters can be told apart from
    // a load that never succeeded.
    m_loaded = *param;
    // Without a record, the texts are left as they were.
    if (*param) {
        for (const auto &[field, text] : recordValues(*param))
            setText(Field(field), text);
    }
    return loadState();
}

QList<std::pair<int, QString>> ParamAppModel::recordValues(const std::optional<ParamAppInfo> &param)
{
    // An account without parameters yet shows them empty.
    QList<std::pair<int, QString>> values;
    for (int field = 0; field < kFieldCount; ++field)
        values.append({field, param ? shownText((*param).*(kFields[field].loadedFrom)) : QString()});
    return values;
}

std::optional<FormFields> ParamAppModel::saveRequest(QString *refusal)
{
    Q_UNUSED(refusal);
    // Lets the page show or clear the messages under the rates before the check, so a refused save
    // has its reasons on screen.
    if (m_ratesView)
        m_ratesView();
    // Either rate failing refuses the save. `refusal` stays unset, because the messages under the
    // rates tell why.
    if (rateFails(TauxTPS) || rateFails(TauxTVQ))
        return std::nullopt;
    return saveForm(m_accountKey);
}

std::optional<RecordRead> ParamAppModel::recordRead() const
{
    // The same script and license key as the load.
    return RecordRead{QString::fromLatin1(kGetParam), {{QStringLiteral("license"), m_accountKey}}};
}

void ParamAppModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    ServiceClient::instance().post(QString::fromLatin1(kGetParam), {{QStringLiteral("license"), m_accountKey}}, context,
                                   [this, done](const ServiceAnswer &answer) {
        const std::optional<std::optional<ParamAppInfo>> param =
            singleRecordAnswer<ParamAppInfo>(answer, StatusCheck::Require200);
        // A failed read, or one without status 200, reports Failed with no values.
        if (!param) {
            done({StoredRecord::State::Failed, {}});
            return;
        }
        QList<std::pair<int, QString>> values = recordValues(*param);
        // The password is never shown in clear, not even in the question of a
        // field changed both here and elsewhere: once typed here, it goes as
        // typed (the last write wins); left alone, it takes the stored one.
        const bool passwordTyped = !m_loaded || text(Password) != recordValues(*m_loaded).at(Password).second;
        if (passwordTyped)
            values.removeIf([](const std::pair<int, QString> &value) { return value.first == Password; });
        done({StoredRecord::State::Found, values});
    });
}

QString ParamAppModel::fieldLabel(int field) const
{
    // An out-of-range index gives an empty label instead of reading past the table.
    return field >= 0 && field < kFieldCount ? QString::fromUtf8(kFields[field].label) : QString();
}

bool ParamAppModel::rateFails(Field field) const
{
    // Delegates to holdsNumber with the tax-rate rules in kTaxRate.
    return !holdsNumber(text(field), kTaxRate);
}

QString ParamAppModel::rateMessage(Field field) const
{
    return numberFieldMessage(text(field), kTaxRate);
}

FormFields ParamAppModel::saveForm(const QString &accountKey) const
{
    // "license" first, then the twenty fields of kSaveOrder: 21 pairs in all.
    FormFields form{{QStringLiteral("license"), accountKey}};
    for (const Field field : kSaveOrder) {
        // A rate is sent as a number with a point ("0,05" as "0.05").
        const QString value = kFields[field].kind == Kind::Rate ? numberFieldText(text(field), kTaxRate) : text(field);
        form.append({QString::fromLatin1(kFields[field].sentAs), value});
    }
    return form;
}

int ParamAppModel::characterCount(const QString &text)
{
    int count = 0;
    // Skips the low half of each complete surrogate pair, so an emoji counts as 1. A lone
    // surrogate counts on its own.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString ParamAppModel::limitedEdit(const QString &before, const QString &after, int maxLength)
{
    // No limit: every edit is kept whole.
    if (maxLength <= 0)
        return after;
    const int afterCount = characterCount(after);
    // An edit that stays within the limit, or that does not lengthen the text, is kept whole. This
    // covers a deletion or a replacement inside an over-long loaded text.
    if (afterCount <= maxLength || afterCount <= characterCount(before))
        return after;
    // The common start and end of the two texts; what lies between in `after` is
    // what the edit put in.
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    // Example: before "abc" and after "abXYc" give a prefix of 2 ("ab"), a suffix of 1 ("c") and
    // the insertion "XY".
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // The suffix stops before it reaches the prefix, so no character is counted in both.
    while (suffix < shorter - prefix
           && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    // Never cut a surrogate pair.
    if (prefix > 0 && after.at(prefix - 1).isHighSurrogate())
        --prefix;
    if (suffix > 0 && after.at(after.size() - suffix).isLowSurrogate())
        --suffix;
    const QString head = after.left(prefix);
    const QString tail = after.right(suffix);
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    // In the example, with a limit of 4, head and tail take 3 characters, so room is 1 and only
    // "X" is kept, giving "abXc".
    const int room = maxLength - characterCount(head) - characterCount(tail);
    // The rest of the text already fills the limit, so the whole edit is undone.
    if (room <= 0)
        return before;
    QString kept;
    int count = 0;
    // Takes inserted characters from the start until `room` is used up. A surrogate pair is taken
    // together and counted once.
    for (qsizetype i = 0; i < inserted.size() && count < room; ++i, ++count) {
        kept += inserted.at(i);
        if (inserted.at(i).isHighSurrogate() && i + 1 < inserted.size() && inserted.at(i + 1).isLowSurrogate())
            kept += inserted.at(++i);
    }
    return head + kept + tail;
}

QString ParamAppModel::counterText(const QString &text, int maxLength)
{
    return QStringLiteral("%1/%2").arg(characterCount(text)).arg(maxLength);
}

QTime ParamAppModel::pickerStart(const QString &text)
{
    const QTime time = QTime::fromString(text.left(5), QStringLiteral("HH:mm"));
    // A text shorter than five characters, or not starting with a valid "HH:mm", opens the picker
    // at midnight.
    return time.isValid() && text.size() >= 5 ? time : QTime(0, 0);
}

QString ParamAppModel::timeText(const QTime &time)
{
    // Two-digit 24-hour time, the same format pickerStart reads.
    return time.toString(QStringLiteral("HH:mm"));
}
