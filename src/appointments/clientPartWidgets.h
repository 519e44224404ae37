#pragma once

// The pieces of the client and animal parts that the appointment editor and the
// waiting-list entry editor show alike: the app bar, the form's field widgets
// with their labels and messages, the section bars, the tiles of the client and
// breed suggestions, the breed field's set-up and glyph, and the address section
// that opens and closes with an animation of its height.

#include "app/editorLoadView.h"
#include "appointments/bookingPart.h"
#include "records/clientInfo.h"
#include "records/paramAppInfo.h"
#include "records/raceInfo.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"
#include "widgets/fieldMessages.h"
#include "widgets/placesSearch.h"
#include "widgets/suggestionField.h"

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QRgb>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <optional>

class QPropertyAnimation;

namespace ClientPart {

inline const QColor kPurple = QColor::fromRgba(0xFF800080);
inline const QColor kBarColour = QColor::fromRgba(0xFF993299);
inline const QColor kTileBlue = QColor::fromRgba(0xFFBBDEFB);

// The tooltips of the menus of "Nom animal" and "Soins".
inline constexpr auto kAnimalMenuTooltip = "pour";
inline constexpr auto kSoinsMenuTooltip = "Liste des soins";

// A full-width bar of the form: the bar colour, white text.
QLabel *sectionBar(const QString &objectName);

// The editor's app bar with the groomer menu between the back arrow and the
// groomer's name ("groomerName", in the title's place): the menu lists the
// labels of `groomers` when it opens, each entry carrying the id at its place
// in `ids`; a choice hands that id to `choose`.
EditorAppBar *groomerAppBar(QObject *context, std::function<QStringList()> groomers, std::function<QStringList()> ids,
                            std::function<void(const QString &)> choose);

// A menu button beside a field (its "menuButton" property): the menu lists
// `items` when it opens; a choice goes to `choose` with its position in
// `items`, never its text, so that no choice is found again by what it shows.
QToolButton *menuButton(QObject *context, const QString &objectName, const QString &tooltip, QWidget *beside,
                        std::function<QStringList()> items, std::function<void(int)> choose);

// The field widgets of a form, by field: one-line fields, fields of several
// lines, fields with suggestions, and the validator's message under each. The
// program's writes come in through show(); the user's edits go to `edit`. Each
// widget reports its focus changes through the owner's event filter.
template<class Field>
class FormWidgets
{
public:
    FormWidgets(QWidget *owner, std::function<QString(Field)> text, std::function<void(Field, const QString &)> edit)
        : m_owner(owner)
        , m_text(std::move(text))
        , m_edit(std::move(edit))
    {
    }

    QHash<Field, QLineEdit *> edits;
    QHash<Field, QPlainTextEdit *> notes;
    QHash<Field, QLabel *> messages;
    QHash<Field, SuggestionField *> suggestions;
    QHash<QObject *, Field> fieldOf;

    QLineEdit *addEdit(Field field, const QString &objectName, const QString &label)
    {
        auto *edit = new QLineEdit;
        registerEdit(edit, field, objectName, label);
        QObject::connect(edit, &QLineEdit::textEdited, m_owner, [this, field](const QString &text) {
            m_edit(field, text);
        });
        return edit;
    }

    QPlainTextEdit *addNote(Field field, const QString &objectName, const QString &label)
    {
        auto *note = new QPlainTextEdit;
        note->setObjectName(objectName);
        note->setPlaceholderText(label);
        note->setAccessibleName(label);
        note->setTabChangesFocus(true);
        note->setFixedHeight(note->fontMetrics().lineSpacing() * 3 + 12);
        note->setPlainText(m_text(field));
        note->installEventFilter(m_owner);
        notes.insert(field, note);
        fieldOf.insert(note, field);
        // The program's writes come back equal to the model's text: only the user's edits pass.
        QObject::connect(note, &QPlainTextEdit::textChanged, m_owner, [this, field, note] {
            if (note->toPlainText() != m_text(field))
                m_edit(field, note->toPlainText());
        });
        addMessage(field, objectName);
        return note;
    }

