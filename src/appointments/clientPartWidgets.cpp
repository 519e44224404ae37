/*
 * Builds the client section of the appointment editor. Free helpers make colour bars, menu
 * buttons, suggestion tiles and search fields. AddressSection collapses and expands the address
 * block by animating its maximum height. FormWidgetSet maps integer field ids to line edits,
 * notes, suggestion fields and message labels; it reads each field's text through its text
 * callback and passes user edits to its edit callback. FormGrid places those field boxes row by
 * row in a grid. BookingPartView wires everything to a BookingPart model. A field must be added to
 * the FormWidgetSet, and its "leadingIcon" and "menuButton" properties set, before fieldBox is
 * asked for it.
 */
#include "appointments/clientPartWidgets.h"

#include "widgets/appIcons.h"
#include "widgets/editorAppBar.h"
#include "widgets/listDialog.h"
#include "widgets/menuText.h"

#include <QAction>
#include <QMenu>
#include <QPropertyAnimation>
#include <QToolButton>

namespace ClientPart {

namespace {

// A suggestion tile drawn on its own colour. The tile's style sheet draws its
// background, so the colour goes there (a palette would not show).
void paintTile(ListTile *tile, const QColor &background)
{
    // The selector names listTile, so the colours apply only to a frame with that object name.
    // darker(110) gives the hover colour, with its value divided by 1.1.
    tile->setStyleSheet(QStringLiteral("QFrame#listTile { background: %1; border-radius: 0px; }"
                                       "QFrame#listTile:hover { background: %2; }")
                            .arg(background.name(QColor::HexRgb), background.darker(110).name(QColor::HexRgb)));
}

} // namespace

// Returns a label on kBarColour with white text, at least 24 px high, used both as a header and as
// the container of the client bar.
QLabel *sectionBar(const QString &objectName)
{
    auto *bar = new QLabel;
    bar->setObjectName(objectName);
    bar->setTextFormat(Qt::PlainText); // the client's and the animal's names

    // Without auto-fill the label does not paint its Window colour, and the bar would show the
    // parent's background.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, kBarColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(palette);
    bar->setMinimumHeight(24);
    return bar;
}

// Builds an app bar with a groomer menu button before the title. The groomer menu is rebuilt from
// the groomers and ids callbacks each time it opens, so it lists what the model holds at that
// moment. Picking an entry calls choose with that entry's id.
EditorAppBar *groomerAppBar(QObject *context, std::function<QStringList()> groomers, std::function<QStringList()> ids,
                            std::function<void(const QString &)> choose)
{
    auto *appBar = new EditorAppBar(QString(), EditorAppBar::Look::Palette);
    auto *groomerMenu = new QToolButton;
    groomerMenu->setObjectName(QStringLiteral("groomerMenuButton"));
    groomerMenu->setIcon(appIcon(QStringLiteral("account-circle"), Qt::white));
    groomerMenu->setToolTip(QStringLiteral("Liste des employés"));
    groomerMenu->setAutoRaise(true);
    groomerMenu->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(groomerMenu);
    menu->setObjectName(QStringLiteral("groomerMenu"));
    groomerMenu->setMenu(menu);
    // The context object owns the connection, so the menu stops rebuilding once the context is
    // destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, context, [context, menu, groomers, ids, choose] {
        menu->clear();
        const QStringList labels = groomers();
        const QStringList keys = ids();
        // Names and ids are paired by index and stop at the shorter list. For example, 3 names and
        // 2 ids give 2 entries.
        for (qsizetype i = 0; i < labels.size() && i < keys.size(); ++i) {
            const QString id = keys.at(i);
            // The id is copied into each action's lambda and also stored as the action's data.
            menu->addAction(menuText(labels.at(i)), context, [choose, id] { choose(id); })->setData(id);
        }
    });
    appBar->addBeforeTitle(groomerMenu);
    appBar->titleLabel()->setObjectName(QStringLiteral("groomerName"));
    return appBar;
}

