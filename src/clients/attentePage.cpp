#include "clients/attentePage.h"

#include "appointments/clientLookup.h"
#include "foundation/appIcons.h"
#include "foundation/dialogs.h"
#include "foundation/listDialog.h"
#include "foundation/loadingOverlay.h"
#include "foundation/placesSearch.h"
#include "foundation/suggestionField.h"
#include "foundation/unsavedChangesGuard.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ClientPart;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

AttentePage::AttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                         const QStringList &groomerIds, const QString &idToiletteur, const QString &sessionGroomerId,
                         const QString &licenseKey, const ParamAppInfo &parameters, QWidget *parent)
    : Page(parent)
    , m_model(new AttenteModel(idAttente, clients, groomerNames, groomerIds, idToiletteur, sessionGroomerId,
                               licenseKey, parameters, this))
    , m_guard(new UnsavedChangesGuard(this, EditorKind::WaitingList, [this] { saveFiche(); }))
{
    setObjectName(QStringLiteral("attentePage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar: back arrow, groomer menu and name, the two save buttons.
    auto *appBar = new QWidget;
    appBar->setObjectName(QStringLiteral("appBar"));
    appBar->setAutoFillBackground(true);
    QPalette barPalette = appBar->palette();
    barPalette.setColor(QPalette::Window, kPurple);
    barPalette.setColor(QPalette::WindowText, Qt::white);
    barPalette.setColor(QPalette::ButtonText, Qt::white);
    appBar->setPalette(barPalette);
    auto *barRow = new QHBoxLayout(appBar);
    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(appIcon(QStringLiteral("arrow-left"), Qt::white));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &AttentePage::onLeavePage);
    auto *groomerMenu = new QToolButton;
    groomerMenu->setObjectName(QStringLiteral("groomerMenuButton"));
    groomerMenu->setIcon(appIcon(QStringLiteral("account-circle"), Qt::white));
    groomerMenu->setToolTip(s(kGroomerMenuTooltip));
    groomerMenu->setAutoRaise(true);
    groomerMenu->setPopupMode(QToolButton::InstantPopup);
    auto *groomers = new QMenu(groomerMenu);
    groomers->setObjectName(QStringLiteral("groomerMenu"));
    groomerMenu->setMenu(groomers);
    // Every name of the list, "Tous" included.
    connect(groomers, &QMenu::aboutToShow, this, [this, groomers] {
        groomers->clear();
        for (const QString &name : m_model->groomerNames())
            groomers->addAction(name, this, [this, name] { m_model->onSelectToiletteuse(name); });
    });
    m_groomerLabel = new QLabel;
    m_groomerLabel->setObjectName(QStringLiteral("groomerName"));
    auto *saveText = new QPushButton(s(kSaveText));
    saveText->setObjectName(QStringLiteral("saveButton"));
    saveText->setFlat(true);
    saveText->setPalette(barPalette);
    connect(saveText, &QPushButton::clicked, this, &AttentePage::saveFiche);
    auto *saveIcon = new QToolButton;
    saveIcon->setObjectName(QStringLiteral("saveIconButton"));
    saveIcon->setIcon(appIcon(QStringLiteral("content-save"), Qt::white));
    saveIcon->setToolTip(s(kSaveTooltip));
    saveIcon->setAutoRaise(true);
    connect(saveIcon, &QToolButton::clicked, this, &AttentePage::saveFiche);
    barRow->addWidget(back);
    barRow->addWidget(groomerMenu);
    barRow->addWidget(m_groomerLabel, 1);
    barRow->addWidget(saveText);
    barRow->addWidget(saveIcon);
    column->addWidget(appBar);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    column->addWidget(m_tabs, 1);

    // The one tab: the client part, the animal part, the care service and the availability.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("attenteTab"));
    auto *form = new QGridLayout(tab);
    int row = 0;
    auto full = [&](QWidget *widget) { form->addWidget(widget, row++, 0, 1, 3); };
    auto line = [&](std::initializer_list<Field> fields) {
        int col = 0;
        for (Field field : fields)
            form->addWidget(fieldBox(field), row, col++);
        ++row;
    };

    m_clientControls = new QWidget;
    m_clientControls->setObjectName(QStringLiteral("clientControls"));
    new QGridLayout(m_clientControls);
    m_clientControls->layout()->setContentsMargins(0, 0, 0, 0);
    buildClientControls();
    full(m_clientControls);
    for (const auto &[field, name, label] : {std::tuple(Field::Prenom, "prenomClient", "prénom"),
                                             std::tuple(Field::Nom, "nomClient", "nom")}) {
        QLineEdit *edit = addEdit(field, QString::fromLatin1(name), QString::fromUtf8(label));
        QAction *person = edit->addAction(appIcon(QStringLiteral("account"), kPurple), QLineEdit::LeadingPosition);
        m_clientIcons.append({person, QStringLiteral("account")});
    }
    line({Field::Prenom, Field::Nom});
    addNote(Field::Note1, QStringLiteral("noteClient"), shownText(parameters.labelNote1));
    line({Field::Note1});

    // The address section: "adresse" of several lines with the places search, and "courriel".
    auto *addressContent = new QWidget;
    auto *addressLine = new QHBoxLayout(addressContent);
    addressLine->setContentsMargins(0, 0, 0, 0);
    QPlainTextEdit *adresse = addNote(Field::Adresse, QStringLiteral("adresse"), QStringLiteral("adresse"));
    adresse->setProperty("leadingIcon", QVariant::fromValue(appIcon(QStringLiteral("home"), kPurple)));
    m_placesButton = new QToolButton;
    m_placesButton->setObjectName(QStringLiteral("placesButton"));
    m_placesButton->setToolTip(s(kPlacesTooltip));
    m_placesButton->setIcon(appIcon(QStringLiteral("map-marker"), kPurple));
    m_placesButton->setAutoRaise(true);
    connect(m_placesButton, &QToolButton::clicked, this, &AttentePage::searchAddress);
    adresse->setProperty("menuButton", QVariant::fromValue<QWidget *>(m_placesButton));
    QLineEdit *courriel = addEdit(Field::Courriel, QStringLiteral("courriel"), QStringLiteral("courriel"));
    courriel->addAction(appIcon(QStringLiteral("email"), kPurple), QLineEdit::LeadingPosition);
    courriel->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    addressLine->addWidget(fieldBox(Field::Adresse), 1);
    addressLine->addWidget(fieldBox(Field::Courriel), 1);
    m_address = new AddressSection(this, addressContent, shownText(parameters.afficherAdresse) == QLatin1String("1"));
    full(m_address->toggleButton());
    full(m_address->section());

    // The animal part: no preferred groomer, no price.
    m_animalHeader = sectionBar(QStringLiteral("animalHeader"));
    full(m_animalHeader);
    QLineEdit *nomAnimal = addEdit(Field::NomAnimal, QStringLiteral("nomAnimal"), QStringLiteral("Nom animal"));
    m_animalMenu = menuButton(QStringLiteral("animalMenuButton"), s(kAnimalMenuTooltip), nomAnimal);
    addEdit(Field::PrixSup, QStringLiteral("tarifExtra"), QStringLiteral("prix sup"));
    addEdit(Field::MinSup, QStringLiteral("soinsTempsExtra"), QStringLiteral("min. sup"));
    m_edits.value(Field::PrixSup)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_edits.value(Field::MinSup)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    line({Field::NomAnimal, Field::PrixSup, Field::MinSup});
    SuggestionField *race = addSuggestion(Field::Race, QStringLiteral("race"), QStringLiteral("Race"));
    setUpBreedField(
        race, [this](const QString &text) { return breedsMatching(m_model->races(), text); },
        [this](const QString &text) { return m_model->raceValue(text); });
    // The model commits the breed itself (focus loss, the program's writes).
    race->setSubmitHandler([this](const QString &) { m_model->onRaceSubmitted(); });
    m_raceIcon = race->lineEdit()->addAction(QIcon(), QLineEdit::LeadingPosition);
    m_raceIcon->setObjectName(QStringLiteral("raceIcon"));
    showBreedGlyph(m_raceIcon, m_model->text(Field::Race));
    connect(race->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        showBreedGlyph(m_raceIcon, text);
    });
    line({Field::Race});
    addNote(Field::NoteAnimal, QStringLiteral("noteAnimal"), QStringLiteral("Note animal"));
    line({Field::NoteAnimal});

    // The care service and the availability.
    QLabel *rdvHeader = sectionBar(QStringLiteral("rdvHeader"));
    rdvHeader->setText(QStringLiteral(" INFO RDV"));
    full(rdvHeader);
    QLineEdit *soins = addEdit(Field::Soins, QStringLiteral("soins"), QStringLiteral("Soins"));
    soins->setReadOnly(true);
    m_soinsMenu = menuButton(QStringLiteral("soinsMenuButton"), s(kSoinsMenuTooltip), soins);
    line({Field::Soins});
    addNote(Field::NoteDispo, QStringLiteral("noteDispo"), QStringLiteral("Note sur disponibilité"));
    line({Field::NoteDispo});
    full(sectionBar(QStringLiteral("closingBar")));
    form->setRowStretch(row, 1);
    scroll->setWidget(tab);
    m_tabs->addTab(scroll, s(kTabText));
    m_overlay = new LoadingOverlay(scroll);

    // The model's writes and requests.
    connect(m_model, &AttenteModel::fieldChanged, this, &AttentePage::showField);
    connect(m_model, &AttenteModel::stateChanged, this, &AttentePage::showState);
    connect(m_model, &AttenteModel::loadingChanged, m_overlay, &LoadingOverlay::setActive);
    connect(m_model, &AttenteModel::modifiedChanged, m_guard, [this](bool modified) {
        m_guard->setModified(modified);
    });
    connect(m_model, &AttenteModel::validationShown, this, &AttentePage::showMessages);
    connect(m_model, &AttenteModel::toastRequested, this, [this](const QString &text) { textToast(this, text); });
    connect(m_model, &AttenteModel::alertRequested, this,
            [this](const QString &title, const QString &message, const QString &button) {
                showSimpleAlert(this, title, message, button);
            });
    connect(m_model, &AttenteModel::focusRequested, this, [this](Field field) {
        if (QLineEdit *edit = m_edits.value(field))
            edit->setFocus(Qt::OtherFocusReason);
        else if (QPlainTextEdit *note = m_notes.value(field))
            note->setFocus(Qt::OtherFocusReason);
    });
    // A client that fills the form, or the loaded entry, closes the keyboard.
    connect(m_model, &AttenteModel::filled, this, [this] { closeKeyboard(this); });
    connect(m_model, &AttenteModel::fieldChanged, this, [this](Field field, const QString &text) {
        if (field == Field::ClientHeader && text == s(AttenteModel::kClientTrouve))
            closeKeyboard(this);
    });
    connect(m_model, &AttenteModel::closeRequested, this, [this](const QString &result) { closePage(result); });

    m_model->initState();
    showState();
}

