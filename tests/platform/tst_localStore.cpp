#include "platform/localStore.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSettings>
#include <QTest>

Q_DECLARE_METATYPE(PlatformKind)

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void addPlatforms()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::newRow("Windows") << PlatformKind::Windows;
    QTest::newRow("Linux") << PlatformKind::Linux;
    QTest::newRow("macOS") << PlatformKind::MacOS;
}

} // namespace

class TestLocalStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void backendFollowsThePlatform_data();
    void backendFollowsThePlatform();
    void absentIsNotEmpty_data() { addPlatforms(); }
    void absentIsNotEmpty();
    void typedRoundTrip_data() { addPlatforms(); }
    void typedRoundTrip();
    void textsKeepEveryCharacter_data();
    void textsKeepEveryCharacter();
    void removeThenAbsent_data() { addPlatforms(); }
    void removeThenAbsent();
    void windowsFileIsOneJsonObject();
    void windowsWrongTypes_data();
    void windowsWrongTypes();
    void commonStoreWrongTypes();
    void commonStoreKeepsNoTypesOnLinux();
    void windowsUnreadableFile_data();
    void windowsUnreadableFile();
    void windowsWriteAfterUnreadableKeepsTheOldFileAside();
    void backendsAreApart();
};

void TestLocalStore::init()
{
    QFile::remove(LocalStore::windowsStorePath());
    QFile::remove(LocalStore::windowsStorePath() + QStringLiteral(".unreadable"));
    Platform::setCurrent(PlatformKind::Linux);
    QFile::remove(LocalStore::commonStorePath());
}

void TestLocalStore::cleanup()
{
    Platform::reset();
}

void TestLocalStore::backendFollowsThePlatform_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<bool>("windowsFile");
    QTest::newRow("Windows") << PlatformKind::Windows << true;
    QTest::newRow("macOS") << PlatformKind::MacOS << false;
    QTest::newRow("Linux") << PlatformKind::Linux << false;
    QTest::newRow("Android") << PlatformKind::Android << false;
    QTest::newRow("iOS") << PlatformKind::IOS << false;
}

void TestLocalStore::backendFollowsThePlatform()
{
    QFETCH(PlatformKind, platform);
    QFETCH(bool, windowsFile);
    Platform::setCurrent(platform);
    QCOMPARE(LocalStore::backend() == LocalStore::Backend::WindowsJsonFile, windowsFile);
    QVERIFY(LocalStore::writeText(QStringLiteral("mapApp"), QStringLiteral("Waze")));
    QCOMPARE(QFileInfo::exists(LocalStore::windowsStorePath()), windowsFile);
    QCOMPARE(fileBytes(LocalStore::commonStorePath()).contains("Waze"), !windowsFile);
}

void TestLocalStore::absentIsNotEmpty()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    const QString key = QStringLiteral("nomToiletteur");
    StoreRead<QString> read = LocalStore::readText(key);
    QCOMPARE(read.status, StoreRead<QString>::Status::Absent);
    QCOMPARE(read.valueOr(QStringLiteral("défaut")), QStringLiteral("défaut"));
    QVERIFY(!read.toOptional());

    QVERIFY(LocalStore::writeText(key, QString()));
    read = LocalStore::readText(key);
    QCOMPARE(read.status, StoreRead<QString>::Status::Found);
    QCOMPARE(read.value, QString());
    QCOMPARE(read.valueOr(QStringLiteral("défaut")), QString());
    QCOMPARE(read.toOptional(), std::optional<QString>(QString()));
}

void TestLocalStore::typedRoundTrip()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    QVERIFY(LocalStore::writeBool(QStringLiteral("groupRdvWeek"), true));
    QVERIFY(LocalStore::writeBool(QStringLiteral("infoAbrege"), false));
    QVERIFY(LocalStore::writeInt(QStringLiteral("cellHeight"), 72));
    QVERIFY(LocalStore::writeInt(QStringLiteral("big"), 9007199254740991LL)); // 2^53 - 1
    QVERIFY(LocalStore::writeDouble(QStringLiteral("scale"), 1.25));
    QVERIFY(LocalStore::writeInt(QStringLiteral("negative"), -3));

    QCOMPARE(LocalStore::readBool(QStringLiteral("groupRdvWeek")).toOptional(), std::optional<bool>(true));
    QCOMPARE(LocalStore::readBool(QStringLiteral("infoAbrege")).toOptional(), std::optional<bool>(false));
    QCOMPARE(LocalStore::readInt(QStringLiteral("cellHeight")).toOptional(), std::optional<qint64>(72));
    QCOMPARE(LocalStore::readInt(QStringLiteral("big")).toOptional(), std::optional<qint64>(9007199254740991LL));
    QCOMPARE(LocalStore::readInt(QStringLiteral("negative")).toOptional(), std::optional<qint64>(-3));
    QCOMPARE(LocalStore::readDouble(QStringLiteral("scale")).toOptional(), std::optional<double>(1.25));
    // A whole number reads as a decimal one too; a fraction is not a whole number.
    QCOMPARE(LocalStore::readDouble(QStringLiteral("cellHeight")).toOptional(), std::optional<double>(72.0));
    QCOMPARE(LocalStore::readInt(QStringLiteral("scale")).status, StoreRead<qint64>::Status::WrongType);
    // Overwriting keeps one entry with the new value.
    QVERIFY(LocalStore::writeInt(QStringLiteral("cellHeight"), 90));
    QCOMPARE(LocalStore::readInt(QStringLiteral("cellHeight")).value, qint64(90));
    QVERIFY(!LocalStore::writeDouble(QStringLiteral("scale"), qInf()));
    QCOMPARE(LocalStore::readDouble(QStringLiteral("scale")).value, 1.25);
}