    SuggestionField *addSuggestion(Field field, const QString &objectName, const QString &label)
    {
        auto *suggestion = new SuggestionField;
        suggestion->setObjectName(objectName + QStringLiteral("Field"));
        QLineEdit *edit = suggestion->lineEdit();
        registerEdit(edit, field, objectName, label);
        // The field's own pick writes its text: the model follows every change.
        QObject::connect(edit, &QLineEdit::textChanged, m_owner, [this, field](const QString &text) {
            if (text != m_text(field))
                m_edit(field, text);
        });
        suggestions.insert(field, suggestion);
        return suggestion;
    }

    // The box of a field: its label (its accessible name; the hint may be left
    // out), its leading icon and menu button (the "leadingIcon" and
    // "menuButton" properties of its widget), its message.
    QWidget *fieldBox(Field field)
    {
        QLineEdit *edit = edits.value(field);
        QPlainTextEdit *note = notes.value(field);
        QWidget *typed = note ? static_cast<QWidget *>(note) : edit;
        QWidget *shown = typed;
        if (SuggestionField *suggestion = suggestions.value(field))
            shown = suggestion;
        FieldBox *box = FieldBox::plain(typed->accessibleName(), shown, messages.value(field));
        if (typed->accessibleName().isEmpty())
            box->label()->hide();
        if (const QIcon icon = typed->property("leadingIcon").template value<QIcon>(); !icon.isNull()) {
            auto *iconLabel = new QLabel;
            iconLabel->setPixmap(icon.pixmap(20, 20));
            box->addBefore(iconLabel, Qt::AlignTop);
        }
        if (QWidget *button = typed->property("menuButton").template value<QWidget *>())
            box->addAfter(button, Qt::AlignTop);
        return box;
    }

    // Forgets the widgets of a field (they are being deleted).
    void forget(Field field)
    {
        for (auto it = fieldOf.begin(); it != fieldOf.end();) {
            if (it.value() == field)
                it = fieldOf.erase(it);
            else
                ++it;
        }
        edits.remove(field);
        notes.remove(field);
        suggestions.remove(field);
        messages.remove(field);
    }

    // The program wrote the field.
    void show(Field field, const QString &text)
    {
        QLineEdit *edit = edits.value(field);
        if (edit && edit->text() != text)
            edit->setText(text);
        QPlainTextEdit *note = notes.value(field);
        if (note && note->toPlainText() != text)
            note->setPlainText(text);
    }

    void showMessages(const QHash<Field, QString> &shown)
    {
        for (auto it = messages.constBegin(); it != messages.constEnd(); ++it) {
            const QString text = shown.value(it.key());
            it.value()->setText(text);
            it.value()->setVisible(!text.isEmpty());
        }
    }

    // Puts the focus into the field, once the dialogs open over the screen (an
    // alert the same step opened) have closed.
    void focus(Field field)
    {
        if (QLineEdit *edit = edits.value(field))
            focusAfterDialogs(edit);
        else if (QPlainTextEdit *note = notes.value(field))
            focusAfterDialogs(note);
    }

    // The field and whether it has the focus now, when the event is a focus
    // change of one of the fields that counts: the window going to the
    // background (or closing), a menu or an in-window dialog taking the focus
    // leave the field where it is.
    std::optional<std::pair<Field, bool>> focusChange(QObject *watched, QEvent *event) const
    {
        const auto found = fieldOf.constFind(watched);
        if (found == fieldOf.constEnd())
            return std::nullopt;
        if (event->type() == QEvent::FocusIn)
            return std::pair(*found, true);
        if (event->type() == QEvent::FocusOut && focusLeavesField(static_cast<QFocusEvent *>(event)))
            return std::pair(*found, false);
        return std::nullopt;
    }

private:
    void registerEdit(QLineEdit *edit, Field field, const QString &objectName, const QString &label)
    {
        edit->setObjectName(objectName);
        edit->setPlaceholderText(label);
        edit->setAccessibleName(label);
        edit->setText(m_text(field));
        edit->installEventFilter(m_owner);
        edits.insert(field, edit);
        fieldOf.insert(edit, field);
        addMessage(field, objectName);
    }