// Builds a chevron button whose menu lists items() each time it opens. choose receives the chosen
// entry's index. The button stores itself on `beside` under "menuButton", where
// FormWidgetSet::fieldBox finds it and places it after the field, so call this before fieldBox for
// that field.
QToolButton *menuButton(QObject *context, const QString &objectName, const QString &tooltip, QWidget *beside,
                        std::function<QStringList()> items, std::function<void(int)> choose)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setIcon(appIcon(QStringLiteral("chevron-down"), kPurple));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    menu->setObjectName(objectName + QStringLiteral("Menu"));
    button->setMenu(menu);
    // The menu lists what the list holds when it opens.
    QObject::connect(menu, &QMenu::aboutToShow, context, [context, menu, items, choose] {
        menu->clear();
        const QStringList listed = items();
        for (int position = 0; position < listed.size(); ++position) {
            // position is the index in the list read at opening. The third entry calls choose(2).
            menu->addAction(menuText(listed.at(position)), context, [choose, position] { choose(position); });
        }
    });
    beside->setProperty("menuButton", QVariant::fromValue<QWidget *>(button));
    return button;
}

// Fills a client suggestion tile. The title is the item text in bold, and the subtitle is "M:"
// home phone, two spaces, "C:" cell phone, taken from the ClientInfo in item.data.
void fillClientTile(ListTile *tile, const SuggestionItem &item, const QColor &background, const QColor &textColour)
{
    const ClientInfo client = item.data.value<ClientInfo>();
    paintTile(tile, background);
    // Both lines fit in the phones' box of 50.
    tile->layout()->setContentsMargins(12, 4, 8, 4);
    // Each of the two labels gets its own palette, so textColour overrides the tile's default text
    // colour on both lines.
    for (QLabel *label : {tile->addText(item.text, ListTile::Role::Title, ListTile::Bold),
                          tile->addSubtitle(QStringLiteral("M:") + shownText(client.telMaison) + QStringLiteral("  C:")
                                            + shownText(client.telCell))}) {
        QPalette own = label->palette();
        own.setColor(QPalette::WindowText, textColour);
        label->setPalette(own);
    }
}

// Produces one item per client, in order. clientItem returns an item for every present client, so
// the dereference always has a value.
QList<SuggestionItem> clientItems(const QList<ClientInfo> &clients)
{
    QList<SuggestionItem> items;
    items.reserve(clients.size());
    for (const ClientInfo &client : clients)
        items.append(*clientItem(client));
    return items;
}

// Joins first and last name with one space, so "A" and "B" give "A B". An empty optional gives an
// empty value.
SuggestionValue clientItem(const std::optional<ClientInfo> &client)
{
    if (!client)
        return std::nullopt;
    return SuggestionItem{shownText(client->prenomClient) + QLatin1Char(' ') + shownText(client->nomClient),
                          QVariant::fromValue(*client)};
}

// Opens the suggestion list only while the field's validator returns a non-empty message, and
// closes it otherwise.
void showNamesakes(SuggestionField *field)
{
    field->showSuggestions(!field->validate().isEmpty());
}

// Reverses clientItem: an empty value gives nullopt, otherwise the ClientInfo stored in the item's
// data.
std::optional<ClientInfo> clientOf(const SuggestionValue &value)
{
    if (!value)
        return std::nullopt;
    return value->data.value<ClientInfo>();
}

QIcon appIconOf(const char *name)
{
    return appIcon(QString::fromLatin1(name), kPurple);
}

// Recolours every listed action with its own icon name. fromRgba keeps the alpha of colour, and
// entries whose action is null are skipped.
void showClientIcons(const ClientIcons &icons, QRgb colour)
{
    const QColor shown = QColor::fromRgba(colour);
    for (const auto &[action, icon] : icons) {
        if (action)
            action->setIcon(appIcon(icon, shown));
    }
}

// Sets two properties on the address widget: "leadingIcon" (the home icon) and "menuButton" (the
// returned button). fieldBox reads both, so this must run before fieldBox for that field. No click
// handler is attached here.
QToolButton *placesButton(QWidget *adresse)
{
    adresse->setProperty("leadingIcon", QVariant::fromValue(appIcon(QStringLiteral("home"), kPurple)));
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("placesButton"));
    button->setToolTip(QStringLiteral("Rechercher adresse"));
    button->setIcon(appIcon(QStringLiteral("map-marker"), kPurple));
    button->setAutoRaise(true);
    adresse->setProperty("menuButton", QVariant::fromValue<QWidget *>(button));
    return button;
}

