#include "appointments/caseHorairePage.h"

#include "appointments/clientPartWidgets.h"
#include "appointments/dateTimePicker.h"
#include "foundation/appIcons.h"
#include "foundation/dialogs.h"
#include "foundation/hexColor.h"
#include "foundation/listDialog.h"
#include "foundation/loadingOverlay.h"
#include "foundation/placesSearch.h"
#include "foundation/suggestionField.h"
#include "foundation/unsavedChangesGuard.h"
#include "foundation/utils.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QStackedWidget>

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ClientPart;

namespace {

const QColor kQuestionBlue = QColor::fromRgba(0xFF2196F3);

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

CaseHorairePage::CaseHorairePage(const QString &idCaseHoraire, const QList<ClientInfo> &clients,
                                 const QStringList &groomerNames, const QStringList &groomerIds,
                                 const QString &idToiletteur, const QString &sessionGroomerId,
                                 const QString &licenseKey, const QDateTime &start, const ParamAppInfo &parameters,
                                 const QString &idAttente, const QString &idClient, const QString &nomAnimal,
                                 QWidget *parent)
    : Page(parent)
    , m_model(new CaseHoraireModel({idCaseHoraire, clients, groomerNames, groomerIds, idToiletteur,
                                    sessionGroomerId, licenseKey, start, parameters, idAttente, idClient, nomAnimal},
                                   this))
    , m_guard(new UnsavedChangesGuard(this, EditorKind::Appointment, [this] { saveFiche(); }))
{
    setObjectName(QStringLiteral("caseHorairePage"));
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
    connect(back, &QToolButton::clicked, this, &CaseHorairePage::onLeavePage);
    m_groomerMenu = new QToolButton;
    m_groomerMenu->setObjectName(QStringLiteral("groomerMenuButton"));
    m_groomerMenu->setIcon(appIcon(QStringLiteral("account-circle"), Qt::white));
    m_groomerMenu->setToolTip(s(kGroomerMenuTooltip));
    m_groomerMenu->setAutoRaise(true);
    m_groomerMenu->setPopupMode(QToolButton::InstantPopup);
    auto *groomers = new QMenu(m_groomerMenu);
    groomers->setObjectName(QStringLiteral("groomerMenu"));
    m_groomerMenu->setMenu(groomers);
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
    connect(saveText, &QPushButton::clicked, this, &CaseHorairePage::saveFiche);
    auto *saveIcon = new QToolButton;
    saveIcon->setObjectName(QStringLiteral("saveIconButton"));
    saveIcon->setIcon(appIcon(QStringLiteral("content-save"), Qt::white));
    saveIcon->setToolTip(s(kSaveTooltip));
    saveIcon->setAutoRaise(true);
    connect(saveIcon, &QToolButton::clicked, this, &CaseHorairePage::saveFiche);
    barRow->addWidget(back);
    barRow->addWidget(m_groomerMenu);
    barRow->addWidget(m_groomerLabel, 1);
    barRow->addWidget(saveText);
    barRow->addWidget(saveIcon);
    column->addWidget(appBar);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    column->addWidget(m_tabs, 1);

    // Infos: the client, animal and appointment parts.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    m_infos = new QWidget;
    m_infos->setObjectName(QStringLiteral("infosTab"));
    auto *form = new QGridLayout(m_infos);
    int row = 0;
    auto full = [&](QWidget *widget) { form->addWidget(widget, row++, 0, 1, 3); };
    auto line = [&](std::initializer_list<Field> fields) {
        int col = 0;
        for (Field field : fields)
            form->addWidget(fieldBox(field), row, col++);
        ++row;
    };

    m_clientHeader = sectionBar(QStringLiteral("clientHeader"));
    const bool isNew = m_model->isNewAppointment();
    if (isNew) {
        // The client bar holds the client search field beside the client state.
        auto *bar = sectionBar(QStringLiteral("clientBar"));
        auto *barLine = new QHBoxLayout(bar);
        barLine->setContentsMargins(0, 0, 4, 0);
        barLine->addWidget(m_clientHeader, 1);
        SuggestionField *search = addSuggestion(Field::ClientSearch, QStringLiteral("clientSearch"), QString());
        setUpClientSearchField(search, m_model);
        barLine->addWidget(search, 1);
        full(bar);
    } else {
        full(m_clientHeader);
    }
    for (const auto &[field, name, label, icon] :
         {std::tuple(Field::TelMaison, "telMaison", "fixe", "phone"),
          std::tuple(Field::TelCell, "telCell", "cellulaire", "cellphone")}) {
        if (isNew) {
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
            connect(swap, &QAction::triggered, m_model, &CaseHoraireModel::swapPhones);
        }
    }
    // The keyboards of the fields: numbers for the phones, prices and minutes, e-mail for "courriel".
    for (Field field : {Field::TelMaison, Field::TelCell})
        m_edits.value(field)->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    line({Field::TelMaison, Field::TelCell});
    for (const auto &[field, name, label] : {std::tuple(Field::Prenom, "prenomClient", "prénom"),
                                             std::tuple(Field::Nom, "nomClient", "nom")}) {
        QLineEdit *edit = addEdit(field, QString::fromLatin1(name), QString::fromUtf8(label));
        QAction *person = edit->addAction(appIcon(QStringLiteral("account"), kPurple), QLineEdit::LeadingPosition);
        m_clientIcons.append({person, QStringLiteral("account")});
    }
    line({Field::Prenom, Field::Nom});
    addNote(Field::Note1, QStringLiteral("noteClient"), shownText(parameters.labelNote1));
    line({Field::Note1});

    // The address section: a toggle, then "adresse" and "courriel", opened and
    // closed by an animation of its height.
    auto *addressContent = new QWidget;
    auto *addressLine = new QHBoxLayout(addressContent);
    addressLine->setContentsMargins(0, 0, 0, 0);
    // "adresse" takes several lines, with the house icon before it and the pin button after it.
    QPlainTextEdit *adresse = addNote(Field::Adresse, QStringLiteral("adresseDep"), QStringLiteral("adresse"));
    adresse->setProperty("leadingIcon", QVariant::fromValue(appIcon(QStringLiteral("home"), kPurple)));
    m_placesButton = new QToolButton;
    m_placesButton->setObjectName(QStringLiteral("placesButton"));
    m_placesButton->setToolTip(s(kPlacesTooltip));
    m_placesButton->setIcon(appIcon(QStringLiteral("map-marker"), kPurple));
    m_placesButton->setAutoRaise(true);
    connect(m_placesButton, &QToolButton::clicked, this, &CaseHorairePage::searchAddress);
    adresse->setProperty("menuButton", QVariant::fromValue<QWidget *>(m_placesButton));
    QLineEdit *courriel = addEdit(Field::Courriel, QStringLiteral("courriel"), QStringLiteral("courriel"));
    courriel->addAction(appIcon(QStringLiteral("email"), kPurple), QLineEdit::LeadingPosition);
    courriel->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    addressLine->addWidget(fieldBox(Field::Adresse), 1);
    addressLine->addWidget(fieldBox(Field::Courriel), 1);
    m_address = new AddressSection(this, addressContent, shownText(parameters.afficherAdresse) == QLatin1String("1"));
    full(m_address->toggleButton());
    full(m_address->section());

    m_animalHeader = sectionBar(QStringLiteral("animalHeader"));
    full(m_animalHeader);
    QLineEdit *nomAnimalEdit = addEdit(Field::NomAnimal, QStringLiteral("nomAnimal"), QStringLiteral("Nom animal"));
    m_animalMenu = menuButton(QStringLiteral("animalMenuButton"), s(kAnimalMenuTooltip), nomAnimalEdit);
    addEdit(Field::PrixSup, QStringLiteral("tarifExtra"), QStringLiteral("prix sup"));
    addEdit(Field::MinSup, QStringLiteral("soinsTempsExtra"), QStringLiteral("min. sup"));
    line({Field::NomAnimal, Field::PrixSup, Field::MinSup});
    SuggestionField *race = addSuggestion(Field::Race, QStringLiteral("race"), QStringLiteral("Race"));
    setUpBreedField(
        race, [this](const QString &text) { return CaseHoraireModel::getFilteredListRaceInfo(m_model->races(), text); },
        [this](const QString &text) { return m_model->raceValue(text); });
    // The model commits the breed itself (focus loss, the program's writes).
    race->setSubmitHandler([this](const QString &) { m_model->onRaceSubmitted(); });
    m_raceIcon = race->lineEdit()->addAction(QIcon(), QLineEdit::LeadingPosition);
    m_raceIcon->setObjectName(QStringLiteral("raceIcon"));
    showBreedGlyph(m_raceIcon, m_model->text(Field::Race));
    connect(race->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        showBreedGlyph(m_raceIcon, text);
    });
    QLineEdit *toilPref = addEdit(Field::ToilPref, QStringLiteral("toiletteurPref"), QStringLiteral("Toil. préf."));
    m_toilPrefMenu = menuButton(QStringLiteral("toilPrefMenuButton"), s(kToilPrefMenuTooltip), toilPref);
    line({Field::Race, Field::ToilPref});
    addNote(Field::NoteAnimal, QStringLiteral("noteAnimal"), QStringLiteral("Note animal"));
    line({Field::NoteAnimal});

