/*
 * Builds the widgets of the client editor over a ClientModel: an "Infos" tab holding the form, and
 * "Animaux" and "RDV" tabs holding tiles. The user's edits, ticks and taps go to the model through
 * editText, setFlag and the action slots. The model's signals come back through showField,
 * showFlags, showMessages and showLists, which rewrite only what differs from the screen. Saves go
 * through the model's road, whose view is a PageSaveView the page owns and detaches in its
 * destructor. The constructor makes every connection before initState, then shows every field and
 * asks for both lists.
 */
#include "clients/clientPage.h"

#include "app/editorLoadView.h"
#include "app/pageSaveView.h"
#include "app/unsavedChangesGuard.h"
#include "appointments/caseHorairePage.h"
#include "clients/animalPage.h"
#include "messaging/smsRules.h"
#include "messaging/statusLabels.h"
#include "messaging/smsSending.h"
#include "service/serviceClient.h"
#include "utils/hexColor.h"
#include "utils/utils.h"
#include "widgets/appIcons.h"
#include "widgets/datePicker.h"
#include "widgets/dialogs.h"
#include "widgets/notificationBar.h"
#include "messaging/receiptSending.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"
#include "widgets/fieldMessages.h"
#include "widgets/listDialog.h"
#include "widgets/loadingOverlay.h"
#include "widgets/placesSearch.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The purple of the bands, the icons, the animal avatars and the fallback badge colour.
const QColor kPurple = QColor::fromRgba(0xFF800080);
// The accent is used only for the background of the floating "+".
const QColor kAccent = QColor::fromRgba(0xFF39C9BB);

using FixedTexts::s;

// The badge colour of an appointment tile, taken from the record's couleur text; showAppointments
// is its only caller.
QColor appointmentColour(const CaseHoraire &record)
{
    // A colour text that cannot be read draws the badge in the screen's purple.
    try {
        return HexColor(shownText(record.couleur));
    } catch (const ConversionError &) {
        return kPurple;
    }
}

} // namespace

