/*
 * Tests SuggestionField, a line edit whose suggestion box lists search results as tiles and which
 * reports a value to its owner. The Screen helper builds a window with the field above a plain
 * QLineEdit and wires the search, tile filling, conversion, change, submit and validator callbacks
 * to an Owner record. Focus starts on the plain field, so each case enters the field with
 * focusField and leaves it with leaveField. The search returns the kClients entries whose folded
 * text contains the folded input, or searchSize made-up clients, and the conversion maps a typed
 * last name to its client. Cases check when the box shows, where it sits and what the owner is
 * told.
 */
#include "records/clientInfo.h"
#include "utils/utils.h"
#include "widgets/listDialog.h"
#include "widgets/suggestionField.h"
#include "screenFixture.h"
#include "screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace ScreenFixture;

namespace {

// The cell number is always empty, so each phone subtitle ends in a bare "C:".
ClientInfo client(const QString &id, const QString &prenom, const QString &nom, const QString &tel)
{
    ClientInfo c;
    c.idClient = id;
    c.prenomClient = prenom;
    c.nomClient = nom;
    c.telMaison = tel;
    c.telCell = QString();
    return c;
}

// Two clients share the first name, so "hé" lists two of them and leaves Marc out; Côté carries
// the accents that the folding cases use.
const QList<ClientInfo> kClients = {
    client(u"1"_s, u"Hélène"_s, u"Tremblay"_s, u"5145550001"_s),
    client(u"2"_s, u"Hélène"_s, u"Gagnon"_s, u"5145550002"_s),
    client(u"3"_s, u"Marc"_s, u"Côté"_s, u"4505550003"_s),
};

// Without accents and in lower case, "CÔTÉ", "cote" and "Côté" all compare equal.
QString folded(const QString &text)
{
    return removeAccent(text).toLower();
}

// The item's text is the client's toString, shown in the tiles as first name then last name, such
// as "Hélène Tremblay".
SuggestionItem itemOf(const ClientInfo &c)
{
    return {c.toString(), QVariant::fromValue(c)};
}

// What the screen's owner of a client search field receives.
struct Owner
{
    // Every value handed to the change handler, with an empty value recorded too.
    QList<SuggestionValue> reports;
    QStringList submitted;
    QStringList searched;
    int searchSize = 0; // > 0: that many made-up clients instead of the list
};

// An empty value becomes "none", so reports compare as plain strings.
QString idOf(const SuggestionValue &value)
{
    return value ? shownText(value->data.value<ClientInfo>().idClient) : u"none"_s;
}

QStringList idsOf(const QList<SuggestionValue> &values)
{
    QStringList ids;
    for (const SuggestionValue &value : values)
        ids.append(idOf(value));
    return ids;
}

// A page with the client search field over a plain field to move the focus to.
struct Screen
{
    QWidget *window = nullptr;
    SuggestionField *field = nullptr;
    QLineEdit *other = nullptr;
    Owner owner;