    void addMessage(Field field, const QString &objectName)
    {
        messages.insert(field, FieldBox::makeMessage(objectName, FieldBox::Look::Plain));
    }

    QWidget *m_owner;
    std::function<QString(Field)> m_text;
    std::function<void(Field, const QString &)> m_edit;
};

// A tile of the client fields' suggestions: the name in bold, then the phones.
void fillClientTile(ListTile *tile, const SuggestionItem &item, const QColor &background, const QColor &textColour);
// The suggestion items of clients ("prénom nom"), and back.
QList<SuggestionItem> clientItems(const QList<ClientInfo> &clients);
SuggestionValue clientItem(const std::optional<ClientInfo> &client);
std::optional<ClientInfo> clientOf(const SuggestionValue &value);

void addClientSearchIcon(SuggestionField *search);

// A client field that reported its value: a name or a number that several
// clients bear keeps its suggestions open, its message under it, until one is
// picked.
void showNamesakes(SuggestionField *field);

// An icon of the icon font in the screen's purple.
QIcon appIconOf(const char *name);

// The client search field of the client bar: white on the bar colour, its
// magnifier, a box of 100, the model's search by name and its conversion; a
// value found or Enter goes to the model's lookup.
template<class Model>
void setUpClientSearchField(SuggestionField *search, Model *model)
{
    QPalette white = search->lineEdit()->palette();
    white.setColor(QPalette::Text, Qt::white);
    white.setColor(QPalette::Base, kBarColour);
    search->lineEdit()->setPalette(white);
    addClientSearchIcon(search);
    search->setSuggestionBoxHeight(100);
    search->setSearch([model](const QString &text) {
        return clientItems(model->getFilteredListClientInfo(model->clients(), text, false));
    });
    search->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
        fillClientTile(tile, item, kPurple, Qt::white);
    });
    search->setConversion([model](const QString &text) { return clientItem(model->clientValue(text)); });
    search->setValidator([model](const SuggestionValue &value) {
        return model->namesakeMessage(Model::Field::ClientSearch, clientOf(value));
    });
    search->setChangeHandler([model, search](const SuggestionValue &value) {
        model->onClientSearchReported(clientOf(value));
        showNamesakes(search);
    });
    search->setSubmitHandler([model, search](const QString &) {
        model->onClientSearchSubmitted();
        showNamesakes(search);
    });
}

// A phone field of a new record: a box of 50, the model's search by phone, the
// phone rule on its reports and on Enter.
template<class Model>
void setUpPhoneField(SuggestionField *phone, Model *model, typename Model::Field field)
{
    phone->setSuggestionBoxHeight(50);
    phone->setSearch([model](const QString &text) {
        return clientItems(model->getFilteredListClientInfo(model->clients(), text, true));
    });
    phone->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
        fillClientTile(tile, item, kTileBlue, Qt::black);
    });
    phone->setConversion([model](const QString &text) { return clientItem(model->clientValue(text)); });
    phone->setValidator([model, field](const SuggestionValue &value) {
        return model->namesakeMessage(field, clientOf(value));
    });
    phone->setChangeHandler([model, field, phone](const SuggestionValue &value) {
        model->onPhoneReported(field, clientOf(value));
        showNamesakes(phone);
    });
    phone->setSubmitHandler([model, field, phone](const QString &) {
        model->onPhoneSubmitted(field);
        showNamesakes(phone);
    });
}
// The suggestions of `breeds`, their tiles' labels told apart where two breeds
// bear one name.
QList<SuggestionItem> breedItems(const QList<RaceInfo> &breeds);
// The breed field: its search over `races`, its tiles, its box of 65, its
// conversion by `value`, and the breed picked handed to `picked`.
void setUpBreedField(SuggestionField *race, std::function<QList<RaceInfo>(const QString &)> search,
                     std::function<std::optional<RaceInfo>(const QString &)> value,
                     std::function<void(const RaceInfo &)> picked);
