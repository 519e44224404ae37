#include "appointments/caseHorairePage.h"

#include "foundation/appIcons.h"
#include "foundation/dialogs.h"
#include "foundation/loadingOverlay.h"
#include "foundation/unsavedChangesGuard.h"

#include <QEvent>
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

namespace {

const QColor kPurple = QColor::fromRgba(0xFF800080);
const QColor kBarColour = QColor::fromRgba(0xFF993299);
const QColor kQuestionBlue = QColor::fromRgba(0xFF2196F3);

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QLabel *sectionBar(const QString &objectName)
{
    auto *bar = new QLabel;
    bar->setObjectName(objectName);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, kBarColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(palette);
    bar->setMinimumHeight(24);
    return bar;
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
    saveIcon->setIcon(appIcon(QStringLiteral("check"), Qt::white));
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
    full(m_clientHeader);
    addEdit(Field::TelMaison, QStringLiteral("telMaison"), QStringLiteral("fixe"));
    addEdit(Field::TelCell, QStringLiteral("telCell"), QStringLiteral("cellulaire"));
    line({Field::TelMaison, Field::TelCell});
    addEdit(Field::Prenom, QStringLiteral("prenomClient"), QStringLiteral("prénom"));
    addEdit(Field::Nom, QStringLiteral("nomClient"), QStringLiteral("nom"));
    line({Field::Prenom, Field::Nom});
    addEdit(Field::Note1, QStringLiteral("noteClient"), shownText(parameters.labelNote1));
    line({Field::Note1});
    addEdit(Field::Adresse, QStringLiteral("adresseDep"), QStringLiteral("adresse"));
    addEdit(Field::Courriel, QStringLiteral("courriel"), QStringLiteral("courriel"));
    line({Field::Adresse, Field::Courriel});

    m_animalHeader = sectionBar(QStringLiteral("animalHeader"));
    full(m_animalHeader);
    QLineEdit *nomAnimalEdit = addEdit(Field::NomAnimal, QStringLiteral("nomAnimal"), QStringLiteral("Nom animal"));
    m_animalMenu = menuButton(QStringLiteral("animalMenuButton"), s(kAnimalMenuTooltip), nomAnimalEdit);
    addEdit(Field::PrixSup, QStringLiteral("tarifExtra"), QStringLiteral("prix sup"));
    addEdit(Field::MinSup, QStringLiteral("soinsTempsExtra"), QStringLiteral("min. sup"));
    line({Field::NomAnimal, Field::PrixSup, Field::MinSup});
    addEdit(Field::Race, QStringLiteral("race"), QStringLiteral("Race"));
    QLineEdit *toilPref = addEdit(Field::ToilPref, QStringLiteral("toiletteurPref"), QStringLiteral("Toil. préf."));
    m_toilPrefMenu = menuButton(QStringLiteral("toilPrefMenuButton"), s(kToilPrefMenuTooltip), toilPref);
    line({Field::Race, Field::ToilPref});
    addEdit(Field::NoteAnimal, QStringLiteral("noteAnimal"), QStringLiteral("Note animal"));
    line({Field::NoteAnimal});

    QLabel *rdvHeader = sectionBar(QStringLiteral("rdvHeader"));
    rdvHeader->setText(QStringLiteral(" INFO RDV"));
    full(rdvHeader);
    QLineEdit *soins = addEdit(Field::Soins, QStringLiteral("soins"), QStringLiteral("Soins"));
    soins->setReadOnly(true);
    m_soinsMenu = menuButton(QStringLiteral("soinsMenuButton"), s(kSoinsMenuTooltip), soins);
    addEdit(Field::Prix, QStringLiteral("prixFinal"), QStringLiteral("Prix"));
    addEdit(Field::AvTaxes, QStringLiteral("prixAvTx"), QStringLiteral("Av Taxes"))->setReadOnly(true);
    line({Field::Soins, Field::Prix, Field::AvTaxes});
    addEdit(Field::DateRdv, QStringLiteral("dateRdv"), QStringLiteral("Date du RDV"));
    addEdit(Field::Minutes, QStringLiteral("minutes"), QStringLiteral("Minutes"));
    line({Field::DateRdv, Field::Minutes});
    addEdit(Field::NoteRdv, QStringLiteral("noteRDV"), QStringLiteral("Note RDV"));
    line({Field::NoteRdv});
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
    addEdit(Field::Note2, QStringLiteral("noteClient2"), shownText(parameters.labelNote2));
    addEdit(Field::Note3, QStringLiteral("noteClient3"), shownText(parameters.labelNote3));
    addEdit(Field::Note4, QStringLiteral("noteClient4"), shownText(parameters.labelNote4));
    for (Field field : {Field::Note2, Field::Note3, Field::Note4})
        notesColumn->addWidget(fieldBox(field));
    notesColumn->addWidget(sectionBar(QStringLiteral("notesClosingBar")));
    notesColumn->addStretch(1);
    m_tabs->addTab(notes, QStringLiteral("Notes"));

    // RDV: the client's appointments (the list is drawn by the screen's own tab).
    auto *history = new QWidget;
    history->setObjectName(QStringLiteral("historyTab"));
    m_tabs->addTab(history, QStringLiteral("RDV"));

    // The model's writes and requests.
    connect(m_model, &CaseHoraireModel::fieldChanged, this, &CaseHorairePage::showField);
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
    });
    connect(m_model, &CaseHoraireModel::waitingListQuestionAsked, this, &CaseHorairePage::askWaitingListQuestion);
    connect(m_model, &CaseHoraireModel::closeRequested, this, [this](const QString &result) { closePage(result); });

    m_model->initState();
    showState();
}

QLineEdit *CaseHorairePage::addEdit(Field field, const QString &objectName, const QString &label)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    edit->setText(m_model->text(field));
    edit->installEventFilter(this);
    m_edits.insert(field, edit);
    m_fieldOf.insert(edit, field);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_model->editText(field, text); });
    if (field == Field::Race)
        connect(edit, &QLineEdit::returnPressed, m_model, &CaseHoraireModel::onRaceSubmitted);

    auto *message = new QLabel;
    message->setObjectName(QStringLiteral("message_") + objectName);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    message->setPalette(palette);
    message->hide();
    m_messages.insert(field, message);
    return edit;
}

QWidget *CaseHorairePage::fieldBox(Field field)
{
    QLineEdit *edit = m_edits.value(field);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *label = new QLabel(edit->placeholderText());
    column->addWidget(label);
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    if (QWidget *button = edit->property("menuButton").value<QWidget *>())
        row->addWidget(button);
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
        else if (event->type() == QEvent::FocusOut)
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
}

void CaseHorairePage::showState()
{
    m_groomerLabel->setText(m_model->groomerName());
    m_clientHeader->setText(m_model->text(Field::ClientHeader));
    m_animalHeader->setText(m_model->text(Field::AnimalHeader));
    m_edits.value(Field::NomAnimal)->setReadOnly(m_model->isNomAnimalReadOnly());
    m_overlay->setActive(m_model->isLoading());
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
