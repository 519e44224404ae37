/*
 * Builds the appointment editor's widgets around a CaseHoraireModel and wires the two together.
 * The constructor lays out an app bar and load banner, then three tabs: Infos (client, animal and
 * appointment fields), Notes (client notes 2 to 4) and RDV (the client's appointment history).
 * Widgets read and write their texts only through the model (text and editText), and the model's
 * signals come back to redraw the groomer label, overlay and history and to feed the save road the
 * loaded values. Saving goes through the SaveRoad, reached by saveFiche from the save buttons or
 * from the unsaved-changes guard. The model is started last, after every connection, so the
 * reports of its first loads reach the widgets.
 */
#include "appointments/caseHorairePage.h"

#include "app/editorLoadView.h"
#include "app/pageSaveView.h"
#include "app/saveRoad.h"
#include "app/unsavedChangesGuard.h"
#include "appointments/clientPartWidgets.h"
#include "appointments/dateTimePicker.h"
#include "utils/hexColor.h"
#include "utils/utils.h"
#include "widgets/appIcons.h"
#include "widgets/dialogs.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldMessages.h"
#include "widgets/listDialog.h"
#include "widgets/loadingOverlay.h"
#include "widgets/pickerField.h"
#include "widgets/placesSearch.h"
#include "widgets/suggestionField.h"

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

// Handed to the waiting-list question's dialog in askWaitingListQuestion.
const QColor kQuestionBlue = QColor::fromRgba(0xFF2196F3);

using FixedTexts::s;

} // namespace