// The breed field's leading glyph: a cat for "Chat", else an animal.
void showBreedGlyph(QAction *icon, const QString &text);

// The icons of the client part drawn in the client icon colour, with their icon names.
using ClientIcons = QList<std::pair<QPointer<QAction>, QString>>;
void showClientIcons(const ClientIcons &icons, QRgb colour);

// The client bar: the client header and, for a new record, the client search
// field beside it.
template<class Model>
QWidget *clientBar(FormWidgets<typename Model::Field> &form, Model *model, bool isNew, QLabel *header)
{
    if (!isNew)
        return header;
    auto *bar = sectionBar(QStringLiteral("clientBar"));
    auto *barLine = new QHBoxLayout(bar);
    barLine->setContentsMargins(0, 0, 4, 0);
    barLine->addWidget(header, 1);
    SuggestionField *search = form.addSuggestion(Model::Field::ClientSearch, QStringLiteral("clientSearch"), QString());
    setUpClientSearchField(search, model);
    barLine->addWidget(search, 1);
    return bar;
}

// "fixe" and "cellulaire": for a new record fields with suggestions, the phone
// rule and the clear button (the icons in the client colour), else plain fields
// whose icon swaps the two numbers.
template<class Model>
void addPhoneFields(FormWidgets<typename Model::Field> &form, Model *model, bool isNew, ClientIcons &icons)
{
    using F = typename Model::Field;
    for (const auto &[field, name, label, icon] : {std::tuple(F::TelMaison, "telMaison", "fixe", "phone"),
                                                   std::tuple(F::TelCell, "telCell", "cellulaire", "cellphone")}) {
        const QString objectName = QString::fromLatin1(name);
        QLineEdit *edit = nullptr;
        if (isNew) {
            SuggestionField *phone = form.addSuggestion(field, objectName, QString::fromLatin1(label));
            setUpPhoneField(phone, model, field);
            edit = phone->lineEdit();
            QAction *leading = edit->addAction(appIconOf(icon), QLineEdit::LeadingPosition);
            leading->setObjectName(objectName + QStringLiteral("Icon"));
            icons.append({leading, QString::fromLatin1(icon)});
            QAction *clear = edit->addAction(appIconOf("close"), QLineEdit::TrailingPosition);
            clear->setObjectName(objectName + QStringLiteral("Clear"));
            QObject::connect(clear, &QAction::triggered, model, [model] { model->clearClientFields(true); });
        } else {
            edit = form.addEdit(field, objectName, QString::fromLatin1(label));
            QAction *swap = edit->addAction(appIconOf(icon), QLineEdit::LeadingPosition);
            swap->setObjectName(objectName + QStringLiteral("Swap"));
            swap->setToolTip(QStringLiteral("Inverser les numéros de téléphone"));
            QObject::connect(swap, &QAction::triggered, model, [model] { model->swapPhones(); });
        }
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    }
}

// "prénom" and "nom", with the person icon in the client colour.
template<class Field>
void addNameFields(FormWidgets<Field> &form, ClientIcons &icons)
{
    for (const auto &[field, name, label] : {std::tuple(Field::Prenom, "prenomClient", "prénom"),
                                             std::tuple(Field::Nom, "nomClient", "nom")}) {
        QLineEdit *edit = form.addEdit(field, QString::fromLatin1(name), QString::fromUtf8(label));
        QAction *person = edit->addAction(appIconOf("account"), QLineEdit::LeadingPosition);
        icons.append({person, QStringLiteral("account")});
    }
}

// The content of the address section: "adresse" of several lines with the
// house icon before it and the places button ("Rechercher adresse") after it,
// and "courriel".
struct AddressFields
{
    QWidget *content;
    QToolButton *placesButton;
};
QToolButton *placesButton(QWidget *adresse);
QWidget *addressLine(QWidget *adresseBox, QWidget *courrielBox);
void decorateCourriel(QLineEdit *courriel);