// The model and the guard are both children of the page. The guard's save callback runs the same
// saveClient as the app bar's save button.
ClientPage::ClientPage(const QString &idClient, const QString &licenseKey, const std::optional<QString> &typeCompte,
                       const QStringList &groomerIds, const QStringList &groomerNames,
                       const ParamAppInfo &parameters, QWidget *parent)
    : Page(parent)
    , m_model(new ClientModel(idClient, licenseKey, typeCompte, groomerIds, groomerNames, parameters, this))
    , m_guard(new UnsavedChangesGuard(this, EditorKind::Client, [this] { saveClient(); }))
{
    setObjectName(QStringLiteral("clientPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar: back arrow, title, the two save buttons.
    auto *appBar = new EditorAppBar(QString(), EditorAppBar::Look::Palette);
    // The back arrow does not close the page itself: it goes through the guard's onLeavePage.
    connect(appBar, &EditorAppBar::backRequested, this, [this] { onLeavePage(); });
    connect(appBar, &EditorAppBar::saveRequested, this, [this] { saveClient(); });
    // The title label is kept so that the constructor and the save view's callback can rewrite it
    // from the model's title().
    m_title = appBar->titleLabel();
    column->addWidget(appBar);
    // The retry action of the load view calls fillInfoClient again ("RECHARGER"). Its banner sits
    // between the app bar and the tabs.
    m_load = new EditorLoadView(this, *m_model, QString::fromUtf8(ClientModel::kLoadFailedText),
                                [this] { m_model->fillInfoClient(); });
    column->addWidget(m_load->banner());

    // The tab indexes are 0 "Infos", 1 "Animaux" and 2 "RDV". The tabBarClicked handler and
    // setTabIndex rely on this order.
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    column->addWidget(m_tabs, 1);

    // ---- "Infos" ----
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *formWidget = new QWidget;
    formWidget->setObjectName(QStringLiteral("form"));
    auto *form = new QGridLayout(formWidget);
    // Each section below puts its widgets on `row` and then moves it on, so the sections stack in
    // the order they are added.
    int row = 0;
    // A message under one field of a row makes the row taller: each box stays
    // at the top of its cell, its field right under its label.
    const Qt::Alignment top = Qt::AlignTop;

    // 1: the two boxes.
    form->addWidget(addBox(Flag::Inactif, QStringLiteral("inactif"), m_model->fieldLabel(ClientModel::kInactifField)),
                    row, 0);
    // The row++ here ends row 0: "prénom" and "nom" go on row 1.
    form->addWidget(
        addBox(Flag::BloquerWeb, QStringLiteral("bloquerWeb"), m_model->fieldLabel(ClientModel::kBloquerWebField)),
        row++, 1);

    // 2: "prénom", "nom".
    for (const auto &[field, name, label, column] :
         {std::tuple(Field::Prenom, "prenom", "prénom", 0), std::tuple(Field::Nom, "nom", "nom", 1)}) {
        // The label goes through s(), while the Latin-1 name only serves as the object name.
        QLineEdit *edit = addEdit(field, QString::fromLatin1(name), s(label));
        form->addWidget(fieldBox(field, s(label), edit), row, column, top);
    }
    ++row;

    // 3: "fixe", "cellulaire", each with the swap button before it.
    for (const auto &[field, name, column] :
         {std::tuple(Field::Fixe, "fixe", 0), std::tuple(Field::Cellulaire, "cellulaire", 1)}) {
        // The field's name doubles as its label. The dialable hint limits the on-screen keyboard
        // to phone characters.
        QLineEdit *edit = addEdit(field, QString::fromLatin1(name), QString::fromLatin1(name));
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        auto *swap = new QToolButton;
        swap->setObjectName(QString::fromLatin1(name) + QStringLiteral("Swap"));
        swap->setToolTip(s(kSwapPhonesTooltip));
        swap->setIcon(appIcon(QStringLiteral("phone"), kPurple));
        swap->setAutoRaise(true);
        // Both swap buttons reach the same swapPhones, so either one exchanges the two numbers.
        connect(swap, &QToolButton::clicked, m_model, &ClientModel::swapPhones);
        form->addWidget(fieldBox(field, QString::fromLatin1(name), edit, swap), row, column, top);
    }
    ++row;

    // 4: "courriel", "anniversaire" with "Effacer".
    QLineEdit *courriel = addEdit(Field::Courriel, QStringLiteral("courriel"), QStringLiteral("courriel"));
    // The e-mail hint limits the on-screen keyboard to e-mail characters.
    courriel->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    form->addWidget(fieldBox(Field::Courriel, QStringLiteral("courriel"), courriel), row, 0, top);
    QLineEdit *anniversaire = addEdit(Field::Anniversaire, QStringLiteral("anniversaire"), QStringLiteral("anniversaire"));
    // The date is never typed: eventFilter turns a release on this field into tapAnniversaire, and
    // only the picker and "Effacer" change its text.
    anniversaire->setReadOnly(true);
    auto *effacer = new QPushButton(QStringLiteral("Effacer"));
    effacer->setObjectName(QStringLiteral("effacerButton"));
    // Clearing comes first: the model records the clear, so the tapAnniversaire that follows gets
    // no date back and opens no picker. In the reverse order the picker would open at the old
    // date.
    connect(effacer, &QPushButton::clicked, this, [this] {
        m_model->onEffacerAnniversaire();
        // The tap reaches the field as well, which finds the clear flag set.
        tapAnniversaire();
    });
    // Nothing goes before the field and "Effacer" goes after it. This box ends row 3 in column 1.
    form->addWidget(fieldBox(Field::Anniversaire, QStringLiteral("anniversaire"), anniversaire, nullptr, effacer), row++,
                    1, top);

    // 5: "adresse" with "Rechercher adresse".
    QPlainTextEdit *adresse = addText(Field::Adresse, QStringLiteral("adresse"), QStringLiteral("adresse"));
    // Opens the address search, seeded with the present address text (see
    // showAutocompleteAddress).
    auto *places = new QPushButton(s(kPlacesText));
    places->setObjectName(QStringLiteral("placesButton"));
    connect(places, &QPushButton::clicked, this, &ClientPage::showAutocompleteAddress);
    // The address spans both columns (row span 1, column span 2).
    form->addWidget(fieldBox(Field::Adresse, QStringLiteral("adresse"), adresse, nullptr, places), row++, 0, 1, 2);

    // 6: the notes between their bands.
    form->addWidget(band(QStringLiteral("notesBand"), s(kNotesBand)), row++, 0, 1, 2);
    // The four note labels come from the application's parameters, in the order Note1 to Note4.
    const std::array labels{parameters.labelNote1, parameters.labelNote2, parameters.labelNote3, parameters.labelNote4};
    for (int i = 0; i < 4; ++i) {
        // This relies on Note1 to Note4 being consecutive in the enum: i = 2 gives Note3.
        const Field field = Field(int(Field::Note1) + i);
        const QString label = shownText(labels[i]);
        QPlainTextEdit *note = addText(field, QStringLiteral("note%1").arg(i + 1), label);
        // addText gave every note its label as placeholder text; only the first note keeps it.
        if (i > 0)
            note->setPlaceholderText(QString());
        form->addWidget(fieldBox(field, label, note), row++, 0, 1, 2);
    }
    form->addWidget(band(QStringLiteral("closingBand"), QString()), row++, 0, 1, 2);
    // The empty stretching row under the closing band keeps the form packed at the top when the
    // scroll area is taller than the form.
    form->setRowStretch(row, 1);
    scroll->setWidget(formWidget);
    auto *infos = new QWidget;
    auto *infosColumn = new QVBoxLayout(infos);
    infosColumn->setContentsMargins(0, 0, 0, 0);
    infosColumn->addWidget(scroll);
    // The overlay covers the form while the model loads. It is driven by loadingChanged further
    // down.
    m_overlay = new LoadingOverlay(scroll);
    // The load view receives the form's scroll area as the part it acts on when the load fails.
    m_load->setForm(scroll);
    m_tabs->addTab(infos, QStringLiteral("Infos"));

    // The save road: its overlay is the model's, its alerts, questions and close the page's.
    m_saveView = std::make_unique<PageSaveView>(
        this, [this](bool saving) { m_model->setSaving(saving); },
        [this] {
            // After the road ends a save, the title and the result of leaving without saving are
            // read again, since a save can change both (see wasInserted).
            m_title->setText(m_model->title());
            m_guard->setDiscardResult(m_model->discardResult());
        });
    // The road keeps this raw pointer until the destructor sets it back to null.
    m_model->road()->setView(m_saveView.get());
    m_model->road()->setNotSavedText(m_load->notSavedText());
    // The guard asks the model whether the form is modified when it needs to know, instead of
    // keeping its own copy.
    m_guard->readModifiedFrom([this] { return m_model->isModified(); });

    // ---- "Animaux" and "RDV" ----
    m_tabs->addTab(listTab(QStringLiteral("animals"), &m_animalStack, &m_animalLayout, &m_animalOverlay),
                   QStringLiteral("Animaux"));
    m_tabs->addTab(
        listTab(QStringLiteral("appointments"), &m_appointmentStack, &m_appointmentLayout, &m_appointmentOverlay),
        QStringLiteral("RDV"));
    // A negative index is a click on the tab bar that hit no tab, and it is ignored. Index 2
    // ("RDV") hides the "+", which is shown again on the other two tabs.
    connect(m_tabs, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        m_model->setTabIndex(index);
        m_fab->setVisible(index != 2);
    });

    // The floating "+".
    m_fab = new QToolButton(this);
    m_fab->setObjectName(QStringLiteral("fab"));
    m_fab->setToolTip(s(kFabTooltip));
    m_fab->setText(QStringLiteral("+"));
    m_fab->setIcon(appIcon(QStringLiteral("plus"), Qt::white));
    m_fab->setIconSize(QSize(28, 28));
    // A fixed 56 by 56 size with the 28 px radius of the style sheet draws a circle.
    m_fab->setFixedSize(56, 56);
    m_fab->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 28px; border: none; }")
                             .arg(kAccent.name()));
    // The "+" goes to the model, which decides between saving a new client first and opening the
    // animal editor at once.
    connect(m_fab, &QToolButton::clicked, m_model, &ClientModel::onPressFab);

    // The model's writes and requests.
    connect(m_model, &ClientModel::fieldChanged, this, &ClientPage::showField);
    // The boxes are redrawn from the model's flags whenever they change.
    connect(m_model, &ClientModel::flagsChanged, this, &ClientPage::showFlags);
    connect(m_model, &ClientModel::loadingChanged, m_overlay, &LoadingOverlay::setActive);
    // The save's validation hands over the whole set of messages; showMessages writes or hides
    // each label.
    connect(m_model, &ClientModel::validationShown, this, &ClientPage::showMessages);
    // A message goes once its field is corrected.
    connect(m_model, &ClientModel::fieldChanged, this,
            [this] { reviseFieldMessages(m_messages, [this] { return m_model->validate(); }); });
    // Hides the on-screen keyboard once the load has filled the form.
    connect(m_model, &ClientModel::filled, this, [] { QGuiApplication::inputMethod()->hide(); });
    connect(m_model, &ClientModel::listsChanged, this, &ClientPage::showLists);
    connect(m_model, &ClientModel::toastRequested, this, [this](const QString &text) { textToast(this, text); });
    // A line over the bottom of the page while a receipt's e-mail waits for the server.
    connect(m_model, &ClientModel::receiptSendingChanged, this, [this](bool sending, const QString &to) {
        // An empty text is passed once the server has answered. m_receiptSendingBar holds the
        // present line, so a new call replaces it instead of adding a second one.
        NotificationBar::replaceLine(m_receiptSendingBar, this, sending ? kReceiptSendingText.arg(to) : QString(),
                                     QStringLiteral("receiptSendingBar"));
    });
    connect(m_model, &ClientModel::alertRequested, this,
            [this](const QString &title, const QString &message, const QString &button) {
                showSimpleAlert(this, title, message, button);
            });
    // The discard result is read again before the animal editor opens, because the "+" of a new
    // client has just saved it, and leaving afterwards must report that.
    connect(m_model, &ClientModel::openAnimalRequested, this, [this](const QString &idAnimal, const QString &id) {
        m_guard->setDiscardResult(m_model->discardResult());
        openAnimalPage(idAnimal, id);
    });
    connect(m_model, &ClientModel::cancelConfirmationRequested, this, &ClientPage::askCancellation);
    connect(m_model, &ClientModel::questionRequested, this,
            [this](const QString &title, const QString &question, const QString &confirm, std::function<void()> yes) {
                // The question has the fixed cancel text and the model's confirm text; `yes` runs
                // only on the confirmation.
                showConfirmDialog(this, title, question, kDialogBlue, kGroupCancelText, confirm, std::move(yes));
            });
    connect(m_model, &ClientModel::anotherTextQuestionRequested, this,
            [this](const QString &question, std::function<void()> send) {
                showConfirmDialog(this, QString::fromUtf8(kAnotherTextTitle), question, kDialogBlue, kGroupCancelText,
                                  QString::fromUtf8(kAnotherTextConfirm), std::move(send));
            });

    // initState runs only after every connection is made, so the signals it emits while loading
    // reach the page.
    m_model->initState();
    m_title->setText(m_model->title());
    // Every field is shown once from the model's text, including any the model set without a
    // signal.
    for (int i = 0; i < ClientModel::kFieldCount; ++i)
        showField(Field(i), m_model->text(Field(i)));
    showFlags();
    // The first display asks for both lists.
    m_model->redraw();
    // Puts the "+" in the bottom right corner before the first resizeEvent arrives.
    placeFab();
}