void AttentePage::buildClientControls()
{
    // The controls of the other form go, with every trace of them.
    for (Field field : {Field::ClientSearch, Field::TelMaison, Field::TelCell})
        forgetField(field);
    const QList<QWidget *> old = m_clientControls->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *widget : old)
        delete widget;
    auto *grid = static_cast<QGridLayout *>(m_clientControls->layout());
    m_clientControlsNew = m_model->isNewEntry();

    m_clientHeader = sectionBar(QStringLiteral("clientHeader"));
    m_clientHeader->setText(m_model->text(Field::ClientHeader));
    if (m_clientControlsNew) {
        // The client bar holds the client search field beside the client state.
        auto *bar = sectionBar(QStringLiteral("clientBar"));
        auto *barLine = new QHBoxLayout(bar);
        barLine->setContentsMargins(0, 0, 4, 0);
        barLine->addWidget(m_clientHeader, 1);
        SuggestionField *search = addSuggestion(Field::ClientSearch, QStringLiteral("clientSearch"), QString());
        setUpClientSearchField(search, m_model);
        barLine->addWidget(search, 1);
        grid->addWidget(bar, 0, 0, 1, 2);
    } else {
        grid->addWidget(m_clientHeader, 0, 0, 1, 2);
    }
    int col = 0;
    for (const auto &[field, name, label, icon] :
         {std::tuple(Field::TelMaison, "telMaison", "fixe", "phone"),
          std::tuple(Field::TelCell, "telCell", "cellulaire", "cellphone")}) {
        if (m_clientControlsNew) {
            SuggestionField *phone = addSuggestion(field, QString::fromLatin1(name), QString::fromLatin1(label));
            setUpPhoneField(phone, m_model, field);
            QAction *leading = phone->lineEdit()->addAction(appIcon(QString::fromLatin1(icon), kPurple),
                                                            QLineEdit::LeadingPosition);
            leading->setObjectName(QString::fromLatin1(name) + QStringLiteral("Icon"));
            m_clientIcons.append({leading, QString::fromLatin1(icon)});
            QAction *clear = phone->lineEdit()->addAction(appIcon(QStringLiteral("close"), kPurple),
                                                          QLineEdit::TrailingPosition);
            clear->setObjectName(QString::fromLatin1(name) + QStringLiteral("Clear"));
            connect(clear, &QAction::triggered, m_model, [this] { m_model->clearClientFields(true); });
        } else {
            QLineEdit *phone = addEdit(field, QString::fromLatin1(name), QString::fromLatin1(label));
            QAction *swap = phone->addAction(appIcon(QString::fromLatin1(icon), kPurple), QLineEdit::LeadingPosition);
            swap->setObjectName(QString::fromLatin1(name) + QStringLiteral("Swap"));
            swap->setToolTip(s(kSwapPhonesTooltip));
            connect(swap, &QAction::triggered, m_model, &AttenteModel::swapPhones);
        }
        m_edits.value(field)->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        grid->addWidget(fieldBox(field), 1, col++);
    }
}