    QLabel *rdvHeader = sectionBar(QStringLiteral("rdvHeader"));
    rdvHeader->setText(QStringLiteral(" INFO RDV"));
    full(rdvHeader);
    QLineEdit *soins = addEdit(Field::Soins, QStringLiteral("soins"), QStringLiteral("Soins"));
    soins->setReadOnly(true);
    m_soinsMenu = menuButton(QStringLiteral("soinsMenuButton"), s(kSoinsMenuTooltip), soins);
    addEdit(Field::Prix, QStringLiteral("prixFinal"), QStringLiteral("Prix"));
    QLineEdit *avTaxes = addEdit(Field::AvTaxes, QStringLiteral("prixAvTx"), QStringLiteral("Av Taxes"));
    avTaxes->setReadOnly(true);
    QFont italic = avTaxes->font();
    italic.setItalic(true);
    avTaxes->setFont(italic);
    QPalette grey = avTaxes->palette();
    grey.setColor(QPalette::Text, Qt::gray);
    avTaxes->setPalette(grey);
    line({Field::Soins, Field::Prix, Field::AvTaxes});
    QLineEdit *dateRdv = addEdit(Field::DateRdv, QStringLiteral("dateRdv"), QStringLiteral("Date du RDV"));
    dateRdv->setReadOnly(true);
    QAction *calendar = dateRdv->addAction(appIcon(QStringLiteral("calendar"), kPurple), QLineEdit::LeadingPosition);
    connect(calendar, &QAction::triggered, this, &CaseHorairePage::openStartPicker);
    QLineEdit *minutes = addEdit(Field::Minutes, QStringLiteral("minutes"), QStringLiteral("Minutes"));
    m_endPickerButton = minutes->addAction(appIcon(QStringLiteral("timer"), kPurple), QLineEdit::LeadingPosition);
    m_endPickerButton->setObjectName(QStringLiteral("endPickerButton"));
    m_endPickerButton->setToolTip(s(kEndPickerTooltip));
    connect(m_endPickerButton, &QAction::triggered, this, &CaseHorairePage::openEndPicker);
    line({Field::DateRdv, Field::Minutes});
    addNote(Field::NoteRdv, QStringLiteral("noteRDV"), QStringLiteral("Note RDV"));
    line({Field::NoteRdv});
    for (Field field : {Field::PrixSup, Field::MinSup, Field::Prix})
        m_edits.value(field)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_edits.value(Field::Minutes)->setInputMethodHints(Qt::ImhPreferNumbers);
    full(sectionBar(QStringLiteral("closingBar")));
    form->setRowStretch(row, 1);
    scroll->setWidget(m_infos);
    m_tabs->addTab(scroll, QStringLiteral("Infos"));
    m_overlay = new LoadingOverlay(scroll);

