/*
 * Builds the animal editor's widgets around an AnimalModel and keeps the two in step. User edits,
 * focus changes and taps go to the model. The model's fieldChanged and flagsChanged signals come
 * back through showField and showFlags, which write only when the shown value differs. The model's
 * save road gets a PageSaveView for its overlay, alerts and close, and the guard asks the model
 * whether the form is modified before the page is left. The constructor wires every signal before
 * calling initState, then pushes every field and box once, so the widgets start from the model's
 * state.
 */
#include "clients/animalPage.h"

#include "app/editorLoadView.h"
#include "app/pageSaveView.h"
#include "app/unsavedChangesGuard.h"
#include "appointments/clientPartWidgets.h"
#include "widgets/appIcons.h"
#include "widgets/datePicker.h"
#include "widgets/dialogs.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"
#include "widgets/fieldMessages.h"
#include "widgets/listDialog.h"
#include "widgets/loadingOverlay.h"
#include "widgets/menuText.h"
#include "widgets/suggestionField.h"
#include "utils/utils.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The purple tints the groomer menu's chevron and the calendar icon while a reminder is active;
// the band colour fills the reminder band behind "Rappel autorisé".
const QColor kPurple = QColor::fromRgba(0xFF800080);
const QColor kBandColour = QColor::fromRgba(0xFF993299);

using FixedTexts::s;

} // namespace