void AttentePage::forgetField(Field field)
{
    for (auto it = m_fieldOf.begin(); it != m_fieldOf.end();) {
        if (it.value() == field)
            it = m_fieldOf.erase(it);
        else
            ++it;
    }
    m_edits.remove(field);
    m_suggestions.remove(field);
    m_messages.remove(field);
}

QLineEdit *AttentePage::addEdit(Field field, const QString &objectName, const QString &label)
{
    auto *edit = new QLineEdit;
    registerEdit(edit, field, objectName, label);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_model->editText(field, text); });
    return edit;
}

QPlainTextEdit *AttentePage::addNote(Field field, const QString &objectName, const QString &label)
{
    auto *note = new QPlainTextEdit;
    note->setObjectName(objectName);
    note->setPlaceholderText(label);
    note->setAccessibleName(label);
    note->setTabChangesFocus(true);
    note->setFixedHeight(note->fontMetrics().lineSpacing() * 3 + 12);
    note->setPlainText(m_model->text(field));
    note->installEventFilter(this);
    m_notes.insert(field, note);
    m_fieldOf.insert(note, field);
    // The program's writes come back equal to the model's text: only the user's edits pass.
    connect(note, &QPlainTextEdit::textChanged, this, [this, field, note] {
        if (note->toPlainText() != m_model->text(field))
            m_model->editText(field, note->toPlainText());
    });
    addMessage(field, objectName);
    return note;
}