    // Notes: the client's notes 2 to 4.
    auto *notes = new QWidget;
    notes->setObjectName(QStringLiteral("notesTab"));
    auto *notesColumn = new QVBoxLayout(notes);
    auto *notesBar = sectionBar(QStringLiteral("notesHeader"));
    notesBar->setText(QStringLiteral("NOTES CLIENT"));
    notesColumn->addWidget(notesBar);
    addNote(Field::Note2, QStringLiteral("noteClient2"), shownText(parameters.labelNote2));
    addNote(Field::Note3, QStringLiteral("noteClient3"), shownText(parameters.labelNote3));
    addNote(Field::Note4, QStringLiteral("noteClient4"), shownText(parameters.labelNote4));
    for (Field field : {Field::Note2, Field::Note3, Field::Note4})
        notesColumn->addWidget(fieldBox(field));
    notesColumn->addWidget(sectionBar(QStringLiteral("notesClosingBar")));
    notesColumn->addStretch(1);
    m_tabs->addTab(notes, QStringLiteral("Notes"));

    // RDV: the client's appointments (the list is drawn by the screen's own tab).
    auto *history = new QWidget;
    history->setObjectName(QStringLiteral("historyTab"));
    auto *historyColumn = new QVBoxLayout(history);
    historyColumn->setContentsMargins(0, 0, 0, 0);
    m_historyStack = new QStackedWidget;
    auto *retryPage = new QWidget;
    auto *retryColumn = new QVBoxLayout(retryPage);
    m_historyRetry = new QToolButton;
    m_historyRetry->setObjectName(QStringLiteral("historyRetry"));
    m_historyRetry->setIcon(appIcon(QStringLiteral("note-text"), kPurple));
    m_historyRetry->setIconSize(QSize(40, 40));
    m_historyRetry->setAutoRaise(true);
    connect(m_historyRetry, &QToolButton::clicked, this, [this] {
        m_model->fetchDataCaseHoraireInfo(m_model->formClientId());
    });
    retryColumn->addStretch(1);
    retryColumn->addWidget(m_historyRetry, 0, Qt::AlignCenter);
    retryColumn->addStretch(1);
    m_historyStack->addWidget(retryPage);
    auto *historyScroll = new QScrollArea;
    historyScroll->setWidgetResizable(true);
    m_historyList = new QWidget;
    m_historyList->setObjectName(QStringLiteral("historyList"));
    m_historyLayout = new QVBoxLayout(m_historyList);
    m_historyLayout->setContentsMargins(0, 0, 0, 0);
    m_historyLayout->setSpacing(0);
    m_historyLayout->addStretch(1);
    historyScroll->setWidget(m_historyList);
    m_historyStack->addWidget(historyScroll);
    historyColumn->addWidget(m_historyStack);
    m_historyBusy = new BusyIndicator(history);
    m_historyBusy->hide();
    m_tabs->addTab(history, QStringLiteral("RDV"));