AnimalPage::AnimalPage(const QString &idAnimal, const QString &idClient, const QString &licenseKey,
                       const QStringList &groomerNames, QWidget *parent)
    : Page(parent)
    , m_model(new AnimalModel(idAnimal, idClient, licenseKey, groomerNames, this))
    , m_guard(new UnsavedChangesGuard(this, EditorKind::Animal, [this] { saveAnimal(); }))
{
    setObjectName(QStringLiteral("animalPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar: back arrow, title, the two save buttons.
    auto *appBar = new EditorAppBar(QString(), EditorAppBar::Look::Palette);
    connect(appBar, &EditorAppBar::backRequested, this, [this] { onLeavePage(); });
    connect(appBar, &EditorAppBar::saveRequested, this, [this] { saveAnimal(); });
    m_title = appBar->titleLabel();
    column->addWidget(appBar);
    // The load view's retry action runs loadAnimal again, the same load the model runs on
    // start-up; setForm below hands it the scroll area it governs.
    m_load = new EditorLoadView(this, *m_model, QString::fromUtf8(AnimalModel::kLoadFailedText),
                                [this] { m_model->loadAnimal(); });
    column->addWidget(m_load->banner());

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *formWidget = new QWidget;
    formWidget->setObjectName(QStringLiteral("form"));
    auto *form = new QGridLayout(formWidget);
    int row = 0;

    // 1: "Inactif".
    form->addWidget(addBox(Flag::Inactif, QStringLiteral("inactif"), m_model->fieldLabel(AnimalModel::kInactifField)),
                    row++, 0, 1, 2);

    // 2: "Nom animal", "Race".
    QLineEdit *nom = addEdit(Field::NomAnimal, QStringLiteral("nomAnimal"));
    form->addWidget(fieldBox(Field::NomAnimal, nom), row, 0);
    // "Race" is a SuggestionField rather than a QLineEdit, so it is kept out of m_edits and
    // handled on its own in showField, showMessages and the focus request; its inner line edit is
    // still registered in m_fieldOf so the event filter reports its focus.
    m_race = new SuggestionField;
    m_race->setObjectName(QStringLiteral("race"));
    m_race->lineEdit()->setObjectName(QStringLiteral("raceEdit"));
    m_race->lineEdit()->setPlaceholderText(QStringLiteral("Race"));
    m_race->lineEdit()->setAccessibleName(QStringLiteral("Race"));
    m_race->lineEdit()->installEventFilter(this);
    m_fieldOf.insert(m_race->lineEdit(), Field::Race);
    // The search runs on each typed text: the model filters the breeds (folded match, at most 200)
    // and ClientPart turns them into items.
    m_race->setSearch([this](const QString &text) {
        return ClientPart::breedItems(AnimalModel::getFilteredListRaceInfo(m_model->races(), text));
    });
    m_race->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
        QFont bold = tile->font();
        bold.setBold(true);
        tile->addTitle(item.label.isEmpty() ? item.text : item.label)->setFont(bold);
    });
    m_race->setPickHandler([this](const SuggestionItem &item) { m_model->onRacePicked(item.data.value<RaceInfo>()); });
    // The conversion turns the field's text into its value: only an exact folded match with a
    // breed gives an item, carrying the RaceInfo in its data; any other text gives no value, which
    // the change handler passes on to the model as nullopt.
    m_race->setConversion([this](const QString &text) -> SuggestionValue {
        const std::optional<RaceInfo> race = m_model->raceValue(text);
        if (!race)
            return std::nullopt;
        return SuggestionItem{shownText(race->nomRaceFr), QVariant::fromValue(*race)};
    });
    m_race->setChangeHandler([this](const SuggestionValue &value) {
        // The model's own writes into the field are no report of the user's.
        if (m_showingRace)
            return;
        m_model->onRaceChanged(value ? std::optional<RaceInfo>(value->data.value<RaceInfo>()) : std::nullopt);
    });
    m_race->setSubmitHandler([this](const QString &) { m_model->onRaceSubmitted(); });
    // The field's error is the "Race" entry of a fresh validation of the whole form, and empty
    // when that entry is absent.
    m_race->setValidator([this](const SuggestionValue &) { return m_model->validate().value(Field::Race); });
    connect(m_race->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model->editText(Field::Race, text); });
    {
        auto *box = new QWidget;
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(0);
        boxColumn->addWidget(new QLabel(QStringLiteral("Race")));
        boxColumn->addWidget(m_race);
        form->addWidget(box, row, 1);
    }
    ++row;

    // 3 and 4: the extras and their totals.
    QLineEdit *tarif = addEdit(Field::TarifExtra, QStringLiteral("tarifExtra"));
    QLineEdit *totalPrix = addEdit(Field::TotalPrix, QStringLiteral("totalPrix"));
    form->addWidget(fieldBox(Field::TarifExtra, tarif), row, 0);
    form->addWidget(fieldBox(Field::TotalPrix, totalPrix), row++, 1);
    QLineEdit *minutes = addEdit(Field::MinutesExtra, QStringLiteral("minutesExtra"));
    QLineEdit *totalDuree = addEdit(Field::TotalDuree, QStringLiteral("totalDuree"));
    form->addWidget(fieldBox(Field::MinutesExtra, minutes), row, 0);
    form->addWidget(fieldBox(Field::TotalDuree, totalDuree), row++, 1);
    // The totals are computed by the model from the extras and the breed, so they are disabled to
    // keep the user from typing in them; italics mark them as derived.
    for (QLineEdit *total : {totalPrix, totalDuree}) {
        total->setEnabled(false);
        QFont italic = total->font();
        italic.setItalic(true);
        total->setFont(italic);
    }

    // 5: "anniversaire" with "Effacer", "Toil. préf." with its menu.
    QLineEdit *anniversaire = addEdit(Field::Anniversaire, QStringLiteral("anniversaire"));
    // Read-only because the birthday is only set through the date picker, which a tap on the field
    // opens via the event filter.
    anniversaire->setReadOnly(true);
    auto *effacer = new QPushButton(QStringLiteral("Effacer"));
    effacer->setObjectName(QStringLiteral("effacerButton"));
    connect(effacer, &QPushButton::clicked, this, [this] {
        m_model->onEffacerAnniversaire();
        // The tap reaches the field as well, which finds the clear flag set.
        tapAnniversaire();
    });
    form->addWidget(fieldBox(Field::Anniversaire, anniversaire, effacer), row, 0);
    QLineEdit *toilPref = addEdit(Field::ToilPref, QStringLiteral("toiletteurPref"));
    auto *toilPrefMenu = new QToolButton;
    toilPrefMenu->setObjectName(QStringLiteral("toilPrefMenuButton"));
    toilPrefMenu->setToolTip(s(kToilPrefMenuTooltip));
    toilPrefMenu->setIcon(appIcon(QStringLiteral("chevron-down"), kPurple));
    toilPrefMenu->setPopupMode(QToolButton::InstantPopup);
    auto *groomers = new QMenu(toilPrefMenu);
    groomers->setObjectName(QStringLiteral("toilPrefMenu"));
    toilPrefMenu->setMenu(groomers);
    // The menu is emptied and rebuilt each time it opens, from the model's groomer names, so
    // entries never pile up across openings.
    connect(groomers, &QMenu::aboutToShow, this, [this, groomers] {
        groomers->clear();
        for (const QString &name : m_model->groomerNames())
            groomers->addAction(menuText(name), this, [this, name] { m_model->onSelectToiletteur(name); });
    });
    form->addWidget(fieldBox(Field::ToilPref, toilPref, toilPrefMenu), row++, 1);

    // 6: "Note animal".
    m_note = new QPlainTextEdit;
    m_note->setObjectName(QStringLiteral("noteAnimal"));
    m_note->setPlaceholderText(QStringLiteral("Note animal"));
    m_note->setAccessibleName(QStringLiteral("Note animal"));
    m_note->setMaximumHeight(90);
    // textChanged also fires for the model's own setPlainText in showField, so the edit is
    // reported only when the text differs from the model's, which stops the write from echoing
    // back as a user edit.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_note->toPlainText();
        if (text != m_model->text(Field::NoteAnimal))
            m_model->editText(Field::NoteAnimal, text);
    });
    {
        auto *box = new QWidget;
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(0);
        boxColumn->addWidget(new QLabel(QStringLiteral("Note animal")));
        boxColumn->addWidget(m_note);
        form->addWidget(box, row++, 0, 1, 2);
    }

    // 7: the reminder band with "Rappel autorisé".
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("reminderBand"));
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, kBandColour);
    bandPalette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(bandPalette);
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(0, 2, 4, 2);
    auto *bandText = new QLabel(s(kReminderBand));
    bandText->setObjectName(QStringLiteral("reminderBandText"));
    bandRow->addWidget(bandText, 1);
    QCheckBox *autorise = addBox(Flag::RappelAutorise, QStringLiteral("rappelAutorise"),
                                 m_model->fieldLabel(AnimalModel::kRappelAutoriseField));
    autorise->setPalette(bandPalette);
    bandRow->addWidget(autorise);
    form->addWidget(band, row++, 0, 1, 2);

    // 8 and 9: "Rappel à envoyer", "Date de rappel".
    form->addWidget(addBox(Flag::RappelAEnvoyer, QStringLiteral("rappelAEnvoyer"),
                                  m_model->fieldLabel(AnimalModel::kRappelAEnvoyerField)), row++, 0,
                    1, 2);
    QLineEdit *dateRappel = addEdit(Field::DateRappel, QStringLiteral("dateRappel"));
    // Read-only like "anniversaire": the reminder date comes from the picker, which the model lets
    // open only while both reminder boxes are ticked.
    dateRappel->setReadOnly(true);
    m_dateRappelIcon = new QToolButton;
    m_dateRappelIcon->setObjectName(QStringLiteral("dateRappelIcon"));
    m_dateRappelIcon->setAutoRaise(true);
    connect(m_dateRappelIcon, &QToolButton::clicked, this, &AnimalPage::tapDateRappel);
    form->addWidget(fieldBox(Field::DateRappel, dateRappel, m_dateRappelIcon), row++, 0);
    form->setRowStretch(row, 1);

    scroll->setWidget(formWidget);
    column->addWidget(scroll, 1);
    m_overlay = new LoadingOverlay(scroll);
    m_load->setForm(scroll);

    // The save road: its overlay is the model's, its alerts, questions and close the page's.
    m_saveView = std::make_unique<PageSaveView>(
        this, [this](bool saving) { m_model->setSaving(saving); }, [this] { m_title->setText(m_model->title()); });
    m_model->road()->setView(m_saveView.get());
    m_model->road()->setNotSavedText(m_load->notSavedText());
    // The guard reads the model's modified state when the page is left, and saves through
    // saveAnimal when asked to.
    m_guard->readModifiedFrom([this] { return m_model->isModified(); });

    // The model's writes and requests.
    connect(m_model, &AnimalModel::fieldChanged, this, &AnimalPage::showField);
    connect(m_model, &AnimalModel::flagsChanged, this, &AnimalPage::showFlags);
    connect(m_model, &AnimalModel::loadingChanged, m_overlay, &LoadingOverlay::setActive);
    connect(m_model, &AnimalModel::validationShown, this, &AnimalPage::showMessages);
    // A message goes once its field is corrected.
    connect(m_model, &AnimalModel::fieldChanged, this, [this] {
        reviseFieldMessages(m_messages, [this] { return m_model->validate(); });
        if (!m_race->errorText().isEmpty() && !m_model->validate().contains(Field::Race))
            m_race->clearError();
    });
    connect(m_model, &AnimalModel::filled, this, [] { QGuiApplication::inputMethod()->hide(); });
    connect(m_model, &AnimalModel::alertRequested, this,
            [this](const QString &title, const QString &message, const QString &button) {
                showSimpleAlert(this, title, message, button);
            });
    // The focus goes back once the alert that asked for it has closed.
    connect(m_model, &AnimalModel::focusRequested, this, [this](Field field) {
        focusAfterDialogs(field == Field::Race ? m_race->lineEdit() : m_edits.value(field));
    });

    // initState runs only after every connection above, so anything it signals during start-up
    // reaches the widgets; the loop then writes each field's present text and showFlags sets the
    // boxes, whatever initState signalled.
    m_model->initState();
    m_title->setText(m_model->title());
    for (int i = 0; i < AnimalModel::kFieldCount; ++i)
        showField(Field(i), m_model->text(Field(i)));
    showFlags();
}