void TestLocalStore::textsKeepEveryCharacter_data()
{
    QTest::addColumn<PlatformKind>("platform");
    QTest::addColumn<QString>("text");
    const QStringList texts = {
        QStringLiteral("Émilie Côté"), QStringLiteral("a=b&c;d#e"), QStringLiteral("  blancs  "),
        QStringLiteral("ligne 1\nligne 2"), QStringLiteral("@Variant(x)"), QStringLiteral("\"guillemets\" \\ /"),
        QStringLiteral("true"), QStringLiteral("42"),
    };
    for (PlatformKind platform : {PlatformKind::Windows, PlatformKind::Linux}) {
        for (const QString &text : texts)
            QTest::addRow("%s %s", platform == PlatformKind::Windows ? "Windows" : "Linux", qPrintable(text))
                << platform << text;
    }
}

void TestLocalStore::textsKeepEveryCharacter()
{
    QFETCH(PlatformKind, platform);
    QFETCH(QString, text);
    Platform::setCurrent(platform);
    QVERIFY(LocalStore::writeText(QStringLiteral("mapApp"), text));
    const StoreRead<QString> read = LocalStore::readText(QStringLiteral("mapApp"));
    QVERIFY(read.found());
    QCOMPARE(read.value, text);
}

void TestLocalStore::removeThenAbsent()
{
    QFETCH(PlatformKind, platform);
    Platform::setCurrent(platform);
    QVERIFY(LocalStore::remove(QStringLiteral("never"))); // removing an absent entry succeeds
    QVERIFY(LocalStore::writeText(QStringLiteral("a"), QStringLiteral("1")));
    QVERIFY(LocalStore::writeText(QStringLiteral("b"), QStringLiteral("2")));
    QVERIFY(LocalStore::remove(QStringLiteral("a")));
    QVERIFY(LocalStore::readText(QStringLiteral("a")).absent());
    QCOMPARE(LocalStore::readText(QStringLiteral("b")).value, QStringLiteral("2"));
}

void TestLocalStore::windowsFileIsOneJsonObject()
{
    Platform::setCurrent(PlatformKind::Windows);
    QVERIFY(LocalStore::writeText(QStringLiteral("mapApp"), QStringLiteral("Waze")));
    QVERIFY(LocalStore::writeBool(QStringLiteral("groupRdvDay"), true));
    QVERIFY(LocalStore::writeInt(QStringLiteral("cellHeight"), 60));
    QVERIFY(LocalStore::windowsStorePath().endsWith(QStringLiteral("/Vostrel/preferences.json")));
    const QJsonDocument document = QJsonDocument::fromJson(fileBytes(LocalStore::windowsStorePath()));
    QVERIFY(document.isObject());
    const QJsonObject expected{{"mapApp", "Waze"}, {"groupRdvDay", true}, {"cellHeight", 60}};
    QCOMPARE(document.object(), expected);
    QCOMPARE(LocalStore::readWindowsStore(), std::optional<QJsonObject>(expected));
}

void TestLocalStore::windowsWrongTypes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("number for a text") << QByteArray(R"({"k": 12})");
    QTest::newRow("bool for a text") << QByteArray(R"({"k": true})");
    QTest::newRow("list for a text") << QByteArray(R"({"k": ["a"]})");
    QTest::newRow("object for a text") << QByteArray(R"({"k": {"a": "b"}})");
}

void TestLocalStore::windowsWrongTypes()
{
    QFETCH(QByteArray, json);
    Platform::setCurrent(PlatformKind::Windows);
    writeFile(LocalStore::windowsStorePath(), json);
    QCOMPARE(LocalStore::readText(QStringLiteral("k")).status, StoreRead<QString>::Status::WrongType);
    // A null is no value.
    writeFile(LocalStore::windowsStorePath(), R"({"k": null})");
    QVERIFY(LocalStore::readText(QStringLiteral("k")).absent());
    writeFile(LocalStore::windowsStorePath(), R"({"k": "text"})");
    QCOMPARE(LocalStore::readBool(QStringLiteral("k")).status, StoreRead<bool>::Status::WrongType);
    QCOMPARE(LocalStore::readInt(QStringLiteral("k")).status, StoreRead<qint64>::Status::WrongType);
    QCOMPARE(LocalStore::readDouble(QStringLiteral("k")).status, StoreRead<double>::Status::WrongType);
}