// m_saveView is destroyed with the page's members, but the model, a child QObject, is deleted
// later by QObject's destructor. The road must not keep a pointer to the destroyed view in
// between.
ClientPage::~ClientPage()
{
    // The road is the model's, which goes after the page's members.
    m_model->road()->setView(nullptr);
}

// Makes a one-line field and registers it in m_edits and m_messages. textEdited fires only on the
// user's typing, never on setText, so showField's writes are not sent back to the model.
QLineEdit *ClientPage::addEdit(Field field, const QString &objectName, const QString &label)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    // The filter serves only the anniversaire field (see eventFilter); the other fields pass
    // through it unchanged.
    edit->installEventFilter(this);
    m_edits.insert(field, edit);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_model->editText(field, text); });
    addMessage(field, objectName);
    return edit;
}

// Makes a multi-line field. textChanged also fires on setPlainText, so the handler sends the text
// only when it differs from the model's, which stops the model's own writes from echoing back.
// These fields get no message label, so fieldBox finds none for them.
QPlainTextEdit *ClientPage::addText(Field field, const QString &objectName, const QString &label)
{
    auto *edit = new QPlainTextEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    // The height is capped at 70 px, and Tab moves the focus to the next field instead of typing a
    // tab.
    edit->setMaximumHeight(70);
    edit->setTabChangesFocus(true);
    m_texts.insert(field, edit);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, field, edit] {
        const QString text = edit->toPlainText();
        if (text != m_model->text(field))
            m_model->editText(field, text);
    });
    return edit;
}