    // The model's writes and requests.
    connect(m_model, &CaseHoraireModel::fieldChanged, this, &CaseHorairePage::showField);
    connect(m_model, &CaseHoraireModel::historyChanged, this, &CaseHorairePage::showHistory);
    connect(m_model, &CaseHoraireModel::stateChanged, this, &CaseHorairePage::showState);
    connect(m_model, &CaseHoraireModel::loadingChanged, m_overlay, &LoadingOverlay::setActive);
    connect(m_model, &CaseHoraireModel::modifiedChanged, m_guard, [this](bool modified) {
        m_guard->setModified(modified);
    });
    connect(m_model, &CaseHoraireModel::validationShown, this, &CaseHorairePage::showMessages);
    connect(m_model, &CaseHoraireModel::toastRequested, this, [this](const QString &text) { textToast(this, text); });
    connect(m_model, &CaseHoraireModel::alertRequested, this,
            [this](const QString &title, const QString &message, const QString &button) {
                showSimpleAlert(this, title, message, button);
            });
    connect(m_model, &CaseHoraireModel::focusRequested, this, [this](Field field) {
        if (QLineEdit *edit = m_edits.value(field))
            edit->setFocus(Qt::OtherFocusReason);
        else if (QPlainTextEdit *note = m_notes.value(field))
            note->setFocus(Qt::OtherFocusReason);
    });
    // A client that fills the form closes the keyboard.
    connect(m_model, &CaseHoraireModel::fieldChanged, this, [this](Field field, const QString &text) {
        if (field == Field::ClientHeader && text == QString::fromUtf8(CaseHoraireModel::kClientTrouve))
            closeKeyboard(this);
    });
    connect(m_model, &CaseHoraireModel::waitingListQuestionAsked, this, &CaseHorairePage::askWaitingListQuestion);
    connect(m_model, &CaseHoraireModel::closeRequested, this, [this](const QString &result) { closePage(result); });