template<class Field>
AddressFields addAddressFields(FormWidgets<Field> &form, const QString &adresseName)
{
    QPlainTextEdit *adresse = form.addNote(Field::Adresse, adresseName, QStringLiteral("adresse"));
    QToolButton *places = placesButton(adresse);
    decorateCourriel(form.addEdit(Field::Courriel, QStringLiteral("courriel"), QStringLiteral("courriel")));
    return {addressLine(form.fieldBox(Field::Adresse), form.fieldBox(Field::Courriel)), places};
}

// The address section: a toggle button and the section it opens (its content
// shown once the opening ends) and closes, in 90 ms.
class AddressSection : public QObject
{
    Q_OBJECT
public:
    AddressSection(QWidget *screen, QWidget *content, bool open);

    QToolButton *toggleButton() const { return m_toggle; }
    QWidget *section() const { return m_section; }
    bool isOpen() const { return m_open; }
    void toggle();

    // The open height: 135 while the window is higher than wide, else 120.
    static int getAnimatedMaxHeight(const QWidget *screen);

private:
    void showToggle();

    QWidget *m_screen;
    QToolButton *m_toggle;
    QWidget *m_section;
    QWidget *m_content;
    QPropertyAnimation *m_animation;
    bool m_open;
};

// A form's grid of three columns, filled row by row: a widget over the whole
// row, or a row of field boxes (each at the top of its cell, so that a message
// below one keeps the row aligned).
template<class Field>
class FormRows
{
public:
    FormRows(QGridLayout *grid, FormWidgets<Field> &form)
        : m_grid(grid)
        , m_form(form)
    {
    }

    void full(QWidget *widget) { m_grid->addWidget(widget, m_row++, 0, 1, 3); }
    void line(std::initializer_list<Field> fields)
    {
        int col = 0;
        for (const Field field : fields)
            m_grid->addWidget(m_form.fieldBox(field), m_row, col++, Qt::AlignTop);
        ++m_row;
    }
    // The row the next widget goes into.
    int row() const { return m_row; }

private:
    QGridLayout *m_grid;
    FormWidgets<Field> &m_form;
    int m_row = 0;
};

// The client part of an editor's page, over the model's ClientPartModel: the
// client bar (the client header and, where the model looks clients up, the
// client search), "fixe" and "cellulaire", "prénom" and "nom", the first note
// and the address section ("adresse" with "Rechercher adresse", "courriel");
// the client icons in the client colour; "Nom animal" with the menu of the
// client's animals, and "Race"; and the binding of the form's fields
// to the model (its writes, its validators' messages, its focus requests, its
// toasts and alerts).
template<class Model>
class ClientPartView
{
public:
    using Field = typename Model::Field;

    // Where the client bar and the phones stand: rows of the form, or a box
    // of their own, built again when the record turns from new to stored (or
    // back), so that the lookup controls follow the model.
    enum class Controls { InForm, OwnBox };

    ClientPartView(QWidget *page, FormWidgets<Field> &form, Model *model)
        : m_page(page)
        , m_form(form)
        , m_model(model)
    {
    }

    // The top of the editor's page, into its column: the app bar (back arrow
    // to `leave`, groomer menu over the model's groomers, the groomer's name,
    // the save buttons to `save`), the banner of a failed load (its text, and
    // "RECHARGER" to `reload`), and the tabs below them, which take the rest
    // of the column.
    struct Top
    {
        QLabel *groomerLabel;
        QToolButton *groomerMenu;
        EditorLoadView *load;
        QTabWidget *tabs;
    };
    Top buildTop(QVBoxLayout *column, const char *loadFailedText, std::function<void()> leave,
                 std::function<void()> save, std::function<void()> reload)
    {
        Model *model = m_model;
        EditorAppBar *appBar = groomerAppBar(
            m_page, [model] { return model->groomerNames(); }, [model] { return model->groomerIds(); },
            [model](const QString &id) { model->onSelectToiletteuseId(id); });
        QObject::connect(appBar, &EditorAppBar::backRequested, m_page, std::move(leave));
        QObject::connect(appBar, &EditorAppBar::saveRequested, m_page, std::move(save));
        column->addWidget(appBar);
        auto *load = new EditorLoadView(m_page, *model, QString::fromUtf8(loadFailedText), std::move(reload));
        column->addWidget(load->banner());
        auto *tabs = new QTabWidget;
        tabs->setObjectName(QStringLiteral("tabs"));
        column->addWidget(tabs, 1);
        return {appBar->titleLabel(), appBar->findChild<QToolButton *>(QStringLiteral("groomerMenuButton")), load,
                tabs};
    }