AnimalPage::~AnimalPage()
{
    // The road is the model's, which goes after the page's members.
    m_model->road()->setView(nullptr);
}

// Creates a line edit for one text field and registers it in both maps: field to edit for
// showField, and edit to field for the event filter. It also creates the field's message label,
// which fieldBox later places under the edit.
QLineEdit *AnimalPage::addEdit(Field field, const QString &objectName)
{
    // The model's label, which the conflict question names too.
    const QString label = m_model->fieldLabel(int(field));
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    edit->installEventFilter(this);
    m_edits.insert(field, edit);
    m_fieldOf.insert(edit, field);
    // textEdited fires only on user typing, not on setText, so the model's writes shown through
    // showField are never reported back as edits.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_model->editText(field, text); });
    addMessage(field, objectName);
    return edit;
}

QLabel *AnimalPage::addMessage(Field field, const QString &objectName)
{
    QLabel *message = FieldBox::makeMessage(objectName, FieldBox::Look::Plain);
    m_messages.insert(field, message);
    return message;
}

QWidget *AnimalPage::fieldBox(Field field, QWidget *editor, QWidget *beside)
{
    // The box's caption is the editor's accessible name, which addEdit set to the model's label
    // for the field.
    FieldBox *box = FieldBox::plain(editor->accessibleName(), editor, m_messages.value(field));
    if (beside)
        box->addAfter(beside);
    return box;
}