    m_model->initState();
    showState();
    showHistory();
}

QPlainTextEdit *CaseHorairePage::addNote(Field field, const QString &objectName, const QString &label)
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
    auto *message = new QLabel;
    message->setObjectName(QStringLiteral("message_") + objectName);
    message->hide();
    m_messages.insert(field, message);
    return note;
}

SuggestionField *CaseHorairePage::addSuggestion(Field field, const QString &objectName, const QString &label)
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

void CaseHorairePage::searchAddress()
{
    QPointer<CaseHorairePage> self(this);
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

void CaseHorairePage::openStartPicker()
{
    QPointer<CaseHoraireModel> model(m_model);
    showDateTimePicker(this, m_model->startPickerMoment(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                       QDateTime(QDate(3000, 12, 31), QTime(23, 59)), [model](const QDateTime &moment) {
                           if (model)
                               model->onStartPicked(moment);
                       });
}

void CaseHorairePage::openEndPicker()
{
    const std::optional<QDateTime> end = m_model->endPickerMoment();
    if (!end)
        return;
    QPointer<CaseHoraireModel> model(m_model);
    showDateTimePicker(this, *end, QDateTime(), QDateTime(), [model](const QDateTime &moment) {
        if (model)
            model->onEndPicked(moment);
    });
}

void CaseHorairePage::showHistory()
{
    // The history follows the client the editor holds: asked again when it changes.
    if (m_historyAskedFor != m_model->formClientId()) {
        m_historyAskedFor = m_model->formClientId();
        m_model->fetchDataCaseHoraireInfo(m_historyAskedFor);
        return; // the request reports again
    }
    const std::optional<QList<CaseHoraire>> &history = m_model->history();
    const bool waiting = m_model->isHistoryLoading();
    m_historyBusy->setVisible(waiting && history);
    if (waiting && history) {
        m_historyBusy->move((m_historyBusy->parentWidget()->width() - m_historyBusy->width()) / 2, 40);
        m_historyBusy->raise();
    }
    if (!history) {
        m_historyStack->setCurrentIndex(0);
        return;
    }
    m_historyStack->setCurrentIndex(1);
    clearListRows(m_historyTiles);
    int position = 0;
    for (const CaseHoraire &record : *history) {
        auto *tile = new ListTile;
        tile->setObjectName(QStringLiteral("historyTile"));
        const QString code = shownText(record.codeSoins);
        // A colour text that cannot be read draws the circle in the screen's purple.
        QColor colour = kPurple;
        try {
            colour = HexColor(shownText(record.couleur));
        } catch (const ConversionError &) {
        }
        tile->setLeading(new ListAvatar(colour, code.left(1)));
        tile->addTitle(shownText(record.descSoins) + QLatin1Char('\n') + shownText(record.prenomToiletteur));
        tile->addSubtitle(shownText(record.dateJour) + QLatin1Char(' ') + floatToTimeFormat(record.hreDebut)
                          + QLatin1Char('\n') + shownText(record.noteRDV));
        QString price;
        try {
            price = getMoneyFormat(record.prixFinal);
        } catch (const ConversionError &) {
            price = shownText(record.prixFinal);
        }
        tile->setTrailing(new QLabel(price));
        const QString idClient = shownText(record.idClient);
        connect(tile, &ListTile::tapped, this, [this, idClient] {
            showSimpleAlert(this, QString(), QStringLiteral("CH:") + idClient, QStringLiteral("Fermer"));
        });
        m_historyLayout->insertWidget(position++, tile);
        m_historyTiles.append(tile);
    }
}

QList<ListTile *> CaseHorairePage::historyTiles() const
{
    QList<ListTile *> tiles;
    for (const QPointer<QWidget> &tile : m_historyTiles) {
        if (auto *own = qobject_cast<ListTile *>(tile.data()))
            tiles.append(own);
    }
    return tiles;
}

bool CaseHorairePage::isHistoryRetryShown() const
{
    return m_historyStack->currentIndex() == 0;
}

QLineEdit *CaseHorairePage::addEdit(Field field, const QString &objectName, const QString &label)
{
    auto *edit = new QLineEdit;
    registerEdit(edit, field, objectName, label);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_model->editText(field, text); });
    return edit;
}