// The label is only registered here; fieldBox places it under its field.
QLabel *ClientPage::addMessage(Field field, const QString &objectName)
{
    QLabel *message = FieldBox::makeMessage(objectName, FieldBox::Look::Plain);
    m_messages.insert(field, message);
    return message;
}

// Wraps the field with its label and message. `before` receives the swap button and `after`
// receives "Effacer" or the address search.
QWidget *ClientPage::fieldBox(Field field, const QString &label, QWidget *editor, QWidget *before, QWidget *after)
{
    FieldBox *box = FieldBox::plain(label, editor, m_messages.value(field));
    if (before)
        box->addBefore(before);
    if (after)
        box->addAfter(after);
    return box;
}

// QCheckBox::clicked fires only on the user's click, not on setChecked, so showFlags does not loop
// back into setFlag.
QCheckBox *ClientPage::addBox(Flag flag, const QString &objectName, const QString &label)
{
    auto *box = new QCheckBox(label);
    box->setObjectName(objectName);
    m_boxes.insert(flag, box);
    connect(box, &QCheckBox::clicked, this, [this, flag](bool checked) { m_model->setFlag(flag, checked); });
    return box;
}

// Without autoFillBackground the purple Window colour of the palette would not be painted behind
// the label.
QWidget *ClientPage::band(const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setMinimumHeight(22);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kPurple);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// Builds a list tab as a two-page stack and returns its parts through the three out-parameters.
// Page 0 shows a centred busy indicator and page 1 shows the tiles in a layout that ends with a
// stretch; tiles are inserted before that stretch.
QWidget *ClientPage::listTab(const QString &name, QStackedWidget **stack, QVBoxLayout **layout,
                             LoadingOverlay **overlay)
{
    *stack = new QStackedWidget;
    (*stack)->setObjectName(name + QStringLiteral("Stack"));
    // 0: the progress indicator in the middle, before the first answer.
    auto *waiting = new QWidget;
    auto *waitingColumn = new QVBoxLayout(waiting);
    auto *busy = new BusyIndicator;
    busy->setObjectName(name + QStringLiteral("Busy"));
    waitingColumn->addWidget(busy, 0, Qt::AlignCenter);
    (*stack)->addWidget(waiting);
    // 1: the tiles.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    list->setObjectName(name + QStringLiteral("List"));
    *layout = new QVBoxLayout(list);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(0);
    (*layout)->addStretch(1);
    scroll->setWidget(list);
    (*stack)->addWidget(scroll);
    // A newer request: the indicator over the tiles, which take no tap meanwhile.
    *overlay = new LoadingOverlay(scroll, LoadingOverlay::Look::Clear);
    // The stack is the tab's widget; the overlay is a child of the scroll area, so it covers the
    // tiles only.
    return *stack;
}