QCheckBox *AnimalPage::addBox(Flag flag, const QString &objectName, const QString &label)
{
    auto *box = new QCheckBox(label);
    box->setObjectName(objectName);
    m_boxes.insert(flag, box);
    // clicked fires only on a user click, not on setChecked in showFlags, so the model's own flag
    // changes do not loop back into setFlag.
    connect(box, &QCheckBox::clicked, this, [this, flag](bool checked) { m_model->setFlag(flag, checked); });
    return box;
}

// Translates events on the registered fields into model calls: focus in and out become setFocused,
// and a release of the mouse button on the birthday or reminder field opens its picker. The event
// is always passed on to Page::eventFilter, so the field still gets it.
bool AnimalPage::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_fieldOf.constFind(watched);
    if (found != m_fieldOf.constEnd()) {
        if (event->type() == QEvent::FocusIn)
            m_model->setFocused(*found, true);
        else if (event->type() == QEvent::FocusOut && focusLeavesField(static_cast<QFocusEvent *>(event)))
            m_model->setFocused(*found, false);
        else if (event->type() == QEvent::MouseButtonRelease && static_cast<QWidget *>(watched)->isEnabled()) {
            // A disabled field (the load failed) opens no picker.
            if (*found == Field::Anniversaire)
                tapAnniversaire();
            else if (*found == Field::DateRappel)
                tapDateRappel();
        }
    }
    return Page::eventFilter(watched, event);
}

