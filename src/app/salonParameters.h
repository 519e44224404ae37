#pragma once

// The salon's parameters that an editor's save reads (an appointment's tax
// rates, for one). The opener hands the main screen's; when the main screen
// could not load them it hands none, and an editor that saves with them then
// counts them as one part of its own load (FormLoad): asked of the service at
// each load, "RECHARGER" included, and nothing is saved until they have come.
// A save with the defaults that stand for them would write wrong rates into
// the stored record.

#include "app/formLoad.h"
#include "records/paramAppInfo.h"
#include "service/serviceClient.h"

#include <QObject>
#include <QString>

#include <functional>

class SalonParameters
{
public:
    static constexpr auto kScript = "getParam_V4.php";

    explicit SalonParameters(const ParamAppInfo &handed)
        : m_parameters(handed)
        , m_have(!(handed == ParamAppInfo()))
    {
    }

    const ParamAppInfo &parameters() const { return m_parameters; }

    // Within a round of `load` (after FormLoad::beginLoad): while the
    // parameters are missing they are a part of it, posted with `licenseKey`
    // and bound to `context`, the owner of `load` and of this; `taken` runs
    // once they have come, before the part ends.
    void loadPart(FormLoad &load, const QString &licenseKey, QObject *context, std::function<void()> taken)
    {
        if (m_have)
            return;
        const FormLoad::Part part = load.beginLoadPart();
        ServiceClient::instance().post(
            QString::fromLatin1(kScript), {{QStringLiteral("license"), licenseKey}}, context,
            [this, &load, part, taken = std::move(taken)](const ServiceAnswer &answer) {
                if (!load.isCurrentLoad(part))
                    return;
                const std::optional<ParamAppInfo> record = FormLoad::loadedOnlyRecord<ParamAppInfo>(answer);
                if (record && !m_have) {
                    m_parameters = *record;
                    m_have = true;
                    if (taken)
                        taken();
                }
                load.endLoadPart(part, record.has_value());
            });
    }

private:
    ParamAppInfo m_parameters;
    bool m_have = false;
};