SuggestionField *AttentePage::addSuggestion(Field field, const QString &objectName, const QString &label)
{
    auto *suggestion = new SuggestionField;
    suggestion->setObjectName(objectName + QStringLiteral("Field"));
    QLineEdit *edit = suggestion->lineEdit();
    registerEdit(edit, field, objectName, label);
    // The field's own pick writes its text: the model follows every change.
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) {
        if (text != m_model->text(field))
            m_model->editText(field, text);
    });
    m_suggestions.insert(field, suggestion);
    return suggestion;
}

void AttentePage::registerEdit(QLineEdit *edit, Field field, const QString &objectName, const QString &label)
{
    edit->setObjectName(objectName);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    edit->setText(m_model->text(field));
    edit->installEventFilter(this);
    m_edits.insert(field, edit);
    m_fieldOf.insert(edit, field);
    addMessage(field, objectName);
}

QLabel *AttentePage::addMessage(Field field, const QString &objectName)
{
    auto *message = new QLabel;
    message->setObjectName(QStringLiteral("message_") + objectName);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    message->setPalette(palette);
    message->hide();
    m_messages.insert(field, message);
    return message;
}

QWidget *AttentePage::fieldBox(Field field)
{
    QLineEdit *edit = m_edits.value(field);
    QPlainTextEdit *note = m_notes.value(field);
    QWidget *typed = note ? static_cast<QWidget *>(note) : edit;
    QWidget *shown = typed;
    if (SuggestionField *suggestion = m_suggestions.value(field))
        shown = suggestion;
    const QString label = note ? note->placeholderText() : edit->placeholderText();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!label.isEmpty())
        column->addWidget(new QLabel(label));
    auto *row = new QHBoxLayout;
    if (const QIcon icon = typed->property("leadingIcon").value<QIcon>(); !icon.isNull()) {
        auto *iconLabel = new QLabel;
        iconLabel->setPixmap(icon.pixmap(20, 20));
        row->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    row->addWidget(shown, 1);
    if (QWidget *button = typed->property("menuButton").value<QWidget *>())
        row->addWidget(button, 0, Qt::AlignTop);
    column->addLayout(row);
    column->addWidget(m_messages.value(field));
    return box;
}

