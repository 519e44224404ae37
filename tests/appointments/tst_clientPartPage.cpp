// The booking part on the pages of the appointment editor and of the
// waiting-list entry editor, against the scripted responder: the breed field's
// alert for a breed not listed. Every row runs over both editors' pages.
#include "../clients/attenteData.h"
#include "appointmentData.h"
#include "bookingEditors.h"
#include "focusSteps.h"
#include "scriptedResponder.h"
#include "screenFixture.h"

#include "appointments/caseHorairePage.h"
#include "clients/attentePage.h"
#include "widgets/loadingOverlay.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <type_traits>

using namespace ScreenFixture;

namespace {

const QString kAppointment = QStringLiteral("appointment");
const QString kWaitingList = QStringLiteral("waiting list");

// The stored record of each editor's page: appointment 501, entry 7.
template<class Page>
Page *newStoredPage();

template<>
CaseHorairePage *newStoredPage<CaseHorairePage>()
{
    const CaseHoraireArguments a = AppointmentData::arguments(QStringLiteral("501"));
    return new CaseHorairePage(a.idCaseHoraire, a.clients, a.groomerNames, a.groomerIds, a.idToiletteur,
                               a.sessionGroomerId, a.licenseKey, a.start, a.parameters, a.idAttente, a.idClient,
                               a.nomAnimal);
}

template<>
AttentePage *newStoredPage<AttentePage>()
{
    using namespace AttenteData;
    return new AttentePage(QStringLiteral("7"), openersClients(), groomerNames(), groomerIds(), QStringLiteral("1"),
                           QStringLiteral("1"), QStringLiteral("cle-salon"), attenteParameters());
}

// Runs `test` over the page of the row's editor.
template<class Test>
void overPage(Test test)
{
    QFETCH(QString, editor);
    if (editor == kAppointment)
        test(std::type_identity<CaseHorairePage>());
    else if (editor == kWaitingList)
        test(std::type_identity<AttentePage>());
    else
        QFAIL("no such editor");
}

} // namespace

class TestClientPartPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void unknownBreedAlertClosesAtOnce_data();
    void unknownBreedAlertClosesAtOnce();

private:
    ScriptedResponder *m_responder = nullptr;
    std::unique_ptr<Navigator> m_nav;
};

void TestClientPartPage::init()
{
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    m_nav.reset(showNavigator());
}

void TestClientPartPage::cleanup()
{
    m_nav.reset();
    delete m_responder;
    m_responder = nullptr;
}

void TestClientPartPage::unknownBreedAlertClosesAtOnce_data()
{
    FocusSteps::addLeaveAndCloseRows({kAppointment, kWaitingList});
}

// A breed not listed, left by Tab, a click or Enter: one alert, closed by its
// button or Escape, and the focus back in the breed field as typed.
void TestClientPartPage::unknownBreedAlertClosesAtOnce()
{
    overPage([this](auto editor) {
        using Page = typename decltype(editor)::type;
        using Model = std::remove_pointer_t<decltype(std::declval<Page &>().model())>;
        using Field = typename Model::Field;
        BookingEditor<std::remove_const_t<Model>>::answerTheLists(*m_responder);
        Page *page = newStoredPage<Page>();
        m_nav->push(page, [](const PageResult &) {});
        // The test checks what it needs of the loaded form; this only waits for it.
        (void)QTest::qWaitFor([page] {
            return !page->overlay()->isActive() && page->model()->races().size() == 2
                   && page->model()->soinsCodes().size() == 2;
        });
        QSignalSpy alerts(page->model(), &std::remove_const_t<Model>::alertRequested);
        FocusSteps::checkUnknownBreedAlert(page, page->fieldEdit(Field::Race), page->noteEdit(Field::NoteAnimal),
                                           alerts);
    });
}

QTEST_MAIN(TestClientPartPage)
#include "tst_clientPartPage.moc"
