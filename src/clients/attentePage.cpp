#include "clients/attentePage.h"

#include "app/editorLoadView.h"
#include "app/pageSaveView.h"
#include "app/saveRoad.h"
#include "app/unsavedChangesGuard.h"
#include "widgets/appIcons.h"
#include "widgets/dialogs.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldMessages.h"
#include "widgets/loadingOverlay.h"
#include "widgets/placesSearch.h"
#include "widgets/suggestionField.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    , m_form(
          this, [this](Field field) { return m_model->text(field); },
          [this](Field field, const QString &text) { m_model->editText(field, text); })
{
    setObjectName(QStringLiteral("attentePage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar: back arrow, groomer menu (every name, "Tous" included) and name, the two save buttons.
    EditorAppBar *appBar = groomerAppBar(
        this, [this] { return m_model->groomerNames(); }, [this] { return m_model->groomerIds(); },
        [this](const QString &id) { m_model->onSelectToiletteuseId(id); });
    connect(appBar, &EditorAppBar::backRequested, this, [this] { onLeavePage(); });
    m_groomerMenu = appBar->findChild<QToolButton *>(QStringLiteral("groomerMenuButton"));
    connect(appBar, &EditorAppBar::saveRequested, this, [this] { saveFiche(); });
    m_groomerLabel = appBar->titleLabel();
    column->addWidget(appBar);
    m_load = new EditorLoadView(this, *m_model, QString::fromUtf8(AttenteModel::kLoadFailedText),
                                [this] { m_model->loadAttente(); });
    column->addWidget(m_load->banner());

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
            form->addWidget(m_form.fieldBox(field), row, col++, Qt::AlignTop); // a message below keeps the row aligned
        ++row;
    };

    m_clientControls = new QWidget;
    m_clientControls->setObjectName(QStringLiteral("clientControls"));
    new QGridLayout(m_clientControls);
    m_clientControls->layout()->setContentsMargins(0, 0, 0, 0);
    buildClientControls();
    full(m_clientControls);
    addNameFields(m_form, m_clientIcons);
    line({Field::Prenom, Field::Nom});
    m_form.addNote(Field::Note1, QStringLiteral("noteClient"), shownText(parameters.labelNote1));
    line({Field::Note1});
    const AddressFields address = addAddressFields(m_form, QStringLiteral("adresse"));
    m_placesButton = address.placesButton;
    connect(m_placesButton, &QToolButton::clicked, this, &AttentePage::searchAddress);
    m_address = new AddressSection(this, address.content, shownText(parameters.afficherAdresse) == QLatin1String("1"));
    full(m_address->toggleButton());
    full(m_address->section());

    // The animal part: no preferred groomer, no price.
    m_animalHeader = sectionBar(QStringLiteral("animalHeader"));
    full(m_animalHeader);
    QLineEdit *nomAnimal = m_form.addEdit(Field::NomAnimal, QStringLiteral("nomAnimal"), QStringLiteral("Nom animal"));
    menuButton(
        this, QStringLiteral("animalMenuButton"), s(kAnimalMenuTooltip), nomAnimal,
        [this] { return m_model->animalLabels(); }, [this](int position) { m_model->onSelectAnimal(position); });
    for (const auto &[field, name, label] : {std::tuple(Field::PrixSup, "tarifExtra", "prix sup"),
                                             std::tuple(Field::MinSup, "soinsTempsExtra", "min. sup")}) {
        QLineEdit *edit = m_form.addEdit(field, QString::fromLatin1(name), QString::fromLatin1(label));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    line({Field::NomAnimal, Field::PrixSup, Field::MinSup});
    SuggestionField *race = m_form.addSuggestion(Field::Race, QStringLiteral("race"), QStringLiteral("Race"));
    setUpBreedField(
        race, [this](const QString &text) { return AttenteModel::getFilteredListRaceInfo(m_model->races(), text); },
        [this](const QString &text) { return m_model->raceValue(text); },
        [this](const RaceInfo &breed) { m_model->onRacePicked(breed); });
    // The model commits the breed itself (focus loss, the program's writes).
    race->setSubmitHandler([this](const QString &) { m_model->onRaceSubmitted(); });
    m_raceIcon = race->lineEdit()->addAction(QIcon(), QLineEdit::LeadingPosition);
    m_raceIcon->setObjectName(QStringLiteral("raceIcon"));
    showBreedGlyph(m_raceIcon, m_model->text(Field::Race));
    connect(race->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        showBreedGlyph(m_raceIcon, text);
    });
    line({Field::Race});
    m_form.addNote(Field::NoteAnimal, QStringLiteral("noteAnimal"), QStringLiteral("Note animal"));
    line({Field::NoteAnimal});

    // The care service and the availability.
    QLabel *rdvHeader = sectionBar(QStringLiteral("rdvHeader"));
    rdvHeader->setText(QStringLiteral(" INFO RDV"));
    full(rdvHeader);
    QLineEdit *soins = m_form.addEdit(Field::Soins, QStringLiteral("soins"), QStringLiteral("Soins"));
    soins->setReadOnly(true);
    menuButton(
        this, QStringLiteral("soinsMenuButton"), s(kSoinsMenuTooltip), soins, [this] { return m_model->soinsLabels(); },
        [this](int position) { m_model->onSelectSoins(position); });
    line({Field::Soins});
    m_form.addNote(Field::NoteDispo, QStringLiteral("noteDispo"), QStringLiteral("Note sur disponibilité"));
    line({Field::NoteDispo});
    full(sectionBar(QStringLiteral("closingBar")));
    form->setRowStretch(row, 1);
    scroll->setWidget(tab);
    m_tabs->addTab(scroll, s(kTabText));
    m_overlay = new LoadingOverlay(scroll);
    // A record that did not load takes no input: the form, and the groomer
    // menu, are disabled while the banner shows.
    m_load->setForm(scroll);
    m_load->banner()->installEventFilter(this);

    // The save road: the one way the entry is written.
    m_road = new SaveRoad(*m_model, this);
    m_saveView = std::make_unique<PageSaveView>(
        this, [this](bool saving) { m_overlay->setActive(saving || m_model->isLoading()); }, [this] { showState(); });
    m_road->setView(m_saveView.get());
    m_road->setNotSavedText(m_load->notSavedText());
    m_guard->readModifiedFrom([this] { return m_model->isModified(); });

    // The model's writes and requests.
    connect(m_model, &AttenteModel::fieldChanged, this, &AttentePage::showField);
    connect(m_model, &AttenteModel::stateChanged, this, &AttentePage::showState);
    connect(m_model, &AttenteModel::loadingChanged, m_overlay, &LoadingOverlay::setActive);
    connect(m_model, &AttenteModel::recordLoaded, this,
            [this](const QList<std::pair<int, QString>> &values) { m_road->recordLoaded(values); });
    connect(m_model, &AttenteModel::validationShown, this,
            [this](const AttenteModel::Messages &messages) { m_form.showMessages(messages); });
    // A message goes once its field is corrected.
    connect(m_model, &AttenteModel::fieldChanged, this,
            [this] { reviseFieldMessages(m_form.messages, [this] { return m_model->validate(); }); });
    connect(m_model, &AttenteModel::toastRequested, this, [this](const QString &text) { textToast(this, text); });
    connect(m_model, &AttenteModel::alertRequested, this,
            [this](const QString &title, const QString &message, const QString &button) {
                showSimpleAlert(this, title, message, button);
            });
    connect(m_model, &AttenteModel::focusRequested, this, [this](Field field) { m_form.focus(field); });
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
        m_form.forget(field);
    const QList<QWidget *> old = m_clientControls->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *widget : old)
        delete widget;
    m_clientIcons.removeIf([](const auto &icon) { return !icon.first; });
    auto *grid = static_cast<QGridLayout *>(m_clientControls->layout());
    m_clientControlsNew = m_model->isNewEntry();

    m_clientHeader = sectionBar(QStringLiteral("clientHeader"));
    m_clientHeader->setText(m_model->text(Field::ClientHeader));
    grid->addWidget(clientBar(m_form, m_model, m_clientControlsNew, m_clientHeader), 0, 0, 1, 2);
    addPhoneFields(m_form, m_model, m_clientControlsNew, m_clientIcons);
    grid->addWidget(m_form.fieldBox(Field::TelMaison), 1, 0);
    grid->addWidget(m_form.fieldBox(Field::TelCell), 1, 1);
}

bool AttentePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_load->banner() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        if (m_groomerMenu)
            m_groomerMenu->setEnabled(event->type() == QEvent::Hide);
    }
    if (const auto change = m_form.focusChange(watched, event))
        m_model->setFocused(change->first, change->second);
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
    m_form.show(field, text);
}

void AttentePage::showState()
{
    if (m_clientControlsNew != m_model->isNewEntry())
        buildClientControls();
    m_groomerLabel->setText(m_model->groomerName());
    m_clientHeader->setText(m_model->text(Field::ClientHeader));
    m_animalHeader->setText(m_model->text(Field::AnimalHeader));
    m_form.edits.value(Field::NomAnimal)->setReadOnly(m_model->isNomAnimalReadOnly());
    m_overlay->setActive(m_model->isLoading());
    showClientIcons(m_clientIcons, m_model->clientIconColour());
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
            // The address search failed: its message waits for "OK".
            if (self)
                showFailureAlert(self, message);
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
    m_road->save();
}

AttentePage::~AttentePage() = default;