void CaseHorairePage::registerEdit(QLineEdit *edit, Field field, const QString &objectName, const QString &label)
{
    edit->setObjectName(objectName);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    edit->setText(m_model->text(field));
    edit->installEventFilter(this);
    m_edits.insert(field, edit);
    m_fieldOf.insert(edit, field);

    auto *message = new QLabel;
    message->setObjectName(QStringLiteral("message_") + objectName);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    message->setPalette(palette);
    message->hide();
    m_messages.insert(field, message);
}

QWidget *CaseHorairePage::fieldBox(Field field)
{
    QLineEdit *edit = m_edits.value(field);
    QPlainTextEdit *note = m_notes.value(field);
    QWidget *shown = note ? static_cast<QWidget *>(note) : edit;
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
    const QWidget *typed = note ? static_cast<QWidget *>(note) : edit;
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

QToolButton *CaseHorairePage::menuButton(const QString &objectName, const QString &tooltip, QLineEdit *beside)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setIcon(appIcon(QStringLiteral("chevron-down"), kPurple));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    menu->setObjectName(objectName + QStringLiteral("Menu"));
    button->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, button] {
        menu->clear();
        QStringList items;
        std::function<void(const QString &)> choose;
        if (button == m_animalMenu) {
            items = m_model->animalNames();
            choose = [this](const QString &name) { m_model->onSelectAnimal(name); };
        } else if (button == m_toilPrefMenu) {
            items = m_model->groomerNames();
            choose = [this](const QString &name) { m_model->onSelectToiletteur(name); };
        } else {
            items = m_model->soinsCodes();
            choose = [this](const QString &code) { m_model->onSelectSoins(code); };
        }
        for (const QString &item : std::as_const(items))
            menu->addAction(item, this, [choose, item] { choose(item); });
    });
    beside->setProperty("menuButton", QVariant::fromValue<QWidget *>(button));
    return button;
}

bool CaseHorairePage::eventFilter(QObject *watched, QEvent *event)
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

void CaseHorairePage::showField(Field field, const QString &text)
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

void CaseHorairePage::showState()
{
    m_groomerLabel->setText(m_model->groomerName());
    m_clientHeader->setText(m_model->text(Field::ClientHeader));
    m_animalHeader->setText(m_model->text(Field::AnimalHeader));
    m_edits.value(Field::NomAnimal)->setReadOnly(m_model->isNomAnimalReadOnly());
    m_overlay->setActive(m_model->isLoading());
    const QColor clientColour = QColor::fromRgba(m_model->clientIconColour());
    for (const auto &[action, icon] : std::as_const(m_clientIcons))
        action->setIcon(appIcon(icon, clientColour));
    if (m_historyAskedFor != m_model->formClientId() && m_historyStack)
        showHistory();
}

void CaseHorairePage::showMessages(const CaseHoraireModel::Messages &messages)
{
    for (auto it = m_messages.constBegin(); it != m_messages.constEnd(); ++it) {
        const QString text = messages.value(it.key());
        it.value()->setText(text);
        it.value()->setVisible(!text.isEmpty());
    }
}

void CaseHorairePage::onLeavePage()
{
    m_guard->onLeavePage();
}

void CaseHorairePage::saveFiche()
{
    // The form lives on the Infos tab: its messages show there.
    m_tabs->setCurrentIndex(0);
    m_model->saveFiche();
}

void CaseHorairePage::askWaitingListQuestion(const QString &title)
{
    QPointer<CaseHoraireModel> model(m_model);
    showDoubleActionDialog(
        this, title, QString(), kQuestionBlue, QString(), QStringLiteral("Non"),
        [model] {
            if (model)
                model->answerWaitingListQuestion(false);
        },
        QStringLiteral("Oui"),
        [model] {
            if (model)
                model->answerWaitingListQuestion(true);
        });
    // The appointment is saved already: closing the question without an answer counts as "Non".
    const QList<OverlayDialog *> open = OverlayDialog::openDialogs(window());
    if (!open.isEmpty()) {
        connect(open.last(), &OverlayDialog::finished, m_model, [model](bool dismissed) {
            if (dismissed && model)
                model->answerWaitingListQuestion(false);
        });
    }
}