void decorateCourriel(QLineEdit *courriel)
{
    // Adds the email icon at the leading side and limits the input method to email characters.
    courriel->addAction(appIcon(QStringLiteral("email"), kPurple), QLineEdit::LeadingPosition);
    courriel->setInputMethodHints(Qt::ImhEmailCharactersOnly);
}

// Puts the two boxes on one line with equal stretch and no margins, so each takes half the width.
QWidget *addressLine(QWidget *adresseBox, QWidget *courrielBox)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(adresseBox, 1);
    line->addWidget(courrielBox, 1);
    return content;
}

void addClientSearchIcon(SuggestionField *search)
{
    // The magnifier is white so it shows on the bar colour behind the client search field.
    search->lineEdit()->addAction(appIcon(QStringLiteral("magnify"), Qt::white), QLineEdit::TrailingPosition);
}

// Builds one item per breed. The text is the French name, the data is the RaceInfo, and the label
// is the entry of raceMenuLabels at the same index. labels.value(i) gives an empty label when the
// list is shorter, and the tile filler then falls back to the text.
QList<SuggestionItem> breedItems(const QList<RaceInfo> &breeds)
{
    const QStringList labels = raceMenuLabels(breeds);
    QList<SuggestionItem> items;
    for (qsizetype i = 0; i < breeds.size(); ++i)
        items.append({shownText(breeds.at(i).nomRaceFr), QVariant::fromValue(breeds.at(i)), labels.value(i)});
    return items;
}

// Configures a breed suggestion field: a box of 65, search through breedItems, blue tiles showing
// the label or else the text, picks that pass on the RaceInfo, and a conversion from typed text to
// a value.
void setUpBreedField(SuggestionField *race, std::function<QList<RaceInfo>(const QString &)> search,
                     std::function<std::optional<RaceInfo>(const QString &)> value,
                     std::function<void(const RaceInfo &)> picked)
{
    race->setSuggestionBoxHeight(65);
    race->setSearch([search](const QString &text) { return breedItems(search(text)); });
    race->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
        paintTile(tile, kTileBlue);
        tile->addText(item.label.isEmpty() ? item.text : item.label, ListTile::Role::Title, ListTile::Bold);
    });
    race->setPickHandler([picked](const SuggestionItem &item) { picked(item.data.value<RaceInfo>()); });
    // The conversion yields a value only when value() finds a breed for the text; otherwise the
    // field holds no value.
    race->setConversion([value](const QString &text) -> SuggestionValue {
        if (const std::optional<RaceInfo> breed = value(text))
            return SuggestionItem{shownText(breed->nomRaceFr), QVariant::fromValue(*breed)};
        return std::nullopt;
    });
}

// The comparison is exact and case-sensitive: "Chat" shows the cat glyph, while "chat" or any
// other text shows the generic animal glyph. The glyph code is also kept in the "glyph" property.
void showBreedGlyph(QAction *icon, const QString &text)
{
    const char32_t glyph = text == QLatin1String("Chat") ? AppGlyph::Cat : AppGlyph::Animal;
    icon->setIcon(appFontGlyph(glyph, kPurple));
    icon->setProperty("glyph", uint(glyph));
}

// Parented to screen. The toggle and section widgets are created without a parent and must be
// placed by the caller. The section's maximum height moves between 0 and getAnimatedMaxHeight, and
// the content is hidden whenever the section is closed.
AddressSection::AddressSection(QWidget *screen, QWidget *content, bool open)
    : QObject(screen)
    , m_screen(screen)
    , m_toggle(new QToolButton)
    , m_section(new QWidget)
    , m_content(content)
    , m_animation(new QPropertyAnimation(m_section, "maximumHeight", this))
    , m_open(open)
{
    m_toggle->setObjectName(QStringLiteral("addressToggle"));
    m_toggle->setAutoRaise(true);
    connect(m_toggle, &QToolButton::clicked, this, &AddressSection::toggle);
    m_section->setObjectName(QStringLiteral("addressSection"));
    auto *row = new QHBoxLayout(m_section);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_content);
    m_animation->setDuration(90);
    // Content is shown only after an opening animation ends. If the section was closed meanwhile,
    // m_open is false and the content stays hidden.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_open)
            m_content->show();
    });
    // Sets the initial state directly, without animating.
    m_section->setMaximumHeight(m_open ? getAnimatedMaxHeight(m_screen) : 0);
    m_content->setVisible(m_open);
    showToggle();
}

