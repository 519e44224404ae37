// Quitting in the middle of a year's load: the program (quitDuringLoadProgram,
// the real shell and main screen) starts on a stored key against the scripted
// responder, its window is closed while the first answer is being converted,
// and it ends cleanly, having waited for its workers.
#include "platform/secretStore.h"
#include "scriptedResponder.h"
#include "yearOfAppointments.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kLoad = QStringLiteral("getCaseHoraireByToiletteurV9.php");

} // namespace

class TestQuitDuringLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void quitDuringAYearsLoad();

private:
    ScriptedResponder m_responder;
    QTemporaryDir m_dir;
};

void TestQuitDuringLoad::initTestCase()
{
    QVERIFY(m_responder.start());
    QVERIFY(m_dir.isValid());
    // The key a sign-in stored: the program opens the main screen on it.
    AccountKeyStore::instance().write(QStringLiteral("KEY"));
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
    QVERIFY(!AccountKeyStore::instance().isSessionOnly());
}

void TestQuitDuringLoad::quitDuringAYearsLoad()
{
    m_responder.answer(QStringLiteral("validateLicenseKeyAndOptions.php"), CannedAnswer::text("valide~1~x~1~admin~KEY"));
    m_responder.answer(QStringLiteral("getParam_V4.php"),
                       CannedAnswer::json(R"([{"hreOuverture":"09:00","hreFermeture":"18:00"}])"));
    m_responder.answer(QStringLiteral("getStatut.php"),
                       CannedAnswer::json(R"([{"idStatut":"1","statut":"Inscrit","couleur":"#2196F3"}])"));
    m_responder.answer(QStringLiteral("getToiletteurBySessionV2.php"), CannedAnswer::json(YearOfAppointments::groomersJson()));
    m_responder.answer(QStringLiteral("getFactureNonPaye.php"), CannedAnswer::text("0"));
    m_responder.answer(QStringLiteral("getLatestVersion.php"), CannedAnswer::text("3.2.9"));
    // The first pass answers a year of appointments; the others never answer.
    m_responder.answerOnce(kLoad, CannedAnswer::json(YearOfAppointments::write().json));
    CannedAnswer hung;
    hung.never = true;
    m_responder.answer(kLoad, hung);

    const QString settings = m_dir.filePath(QStringLiteral("settings.ini"));
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nserviceBaseUrl=" + m_responder.baseUrl().toUtf8() + "\n");
    file.close();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VOSTREL_CONFIG"), settings);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUIT_DURING_LOAD_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    // The responder answers from this process's event loop.
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 120000);
    const QByteArray out = program.readAllStandardOutput();
    const QByteArray err = program.readAllStandardError();
    QVERIFY2(out.contains("closing during a conversion\n"), out.constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, err.constData());
    // The run waited for its workers: the held task, which does not stop early,
    // had ended when it returned.
    QVERIFY2(out.contains("held worker: ended before run returned\n"), out.constData());
    QVERIFY2(!err.contains("Sanitizer"), err.constData());
    QVERIFY2(!err.contains("Destroyed while thread"), err.constData());
}

QTEST_GUILESS_MAIN(TestQuitDuringLoad)
#include "tst_quitDuringLoad.moc"
