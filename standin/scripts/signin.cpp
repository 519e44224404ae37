// "validateLicenseKeyAndOptions.php": the sign-in and the session check.
//
// - Sign-in: "license" empty, "username" the courriel, "password" the mot de passe.
// - Session check: "license" the stored account key; "username" and "password"
//   are the client's two fixed session-check texts, which the stand-in does not
//   know, so any value is accepted with a valid key.
// Accepted: "valide~<account id>~standin~<groomer id>~<account type>~<account key>"
// (fields 3, 4 and 5 are what the client reads). Refused: a text with "error".
#include "standinServer.h"
#include "standinStore.h"

namespace {

StandinResponse accepted(const QJsonObject &account)
{
    const auto text = [&account](const char *column) {
        return account.value(QLatin1String(column)).toString();
    };
    return StandinResponse::text(QStringList{
        QStringLiteral("valide"),
        text("id"),
        QStringLiteral("standin"),
        text("idToiletteurSession"),
        text("typeCompte"),
        text("licenseKey"),
    }.join(QLatin1Char('~')));
}

StandinResponse validateLicenseKeyAndOptions(const StandinRequest &request, StandinStore &store)
{
    const QString select = QStringLiteral(
        "SELECT id, courriel, salt, passwordHash, licenseKey, typeCompte, idToiletteurSession FROM account");
    const QString license = request.field(QStringLiteral("license"));
    if (!license.isEmpty()) {
        const std::optional<QJsonObject> account =
            store.selectOne(select + QStringLiteral(" WHERE licenseKey = ?"), {license});
        if (!account)
            return StandinResponse::text(QStringLiteral("error: licence invalide"));
        return accepted(*account);
    }

    // The courriel is matched without regard to case; the password exactly.
    const std::optional<QJsonObject> account = store.selectOne(
        select + QStringLiteral(" WHERE lower(courriel) = lower(?)"), {request.field(QStringLiteral("username"))});
    if (!account
        || standinPasswordHash(account->value(QStringLiteral("salt")).toString(),
                               request.field(QStringLiteral("password")))
            != account->value(QStringLiteral("passwordHash")).toString())
        return StandinResponse::text(QStringLiteral("error: courriel ou mot de passe invalide"));
    return accepted(*account);
}

} // namespace

void registerSignin(StandinServer &server)
{
    server.addScript(QStringLiteral("validateLicenseKeyAndOptions.php"), KeyPolicy::None,
                     validateLicenseKeyAndOptions);
}