// Portrait windows get 135 and others 120. A 400×800 window gives 135.
int AddressSection::getAnimatedMaxHeight(const QWidget *screen)
{
    const QWidget *window = screen->window();
    return window->height() > window->width() ? 135 : 120;
}

// Flips the state and animates from the current maximum height. Reversing mid-animation therefore
// continues from where it stopped: a close at 60 px animates 60→0. On close, the content is hidden
// first so it does not overflow while the section shrinks.
void AddressSection::toggle()
{
    m_open = !m_open;
    m_animation->stop();
    m_animation->setStartValue(m_section->maximumHeight());
    if (m_open) {
        m_animation->setEndValue(getAnimatedMaxHeight(m_screen));
    } else {
        m_content->hide();
        m_animation->setEndValue(0);
    }
    showToggle();
    m_animation->start();
}

// Chevron-down while open and chevron-up while closed. The "open" property mirrors m_open.
void AddressSection::showToggle()
{
    m_toggle->setIcon(appIcon(m_open ? QStringLiteral("chevron-down") : QStringLiteral("chevron-up"), kPurple));
    m_toggle->setProperty("open", m_open);
}

// ---- FormWidgetSet ------------------------------------------------------------

FormWidgetSet::FormWidgetSet(QWidget *owner, std::function<QString(int)> text,
                             std::function<void(int, const QString &)> edit)
    : m_owner(owner)
    , m_text(std::move(text))
    , m_edit(std::move(edit))
{
}

// textEdited fires only for user edits, not for setText. A programmatic show() therefore never
// calls m_edit for a line edit.
QLineEdit *FormWidgetSet::addEdit(int field, const QString &objectName, const QString &label)
{
    auto *edit = new QLineEdit;
    registerEdit(edit, field, objectName, label);
    QObject::connect(edit, &QLineEdit::textEdited, m_owner, [this, field](const QString &text) {
        m_edit(field, text);
    });
    return edit;
}

// Adds a three-line plain-text note that tab leaves rather than types into. Its focus events go to
// the owner's event filter, and it gets a message label like a line edit.
QPlainTextEdit *FormWidgetSet::addNote(int field, const QString &objectName, const QString &label)
{
    auto *note = new QPlainTextEdit;
    note->setObjectName(objectName);
    note->setPlaceholderText(label);
    note->setAccessibleName(label);
    note->setTabChangesFocus(true);
    // Three text lines plus 12 px of frame. A line spacing of 16 gives 60 px.
    note->setFixedHeight(note->fontMetrics().lineSpacing() * 3 + 12);
    note->setPlainText(m_text(field));
    note->installEventFilter(m_owner);
    // fieldOf maps the widget back to its field, which focusChange needs.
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

// The container is named objectName plus "Field", while its line edit takes objectName itself. The
// line edit goes in edits, so show and focus act on it; the container goes in suggestions, so
// fieldBox shows the whole field.
SuggestionField *FormWidgetSet::addSuggestion(int field, const QString &objectName, const QString &label)
{
    auto *suggestion = new SuggestionField;
    suggestion->setObjectName(objectName + QStringLiteral("Field"));
    QLineEdit *edit = suggestion->lineEdit();
    // registerEdit sets the initial text before the textChanged connection below, so filling the
    // field does not call m_edit.
    registerEdit(edit, field, objectName, label);
    // The field's own pick writes its text: the model follows every change.
    QObject::connect(edit, &QLineEdit::textChanged, m_owner, [this, field](const QString &text) {
        if (text != m_text(field))
            m_edit(field, text);
    });
    suggestions.insert(field, suggestion);
    return suggestion;
}

// Builds the labelled box for an added field. A note takes precedence over a line edit, a
// suggestion field replaces the typed widget on screen, and the label is hidden when the
// accessible name is empty, as it is for the client search. The leading icon is drawn at 20×20
// before the field, and the menu button goes after it, both top-aligned.
QWidget *FormWidgetSet::fieldBox(int field)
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
    if (const QIcon icon = typed->property("leadingIcon").value<QIcon>(); !icon.isNull()) {
        auto *iconLabel = new QLabel;
        iconLabel->setPixmap(icon.pixmap(20, 20));
        box->addBefore(iconLabel, Qt::AlignTop);
    }
    if (QWidget *button = typed->property("menuButton").value<QWidget *>())
        box->addAfter(button, Qt::AlignTop);
    return box;
}