QToolButton *AttentePage::menuButton(const QString &objectName, const QString &tooltip, QLineEdit *beside)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setIcon(appIcon(QStringLiteral("chevron-down"), kPurple));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    menu->setObjectName(objectName + QStringLiteral("Menu"));
    button->setMenu(menu);
    // The menus list what the lists hold when they open.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, button] {
        menu->clear();
        const bool animals = button == m_animalMenu;
        const QStringList items = animals ? m_model->animalNames() : m_model->soinsCodes();
        for (const QString &item : items) {
            menu->addAction(item, this, [this, animals, item] {
                if (animals)
                    m_model->onSelectAnimal(item);
                else
                    m_model->onSelectSoins(item);
            });
        }
    });
    beside->setProperty("menuButton", QVariant::fromValue<QWidget *>(button));
    return button;
}

bool AttentePage::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_fieldOf.constFind(watched);
    if (found != m_fieldOf.constEnd()) {
        if (event->type() == QEvent::FocusIn)
            m_model->setFocused(*found, true);
        else if (event->type() == QEvent::FocusOut
                 // The window going to the background (or closing) leaves the field where it is.
                 && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
            m_model->setFocused(*found, false);
    }
    return Page::eventFilter(watched, event);
}

void AttentePage::showField(Field field, const QString &text)
{
    if (field == Field::ClientHeader) {
        m_clientHeader->setText(text);
        return;
    }
    if (field == Field::AnimalHeader) {
        m_animalHeader->setText(text);
        return;
    }
    QLineEdit *edit = m_edits.value(field);
    if (edit && edit->text() != text)
        edit->setText(text);
    QPlainTextEdit *note = m_notes.value(field);
    if (note && note->toPlainText() != text)
        note->setPlainText(text);
}

void AttentePage::showState()
{
    if (m_clientControlsNew != m_model->isNewEntry())
        buildClientControls();
    m_groomerLabel->setText(m_model->groomerName());
    m_clientHeader->setText(m_model->text(Field::ClientHeader));
    m_animalHeader->setText(m_model->text(Field::AnimalHeader));
    m_edits.value(Field::NomAnimal)->setReadOnly(m_model->isNomAnimalReadOnly());
    m_overlay->setActive(m_model->isLoading());
    const QColor clientColour = QColor::fromRgba(m_model->clientIconColour());
    for (const auto &[action, icon] : std::as_const(m_clientIcons)) {
        if (action)
            action->setIcon(appIcon(icon, clientColour));
    }
}

void AttentePage::showMessages(const AttenteModel::Messages &messages)
{
    for (auto it = m_messages.constBegin(); it != m_messages.constEnd(); ++it) {
        const QString text = messages.value(it.key());
        it.value()->setText(text);
        it.value()->setVisible(!text.isEmpty());
    }
}

void AttentePage::searchAddress()
{
    QPointer<AttentePage> self(this);
    showAutocompleteAddress(
        this, m_model->text(Field::Adresse),
        [self](const QString &description) {
            if (!self)
                return;
            self->m_model->setText(Field::Adresse, description);
            // A chosen address is a change to the form: leaving asks first.
            self->m_model->setModified();
        },
        [self](const QString &message) {
            if (self)
                textToast(self, message);
        },
        [self] {
            if (self)
                closeKeyboard(self);
        });
}

void AttentePage::onLeavePage()
{
    m_guard->onLeavePage();
}

void AttentePage::saveFiche()
{
    m_model->saveFiche();
}