    // The field is laid out above the plain line edit in one column; the stretch keeps both at the
    // top of the window.
    Screen()
    {
        window = new QWidget;
        window->resize(600, 400);
        auto *column = new QVBoxLayout(window);
        field = new SuggestionField(window);
        field->lineEdit()->setPlaceholderText(u"Recherche client"_s);
        other = new QLineEdit(window);
        other->setObjectName(u"other"_s);
        column->addWidget(field);
        column->addWidget(other);
        column->addStretch(1);
        // The box height asked; the box grows past it when its tiles need more room.
        field->setSuggestionBoxHeight(100);
        // Records every text asked. With searchSize set, returns clients numbered from 100 and
        // named "Client 0", "Client 1", and so on; otherwise returns the kClients entries whose
        // folded text contains the folded input, and an empty input matches all three.
        field->setSearch([this](const QString &text) {
            owner.searched.append(text);
            QList<SuggestionItem> items;
            if (owner.searchSize > 0) {
                for (int i = 0; i < owner.searchSize; ++i)
                    items.append(itemOf(client(QString::number(100 + i), u"Client"_s, QString::number(i), QString())));
                return items;
            }
            for (const ClientInfo &c : kClients) {
                if (folded(c.toString()).contains(folded(text)))
                    items.append(itemOf(c));
            }
            return items;
        });
        field->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
            const ClientInfo c = item.data.value<ClientInfo>();
            // Tiles get a purple frame, and both labels get white WindowText so they read on it.
            tile->setStyleSheet(u"QFrame#listTile { background: #800080; }"_s);
            // The name is the tile's first text and the phones its second; tileTitles reads the
            // first and the screenshot case reads the second.
            QLabel *name = tile->addText(item.text, ListTile::Role::Title, ListTile::Bold);
            QLabel *phones = tile->addSubtitle(u"M:"_s + shownText(c.telMaison) + u"  C:"_s + shownText(c.telCell));
            for (QLabel *label : {name, phones}) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, Qt::white);
                label->setPalette(palette);
            }
        });
        // The last name, without case or accents.
        field->setConversion([](const QString &text) -> SuggestionValue {
            for (const ClientInfo &c : kClients) {
                if (folded(shownText(c.nomClient)) == folded(text))
                    return itemOf(c);
            }
            return std::nullopt;
        });
        field->setChangeHandler([this](const SuggestionValue &value) { owner.reports.append(value); });
        field->setSubmitHandler([this](const QString &text) { owner.submitted.append(text); });
        // A field with no value fails with the message; any client passes.
        field->setValidator([](const SuggestionValue &value) { return value ? QString() : u"champ obligatoire"_s; });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The page opens with the focus elsewhere.
        other->setFocus(Qt::OtherFocusReason);
        owner = Owner();
    }
    // The field and the plain line edit are the window's children and go with it.
    ~Screen() { delete window; }

    // Both helpers click with the mouse, so focus moves as it does for a user.
    void focusField() { QTest::mouseClick(field->lineEdit(), Qt::LeftButton); }
    void leaveField() { QTest::mouseClick(other, Qt::LeftButton); }
    QStringList tileTitles() const
    {
        QStringList titles;
        for (ListTile *tile : field->suggestionTiles())
            titles.append(tile->texts().value(0));
        return titles;
    }
};


} // namespace

class TestSuggestionField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void focusListsResultsUnderTheField();
    void listFollowsTypingWithAccents();
    void tappingATilePicksAndLeaves();
    void leavingReportsTheConversion_data();
    void leavingReportsTheConversion();
    void pickedItemLastsWhileItsTextStays();
    void programSetTextReportsOnlyWithoutFocus();
    void enterCallsSubmit();
    void validatorSeesTheValue();
    void atMost50ResultsAndTheCountOfTheRest();
    void boxFollowsTheField();
    void boxFollowsAScrolledForm();
    void dialogOrMenuIsNoLeaving_data();
    void dialogOrMenuIsNoLeaving();
    void screenshot();
};

void TestSuggestionField::focusListsResultsUnderTheField()
{
    Screen s;
    QVERIFY(!s.field->isSuggestionBoxShown());
    s.focusField();
    QVERIFY(s.field->lineEdit()->hasFocus());
    QVERIFY(s.field->isSuggestionBoxShown());
    // Focusing asks with the empty text, which every client matches.
    QCOMPARE(s.owner.searched, QStringList{QString()});
    QCOMPARE(s.tileTitles(), (QStringList{u"Hélène Tremblay"_s, u"Hélène Gagnon"_s, u"Marc Côté"_s}));

    // Under the field, as wide as it, at least of the height asked and tall
    // enough for its three tiles, whole: the box does not scroll.
    QWidget *box = s.field->suggestionBox();
    // The line edit's bottom-left corner in window coordinates, where the box must begin.
    const QPoint editBottom = s.field->lineEdit()->mapTo(s.window, QPoint(0, s.field->lineEdit()->height()));
    QCOMPARE(box->geometry().topLeft(), editBottom);
    QCOMPARE(box->width(), s.field->lineEdit()->width());
    QVERIFY(box->height() > 100);
    QApplication::processEvents();
    // A scroll maximum of 0 means the three tiles fit without scrolling.
    QCOMPARE(box->findChild<QScrollArea *>()->verticalScrollBar()->maximum(), 0);
    for (ListTile *tile : s.field->suggestionTiles())
        QVERIFY(box->rect().contains(QRect(tile->mapTo(box, QPoint(0, 0)), tile->size())));

    s.leaveField();
    QVERIFY(!s.field->isSuggestionBoxShown());
}

void TestSuggestionField::listFollowsTypingWithAccents()
{
    Screen s;
    s.focusField();
    typeText(s.field->lineEdit(), u"hé"_s);
    QCOMPARE(s.field->text(), u"hé"_s);
    // One ask for the focus and one per typed key.
    QCOMPARE(s.owner.searched, (QStringList{QString(), u"h"_s, u"hé"_s}));
    QCOMPARE(s.tileTitles(), (QStringList{u"Hélène Tremblay"_s, u"Hélène Gagnon"_s}));
    typeText(s.field->lineEdit(), u"lène g"_s);
    QCOMPARE(s.tileTitles(), QStringList{u"Hélène Gagnon"_s});
    // "hélène gx" matches no one, and an empty list hides the box.
    typeText(s.field->lineEdit(), u"x"_s);
    QVERIFY(!s.field->isSuggestionBoxShown());
    // Typing with the focus reports nothing.
    QVERIFY(s.owner.reports.isEmpty());
}