void TestLocalStore::commonStoreWrongTypes()
{
    Platform::setCurrent(PlatformKind::Linux);
    {
        QSettings settings(LocalStore::commonStorePath(), QSettings::NativeFormat);
        settings.setValue(QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
        settings.setValue(QStringLiteral("bytes"), QByteArray("\x01\x02", 2));
        settings.setValue(QStringLiteral("word"), QStringLiteral("maybe"));
    }
    QCOMPARE(LocalStore::readText(QStringLiteral("list")).status, StoreRead<QString>::Status::WrongType);
    QCOMPARE(LocalStore::readText(QStringLiteral("bytes")).status, StoreRead<QString>::Status::WrongType);
    QCOMPARE(LocalStore::readBool(QStringLiteral("word")).status, StoreRead<bool>::Status::WrongType);
    QCOMPARE(LocalStore::readInt(QStringLiteral("word")).status, StoreRead<qint64>::Status::WrongType);
}

void TestLocalStore::commonStoreKeepsNoTypesOnLinux()
{
    // Linux's INI files hold texts only: at the next start a bool or a number
    // comes back as its text, and reads of the type written still work.
    Platform::setCurrent(PlatformKind::Linux);
    QVERIFY(LocalStore::commonStorePath().endsWith(QStringLiteral("/Vostrel/preferences.conf")));
    writeFile(LocalStore::commonStorePath(), "[General]\nflag=true\noff=false\nn=7\nd=2.5\nname=Julie\n");
    QCOMPARE(LocalStore::readBool(QStringLiteral("flag")).toOptional(), std::optional<bool>(true));
    QCOMPARE(LocalStore::readBool(QStringLiteral("off")).toOptional(), std::optional<bool>(false));
    QCOMPARE(LocalStore::readInt(QStringLiteral("n")).toOptional(), std::optional<qint64>(7));
    QCOMPARE(LocalStore::readDouble(QStringLiteral("d")).toOptional(), std::optional<double>(2.5));
    QCOMPARE(LocalStore::readText(QStringLiteral("n")).value, QStringLiteral("7"));
    QCOMPARE(LocalStore::readBool(QStringLiteral("name")).status, StoreRead<bool>::Status::WrongType);
}

void TestLocalStore::windowsUnreadableFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut short") << QByteArray(R"({"licenseKey": "abc)");
    QTest::newRow("not an object") << QByteArray(R"(["licenseKey"])");
    QTest::newRow("binary") << QByteArray("\xff\xfe\x00garbage", 10);
}

void TestLocalStore::windowsUnreadableFile()
{
    QFETCH(QByteArray, bytes);
    Platform::setCurrent(PlatformKind::Windows);
    writeFile(LocalStore::windowsStorePath(), bytes);
    QCOMPARE(LocalStore::readText(QStringLiteral("licenseKey")).status, StoreRead<QString>::Status::Unreadable);
    QCOMPARE(LocalStore::readBool(QStringLiteral("x")).status, StoreRead<bool>::Status::Unreadable);
    QVERIFY(!LocalStore::readWindowsStore());
    // An empty file holds nothing.
    writeFile(LocalStore::windowsStorePath(), QByteArray());
    QVERIFY(LocalStore::readText(QStringLiteral("licenseKey")).absent());
}

void TestLocalStore::windowsWriteAfterUnreadableKeepsTheOldFileAside()
{
    Platform::setCurrent(PlatformKind::Windows);
    const QByteArray damaged = R"({"mapApp": "Waze", "cell)";
    writeFile(LocalStore::windowsStorePath(), damaged);
    QVERIFY(LocalStore::writeText(QStringLiteral("nomToiletteur"), QStringLiteral("Julie")));
    QCOMPARE(LocalStore::readText(QStringLiteral("nomToiletteur")).value, QStringLiteral("Julie"));
    QCOMPARE(fileBytes(LocalStore::windowsStorePath() + QStringLiteral(".unreadable")), damaged);
}

void TestLocalStore::backendsAreApart()
{
    Platform::setCurrent(PlatformKind::Windows);
    QVERIFY(LocalStore::writeText(QStringLiteral("mapApp"), QStringLiteral("Waze")));
    Platform::setCurrent(PlatformKind::Linux);
    QVERIFY(LocalStore::readText(QStringLiteral("mapApp")).absent());
    QVERIFY(LocalStore::writeText(QStringLiteral("mapApp"), QStringLiteral("Apple map")));
    Platform::setCurrent(PlatformKind::Windows);
    QCOMPARE(LocalStore::readText(QStringLiteral("mapApp")).value, QStringLiteral("Waze"));
}

QTEST_GUILESS_MAIN(TestLocalStore)
#include "tst_localStore.moc"