    // Builds the client part into the form's rows.
    void build(FormRows<Field> &rows, const ParamAppInfo &parameters, const QString &adresseName, Controls controls)
    {
        if (controls == Controls::OwnBox) {
            m_controls = new QWidget;
            m_controls->setObjectName(QStringLiteral("clientControls"));
            new QGridLayout(m_controls);
            m_controls->layout()->setContentsMargins(0, 0, 0, 0);
            buildControls();
            rows.full(m_controls);
        } else {
            rows.full(makeClientBar());
            addPhoneFields(m_form, m_model, m_controlsLookUp, m_icons);
            rows.line({Field::TelMaison, Field::TelCell});
        }
        addNameFields(m_form, m_icons);
        rows.line({Field::Prenom, Field::Nom});
        m_form.addNote(Field::Note1, QStringLiteral("noteClient"), shownText(parameters.labelNote1));
        rows.line({Field::Note1});
        const AddressFields address = addAddressFields(m_form, adresseName);
        m_placesButton = address.placesButton;
        QObject::connect(m_placesButton, &QToolButton::clicked, m_page, [this] { searchAddress(); });
        m_address = new AddressSection(m_page, address.content,
                                       shownText(parameters.afficherAdresse) == QLatin1String("1"));
        rows.full(m_address->toggleButton());
        rows.full(m_address->section());
    }

    // "Nom animal", with the menu of the client's animals beside it.
    QLineEdit *addAnimalName()
    {
        Model *model = m_model;
        QLineEdit *nomAnimal =
            m_form.addEdit(Field::NomAnimal, QStringLiteral("nomAnimal"), QStringLiteral("Nom animal"));
        menuButton(
            m_page, QStringLiteral("animalMenuButton"), QString::fromUtf8(kAnimalMenuTooltip), nomAnimal,
            [model] { return model->animalLabels(); }, [model](int position) { model->onSelectAnimal(position); });
        return nomAnimal;
    }

    // "Race", with its suggestions and its leading glyph (given back). The
    // model commits the breed itself (focus loss, the program's writes).
    QAction *addBreedField()
    {
        Model *model = m_model;
        SuggestionField *race = m_form.addSuggestion(Field::Race, QStringLiteral("race"), QStringLiteral("Race"));
        setUpBreedField(
            race, [model](const QString &text) { return Model::getFilteredListRaceInfo(model->races(), text); },
            [model](const QString &text) { return model->raceValue(text); },
            [model](const RaceInfo &breed) { model->onRacePicked(breed); });
        race->setSubmitHandler([model](const QString &) { model->onRaceSubmitted(); });
        QAction *icon = race->lineEdit()->addAction(QIcon(), QLineEdit::LeadingPosition);
        icon->setObjectName(QStringLiteral("raceIcon"));
        showBreedGlyph(icon, model->text(Field::Race));
        QObject::connect(race->lineEdit(), &QLineEdit::textChanged, m_page,
                         [icon](const QString &text) { showBreedGlyph(icon, text); });
        return icon;
    }

    // A field the model writes that a label of the page shows (the section
    // headers other than the client's).
    void addHeader(Field field, QLabel *label) { m_headers.insert(field, label); }