void TestSuggestionField::tappingATilePicksAndLeaves()
{
    Screen s;
    s.focusField();
    typeText(s.field->lineEdit(), u"hel"_s);
    ListTile *gagnon = s.field->suggestionTiles().value(1);
    QVERIFY(gagnon);
    // The click at (20, 10) lands inside the second tile.
    QTest::mouseClick(gagnon, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));

    QCOMPARE(s.field->text(), u"Hélène Gagnon"_s);
    QVERIFY(!s.field->lineEdit()->hasFocus());
    QVERIFY(!s.field->isSuggestionBoxShown());
    // A pick sets the text, takes the focus off the field, closes the box and reports the client
    // once.
    QCOMPARE(idsOf(s.owner.reports), QStringList{u"2"_s});
    QCOMPARE(s.owner.reports.first()->text, u"Hélène Gagnon"_s);
    QCOMPARE(idOf(s.field->value()), u"2"_s);
}

void TestSuggestionField::leavingReportsTheConversion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reported");
    QTest::newRow("last name") << u"Tremblay"_s << u"1"_s;
    QTest::newRow("other case, no accents") << u"cote"_s << u"3"_s;
    QTest::newRow("accents typed") << u"CÔTÉ"_s << u"3"_s;
    QTest::newRow("the whole name is no last name") << u"Hélène Gagnon"_s << u"none"_s;
    // Leaving an empty field still reports, and the value is empty.
    QTest::newRow("nothing") << QString() << u"none"_s;
}

void TestSuggestionField::leavingReportsTheConversion()
{
    QFETCH(QString, typed);
    QFETCH(QString, reported);
    Screen s;
    s.focusField();
    typeText(s.field->lineEdit(), typed);
    s.leaveField();
    // Each leave reports exactly once, with the conversion of the typed text.
    QCOMPARE(idsOf(s.owner.reports), QStringList{reported});
}