// The event always goes on to the base filter, so the field still gets its release after the
// picker is asked for.
bool ClientPage::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled field (the load failed) opens no picker.
    QLineEdit *anniversaire = m_edits.value(Field::Anniversaire);
    // Only a release opens the picker, not a press, so a press that becomes a drag elsewhere opens
    // nothing.
    if (watched == anniversaire && event->type() == QEvent::MouseButtonRelease && anniversaire->isEnabled())
        tapAnniversaire();
    return Page::eventFilter(watched, event);
}

// The "+" is not in any layout, so every resize has to place it again.
void ClientPage::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    placeFab();
}

void ClientPage::placeFab()
{
    // A 16 px margin from the bottom right corner: on a 400 px wide page a 56 px button goes at x
    // = 328. raise() keeps it above the tabs created before it.
    m_fab->move(width() - m_fab->width() - 16, height() - m_fab->height() - 16);
    m_fab->raise();
}

// ---- Showing the model -----------------------------------------------------

void ClientPage::showField(Field field, const QString &text)
{
    // Multi-line fields are looked up first. Identical text is never rewritten, which leaves the
    // cursor where the user is typing.
    if (QPlainTextEdit *edit = m_texts.value(field)) {
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
        return;
    }
    QLineEdit *edit = m_edits.value(field);
    if (edit && edit->text() != text)
        edit->setText(text);
}

void ClientPage::showFlags()
{
    // setChecked does not emit clicked, so this redraw sends nothing back to the model.
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it)
        it.value()->setChecked(m_model->flag(it.key()));
}