void AnimalPage::showField(Field field, const QString &text)
{
    // Writing the suggestion field's text triggers its change handler; m_showingRace is raised
    // around the write so the handler ignores the model's own text and does not run onRaceChanged
    // for it.
    if (field == Field::Race) {
        if (m_race->text() != text) {
            m_showingRace = true;
            m_race->setText(text);
            m_showingRace = false;
        }
        return;
    }
    if (field == Field::NoteAnimal) {
        if (m_note->toPlainText() != text)
            m_note->setPlainText(text);
        return;
    }
    // Fields without a registered line edit get a null pointer from value() and are skipped.
    QLineEdit *edit = m_edits.value(field);
    if (edit && edit->text() != text)
        edit->setText(text);
}

void AnimalPage::showFlags()
{
    // Each box is set from the model, including those the user just clicked, so the model's flag
    // rules decide what is shown.
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it)
        it.value()->setChecked(m_model->flag(it.key()));
    // "Date de rappel" in black with a purple icon while a reminder is due, grey otherwise.
    const bool active = m_model->isDateRappelActive();
    QLineEdit *dateRappel = m_edits.value(Field::DateRappel);
    QPalette palette = dateRappel->palette();
    palette.setColor(QPalette::Text, active ? QColor(Qt::black) : QColor(Qt::gray));
    dateRappel->setPalette(palette);
    m_dateRappelIcon->setIcon(appIcon(QStringLiteral("calendar"), active ? kPurple : QColor(Qt::gray)));
}

// Every message label is set, and hidden when its text is empty, so messages from an earlier
// validation disappear. "Race" has no label here: its error is shown or cleared by the suggestion
// field itself, whose validator asks the model again.
void AnimalPage::showMessages(const AnimalModel::Messages &messages)
{
    for (auto it = m_messages.constBegin(); it != m_messages.constEnd(); ++it) {
        const QString text = messages.value(it.key());
        it.value()->setText(text);
        it.value()->setVisible(!text.isEmpty());
    }
    if (messages.contains(Field::Race))
        m_race->validate();
    else
        m_race->clearError();
}

void AnimalPage::tapAnniversaire()
{
    openPicker(m_model->anniversaireTapped(), &AnimalModel::onAnniversaireChosen);
}

void AnimalPage::tapDateRappel()
{
    openPicker(m_model->dateRappelTapped(), &AnimalModel::onDateRappelChosen);
}

// No start date means the model refuses the picker, for example a tap that follows "Effacer", or a
// reminder date with a box unticked. The QPointer becomes null if the model is destroyed before a
// date is chosen, and then the choice calls nothing.
void AnimalPage::openPicker(const std::optional<QDate> &start, void (AnimalModel::*chosen)(const QDate &))
{
    if (!start)
        return;
    QPointer<AnimalModel> model(m_model);
    showDatePicker(this, *start, AnimalModel::firstPickerDate(), AnimalModel::lastPickerDate(),
                   [model, chosen](const QDate &date) {
                       if (model)
                           (model->*chosen)(date);
                   });
}

void AnimalPage::onLeavePage()
{
    m_guard->onLeavePage();
}

void AnimalPage::saveAnimal()
{
    m_model->saveAnimal();
}