// Removes every map entry for the field, including reverse entries keyed by widget. The widgets
// are not deleted here. A field never added is a no-op.
void FormWidgetSet::forget(int field)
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

// Writes only when the text differs. This keeps the cursor of an unchanged field in place and
// avoids needless change signals.
void FormWidgetSet::show(int field, const QString &text)
{
    QLineEdit *edit = edits.value(field);
    if (edit && edit->text() != text)
        edit->setText(text);
    QPlainTextEdit *note = notes.value(field);
    if (note && note->toPlainText() != text)
        note->setPlainText(text);
}

// Each message label takes the text stored under its field in shown and is hidden when that text
// is empty or absent. Keys with no message label are ignored.
void FormWidgetSet::showMessages(const QHash<int, QString> &shown)
{
    for (auto it = messages.constBegin(); it != messages.constEnd(); ++it) {
        const QString text = shown.value(it.key());
        it.value()->setText(text);
        it.value()->setVisible(!text.isEmpty());
    }
}

// A line edit takes precedence over a note; an unknown field does nothing.
void FormWidgetSet::focus(int field)
{
    if (QLineEdit *edit = edits.value(field))
        focusAfterDialogs(edit);
    else if (QPlainTextEdit *note = notes.value(field))
        focusAfterDialogs(note);
}

// Called from the owner's event filter, which registerEdit and addNote install. A registered
// widget gaining focus gives (field, true). Losing focus gives (field, false) only when
// focusLeavesField agrees. All other cases give nothing.
std::optional<std::pair<int, bool>> FormWidgetSet::focusChange(QObject *watched, QEvent *event) const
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

// The initial text comes from m_text before any edit connection exists.
void FormWidgetSet::registerEdit(QLineEdit *edit, int field, const QString &objectName, const QString &label)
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

// One label per field; adding the same field again replaces the hash entry.
void FormWidgetSet::addMessage(int field, const QString &objectName)
{
    messages.insert(field, FieldBox::makeMessage(objectName, FieldBox::Look::Plain));
}

// ---- FormGrid -----------------------------------------------------------------

FormGrid::FormGrid(QGridLayout *grid, FormWidgetSet &form)
    : m_grid(grid)
    , m_form(form)
{
}

void FormGrid::full(QWidget *widget)
{
    // Spans all three columns and moves to the next row.
    m_grid->addWidget(widget, m_row++, 0, 1, 3);
}

// Places one field box per column from column 0, then moves to the next row. {a, b} fills columns
// 0 and 1 of the current row.
void FormGrid::line(const QList<int> &fields)
{
    int col = 0;
    for (const int field : fields)
        m_grid->addWidget(m_form.fieldBox(field), m_row, col++, Qt::AlignTop);
    ++m_row;
}

// ---- BookingPartView ----------------------------------------------------------

BookingPartView::BookingPartView(QWidget *page, FormWidgetSet &form, BookingPart *part, QObject *model)
    : m_page(page)
    , m_form(form)
    , m_part(part)
    , m_model(model)
{
}

// Builds the column top: the groomer app bar wired to the model, back and save connected to leave
// and save, the load banner, and the tab widget with stretch 1.
BookingPartView::Top BookingPartView::buildTop(QVBoxLayout *column, const char *loadFailedText,
                                               std::function<void()> leave, std::function<void()> save,
                                               std::function<void()> reload)
{
    BookingPart *model = m_part;
    EditorAppBar *appBar = groomerAppBar(
        m_page, [model] { return model->groomerNames(); }, [model] { return model->groomerIds(); },
        [model](const QString &id) { model->onSelectToiletteuseId(id); });
    QObject::connect(appBar, &EditorAppBar::backRequested, m_page, std::move(leave));
    QObject::connect(appBar, &EditorAppBar::saveRequested, m_page, std::move(save));
    column->addWidget(appBar);
    auto *load = new EditorLoadView(m_page, this->load(), QString::fromUtf8(loadFailedText), std::move(reload));
    column->addWidget(load->banner());
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));
    column->addWidget(tabs, 1);
    // The groomer button is found by the object name set in groomerAppBar.
    return {appBar->titleLabel(), appBar->findChild<QToolButton *>(QStringLiteral("groomerMenuButton")), load, tabs};
}