// The opener's arguments are packed into CaseHoraireArguments in the order of that struct's
// members, so a swapped argument here changes what the model believes. m_form holds no text of its
// own: each read goes to m_model->text and each user edit to m_model->editText. The guard saves
// through saveFiche, so leaving with unsaved changes takes the same road as the save buttons.
CaseHorairePage::CaseHorairePage(const QString &idCaseHoraire, const QList<ClientInfo> &clients,
                                 const QStringList &groomerNames, const QStringList &groomerIds,
                                 const QString &idToiletteur, const QString &sessionGroomerId,
                                 const QString &licenseKey, const QDateTime &start, const ParamAppInfo &parameters,
                                 const QString &idAttente, const QString &idClient, const QString &nomAnimal,
                                 const QString &idAnimal, QWidget *parent)
    : Page(parent)
    , m_model(new CaseHoraireModel({idCaseHoraire, clients, groomerNames, groomerIds, idToiletteur,
                                    sessionGroomerId, licenseKey, start, parameters, idAttente, idClient, nomAnimal,
                                    idAnimal},
                                   this))
    , m_guard(new UnsavedChangesGuard(this, EditorKind::Appointment, [this] { saveFiche(); }))
    , m_form(
          this, [this](Field field) { return m_model->text(field); },
          [this](Field field, const QString &text) { m_model->editText(field, text); })
    , m_client(this, m_form, m_model)
{
    setObjectName(QStringLiteral("caseHorairePage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar: back arrow, groomer menu and name, the two save buttons; the
    // load's banner; the tabs.
    const auto top = m_client.buildTop(
        column, CaseHoraireModel::kLoadFailedText, [this] { onLeavePage(); }, [this] { saveFiche(); },
        [this] { m_model->loadAppointment(); });
    // Kept for later use: showState rewrites the label, eventFilter disables the menu while the
    // load banner shows, and saveFiche switches the tabs back to Infos. The banner's retry reruns
    // loadAppointment.
    m_groomerLabel = top.groomerLabel;
    m_groomerMenu = top.groomerMenu;
    m_load = top.load;
    m_tabs = top.tabs;

    // Infos: the client, animal and appointment parts.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    m_infos = new QWidget;
    m_infos->setObjectName(QStringLiteral("infosTab"));
    auto *form = new QGridLayout(m_infos);
    FormRows<Field> rows(form, m_form);
    auto full = [&rows](QWidget *widget) { rows.full(widget); };
    auto line = [&rows](std::initializer_list<Field> fields) { rows.line(fields); };

    // The client part: the client bar, the phones, the names, note 1 and the address section.
    m_client.build(rows, parameters, QStringLiteral("adresseDep"), ClientPartView<CaseHoraireModel>::Controls::InForm);

    m_animalHeader = sectionBar(QStringLiteral("animalHeader"));
    m_client.addHeader(Field::AnimalHeader, m_animalHeader);
    full(m_animalHeader);
    m_client.addAnimalName();
    m_form.addEdit(Field::PrixSup, QStringLiteral("tarifExtra"), QStringLiteral("prix sup"));
    m_form.addEdit(Field::MinSup, QStringLiteral("soinsTempsExtra"), QStringLiteral("min. sup"));
    line({Field::NomAnimal, Field::PrixSup, Field::MinSup});
    m_raceIcon = m_client.addBreedField();
    QLineEdit *toilPref = m_form.addEdit(Field::ToilPref, QStringLiteral("toiletteurPref"), QStringLiteral("Toil. préf."));
    // The menu's entries are read from the model each time it opens, and the choice is passed back
    // as a name looked up by position. QStringList::value gives an empty name for a position
    // outside the list.
    menuButton(
        this, QStringLiteral("toilPrefMenuButton"), s(kToilPrefMenuTooltip), toilPref,
        [this] { return m_model->groomerNames(); },
        [this](int position) { m_model->onSelectToiletteur(m_model->groomerNames().value(position)); });
    line({Field::Race, Field::ToilPref});
    m_form.addNote(Field::NoteAnimal, QStringLiteral("noteAnimal"), QStringLiteral("Note animal"));
    line({Field::NoteAnimal});

    QLabel *rdvHeader = sectionBar(QStringLiteral("rdvHeader"));
    rdvHeader->setText(QStringLiteral(" INFO RDV"));
    full(rdvHeader);
    QLineEdit *soins = m_form.addEdit(Field::Soins, QStringLiteral("soins"), QStringLiteral("Soins"));
    // Read-only: a service is only chosen from the menu, by its position in the model's
    // soinsLabels.
    soins->setReadOnly(true);
    menuButton(
        this, QStringLiteral("soinsMenuButton"), s(kSoinsMenuTooltip), soins, [this] { return m_model->soinsLabels(); },
        [this](int position) { m_model->onSelectSoins(position); });
    m_form.addEdit(Field::Prix, QStringLiteral("prixFinal"), QStringLiteral("Prix"));
    QLineEdit *avTaxes = m_form.addEdit(Field::AvTaxes, QStringLiteral("prixAvTx"), QStringLiteral("Av Taxes"));
    // Read-only and greyed in italics because the model derives this amount from "Prix" and never
    // takes it from the user.
    avTaxes->setReadOnly(true);
    QFont italic = avTaxes->font();
    italic.setItalic(true);
    avTaxes->setFont(italic);
    QPalette grey = avTaxes->palette();
    grey.setColor(QPalette::Text, Qt::gray);
    avTaxes->setPalette(grey);
    line({Field::Soins, Field::Prix, Field::AvTaxes});
    QLineEdit *dateRdv = m_form.addEdit(Field::DateRdv, QStringLiteral("dateRdv"), QStringLiteral("Date du RDV"));
    // Read-only: the start only changes through the picker that opens when the field is tapped.
    dateRdv->setReadOnly(true);
    dateRdv->addAction(appIcon(QStringLiteral("calendar"), kPurple), QLineEdit::LeadingPosition);
    openPickerOnTap(dateRdv, [this] { openStartPicker(); });
    QLineEdit *minutes = m_form.addEdit(Field::Minutes, QStringLiteral("minutes"), QStringLiteral("Minutes"));
    // The end picker sits on "Minutes" because the duration is what the chosen end changes,
    // through onEndPicked.
    m_endPickerButton = minutes->addAction(appIcon(QStringLiteral("timer"), kPurple), QLineEdit::LeadingPosition);
    m_endPickerButton->setObjectName(QStringLiteral("endPickerButton"));
    m_endPickerButton->setToolTip(s(kEndPickerTooltip));
    connect(m_endPickerButton, &QAction::triggered, this, &CaseHorairePage::openEndPicker);
    line({Field::DateRdv, Field::Minutes});
    m_form.addNote(Field::NoteRdv, QStringLiteral("noteRDV"), QStringLiteral("Note RDV"));
    line({Field::NoteRdv});
    // Only hints for on-screen keyboards: the model's number rules still format these fields when
    // they lose the focus.
    for (Field field : {Field::PrixSup, Field::MinSup, Field::Prix})
        m_form.edit(field)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_form.edit(Field::Minutes)->setInputMethodHints(Qt::ImhPreferNumbers);
    full(sectionBar(QStringLiteral("closingBar")));
    // The stretch on the row after the last keeps the rows packed at the top of the scroll area.
    form->setRowStretch(rows.row(), 1);
    scroll->setWidget(m_infos);
    m_tabs->addTab(scroll, QStringLiteral("Infos"));
    // Covers the whole Infos tab; both the model's loadingChanged and the save view switch it on
    // and off.
    m_overlay = new LoadingOverlay(scroll);

    // Notes: the client's notes 2 to 4.
    auto *notes = new QWidget;
    notes->setObjectName(QStringLiteral("notesTab"));
    auto *notesColumn = new QVBoxLayout(notes);
    auto *notesBar = sectionBar(QStringLiteral("notesHeader"));
    notesBar->setText(QStringLiteral("NOTES CLIENT"));
    notesColumn->addWidget(notesBar);
    m_form.addNote(Field::Note2, QStringLiteral("noteClient2"), shownText(parameters.labelNote2));
    m_form.addNote(Field::Note3, QStringLiteral("noteClient3"), shownText(parameters.labelNote3));
    m_form.addNote(Field::Note4, QStringLiteral("noteClient4"), shownText(parameters.labelNote4));
    // Notes 2 to 4 take their labels from the salon's parameters, so an empty label leaves the
    // field unlabelled.
    for (Field field : {Field::Note2, Field::Note3, Field::Note4}) {
        // Their label only, no hint.
        m_form.note(field)->setPlaceholderText(QString());
        notesColumn->addWidget(m_form.fieldBox(field));
    }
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
    // Retries the history for the client the form holds now, which may differ from the one the
    // failed request asked for.
    connect(m_historyRetry, &QToolButton::clicked, this, [this] {
        m_model->_fetchDataCaseHoraireInfo(m_model->formClientId());
    });
    retryColumn->addStretch(1);
    retryColumn->addWidget(m_historyRetry, 0, Qt::AlignCenter);
    retryColumn->addStretch(1);
    // Page 0 is the retry button and page 1 the list; showHistory switches between them.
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
    // Shown only over a list already drawn, while a newer request is pending.
    m_historyBusy = new BusyIndicator(history);
    m_historyBusy->hide();
    m_tabs->addTab(history, QStringLiteral("RDV"));
    // A record that did not load takes no input: every tab of the form, and the
    // groomer menu, are disabled while the banner shows.
    m_load->setForm(m_tabs);
    m_load->banner()->installEventFilter(this);

    // The save road: the one way the appointment is written.
    m_road = new SaveRoad(*m_model, this);
    // The overlay stays on while saving or loading, so a save that ends during a load does not
    // uncover the form early.
    m_saveView = std::make_unique<PageSaveView>(
        this, [this](bool saving) { m_overlay->setActive(saving || m_model->isLoading()); }, [this] { showState(); });
    m_road->setView(m_saveView.get());
    m_road->setNotSavedText(m_load->notSavedText());
    m_guard->readModifiedFrom([this] { return m_model->isModified(); });

    // The model's writes and requests.
    m_client.bind();
    connect(m_model, &CaseHoraireModel::historyChanged, this, &CaseHorairePage::showHistory);
    connect(m_model, &CaseHoraireModel::stateChanged, this, &CaseHorairePage::showState);
    connect(m_model, &CaseHoraireModel::loadingChanged, m_overlay, &LoadingOverlay::setActive);
    // The stored values, and those a found client or animal fills in, go to the road so it can
    // tell the user's edits apart from what the editor wrote.
    connect(m_model, &CaseHoraireModel::recordLoaded, this,
            [this](const QList<std::pair<int, QString>> &values) { m_road->recordLoaded(values); });
    connect(m_model, &CaseHoraireModel::partLoaded, this,
            [this](const QList<std::pair<int, QString>> &values) { m_road->fieldsLoaded(values); });
    // The loaded appointment's fill closes the keyboard.
    connect(m_model, &CaseHoraireModel::filled, this, [this] { closeKeyboard(this); });
    connect(m_model, &CaseHoraireModel::waitingListQuestionAsked, this, &CaseHorairePage::askWaitingListQuestion);
    connect(m_model, &CaseHoraireModel::closeRequested, this, [this](const QString &result) { closePage(result); });

    // Started after every connection: initState's loads report through the signals connected
    // above.
    m_model->initState();
    showState();
    showHistory();
}

void CaseHorairePage::openStartPicker()
{
    // The QPointer drops a choice made after the model is gone. The start is bounded from
    // 1900-01-01 00:00 to 3000-12-31 23:59.
    QPointer<CaseHoraireModel> model(m_model);
    showDateTimePicker(this, m_model->startPickerMoment(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                       QDateTime(QDate(3000, 12, 31), QTime(23, 59)), [model](const QDateTime &moment) {
                           if (model)
                               model->onStartPicked(moment);
                       });
}

void CaseHorairePage::openEndPicker()
{
    // No picker opens when the start or the minutes cannot be read; the end has no bounds.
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
        m_model->_fetchDataCaseHoraireInfo(m_historyAskedFor);
        return; // the request reports again
    }
    const std::optional<QList<CaseHoraire>> &history = m_model->history();
    const bool waiting = m_model->isHistoryLoading();
    // Without any list yet, page 0 shows instead, even while the request is pending.
    m_historyBusy->setVisible(waiting && history);
    if (waiting && history) {
        // Centred horizontally, 40 pixels below the tab's top.
        m_historyBusy->move((m_historyBusy->parentWidget()->width() - m_historyBusy->width()) / 2, 40);
        m_historyBusy->raise();
    }
    if (!history) {
        m_historyStack->setCurrentIndex(0);
        return;
    }
    m_historyStack->setCurrentIndex(1);
    // Rows are rebuilt on each call; only the first `shown` are drawn, and leftOutRow is given the
    // count of the rest and may return a row standing for them.
    clearListRows(m_historyTiles);
    int position = 0;
    const qsizetype shown = shownRowCount(history->size());
    for (const CaseHoraire &record : history->first(shown)) {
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
        // A price that cannot be formatted as money is shown as stored.
        try {
            price = getMoneyFormat(record.prixFinal);
        } catch (const ConversionError &) {
            price = shownText(record.prixFinal);
        }
        auto *priceLabel = new QLabel(price);
        priceLabel->setTextFormat(Qt::PlainText);
        tile->setTrailing(priceLabel);
        const QString idClient = shownText(record.idClient);
        // The id is copied into the lambda so the tap still shows it after the record list
        // changes.
        connect(tile, &ListTile::tapped, this, [this, idClient] {
            showSimpleAlert(this, QString(), QStringLiteral("CH:") + idClient, QStringLiteral("Fermer"));
        });
        // Inserted before the trailing stretch in list order, so the stretch stays at the bottom.
        m_historyLayout->insertWidget(position++, tile);
        m_historyTiles.append(tile);
    }
    if (QWidget *rest = leftOutRow(history->size() - shown)) {
        m_historyLayout->insertWidget(position, rest);
        rest->show();
        m_historyTiles.append(rest);
    }
}

QList<ListTile *> CaseHorairePage::historyTiles() const
{
    QList<ListTile *> tiles;
    // Rows already deleted read as null and fail the cast, as does the left-out row, so only live
    // tiles are returned.
    for (const QPointer<QWidget> &tile : m_historyTiles) {
        if (auto *own = qobject_cast<ListTile *>(tile.data()))
            tiles.append(own);
    }
    return tiles;
}

CaseHorairePage::~CaseHorairePage() = default;

bool CaseHorairePage::eventFilter(QObject *watched, QEvent *event)
{
    // The menu is enabled only once the banner hides; it may be null, so the check stays.
    if (watched == m_load->banner() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        if (m_groomerMenu)
            m_groomerMenu->setEnabled(event->type() == QEvent::Hide);
    }
    // The client part sees every filtered event, then the base class decides whether it is
    // consumed.
    m_client.filterFocus(watched, event);
    return Page::eventFilter(watched, event);
}

void CaseHorairePage::showState()
{
    m_groomerLabel->setText(m_model->groomerName());
    m_client.showState();
    // Whether the animal's name is editable is the model's call and is refreshed on each state
    // change.
    m_form.edit(Field::NomAnimal)->setReadOnly(m_model->isNomAnimalReadOnly());
    m_overlay->setActive(m_model->isLoading());
    // Skipped until the history stack exists; otherwise a client change seen here starts the
    // history request for the new client.
    if (m_historyAskedFor != m_model->formClientId() && m_historyStack)
        showHistory();
}

void CaseHorairePage::onLeavePage()
{
    m_guard->onLeavePage();
}

void CaseHorairePage::saveFiche()
{
    // The form lives on the Infos tab: its messages show there.
    m_tabs->setCurrentIndex(0);
    // The road validates, sends and answers; the page only brings the messages into view.
    m_road->save();
}

void CaseHorairePage::askWaitingListQuestion(const QString &title)
{
    QPointer<CaseHoraireModel> model(m_model);
    // Both answers go through a QPointer, so a model destroyed while the dialog is open gets no
    // call.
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