    // The model's writes, messages, focus requests, toasts and alerts shown on
    // the page.
    void bind()
    {
        Model *model = m_model;
        QObject::connect(model, &Model::fieldChanged, m_page,
                         [this](Field field, const QString &text) { showField(field, text); });
        QObject::connect(model, &Model::validationShown, m_page,
                         [this](const typename Model::Messages &messages) { m_form.showMessages(messages); });
        // A message goes once its field is corrected.
        QObject::connect(model, &Model::fieldChanged, m_page,
                         [this, model] { reviseFieldMessages(m_form.messages, [model] { return model->validate(); }); });
        QObject::connect(model, &Model::toastRequested, m_page,
                         [this](const QString &text) { textToast(m_page, text); });
        QObject::connect(model, &Model::alertRequested, m_page,
                         [this](const QString &title, const QString &message, const QString &button) {
                             showSimpleAlert(m_page, title, message, button);
                         });
        QObject::connect(model, &Model::focusRequested, m_page, [this](Field field) { m_form.focus(field); });
    }

    // The model wrote a field: into its widget, or the header label that shows it.
    void showField(Field field, const QString &text)
    {
        if (field == Field::ClientHeader)
            m_header->setText(text);
        else if (QLabel *label = m_headers.value(field))
            label->setText(text);
        else
            m_form.show(field, text);
    }

    // The client state as the model holds it now: the lookup controls (built
    // again where they have a box of their own), the headers, the client icons'
    // colour.
    void showState()
    {
        if (m_controls && m_controlsLookUp != m_model->looksUpClients())
            buildControls();
        m_header->setText(m_model->text(Field::ClientHeader));
        for (auto it = m_headers.constBegin(); it != m_headers.constEnd(); ++it)
            it.value()->setText(m_model->text(it.key()));
        showClientIcons(m_icons, m_model->clientIconColour());
    }

    // A focus change of one of the form's fields goes to the model.
    void filterFocus(QObject *watched, QEvent *event)
    {
        if (const auto change = m_form.focusChange(watched, event))
            m_model->setFocused(change->first, change->second);
    }

    // "Rechercher adresse": the address chosen goes into "adresse", and is a
    // change to the form (leaving asks first); a failed search's message waits
    // for "OK".
    void searchAddress()
    {
        QPointer<QWidget> page(m_page);
        QPointer<Model> model(m_model);
        showAutocompleteAddress(
            m_page, m_model->text(Field::Adresse),
            [model](const QString &description) {
                if (!model)
                    return;
                model->setText(Field::Adresse, description);
                model->setModified();
            },
            [page](const QString &message) {
                if (page)
                    showFailureAlert(page, message);
            },
            [page] {
                if (page)
                    closeKeyboard(page);
            });
    }

    QLabel *header() const { return m_header; }
    QToolButton *placesButton() const { return m_placesButton; }
    AddressSection *address() const { return m_address; }

private:
    QWidget *makeClientBar()
    {
        m_controlsLookUp = m_model->looksUpClients();
        m_header = sectionBar(QStringLiteral("clientHeader"));
        m_header->setText(m_model->text(Field::ClientHeader));
        return clientBar(m_form, m_model, m_controlsLookUp, m_header);
    }

    // The client bar and the phones in their box: the controls of the other
    // form go, with every trace of them.
    void buildControls()
    {
        for (const Field field : {Field::ClientSearch, Field::TelMaison, Field::TelCell})
            m_form.forget(field);
        const QList<QWidget *> old = m_controls->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *widget : old)
            delete widget;
        m_icons.removeIf([](const auto &icon) { return !icon.first; });
        auto *grid = static_cast<QGridLayout *>(m_controls->layout());
        grid->addWidget(makeClientBar(), 0, 0, 1, 2);
        addPhoneFields(m_form, m_model, m_controlsLookUp, m_icons);
        grid->addWidget(m_form.fieldBox(Field::TelMaison), 1, 0);
        grid->addWidget(m_form.fieldBox(Field::TelCell), 1, 1);
    }

    QWidget *m_page;
    FormWidgets<Field> &m_form;
    Model *m_model;
    QLabel *m_header = nullptr;
    QHash<Field, QLabel *> m_headers;
    QWidget *m_controls = nullptr; // the box of the client bar and the phones, if they have one
    bool m_controlsLookUp = false; // the controls built are those of a record that looks clients up
    ClientIcons m_icons;           // icons in the client icon colour
    QToolButton *m_placesButton = nullptr;
    AddressSection *m_address = nullptr;
};

} // namespace ClientPart