// With OwnBox, the client bar and phones sit in their own container, which buildControls can
// rebuild when the lookup mode changes. Otherwise they are laid out once, directly in the rows.
// Names, note 1 and the address section follow in both cases. The section starts open only when
// afficherAdresse reads "1".
void BookingPartView::build(FormGrid &rows, const ParamAppInfo &parameters, const QString &adresseName,
                            Controls controls)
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
        // addPhoneFields uses m_controlsLookUp, which makeClientBar has just set.
        addPhoneFields(m_controlsLookUp);
        rows.line({formField(BookingField::TelMaison), formField(BookingField::TelCell)});
    }
    addNameFields();
    rows.line({formField(BookingField::Prenom), formField(BookingField::Nom)});
    m_form.addNote(formField(BookingField::Note1), QStringLiteral("noteClient"), shownText(parameters.labelNote1));
    rows.line({formField(BookingField::Note1)});
    const AddressFields address = addAddressFields(adresseName);
    m_placesButton = address.placesButton;
    QObject::connect(m_placesButton, &QToolButton::clicked, m_page, [this] { searchAddress(); });
    m_address =
        new AddressSection(m_page, address.content, shownText(parameters.afficherAdresse) == QLatin1String("1"));
    rows.full(m_address->toggleButton());
    rows.full(m_address->section());
}

// menuButton stores the animal button on nomAnimal as "menuButton", so fieldBox shows it later.
// Its return value is not needed here.
QLineEdit *BookingPartView::addAnimalName()
{
    BookingPart *model = m_part;
    QLineEdit *nomAnimal =
        m_form.addEdit(formField(BookingField::NomAnimal), QStringLiteral("nomAnimal"), QStringLiteral("Nom animal"));
    menuButton(
        m_page, QStringLiteral("animalMenuButton"), QString::fromUtf8(kAnimalMenuTooltip), nomAnimal,
        [model] { return model->animalLabels(); }, [model](int position) { model->onSelectAnimal(position); });
    return nomAnimal;
}

// Adds the breed suggestion field, filtering the model's races by the typed text. A leading action
// shows a cat or animal glyph that follows the text. The action is returned.
QAction *BookingPartView::addBreedField()
{
    BookingPart *model = m_part;
    SuggestionField *race =
        m_form.addSuggestion(formField(BookingField::Race), QStringLiteral("race"), QStringLiteral("Race"));
    setUpBreedField(
        race, [model](const QString &text) { return BookingPart::getFilteredListRaceInfo(model->races(), text); },
        [model](const QString &text) { return model->raceValue(text); },
        [model](const RaceInfo &breed) { model->onRacePicked(breed); });
    race->setSubmitHandler([model](const QString &) { model->onRaceSubmitted(); });
    QAction *icon = race->lineEdit()->addAction(QIcon(), QLineEdit::LeadingPosition);
    icon->setObjectName(QStringLiteral("raceIcon"));
    // The initial glyph comes from the model's text, because the first setText happened before the
    // connection below.
    showBreedGlyph(icon, text(formField(BookingField::Race)));
    QObject::connect(race->lineEdit(), &QLineEdit::textChanged, m_page,
                     [icon](const QString &text) { showBreedGlyph(icon, text); });
    return icon;
}

// The client header field goes to m_header, other header fields go to their labels in m_headers,
// and everything else goes to the form.
void BookingPartView::showField(int field, const QString &text)
{
    if (field == formField(BookingField::ClientHeader))
        m_header->setText(text);
    else if (QLabel *label = m_headers.value(field))
        label->setText(text);
    else
        m_form.show(field, text);
}

void BookingPartView::showState()
{
    // Rebuilds the own-box controls only when the model's lookup mode differs from the one they
    // were built for.
    if (m_controls && m_controlsLookUp != m_part->looksUpClients())
        buildControls();
    m_header->setText(text(formField(BookingField::ClientHeader)));
    for (auto it = m_headers.constBegin(); it != m_headers.constEnd(); ++it)
        it.value()->setText(text(it.key()));
    showClientIcons(m_icons, m_part->clientIconColour());
}

void BookingPartView::filterFocus(QObject *watched, QEvent *event)
{
    if (const auto change = m_form.focusChange(watched, event))
        setFocused(change->first, change->second);
}

