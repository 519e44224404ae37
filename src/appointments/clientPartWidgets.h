#pragma once

// The pieces of the client and animal parts that the appointment editor and the
// waiting-list entry editor show alike: the app bar, the form's field widgets
// with their labels and messages, the section bars, the tiles of the client and
// breed suggestions, the breed field's set-up and glyph, and the address section
// that opens and closes with an animation of its height. All of it is compiled
// once, over the form's field numbers and the BookingPart; the templates
// FormWidgets, FormRows and ClientPartView only map a page's own fields to it.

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

// The field widgets of a form, by the form's field number: one-line fields,
// fields of several lines, fields with suggestions, and the validator's message
// under each. The program's writes come in through show(); the user's edits go
// to `edit`. Each widget reports its focus changes through the owner's event
// filter. FormWidgets<Field> below names the fields by a form's own enum.
class FormWidgetSet
{
public:
    FormWidgetSet(QWidget *owner, std::function<QString(int)> text, std::function<void(int, const QString &)> edit);

    QHash<int, QLineEdit *> edits;
    QHash<int, QPlainTextEdit *> notes;
    QHash<int, QLabel *> messages;
    QHash<int, SuggestionField *> suggestions;
    QHash<QObject *, int> fieldOf;

    QLineEdit *addEdit(int field, const QString &objectName, const QString &label);
    QPlainTextEdit *addNote(int field, const QString &objectName, const QString &label);
    SuggestionField *addSuggestion(int field, const QString &objectName, const QString &label);

    // The box of a field: its label (its accessible name; the hint may be left
    // out), its leading icon and menu button (the "leadingIcon" and
    // "menuButton" properties of its widget), its message.
    QWidget *fieldBox(int field);

    // Forgets the widgets of a field (they are being deleted).
    void forget(int field);

    // The program wrote the field.
    void show(int field, const QString &text);
    void showMessages(const QHash<int, QString> &shown);

    // Puts the focus into the field, once the dialogs open over the screen (an
    // alert the same step opened) have closed.
    void focus(int field);

    // The field and whether it has the focus now, when the event is a focus
    // change of one of the fields that counts: the window going to the
    // background (or closing), a menu or an in-window dialog taking the focus
    // leave the field where it is.
    std::optional<std::pair<int, bool>> focusChange(QObject *watched, QEvent *event) const;

private:
    void registerEdit(QLineEdit *edit, int field, const QString &objectName, const QString &label);
    void addMessage(int field, const QString &objectName);

    QWidget *m_owner;
    std::function<QString(int)> m_text;
    std::function<void(int, const QString &)> m_edit;
};

// The field widgets of a form whose fields are the enum `Field`.
template<class Field>
class FormWidgets : public FormWidgetSet
{
public:
    FormWidgets(QWidget *owner, std::function<QString(Field)> text, std::function<void(Field, const QString &)> edit)
        : FormWidgetSet(
              owner, [text = std::move(text)](int field) { return text(Field(field)); },
              [edit = std::move(edit)](int field, const QString &typed) { edit(Field(field), typed); })
    {
    }

    QLineEdit *addEdit(Field field, const QString &objectName, const QString &label)
    {
        return FormWidgetSet::addEdit(int(field), objectName, label);
    }
    QPlainTextEdit *addNote(Field field, const QString &objectName, const QString &label)
    {
        return FormWidgetSet::addNote(int(field), objectName, label);
    }
    QWidget *fieldBox(Field field) { return FormWidgetSet::fieldBox(int(field)); }

    QLineEdit *edit(Field field) const { return edits.value(int(field)); }
    QPlainTextEdit *note(Field field) const { return notes.value(int(field)); }
    QLabel *message(Field field) const { return messages.value(int(field)); }
    SuggestionField *suggestion(Field field) const { return suggestions.value(int(field)); }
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
class FormGrid
{
public:
    FormGrid(QGridLayout *grid, FormWidgetSet &form);

    void full(QWidget *widget);
    void line(const QList<int> &fields);
    // The row the next widget goes into.
    int row() const { return m_row; }

private:
    QGridLayout *m_grid;
    FormWidgetSet &m_form;
    int m_row = 0;
};

// The grid of a form whose fields are the enum `Field`.
template<class Field>
class FormRows : public FormGrid
{
public:
    using FormGrid::FormGrid;

    void line(std::initializer_list<Field> fields)
    {
        QList<int> numbers;
        for (const Field field : fields)
            numbers.append(int(field));
        FormGrid::line(numbers);
    }
};

// The client part of an editor's page, over the editor's BookingPart: the
// client bar (the client header and, where the part looks clients up, the
// client search), "fixe" and "cellulaire", "prénom" and "nom", the first note
// and the address section ("adresse" with "Rechercher adresse", "courriel");
// the client icons in the client colour; "Nom animal" with the menu of the
// client's animals, and "Race"; and the binding of the form's fields
// to the model (its writes, its validators' messages, its focus requests, its
// toasts and alerts). Fields are the form's numbers; ClientPartView<Model>
// below answers what the part alone does not: the form's texts, its
// validators, its focus, its load, and the model's signals.
class BookingPartView
{
public:
    // Where the client bar and the phones stand: rows of the form, or a box
    // of their own, built again when the record turns from new to stored (or
    // back), so that the lookup controls follow the model.
    enum class Controls { InForm, OwnBox };

    // `model` is the editor's model that `part` is, as the context of the
    // connections to it.
    BookingPartView(QWidget *page, FormWidgetSet &form, BookingPart *part, QObject *model);
    virtual ~BookingPartView() = default;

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
                 std::function<void()> save, std::function<void()> reload);

