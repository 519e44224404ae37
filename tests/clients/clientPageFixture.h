#pragma once

// What the client editor's screen tests share: the standing answers of its
// loads, and the editor pushed on a navigator with its closing recorded.

#include "appointmentsReadAgain.h"
#include "clientData.h"
#include "scriptedResponder.h"

#include "clients/clientPage.h"

#include <QTest>

namespace ClientData {

inline const QString kAnimalsScript = QStringLiteral("getAnimalFromClientV1.php");
inline const QString kAppointmentsScript = QStringLiteral("getCaseHoraireByClient.php");

struct OpenedClientPage
{
    ClientPage *page = nullptr;
    bool closed = false;
    PageResult result;
};

// Client 12, its two animals and two appointments; no breed, no animal record,
// and no other client.
inline void answerClientEditor(ScriptedResponder &responder)
{
    responder.answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client12()})));
    responder.answer(kAnimalsScript, CannedAnswer::json(animals()));
    responder.answer(kAppointmentsScript, CannedAnswer::json(appointments()));
    // Read again before a status change or a text: stored as the tab lists them.
    answerAppointmentsReadAgain(responder, appointments());
    answerAnimalsReadAgain(responder);
    responder.answer(QStringLiteral("getRace.php"), CannedAnswer::json("[]"));
    // The clients a creation reads before it goes out: none like it.
    responder.answer(QStringLiteral("searchClient.php"), CannedAnswer::json("[]"));
}

// Pushes the editor of that client on `nav` and waits for its client (an
// existing one); `opened` records its closing.
inline ClientPage *pushClientPage(Navigator *nav, OpenedClientPage *opened, const QString &idClient)
{
    opened->page = new ClientPage(idClient, QStringLiteral("KEY"), QStringLiteral("admin"), groomerIds(),
                                  groomerNames(), parameters());
    nav->push(opened->page, [opened](const PageResult &result) {
        opened->closed = true;
        opened->result = result;
    });
    if (idClient != QLatin1String("0"))
        (void)QTest::qWaitFor([opened] { return opened->page->model()->client().has_value(); });
    return opened->page;
}

} // namespace ClientData