// Opens the address search on the current address text. Its callbacks hold the page through a
// QPointer and do nothing once the page is destroyed.
void BookingPartView::searchAddress()
{
    QPointer<QWidget> page(m_page);
    showAutocompleteAddress(
        m_page, text(formField(BookingField::Adresse)), addressWriter(),
        [page](const QString &message) {
            if (page)
                showFailureAlert(page, message);
        },
        [page] {
            if (page)
                closeKeyboard(page);
        });
}

void BookingPartView::reviseMessages()
{
    // The validate callback is passed in so the messages are worked out from the current state.
    reviseFieldMessages(m_form.messages, [this] { return validate(); });
}

void BookingPartView::showToast(const QString &text)
{
    textToast(m_page, text);
}

void BookingPartView::showAlert(const QString &title, const QString &message, const QString &button)
{
    showSimpleAlert(m_page, title, message, button);
}

// Records the lookup mode the bar is built for, which showState compares later. Each call creates
// a new header label and replaces m_header.
QWidget *BookingPartView::makeClientBar()
{
    m_controlsLookUp = m_part->looksUpClients();
    m_header = sectionBar(QStringLiteral("clientHeader"));
    m_header->setText(text(formField(BookingField::ClientHeader)));
    return clientBar(m_controlsLookUp, m_header);
}

void BookingPartView::buildControls()
{
    // The three fields are forgotten before their widgets are deleted, so no map keeps pointers to
    // deleted widgets.
    for (const BookingField field : {BookingField::ClientSearch, BookingField::TelMaison, BookingField::TelCell})
        m_form.forget(formField(field));
    const QList<QWidget *> old = m_controls->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *widget : old)
        delete widget;
    // Drops icon entries whose action is now null after the deletion above.
    m_icons.removeIf([](const auto &icon) { return !icon.first; });
    auto *grid = static_cast<QGridLayout *>(m_controls->layout());
    // The bar goes in row 0 across two columns, and the phones go in row 1.
    grid->addWidget(makeClientBar(), 0, 0, 1, 2);
    addPhoneFields(m_controlsLookUp);
    grid->addWidget(m_form.fieldBox(formField(BookingField::TelMaison)), 1, 0);
    grid->addWidget(m_form.fieldBox(formField(BookingField::TelCell)), 1, 1);
}

// The client bar: the client header and, for a new record, the client search
// field beside it.
QWidget *BookingPartView::clientBar(bool isNew, QLabel *header)
{
    // For an existing record the header stands alone.
    if (!isNew)
        return header;
    auto *bar = sectionBar(QStringLiteral("clientBar"));
    auto *barLine = new QHBoxLayout(bar);
    barLine->setContentsMargins(0, 0, 4, 0);
    barLine->addWidget(header, 1);
    SuggestionField *search =
        m_form.addSuggestion(formField(BookingField::ClientSearch), QStringLiteral("clientSearch"), QString());
    setUpClientSearchField(search);
    barLine->addWidget(search, 1);
    return bar;
}