void TestSuggestionField::pickedItemLastsWhileItsTextStays()
{
    Screen s;
    s.focusField();
    typeText(s.field->lineEdit(), u"marc"_s);
    QTest::mouseClick(s.field->suggestionTiles().value(0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(idsOf(s.owner.reports), QStringList{u"3"_s});

    // Back in and out without a change: still the picked client.
    s.focusField();
    s.leaveField();
    // The picked client is kept while the text is still "Marc Côté", though converting that text
    // would give nothing.
    QCOMPARE(idsOf(s.owner.reports), (QStringList{u"3"_s, u"3"_s}));

    // One letter more: the text is no longer the client's, and no last name.
    s.focusField();
    // Moves the cursor to the end so the letter is appended.
    s.field->lineEdit()->end(false);
    typeText(s.field->lineEdit(), u"x"_s);
    s.leaveField();
    // "Marc Côtéx" is neither the picked client's text nor a last name.
    QCOMPARE(idsOf(s.owner.reports), (QStringList{u"3"_s, u"3"_s, u"none"_s}));
    QCOMPARE(idOf(s.field->value()), u"none"_s);
}

void TestSuggestionField::programSetTextReportsOnlyWithoutFocus()
{
    Screen s;
    // Without focus, setText converts and reports at once: "gagnon" gives client 2.
    s.field->setText(u"gagnon"_s);
    QCOMPARE(idsOf(s.owner.reports), QStringList{u"2"_s});
    s.field->setText(u"Personne"_s);
    QCOMPARE(idsOf(s.owner.reports), (QStringList{u"2"_s, u"none"_s}));

    // With the focus, the list follows the program's text and nothing is reported.
    s.focusField();
    s.field->setText(u"Marc"_s);
    // With focus, setText only searches again; the report comes on leaving, and "Marc" is a first
    // name, so it is none.
    QCOMPARE(s.owner.reports.size(), 2);
    QCOMPARE(s.tileTitles(), QStringList{u"Marc Côté"_s});
    s.leaveField();
    QCOMPARE(idsOf(s.owner.reports), (QStringList{u"2"_s, u"none"_s, u"none"_s}));
}

void TestSuggestionField::enterCallsSubmit()
{
    Screen s;
    s.focusField();
    typeText(s.field->lineEdit(), u"Hélè"_s);
    QTest::keyClick(s.field->lineEdit(), Qt::Key_Return);
    // Return and Enter both submit the current text without reporting and without moving the
    // focus.
    QCOMPARE(s.owner.submitted, QStringList{u"Hélè"_s});
    QTest::keyClick(s.field->lineEdit(), Qt::Key_Enter);
    QCOMPARE(s.owner.submitted, (QStringList{u"Hélè"_s, u"Hélè"_s}));
    QVERIFY(s.owner.reports.isEmpty());
    QVERIFY(s.field->lineEdit()->hasFocus());
}

void TestSuggestionField::validatorSeesTheValue()
{
    Screen s;
    // With no value yet, validate returns the message and shows it below the line edit.
    QCOMPARE(s.field->validate(), u"champ obligatoire"_s);
    QCOMPARE(s.field->errorText(), u"champ obligatoire"_s);
    auto *message = s.field->findChild<QLabel *>(u"suggestionFieldError"_s);
    QVERIFY(message->isVisible());
    QVERIFY(message->geometry().top() >= s.field->lineEdit()->geometry().bottom());

    s.focusField();
    typeText(s.field->lineEdit(), u"trem"_s);
    QTest::mouseClick(s.field->suggestionTiles().value(0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    // The picked client clears the error and hides its label.
    QCOMPARE(s.field->validate(), QString());
    QCOMPARE(s.field->errorText(), QString());
    QVERIFY(!message->isVisible());

    // A last name typed is a client too.
    s.field->setText(u"côté"_s);
    // Focus left with the pick, so setText converts "côté" at once and the value passes.
    QCOMPARE(s.field->validate(), QString());
}

void TestSuggestionField::atMost50ResultsAndTheCountOfTheRest()
{
    Screen s;
    s.owner.searchSize = 450;
    s.focusField();
    // Lets the 450 results lay out before the tiles are counted.
    QApplication::processEvents();
    const QList<ListTile *> tiles = s.field->suggestionTiles();
    // The list stops at 50 tiles, ids 100 to 149, so the last is "Client 49".
    QCOMPARE(tiles.size(), 50);
    QCOMPARE(tiles.last()->texts().value(0), u"Client 49"_s);
    // The rest is counted on the box's last row.
    auto *rest = s.field->suggestionBox()->findChild<QLabel *>(u"leftOutRow"_s);
    QVERIFY(rest && rest->isVisible());
    // The last row counts the rest: 450 minus 50 gives 400.
    QCOMPARE(rest->text(), u"… et 400 autres, non affichés"_s);
    // The last one is reached by scrolling the box.
    auto *scroll = s.field->suggestionBox()->findChild<QScrollArea *>();
    // Scrolls to the bottom so the click lands on the last tile, in view.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect last(tiles.last()->mapTo(scroll->viewport(), QPoint(0, 0)), tiles.last()->size());
    QVERIFY(scroll->viewport()->rect().intersects(last));
    QTest::mouseClick(tiles.last(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(s.field->text(), u"Client 49"_s);
    // The last tile is client 149, that is 100 plus 49.
    QCOMPARE(idsOf(s.owner.reports), QStringList{u"149"_s});
}

void TestSuggestionField::boxFollowsTheField()
{
    Screen s;
    s.focusField();
    QWidget *box = s.field->suggestionBox();
    // The box must take the field's new place and width once the window is resized.
    s.window->resize(800, 500);
    QApplication::processEvents();
    const QPoint editBottom = s.field->lineEdit()->mapTo(s.window, QPoint(0, s.field->lineEdit()->height()));
    QCOMPARE(box->geometry().topLeft(), editBottom);
    QCOMPARE(box->width(), s.field->lineEdit()->width());
    QVERIFY(s.field->isSuggestionBoxShown());
}

void TestSuggestionField::boxFollowsAScrolledForm()
{
    // An editor's form: a scrolling column with the field some way down.
    QWidget window;
    window.resize(500, 400);
    // The field sits 200 pixels down a form taller than the view, so the form can scroll.
    auto *scroll = new QScrollArea(&window);
    scroll->setGeometry(0, 0, 500, 400);
    scroll->setWidgetResizable(true);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->addSpacing(200);
    auto *field = new SuggestionField(form);
    // Both items carry no data; only their texts matter here.
    field->setSearch([](const QString &) { return QList<SuggestionItem>{{u"Caniche"_s, {}}, {u"Chat"_s, {}}}; });
    field->setSuggestionBoxHeight(65);
    column->addWidget(field);
    column->addSpacing(600);
    scroll->setWidget(form);
    // Under a bare X server a window holds the focus only once it is active.
    QVERIFY(showActive(&window));

    // Focus given by the program opens the box as a click does.
    field->lineEdit()->setFocus(Qt::MouseFocusReason);
    QVERIFY(field->isSuggestionBoxShown());
    // At least of the height asked, and tall enough for both breeds.
    QVERIFY(field->suggestionBox()->height() >= 65);
    // Where the box belongs: under the line edit, as wide as it, in window coordinates.
    const auto under = [field, &window] {
        return QRect(field->lineEdit()->mapTo(&window, QPoint(0, field->lineEdit()->height())),
                     QSize(field->lineEdit()->width(), field->suggestionBox()->height()));
    };
    QCOMPARE(field->suggestionBox()->geometry(), under());
    const int before = field->suggestionBox()->y();
    scroll->verticalScrollBar()->setValue(120);
    QApplication::processEvents();
    // Scrolling the form by 120 moves the box up by 120, still under the line edit.
    QCOMPARE(field->suggestionBox()->y(), before - 120);
    QCOMPARE(field->suggestionBox()->geometry(), under());
}

void TestSuggestionField::dialogOrMenuIsNoLeaving_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::newRow("in-window dialog") << true;
    QTest::newRow("menu") << false;
}

// Focus taken by an in-window alert or a popup menu is not a leave: nothing is reported until the
// plain field is clicked, and then "cote" reports Côté, id 3.
void TestSuggestionField::dialogOrMenuIsNoLeaving()
{
    QFETCH(bool, dialog);
    Screen s;
    s.focusField();
    typeText(s.field->lineEdit(), u"cote"_s);
    if (dialog) {
        // An alert opens over the field, and its button closes it.
        showSimpleAlert(s.window, QString(), u"Race inexistante"_s, u"fermer"_s);
        OverlayDialog *alert = openDialog(s.window);
        QVERIFY(alert);
        // QTRY because the alert takes the focus after it opens.
        QTRY_VERIFY(alert->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(s.owner.reports.isEmpty());
        QVERIFY(clickButton(alert, u"fermer"_s));
    } else {
        QMenu menu(s.window);
        menu.addAction(u"Tous"_s);
        menu.popup(s.window->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(menu.isVisible());
        QVERIFY(s.owner.reports.isEmpty());
        menu.close();
    }
    // The focus came back to the field: it was never left.
    QTRY_VERIFY(s.field->lineEdit()->hasFocus());
    QVERIFY(s.owner.reports.isEmpty());
    s.leaveField();
    QCOMPARE(idsOf(s.owner.reports), QStringList{u"3"_s});
}

void TestSuggestionField::screenshot()
{
    Screen s;
    // A taller box for the capture, with room for two tiles.
    s.field->setSuggestionBoxHeight(130);
    s.focusField();
    typeText(s.field->lineEdit(), u"hé"_s);
    QApplication::processEvents();
    saveScreenshot(s.window, QStringLiteral(VOSTREL_SCREENSHOT_DIR), u"suggestionField.png"_s);

    // The box covers the field under it, over the page; both tiles read whole.
    QWidget *box = s.field->suggestionBox();
    const QRect other(s.other->mapTo(s.window, QPoint(0, 0)), s.other->size());
    // The box reaches over the plain field below it, and at that field's center the box or one of
    // its tiles is the visible widget.
    QVERIFY(box->geometry().intersects(other));
    QWidget *atOther = s.window->childAt(other.center());
    QVERIFY(atOther == box || box->isAncestorOf(atOther));
    const QList<ListTile *> tiles = s.field->suggestionTiles();
    QCOMPARE(tiles.size(), 2);
    for (ListTile *tile : tiles) {
        QVERIFY(box->isAncestorOf(tile));
        QVERIFY(tile->isVisible());
        // Each subtitle shows the home phone, two spaces, then an empty cell number.
        QCOMPARE(tile->texts().value(1), tile == tiles.first() ? u"M:5145550001  C:"_s : u"M:5145550002  C:"_s);
    }
    const QRect second(tiles.last()->mapTo(box, QPoint(0, 0)), tiles.last()->size());
    // The second tile lies wholly inside the box, so no tile is cut off.
    QVERIFY(box->rect().contains(second));
}

QTEST_MAIN(TestSuggestionField)
#include "tst_suggestionField.moc"