void ClientPage::showMessages(const ClientModel::Messages &messages)
{
    // Every label is rewritten: a field absent from `messages` gets an empty text and is hidden.
    // If validate reports only "nom", the labels of "prénom", "fixe" and "cellulaire" disappear.
    for (auto it = m_messages.constBegin(); it != m_messages.constEnd(); ++it) {
        const QString text = messages.value(it.key());
        it.value()->setText(text);
        it.value()->setVisible(!text.isEmpty());
    }
}

void ClientPage::showLists()
{
    showAnimals();
    showAppointments();
}

// Three cases. With no list (before the first answer or after a failure), page 0 is shown and the
// built mark is cleared so the next answer rebuilds. With a list and a newer request out, the
// overlay covers the old tiles. With an unchanged list, nothing is rebuilt.
void ClientPage::showAnimals()
{
    const std::optional<QList<AnimalInfo>> &animals = m_model->animals();
    m_animalOverlay->setActive(animals && m_model->isAnimalsLoading());
    if (!animals) {
        m_animalStack->setCurrentIndex(0);
        m_animalsBuilt = false;
        return;
    }
    m_animalStack->setCurrentIndex(1);
    // A list equal to the one on screen keeps its tiles, so a redraw whose answer brings nothing
    // new leaves the screen as it is.
    if (m_animalsBuilt && m_animalsShown == animals)
        return;
    m_animalsBuilt = true;
    m_animalsShown = animals;
    // The old tiles are removed before the new ones go in at position 0.
    clearListRows(m_animalTiles);
    int position = 0;
    // Only shownRowCount(n) of the n animals get tiles; if that leaves some out, leftOutRow adds
    // one row for the remainder after the tiles.
    const qsizetype shownAnimals = shownRowCount(animals->size());
    for (const AnimalInfo &animal : animals->first(shownAnimals)) {
        auto *tile = new ListTile;
        tile->setObjectName(QStringLiteral("animalTile"));
        const QString name = shownText(animal.nomAnimal);
        // The avatar shows the name's first letter in upper case, and is empty for an empty name.
        tile->setLeading(new ListAvatar(kPurple, name.left(1).toUpper()));
        tile->addTitle(name);
        tile->addSubtitle(shownText(animal.nomRace));
        auto *reminder = new QToolButton;
        reminder->setObjectName(QStringLiteral("reminderButton"));
        reminder->setToolTip(s(kReminderTooltip));
        reminder->setIcon(appIcon(QStringLiteral("clock"), kPurple));
        reminder->setAutoRaise(true);
        // The animal is captured by value because the button outlives this loop iteration. The
        // model is the connection's context, so the connection ends with the model.
        connect(reminder, &QToolButton::clicked, m_model, [this, animal] { m_model->sendReminder(animal); });
        tile->setTrailing(reminder);
        connect(tile, &ListTile::tapped, this, [this, animal] {
            openAnimalPage(shownText(animal.idAnimal), shownText(animal.idClient));
        });
        // Inserting at `position` keeps the tiles in list order and the stretch last.
        m_animalLayout->insertWidget(position++, tile);
        m_animalTiles.append(tile);
    }
    if (QWidget *rest = leftOutRow(animals->size() - shownAnimals)) {
        m_animalLayout->insertWidget(position, rest);
        rest->show();
        m_animalTiles.append(rest);
    }
}

