/*
 * Builds the waiting-list entry page around an AttenteModel. The constructor lays out the app bar,
 * then one scrollable tab of form rows, then wires the save road, the leave guard and the model's
 * signals. Edits go from the form's getter and setter lambdas into the model. The model answers
 * with stateChanged, loadingChanged, recordLoaded, partLoaded and closeRequested, which the page
 * turns into redraws, overlay state and closing. The event filter watches the load banner showing
 * and hiding, and enables the groomer menu only while the banner is hidden.
 */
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
#include "utils/utils.h"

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

using FixedTexts::s;

} // namespace

// Members initialize in the header's declaration order, which puts m_model ahead of m_form and
// m_client, so their lambdas and the client part get a built model; the guard's save lambda only
// runs later, after m_road is set below.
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
    , m_client(this, m_form, m_model)
{
    setObjectName(QStringLiteral("attentePage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar: back arrow, groomer menu (every name, "Tous" included) and name,
    // the two save buttons; the load's banner; the tabs.
    const auto top = m_client.buildTop(
        column, AttenteModel::kLoadFailedText, [this] { onLeavePage(); }, [this] { saveFiche(); },
        [this] { m_model->loadAttente(); });
    // The app bar's widgets are kept so that showState and the event filter can reach them after
    // construction.
    m_groomerLabel = top.groomerLabel;
    m_groomerMenu = top.groomerMenu;
    m_load = top.load;
    m_tabs = top.tabs;

    // The one tab: the client part, the animal part, the care service and the availability.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("attenteTab"));
    auto *form = new QGridLayout(tab);
    // FormRows keeps a running row count; line() places the listed fields on one grid row and
    // full() spans a widget across it.
    FormRows<Field> rows(form, m_form);
    auto full = [&rows](QWidget *widget) { rows.full(widget); };
    auto line = [&rows](std::initializer_list<Field> fields) { rows.line(fields); };

    // The client part: its bar and phones in a box of their own, rebuilt when
    // an existing entry turns into a new one (or back).
    m_client.build(rows, parameters, QStringLiteral("adresse"), ClientPartView<AttenteModel>::Controls::OwnBox);

    // The animal part: no preferred groomer, no price.
    m_animalHeader = sectionBar(QStringLiteral("animalHeader"));
    m_client.addHeader(Field::AnimalHeader, m_animalHeader);
    full(m_animalHeader);
    m_client.addAnimalName();
    // Each tuple is a field, its object name and its label; both extras get a numeric input hint.
    for (const auto &[field, name, label] : {std::tuple(Field::PrixSup, "tarifExtra", "prix sup"),
                                             std::tuple(Field::MinSup, "soinsTempsExtra", "min. sup")}) {
        QLineEdit *edit = m_form.addEdit(field, QString::fromLatin1(name), QString::fromLatin1(label));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    // NomAnimal was added by addAnimalName above, so the name and the two extras share one row.
    line({Field::NomAnimal, Field::PrixSup, Field::MinSup});
    m_raceIcon = m_client.addBreedField();
    line({Field::Race});
    m_form.addNote(Field::NoteAnimal, QStringLiteral("noteAnimal"), QStringLiteral("Note animal"));
    line({Field::NoteAnimal});

    // The care service and the availability.
    QLabel *rdvHeader = sectionBar(QStringLiteral("rdvHeader"));
    rdvHeader->setText(QStringLiteral(" INFO RDV"));
    full(rdvHeader);
    QLineEdit *soins = m_form.addEdit(Field::Soins, QStringLiteral("soins"), QStringLiteral("Soins"));
    // Soins is only filled through the menu button beside it, which hands the chosen position to
    // the model.
    soins->setReadOnly(true);
    menuButton(
        this, QStringLiteral("soinsMenuButton"), s(kSoinsMenuTooltip), soins, [this] { return m_model->soinsLabels(); },
        [this](int position) { m_model->onSelectSoins(position); });
    line({Field::Soins});
    m_form.addNote(Field::NoteDispo, QStringLiteral("noteDispo"), m_model->fieldLabel(int(Field::NoteDispo)));
    line({Field::NoteDispo});
    full(sectionBar(QStringLiteral("closingBar")));
    // Stretching the row after the last one keeps the rows packed at the top of a tall scroll
    // area.
    form->setRowStretch(rows.row(), 1);
    scroll->setWidget(tab);
    m_tabs->addTab(scroll, s(kTabText));
    m_overlay = new LoadingOverlay(scroll);
    // A record that did not load takes no input: the form, and the groomer
    // menu, are disabled while the banner shows.
    m_load->setForm(scroll);
    // The page filters the banner's own Show and Hide events; see eventFilter.
    m_load->banner()->installEventFilter(this);

    // The save road: the one way the entry is written.
    m_road = new SaveRoad(*m_model, this);
    // While saving the overlay stays active; when a save ends it clears only if the model is not
    // also loading.
    m_saveView = std::make_unique<PageSaveView>(
        this, [this](bool saving) { m_overlay->setActive(saving || m_model->isLoading()); }, [this] { showState(); });
    m_road->setView(m_saveView.get());
    m_road->setNotSavedText(m_load->notSavedText());
    // The guard asks the model, not the form, whether there are unsaved edits.
    m_guard->readModifiedFrom([this] { return m_model->isModified(); });

    // The model's writes and requests.
    m_client.bind();
    connect(m_model, &AttenteModel::stateChanged, this, &AttentePage::showState);
    connect(m_model, &AttenteModel::loadingChanged, m_overlay, &LoadingOverlay::setActive);
    connect(m_model, &AttenteModel::recordLoaded, this,
            [this](const QList<std::pair<int, QString>> &values) { m_road->recordLoaded(values); });
    connect(m_model, &AttenteModel::partLoaded, this,
            [this](const QList<std::pair<int, QString>> &values) { m_road->fieldsLoaded(values); });
    // A client that fills the form, or the loaded entry, closes the keyboard.
    connect(m_model, &AttenteModel::filled, this, [this] { closeKeyboard(this); });
    connect(m_model, &AttenteModel::fieldChanged, this, [this](Field field, const QString &text) {
        // Only the header turning to the "client found" text closes the keyboard; other header
        // texts leave it open.
        if (field == Field::ClientHeader && text == s(AttenteModel::kClientTrouve))
            closeKeyboard(this);
    });
    connect(m_model, &AttenteModel::closeRequested, this, [this](const QString &result) { closePage(result); });

    // initState runs only after every connection above is made, and showState then draws the
    // starting state once.
    m_model->initState();
    showState();
}

bool AttentePage::eventFilter(QObject *watched, QEvent *event)
{
    // The groomer menu is enabled exactly when the banner hides, so it is disabled while a failed
    // load is shown.
    if (watched == m_load->banner() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        if (m_groomerMenu)
            m_groomerMenu->setEnabled(event->type() == QEvent::Hide);
    }
    // The client part sees every filtered event, and the event is always passed on to Page, so
    // nothing is consumed here.
    m_client.filterFocus(watched, event);
    return Page::eventFilter(watched, event);
}

void AttentePage::showState()
{
    m_client.showState();
    m_groomerLabel->setText(m_model->groomerName());
    // Whether the animal name can be typed is decided by the model on each redraw.
    m_form.edit(Field::NomAnimal)->setReadOnly(m_model->isNomAnimalReadOnly());
    m_overlay->setActive(m_model->isLoading());
}

void AttentePage::onLeavePage()
{
    // The guard decides whether to ask, save or leave.
    m_guard->onLeavePage();
}

void AttentePage::saveFiche()
{
    // Every save of this page, from either button or the guard, goes through the one save road.
    m_road->save();
}

AttentePage::~AttentePage() = default;