    // Builds the client part into the form's rows.
    void build(FormGrid &rows, const ParamAppInfo &parameters, const QString &adresseName, Controls controls);

    // "Nom animal", with the menu of the client's animals beside it.
    QLineEdit *addAnimalName();

    // "Race", with its suggestions and its leading glyph (given back). The
    // model commits the breed itself (focus loss, the program's writes).
    QAction *addBreedField();

    // A field the model writes that a label of the page shows (the section
    // headers other than the client's).
    void addHeader(int field, QLabel *label) { m_headers.insert(field, label); }

    // The model wrote a field: into its widget, or the header label that shows it.
    void showField(int field, const QString &text);

    // The client state as the model holds it now: the lookup controls (built
    // again where they have a box of their own), the headers, the client icons'
    // colour.
    void showState();

    // A focus change of one of the form's fields goes to the model.
    void filterFocus(QObject *watched, QEvent *event);

    // "Rechercher adresse": the address chosen goes into "adresse", and is a
    // change to the form (leaving asks first); a failed search's message waits
    // for "OK".
    void searchAddress();

    QLabel *header() const { return m_header; }
    QToolButton *placesButton() const { return m_placesButton; }
    AddressSection *address() const { return m_address; }

protected:
    // ---- What the editor's model answers (ClientPartView<Model>) -------------
    // The form's number of a field of the part.
    virtual int formField(BookingField field) const = 0;
    virtual QString text(int field) const = 0;
    // The validators' messages now.
    virtual QHash<int, QString> validate() const = 0;
    virtual void setFocused(int field, bool hasFocus) = 0;
    // The editor's load, whose failure the banner shows.
    virtual FormLoad &load() = 0;
    // What writes an address chosen into "adresse" as a change to the form,
    // while the model lives.
    virtual std::function<void(const QString &)> addressWriter() = 0;

    // ---- The model's signals on the page (bound by ClientPartView<Model>) ------
    QWidget *page() const { return m_page; }
    void showMessages(const QHash<int, QString> &messages) { m_form.showMessages(messages); }
    // A message goes once its field is corrected.
    void reviseMessages();
    void showToast(const QString &text);
    void showAlert(const QString &title, const QString &message, const QString &button);
    void focusField(int field) { m_form.focus(field); }

private:
    QWidget *makeClientBar();
    // The client bar and the phones in their box: the controls of the other
    // form go, with every trace of them.
    void buildControls();
    QWidget *clientBar(bool isNew, QLabel *header);
    void setUpClientSearchField(SuggestionField *search);
    void addPhoneFields(bool isNew);
    void setUpPhoneField(SuggestionField *phone, BookingField field);
    void addNameFields();
    AddressFields addAddressFields(const QString &adresseName);

    QWidget *m_page;
    FormWidgetSet &m_form;
    BookingPart *m_part;
    QObject *m_model;
    QLabel *m_header = nullptr;
    QHash<int, QLabel *> m_headers;
    QWidget *m_controls = nullptr; // the box of the client bar and the phones, if they have one
    bool m_controlsLookUp = false; // the controls built are those of a record that looks clients up
    ClientIcons m_icons;           // icons in the client icon colour
    QToolButton *m_placesButton = nullptr;
    AddressSection *m_address = nullptr;
};

// The client part of the page of an editor whose model is `Model` (a
// BookingForm): the part's fields are the form's of the same names.
template<class Model>
class ClientPartView : public BookingPartView
{
public:
    using Field = typename Model::Field;

    ClientPartView(QWidget *page, FormWidgets<Field> &form, Model *model)
        : BookingPartView(page, form, model, model)
        , m_model(model)
    {
    }

    void addHeader(Field field, QLabel *label) { BookingPartView::addHeader(int(field), label); }

    // The model's writes, messages, focus requests, toasts and alerts shown on
    // the page.
    void bind()
    {
        Model *model = m_model;
        QObject::connect(model, &Model::fieldChanged, page(),
                         [this](Field field, const QString &text) { showField(int(field), text); });
        QObject::connect(model, &Model::validationShown, page(),
                         [this](const typename Model::Messages &messages) { showMessages(numbered(messages)); });
        QObject::connect(model, &Model::fieldChanged, page(), [this] { reviseMessages(); });
        QObject::connect(model, &Model::toastRequested, page(), [this](const QString &text) { showToast(text); });
        QObject::connect(model, &Model::alertRequested, page(),
                         [this](const QString &title, const QString &message, const QString &button) {
                             showAlert(title, message, button);
                         });
        QObject::connect(model, &Model::focusRequested, page(), [this](Field field) { focusField(int(field)); });
    }

protected:
    int formField(BookingField field) const override { return int(*Model::formField(field)); }
    QString text(int field) const override { return m_model->text(Field(field)); }
    QHash<int, QString> validate() const override { return numbered(m_model->validate()); }
    void setFocused(int field, bool hasFocus) override { m_model->setFocused(Field(field), hasFocus); }
    FormLoad &load() override { return *m_model; }
    std::function<void(const QString &)> addressWriter() override
    {
        QPointer<Model> model(m_model);
        return [model](const QString &description) {
            if (!model)
                return;
            model->setText(Field::Adresse, description);
            model->setModified();
        };
    }

private:
    static QHash<int, QString> numbered(const QHash<Field, QString> &messages)
    {
        QHash<int, QString> numbers;
        for (auto it = messages.constBegin(); it != messages.constEnd(); ++it)
            numbers.insert(int(it.key()), it.value());
        return numbers;
    }

    Model *m_model;
};

} // namespace ClientPart