void ClientPage::showAppointments()
{
    const std::optional<QList<CaseHoraire>> &appointments = m_model->appointments();
    // Same three cases as showAnimals, for the appointments.
    m_appointmentOverlay->setActive(appointments && m_model->isAppointmentsLoading());
    if (!appointments) {
        m_appointmentStack->setCurrentIndex(0);
        m_appointmentsBuilt = false;
        return;
    }
    m_appointmentStack->setCurrentIndex(1);
    if (m_appointmentsBuilt && m_appointmentsShown == appointments)
        return;
    m_appointmentsBuilt = true;
    m_appointmentsShown = appointments;
    clearListRows(m_appointmentTiles);
    int position = 0;
    const qsizetype shownAppointments = shownRowCount(appointments->size());
    for (const CaseHoraire &record : appointments->first(shownAppointments)) {
        auto *tile = new ListTile;
        tile->setObjectName(QStringLiteral("appointmentTile"));
        // The badge shows the first character of codeSoins, not upper-cased, on the appointment's
        // colour; it opens the leading menu.
        auto *badge = new ListAvatar(appointmentColour(record), shownText(record.codeSoins).left(1));
        badge->setObjectName(QStringLiteral("leadingMenuButton"));
        badge->setToolTip(s(kShowMenuToolTip));
        connect(badge, &QAbstractButton::clicked, this,
                [this, record, badge] { showAppointmentMenu(Menu::Leading, record, badge); });
        tile->setLeading(badge);
        // Two lines: the care's description, then the animal's name, a slash, and the groomer's
        // first name with the initial of the last name.
        tile->addTitle(shownText(record.descSoins) + QLatin1Char('\n') + shownText(record.nomAnimal)
                       + QStringLiteral(" / ") + shownText(record.prenomToiletteur) + QLatin1Char(' ')
                       + shownText(record.nomToiletteur).left(1));
        // The date and the start time, with the appointment's note on a second line.
        tile->addSubtitle(shownText(record.dateJour) + QLatin1Char(' ') + floatToTimeFormat(record.hreDebut)
                          + QLatin1Char('\n') + shownText(record.noteRDV));
        auto *trailing = new QWidget;
        auto *trailingRow = new QHBoxLayout(trailing);
        trailingRow->setContentsMargins(0, 0, 0, 0);
        auto *price = new QLabel(getMoneyFormat(record.prixFinal));
        price->setObjectName(QStringLiteral("price"));
        price->setTextFormat(Qt::PlainText);
        trailingRow->addWidget(price);
        QToolButton *more = makeMoreButton();
        more->setObjectName(QStringLiteral("trailingMenuButton"));
        connect(more, &QToolButton::clicked, this,
                [this, record, more] { showAppointmentMenu(Menu::Trailing, record, more); });
        trailingRow->addWidget(more);
        tile->setTrailing(trailing);
        // A tap elsewhere on the tile opens the appointment editor.
        connect(tile, &ListTile::tapped, this, [this, record] { openCaseHorairePage(record); });
        m_appointmentLayout->insertWidget(position++, tile);
        m_appointmentTiles.append(tile);
    }
    if (QWidget *rest = leftOutRow(appointments->size() - shownAppointments)) {
        m_appointmentLayout->insertWidget(position, rest);
        rest->show();
        m_appointmentTiles.append(rest);
    }
}

namespace {

// Only rows that are still alive and are ListTiles are returned, so the left-out row and deleted
// rows are skipped.
QList<ListTile *> tilesOf(const QList<QPointer<QWidget>> &rows)
{
    QList<ListTile *> tiles;
    for (const QPointer<QWidget> &row : rows) {
        if (auto *tile = qobject_cast<ListTile *>(row.data()))
            tiles.append(tile);
    }
    return tiles;
}

} // namespace

QList<ListTile *> ClientPage::animalTiles() const
{
    return tilesOf(m_animalTiles);
}

QList<ListTile *> ClientPage::appointmentTiles() const
{
    return tilesOf(m_appointmentTiles);
}

// Waiting means the stack is on the busy indicator page (0), i.e. no list is there yet.
bool ClientPage::isAnimalsWaiting() const
{
    return m_animalStack->currentIndex() == 0;
}

bool ClientPage::isAppointmentsWaiting() const
{
    return m_appointmentStack->currentIndex() == 0;
}

// Reloading means a list is shown and a newer request is out, under the overlay.
bool ClientPage::isAnimalsReloading() const
{
    return m_animalOverlay->isActive();
}

bool ClientPage::isAppointmentsReloading() const
{
    return m_appointmentOverlay->isActive();
}

// ---- Actions ---------------------------------------------------------------

void ClientPage::tapAnniversaire()
{
    // The model gives the date the picker opens at, or nothing right after "Effacer", in which
    // case no picker is shown.
    const std::optional<QDate> start = m_model->anniversaireTapped();
    if (!start)
        return;
    // The picker's callback holds a QPointer, so a date chosen after the model is gone is dropped.
    QPointer<ClientModel> model(m_model);
    // The picker is limited to the range from firstPickerDate (1900-01-01) to lastPickerDate
    // (3000-12-31).
    showDatePicker(this, *start, ClientModel::firstPickerDate(), ClientModel::lastPickerDate(),
                   [model](const QDate &date) {
                       if (model)
                           model->onAnniversaireChosen(date);
                   });
}