// The client search field of the client bar: white on the bar colour, its
// magnifier, a box of 100, the part's search by name and its conversion; a
// value found or Enter goes to the part's lookup.
void BookingPartView::setUpClientSearchField(SuggestionField *search)
{
    BookingPart *model = m_part;
    // Text is white on the bar colour so the field blends with the bar.
    QPalette white = search->lineEdit()->palette();
    white.setColor(QPalette::Text, Qt::white);
    white.setColor(QPalette::Base, kBarColour);
    search->lineEdit()->setPalette(white);
    addClientSearchIcon(search);
    search->setSuggestionBoxHeight(100);
    search->setSearch([model](const QString &text) {
        // Uses the same client search as the phone fields, except the last argument is false here
        // and true there.
        return clientItems(model->getFilteredListClientInfo(model->clients(), text, false));
    });
    search->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
        fillClientTile(tile, item, kPurple, Qt::white);
    });
    search->setConversion([model](const QString &text) { return clientItem(model->clientValue(text)); });
    // The validator's message decides, through showNamesakes, whether the suggestion list stays
    // open after a change or a submit.
    search->setValidator([model](const SuggestionValue &value) {
        return model->namesakeMessage(BookingField::ClientSearch, clientOf(value));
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

// "fixe" and "cellulaire": for a new record fields with suggestions, the phone
// rule and the clear button (the icons in the client colour), else plain fields
// whose icon swaps the two numbers.
void BookingPartView::addPhoneFields(bool isNew)
{
    BookingPart *model = m_part;
    // Each entry gives the field, its object name, its label and its icon name.
    for (const auto &[field, name, label, icon] :
         {std::tuple(BookingField::TelMaison, "telMaison", "fixe", "phone"),
          std::tuple(BookingField::TelCell, "telCell", "cellulaire", "cellphone")}) {
        const QString objectName = QString::fromLatin1(name);
        QLineEdit *edit = nullptr;
        if (isNew) {
            SuggestionField *phone = m_form.addSuggestion(formField(field), objectName, QString::fromLatin1(label));
            setUpPhoneField(phone, field);
            edit = phone->lineEdit();
            QAction *leading = edit->addAction(appIconOf(icon), QLineEdit::LeadingPosition);
            leading->setObjectName(objectName + QStringLiteral("Icon"));
            // Only these leading icons go into m_icons, so showClientIcons recolours them while
            // the clear icon stays purple.
            m_icons.append({leading, QString::fromLatin1(icon)});
            QAction *clear = edit->addAction(appIconOf("close"), QLineEdit::TrailingPosition);
            clear->setObjectName(objectName + QStringLiteral("Clear"));
            // The clear button calls the model with true; m_model is the connection context.
            QObject::connect(clear, &QAction::triggered, m_model, [model] { model->clearClientFields(true); });
        } else {
            edit = m_form.addEdit(formField(field), objectName, QString::fromLatin1(label));
            QAction *swap = edit->addAction(appIconOf(icon), QLineEdit::LeadingPosition);
            swap->setObjectName(objectName + QStringLiteral("Swap"));
            swap->setToolTip(QStringLiteral("Inverser les numéros de téléphone"));
            // For an existing record, the leading icon swaps the two numbers in the model.
            QObject::connect(swap, &QAction::triggered, m_model, [model] { model->swapPhones(); });
        }
        // Applies to both modes, limiting input to dialable characters.
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    }
}

// A phone field of a new record: a box of 50, the part's search by phone, the
// phone rule on its reports and on Enter.
void BookingPartView::setUpPhoneField(SuggestionField *phone, BookingField field)
{
    BookingPart *model = m_part;
    // A box of 50, which the client tile's margins are set to fit.
    phone->setSuggestionBoxHeight(50);
    phone->setSearch([model](const QString &text) {
        return clientItems(model->getFilteredListClientInfo(model->clients(), text, true));
    });
    phone->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
        fillClientTile(tile, item, kTileBlue, Qt::black);
    });
    phone->setConversion([model](const QString &text) { return clientItem(model->clientValue(text)); });
    // The field is captured so the message concerns the phone that was typed.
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

// "prénom" and "nom", with the person icon in the client colour.
void BookingPartView::addNameFields()
{
    for (const auto &[field, name, label] : {std::tuple(BookingField::Prenom, "prenomClient", "prénom"),
                                             std::tuple(BookingField::Nom, "nomClient", "nom")}) {
        QLineEdit *edit = m_form.addEdit(formField(field), QString::fromLatin1(name), QString::fromUtf8(label));
        // The person icon is added to m_icons so it takes the client colour.
        QAction *person = edit->addAction(appIconOf("account"), QLineEdit::LeadingPosition);
        m_icons.append({person, QStringLiteral("account")});
    }
}

// Builds the address note and the email edit side by side, and returns the line together with the
// places button.
AddressFields BookingPartView::addAddressFields(const QString &adresseName)
{
    const int adresse = formField(BookingField::Adresse);
    const int courriel = formField(BookingField::Courriel);
    QPlainTextEdit *note = m_form.addNote(adresse, adresseName, QStringLiteral("adresse"));
    // This must come before fieldBox below, so the address box shows the home icon and the places
    // button.
    QToolButton *places = ClientPart::placesButton(note);
    decorateCourriel(m_form.addEdit(courriel, QStringLiteral("courriel"), QStringLiteral("courriel")));
    return {addressLine(m_form.fieldBox(adresse), m_form.fieldBox(courriel)), places};
}

} // namespace ClientPart