void ClientPage::showAutocompleteAddress()
{
    // All three callbacks check that the page still exists: the chosen place, a failure message,
    // and closing the keyboard.
    QPointer<ClientPage> self(this);
    ::showAutocompleteAddress(
        this, m_model->text(Field::Adresse),
        [self](const QString &description) {
            if (self)
                self->m_model->onAddressChosen(description);
        },
        [self](const QString &message) {
            if (self)
                self->onAutocompleteAddressError(message);
        },
        [self] {
            if (self)
                closeKeyboard(self);
        });
}

void ClientPage::onAutocompleteAddressError(const QString &message)
{
    // The address search failed: its message waits for "OK".
    showFailureAlert(this, message);
}

// Turns the model's items for that menu into list menu items, glyphs drawn in kListPrimary,
// disabled items kept as disabled. The chosen key goes back to runMenuItem if the model still
// exists.
void ClientPage::showAppointmentMenu(Menu menu, const CaseHoraire &record, QWidget *anchor)
{
    QList<ListMenuItem> items;
    for (const ClientModel::MenuItem &item : ClientModel::menuItems(menu, record))
        items.append({item.key, item.label, glyphIcon(item.glyph, kListPrimary), item.enabled});
    QPointer<ClientModel> model(m_model);
    popupListMenu(
        anchor, items,
        [model, menu, record](const QString &key) {
            if (model)
                model->runMenuItem(menu, key, record);
        },
        menu == Menu::Trailing);
}

// Asked by the model for "annuler". Only the appointment's id is captured, and "SUPPRIMER" sends
// the cancelled status through updateStatutCaseHoraire.
void ClientPage::askCancellation(const CaseHoraire &record)
{
    QPointer<ClientModel> model(m_model);
    const QString idCaseHoraire = shownText(record.idCaseHoraire);
    showConfirmDialog(this, QString::fromUtf8(kDeleteAppointmentTitle),
                      QString::fromUtf8(kDeleteAppointmentQuestion), kDialogBlue,
                      QStringLiteral("non"), QStringLiteral("SUPPRIMER"), [model, idCaseHoraire] {
                          if (model)
                              model->updateStatutCaseHoraire(idCaseHoraire, AppointmentStatus::cancelled);
                      });
}

// Without a navigator nothing opens. A saved result shows the "saved" toast and asks for both
// lists again; any other result does nothing.
void ClientPage::openAnimalPage(const QString &idAnimal, const QString &idClient)
{
    Navigator *nav = navigator();
    if (!nav)
        return;
    auto *page = new AnimalPage(idAnimal, idClient, m_model->licenseKey(), m_model->groomerNames());
    EditorReturn editorReturn;
    editorReturn.onResult = [this](const PageResult &result) {
        if (!editorResultIsSaved(result))
            return;
        textToast(this, s(kSaved));
        m_model->redraw();
    };
    // A save of unknown outcome asks the lists again, as a saved one would.
    editorReturn.onUnknown = [this](const QString &) { m_model->redraw(); };
    nav->pushEditor(page, this, std::move(editorReturn));
}

// The record's groomer id is passed twice; the other arguments come from the model. A result with
// saved fields, or an unknown outcome, asks for both lists again, with no toast.
void ClientPage::openCaseHorairePage(const CaseHoraire &record)
{
    Navigator *nav = navigator();
    if (!nav)
        return;
    const QString groomer = shownText(record.idToiletteur);
    auto *page = new CaseHorairePage(shownText(record.idCaseHoraire), {}, m_model->groomerNames(),
                                     m_model->groomerIds(), groomer, groomer, m_model->licenseKey(), QDateTime(),
                                     m_model->parameters(), QStringLiteral("0"), QString(), QString());
    EditorReturn editorReturn;
    editorReturn.onResult = [this](const PageResult &result) {
        if (editorResultSavedFields(result))
            m_model->redraw();
    };
    editorReturn.onUnknown = [this](const QString &) { m_model->redraw(); };
    nav->pushEditor(page, this, std::move(editorReturn));
}

// Leaving is the guard's decision.
void ClientPage::onLeavePage()
{
    m_guard->onLeavePage();
}

// The app bar's save and the guard's save both reach the model's saveClient through this.
void ClientPage::saveClient()
{
    m_model->saveClient();
}
