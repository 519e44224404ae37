/*
 * Lays out the expense editor's widgets over a DepenseModel and keeps the two in step. showForm
 * copies every model text into its widget, and user edits flow back through edit or the model's
 * button methods; m_showing stops the page's own writes from echoing back as edits. Loads go
 * through EditorLoadView and fillInfoDepense, and saves go through SaveRoad, fed by the app bar
 * and the unsaved-changes guard. An event filter opens the date picker on a tap and formats all
 * numbers when one loses focus. setLoading moves the model's overlay flag and the visible overlay
 * together, and the distance and date actions refuse while the flag is set.
 */
#include "expenses_exports/depensePage.h"

#include "app/calendarApp.h"
#include "app/editorLoadView.h"
#include "app/pageSaveView.h"
#include "app/saveRoad.h"
#include "app/unsavedChangesGuard.h"
#include "platform/clock.h"
#include "service/serviceClient.h"
#include "widgets/appIcons.h"
#include "widgets/datePicker.h"
#include "widgets/dialogs.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"
#include "widgets/loadingOverlay.h"
#include "widgets/placesSearch.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kIconGrey = QColor::fromRgba(0xFF616161);

// A button beside a field: an icon, its text as tooltip.
QToolButton *fieldButton(const QString &icon, const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, CalendarApp::kPrimaryColor));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    // The button shows only an icon, so its text lives in the tooltip and the accessible name.
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLineEdit *lineField(const QString &name, QWidget *parent, bool readOnly = false, bool italic = false)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    // Read-only for the date, which the picker fills, and for the two taxes, which the buttons
    // fill. Italic marks the reference and the taxes.
    field->setReadOnly(readOnly);
    QFont font = field->font();
    font.setItalic(italic);
    field->setFont(font);
    field->setMinimumHeight(36);
    return field;
}

QPlainTextEdit *textArea(const QString &name, QWidget *parent)
{
    auto *area = new QPlainTextEdit(parent);
    area->setObjectName(name);
    // Tab moves to the next field instead of entering a tab character into the description or an
    // address.
    area->setTabChangesFocus(true);
    area->setFixedHeight(64);
    return area;
}

// A field under its caption in the screen's purple, with its buttons on the
// right and, for the number fields, the validator's message under it.
QWidget *fieldBlock(const QString &caption, QWidget *input, const QList<QWidget *> &buttons, QLabel **error,
                    QWidget *parent)
{
    FieldBox::Options options;
    options.labelColour = CalendarApp::kPrimaryColor;
    options.lineSpacing = 4;
    // A message label exists only when the caller passes a place to receive it.
    options.withMessage = error != nullptr;
    auto *block = new FieldBox(caption, input, options, parent);
    for (QWidget *button : buttons)
        block->addAfter(button, Qt::AlignVCenter);
    if (error)
        *error = block->errorLabel();
    return block;
}

QHBoxLayout *pairRow(QWidget *left, QWidget *right)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // With equal stretch, the two blocks take half the row each.
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

void setTextIfChanged(QLineEdit *field, const QString &text)
{
    // Skipping an equal write keeps the cursor where the user is typing, since setText moves it to
    // the end.
    if (field->text() != text)
        field->setText(text);
}

void setTextIfChanged(QPlainTextEdit *area, const QString &text)
{
    // setPlainText emits textChanged, which the area bindings ignore only while m_showing is set.
    // An unchanged text is not rewritten at all, so the cursor stays where it is.
    if (area->toPlainText() != text)
        area->setPlainText(text);
}

} // namespace

DepensePage::DepensePage(const QString &idDepense, const QString &licenseKey, const ParamAppInfo &params,
                         QWidget *parent)
    : Page(parent)
    , m_model(idDepense, licenseKey, params, Clock::today())
{
    setObjectName(QStringLiteral("depensePage"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("DepensePage { background: white; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildAppBar(outer);
    // The load view shows the failure banner and calls fillInfoDepense again to retry.
    m_load = new EditorLoadView(this, m_model, QString::fromUtf8(DepenseTexts::kLoadFailed), [this] { fillInfoDepense(); });
    outer->addWidget(m_load->banner());
    buildForm(outer);
    m_load->setForm(m_formArea);
    // The overlay sits on the form area, not on the page.
    m_overlay = new LoadingOverlay(m_formArea);

    // The one road of the save: the "enreg." action, the save icon and the
    // guard's "ENREGISTRER".
    m_road = new SaveRoad(m_model, this);
    // The road turns the overlay on and off through setLoading, and redraws the fields through
    // showForm.
    m_saveView = std::make_unique<PageSaveView>(
        this, [this](bool saving) { setLoading(saving); }, [this] { showForm(); });
    m_road->setView(m_saveView.get());
    m_road->setNotSavedText(m_load->notSavedText());
    // After every save the fields are redrawn. The number messages are shown if validation refused
    // the form, and all are cleared if it passed.
    connect(m_road, &SaveRoad::saveEnded, this, [this] {
        showForm();
        showNumberErrors(m_model.validationFailed());
    });

    // Start-up: the categories, the back handler, then the expense or a new one.
    getData_fillListCatDepense();
    // The guard's save takes the same road as the app bar's save.
    m_guard = new UnsavedChangesGuard(this, EditorKind::Expense, [this] { saveDepense(); });
    m_guard->readModifiedFrom([this] { return m_model.isModified(); });
    // The overlay is hidden and a first redraw happens before any load starts, so a new expense
    // shows its defaults at once.
    setLoading(false);
    showForm();
    if (m_model.needsLoad())
        fillInfoDepense();
}

// The list must name every field the filter was installed on: the date and the five number fields.
DepensePage::~DepensePage()
{
    // The fields go before the page: their last focus change finds no page.
    for (QLineEdit *field : {m_date, m_montant, m_tps, m_montantTotal, m_tvq, m_distance})
        field->removeEventFilter(this);
}

void DepensePage::buildAppBar(QVBoxLayout *outer)
{
    auto *bar = new EditorAppBar(m_model.title(), EditorAppBar::Look::WideFlat, this);
    connect(bar, &EditorAppBar::backRequested, this, &DepensePage::onLeavePage);
    connect(bar, &EditorAppBar::saveRequested, this, &DepensePage::saveDepense);
    // Kept so that showForm can retitle the bar after a creation turns the form into an edit.
    m_title = bar->titleLabel();
    outer->addWidget(bar);
}

void DepensePage::buildForm(QVBoxLayout *outer)
{
    // The fields' labels are the model's, which the conflict question names too.
    const auto label = [this](DepenseModel::Field field) { return m_model.fieldLabel(field); };
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_formArea = scroll;

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("form"));
    form->setAttribute(Qt::WA_StyledBackground, true);
    form->setStyleSheet(QStringLiteral("QWidget#form { background: white; }"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(6);

    // Row 1: the date (a tap opens the picker) and the reference number.
    m_date = lineField(QStringLiteral("dateDepense"), form, true);
    // The date is never typed: the field is read-only, and eventFilter catches its mouse release
    // to open the picker.
    m_date->setCursor(Qt::PointingHandCursor);
    m_date->installEventFilter(this);
    m_refNum = lineField(QStringLiteral("refNum"), form, false, true);
    m_refNum->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    const QString refHint = QStringLiteral("Numéro de référence pour vos dossiers");
    m_refNum->setPlaceholderText(refHint);
    auto *refInfo = new QLabel(form);
    refInfo->setObjectName(QStringLiteral("refNumInfo"));
    refInfo->setPixmap(appIconPixmap(QStringLiteral("information-outline"), kIconGrey, 22, devicePixelRatioF()));
    refInfo->setToolTip(refHint);
    layout->addLayout(pairRow(fieldBlock(label(DepenseModel::DateDepense), m_date, {}, nullptr, form),
                              fieldBlock(label(DepenseModel::RefNum), m_refNum, {refInfo}, nullptr, form)));

    // Row 2: the description.
    m_description = textArea(QStringLiteral("descDepense"), form);
    layout->addWidget(fieldBlock(label(DepenseModel::DescDepense), m_description, {}, nullptr, form));

    // Rows 3 and 4: the amount and its TPS, the total and its TVQ.
    const QString taxesText = QStringLiteral("Calculer les taxes");
    m_montant = lineField(QStringLiteral("montant"), form);
    auto *addTaxes = fieldButton(QStringLiteral("calculator"), taxesText, QStringLiteral("addTaxes"), form);
    m_tps = lineField(QStringLiteral("tps"), form, true, true);
    auto *clearTps = fieldButton(QStringLiteral("close"), QStringLiteral("Effacer la TPS"), QStringLiteral("clearTps"), form);
    m_montantTotal = lineField(QStringLiteral("montantTotal"), form);
    auto *removeTaxes = fieldButton(QStringLiteral("calculator"), taxesText, QStringLiteral("removeTaxes"), form);
    m_tvq = lineField(QStringLiteral("tvq"), form, true, true);
    auto *clearTvq = fieldButton(QStringLiteral("close"), QStringLiteral("Effacer la TVQ"), QStringLiteral("clearTvq"), form);
    // fieldBlock fills these in the order Montant, TPS, total, TVQ, distance. That order must
    // match DepenseModel::kNumbers, because the messages are looked up by that index.
    QLabel *errors[5] = {};
    layout->addLayout(pairRow(fieldBlock(label(DepenseModel::Montant), m_montant, {addTaxes}, &errors[0], form),
                              fieldBlock(label(DepenseModel::Tps), m_tps, {clearTps}, &errors[1], form)));
    layout->addLayout(pairRow(fieldBlock(label(DepenseModel::MontantTotal), m_montantTotal, {removeTaxes}, &errors[2], form),
                              fieldBlock(label(DepenseModel::Tvq), m_tvq, {clearTvq}, &errors[3], form)));

    // Rows 5 and 6: the two addresses.
    m_pointDepart = textArea(QStringLiteral("pointDepart"), form);
    m_pointArrivee = textArea(QStringLiteral("pointArrivee"), form);
    const QString searchText = QString::fromUtf8(kPlacesSearchText);
    auto *searchDepart = fieldButton(QStringLiteral("map-marker"), searchText, QStringLiteral("searchDepart"), form);
    auto *searchArrivee = fieldButton(QStringLiteral("map-marker"), searchText, QStringLiteral("searchArrivee"), form);
    layout->addWidget(fieldBlock(label(DepenseModel::PointDepart), m_pointDepart, {searchDepart}, nullptr, form));
    layout->addWidget(fieldBlock(label(DepenseModel::PointArrivee), m_pointArrivee, {searchArrivee}, nullptr, form));
    connect(searchDepart, &QToolButton::clicked, this, [this] { showAutocompleteAddress(m_pointDepart); });
    connect(searchArrivee, &QToolButton::clicked, this, [this] { showAutocompleteAddress(m_pointArrivee); });

    // Row 7: the return home and the distance.
    m_retour = new QCheckBox(label(DepenseModel::RetourDomicile), form);
    m_retour->setObjectName(QStringLiteral("retourDomicile"));
    m_distance = lineField(QStringLiteral("distanceKm"), form);
    auto *distanceButton = fieldButton(QStringLiteral("car"), QStringLiteral("Calcul Kilométrage"),
                                       QStringLiteral("calculDistance"), form);
    auto *retourBlock = new QWidget(form);
    auto *retourLayout = new QVBoxLayout(retourBlock);
    retourLayout->setContentsMargins(0, 18, 0, 4);
    retourLayout->addWidget(m_retour);
    layout->addLayout(pairRow(retourBlock, fieldBlock(label(DepenseModel::DistanceKm), m_distance, {distanceButton}, &errors[4], form)));
    // The messages under the five number fields, in the order of the model's numbers.
    m_numberErrors = {errors[0], errors[1], errors[2], errors[3], errors[4]};
    layout->addStretch(1);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);

    // Signed decimal keyboards, and the formatting when one of them loses the focus.
    for (QLineEdit *number : {m_montant, m_tps, m_montantTotal, m_tvq, m_distance}) {
        // Only these five fields get the focus-out formatting. The reference number has the
        // numeric keyboard but is never formatted.
        number->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        number->installEventFilter(this);
    }

    // The user's edits go to the model and set the modified flag.
    const auto bindLine = [this](QLineEdit *field, DepenseModel::Field member) {
        // textEdited fires only for typing, never for showForm's setText, so these bindings need
        // no m_showing guard. The taxes and the date are not bound, since the user cannot type in
        // them.
        connect(field, &QLineEdit::textEdited, this, [this, member](const QString &text) {
            edit(member, text);
            // Each keystroke rechecks the messages already shown, so a message disappears as soon
            // as its field passes.
            reviseNumberErrors();
        });
    };
    bindLine(m_refNum, DepenseModel::RefNum);
    bindLine(m_montant, DepenseModel::Montant);
    bindLine(m_montantTotal, DepenseModel::MontantTotal);
    bindLine(m_distance, DepenseModel::DistanceKm);
    const auto bindArea = [this](QPlainTextEdit *area, DepenseModel::Field member) {
        connect(area, &QPlainTextEdit::textChanged, this, [this, area, member] {
            // textChanged also fires for setPlainText in showForm. Without this guard, a redraw
            // would count as the user's edit.
            if (m_showing)
                return;
            edit(member, area->toPlainText());
        });
    };
    bindArea(m_description, DepenseModel::DescDepense);
    bindArea(m_pointDepart, DepenseModel::PointDepart);
    bindArea(m_pointArrivee, DepenseModel::PointArrivee);
    connect(m_retour, &QCheckBox::toggled, this, [this](bool checked) {
        // setChecked in showForm emits toggled too, hence the m_showing test. A form whose load
        // failed takes no tick.
        if (m_showing || !takesInput())
            return;
        m_model.editRetourDomicile(checked);
    });

    // The computing buttons change fields without setting the modified flag.
    connect(addTaxes, &QToolButton::clicked, this, [this] {
        // Each button runs its model computation, then redraws every field to show what it wrote.
        m_model.addTaxes();
        showForm();
    });
    connect(removeTaxes, &QToolButton::clicked, this, [this] {
        m_model.removeTaxes();
        showForm();
    });
    connect(clearTps, &QToolButton::clicked, this, [this] {
        m_model.clearTps();
        showForm();
    });
    connect(clearTvq, &QToolButton::clicked, this, [this] {
        m_model.clearTvq();
        showForm();
    });
    connect(distanceButton, &QToolButton::clicked, this, &DepensePage::calculateDistanceKm);
}

bool DepensePage::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes every release on the date field, whether or not the picker opens.
    if (watched == m_date && event->type() == QEvent::MouseButtonRelease) {
        // A disabled field still shows its events to this filter: the picker
        // opens only on a form that takes input.
        if (takesInput() && !m_model.overlayShown())
            openDatePicker();
        return true;
    }
    // Leaving any one of the five number fields formats all five. The event is still handed to
    // Page::eventFilter.
    if (event->type() == QEvent::FocusOut
        && (watched == m_montant || watched == m_tps || watched == m_montantTotal || watched == m_tvq
            || watched == m_distance))
        onFocusChange(false);
    return Page::eventFilter(watched, event);
}

void DepensePage::onFocusChange(bool hasFocus)
{
    // Only the loss of focus has work to do.
    if (hasFocus)
        return;
    m_model.formatNumbers();
    showForm();
}

void DepensePage::showForm()
{
    // Set for the whole copy so the bindings ignore the widgets' change signals. It is cleared
    // before the message check, which writes only labels.
    m_showing = true;
    using F = DepenseModel::Field;
    setTextIfChanged(m_date, m_model.text(F::DateDepense));
    setTextIfChanged(m_refNum, m_model.text(F::RefNum));
    setTextIfChanged(m_description, m_model.text(F::DescDepense));
    setTextIfChanged(m_montant, m_model.text(F::Montant));
    setTextIfChanged(m_tps, m_model.text(F::Tps));
    setTextIfChanged(m_montantTotal, m_model.text(F::MontantTotal));
    setTextIfChanged(m_tvq, m_model.text(F::Tvq));
    setTextIfChanged(m_pointDepart, m_model.text(F::PointDepart));
    setTextIfChanged(m_pointArrivee, m_model.text(F::PointArrivee));
    setTextIfChanged(m_distance, m_model.text(F::DistanceKm));
    // setChecked emits toggled only when the state changes, and the handler ignores it while
    // m_showing is set.
    m_retour->setChecked(m_model.retourDomicile());
    // The title follows the model, which changes it when a creation's id arrives.
    m_title->setText(m_model.title());
    m_showing = false;
    reviseNumberErrors();
}

void DepensePage::showNumberErrors(bool shown)
{
    // When shown is false every label is emptied and hidden, which also stops reviseNumberErrors
    // from updating them until the next refused save.
    for (qsizetype i = 0; i < m_numberErrors.size(); ++i) {
        const QString message = shown ? m_model.numberMessage(DepenseModel::kNumbers[i]) : QString();
        m_numberErrors[i]->setText(message);
        m_numberErrors[i]->setVisible(!message.isEmpty());
    }
}

void DepensePage::reviseNumberErrors()
{
    // A message goes as soon as its field passes; none comes before a save.
    for (qsizetype i = 0; i < m_numberErrors.size(); ++i) {
        QLabel *error = m_numberErrors[i];
        // An empty label has nothing to revise: messages are first written only by
        // showNumberErrors after a refused save.
        if (error->text().isEmpty())
            continue;
        const QString message = m_model.numberMessage(DepenseModel::kNumbers[i]);
        error->setText(message);
        error->setVisible(!message.isEmpty());
    }
}

void DepensePage::setLoading(bool loading)
{
    // eventFilter and calculateDistanceKm test the model's flag, so it must change together with
    // the visible overlay.
    m_model.setOverlayShown(loading);
    m_overlay->setActive(loading);
}

void DepensePage::edit(DepenseModel::Field field, const QString &text)
{
    // A form whose load failed drops typed text instead of storing it.
    if (takesInput())
        m_model.editText(field, text);
}

bool DepensePage::takesInput() const
{
    // Only the model's load-failed state blocks input.
    return !m_model.isLoadFailed();
}

void DepensePage::getData_fillListCatDepense()
{
    ServiceClient::instance().post(QString::fromLatin1(kGetCatDepenseScript), m_model.categoriesRequest(), this,
                                   [this](const ServiceAnswer &answer) {
                                       // Any status is accepted. An answer that gives no list
                                       // leaves the categories as they were.
                                       if (auto records = recordListAnswer<CatDepenseInfo>(answer, StatusCheck::Any))
                                           m_model.categories = std::move(*records);
                                   });
}

void DepensePage::fillInfoDepense()
{
    // Load bookkeeping starts before the post, and the part identifies this request when its
    // answer comes back.
    m_model.beginLoad();
    const FormLoad::Part part = m_model.beginLoadPart();
    ServiceClient::instance().post(
        QString::fromLatin1(kGetDepenseByIdScript), m_model.loadRequest(), this,
        [this, part, idDepense = m_model.idDepense()](const ServiceAnswer &answer) {
            // The answer must carry a record whose idDepense equals the id captured when the
            // request left.
            const auto record = FormLoad::loadedRecord<DepenseInfo>(answer, &DepenseInfo::idDepense, idDepense);
            // endLoadPart is told whether a record came back. A refused part or a missing record
            // stops here.
            if (!m_model.endLoadPart(part, record.has_value()) || !record)
                return; // the banner says so; the form stays empty and unsaved
            // The keyboard closes before the fields are overwritten.
            closeKeyboard(this);
            // applyLoad ends the loading state, so the overlay is synced from the model's flag
            // straight after.
            m_model.applyLoad(*record);
            m_overlay->setActive(m_model.overlayShown());
            showForm();
            // The road receives the loaded texts as the stored values of this record.
            m_road->recordLoaded(DepenseModel::recordValues(*record));
        });
}

void DepensePage::openDatePicker()
{
    if (!takesInput())
        return;
    const QDate today = Clock::today();
    // The picker's answer may come after the page is gone, and the guarded pointer then turns it
    // into nothing.
    QPointer<DepensePage> self(this);
    showDatePicker(this, m_model.datePickerStart(today), DepenseModel::datePickerFirst(),
                   DepenseModel::datePickerLast(), [self](const QDate &date) {
                       if (!self)
                           return;
                       // Checked again, since the load may have failed while the picker was open.
                       if (!self->takesInput())
                           return;
                       self->m_model.setPickedDate(date);
                       self->showForm();
                   });
}

void DepensePage::showAutocompleteAddress(QPlainTextEdit *field)
{
    if (!takesInput())
        return;
    // Any area other than the departure one is treated as the arrival.
    const DepenseModel::Field member = field == m_pointDepart ? DepenseModel::PointDepart : DepenseModel::PointArrivee;
    QPointer<DepensePage> self(this);
    ::showAutocompleteAddress(
        this, m_model.text(member),
        [self, member](const QString &description) {
            if (!self)
                return;
            // Goes through edit, so a chosen place counts as the user's edit and is dropped on a
            // form whose load failed.
            self->edit(member, description);
            self->showForm();
        },
        [self](const QString &message) {
            if (self)
                self->onAutocompleteAddressError(message);
        },
        [self] {
            // The third callback closes the keyboard, but only while the page still exists.
            if (self)
                closeKeyboard(self);
        });
}

void DepensePage::onAutocompleteAddressError(const QString &message)
{
    // The address search failed: its message waits for "OK".
    showFailureAlert(this, message);
}

void DepensePage::calculateDistanceKm()
{
    // A request or a save in progress shows the overlay, so a second press is refused until the
    // overlay hides.
    if (m_model.overlayShown() || !takesInput())
        return;
    if (!m_model.startDistance()) {
        // startDistance may have written "0.00" into the distance, and the redraw shows it.
        showForm();
        return;
    }
    calculDistance();
}

void DepensePage::calculDistance()
{
    // The overlay stays on from the request until its answer is applied, which blocks further
    // distance requests.
    setLoading(true);
    distanceMatrixRequest(m_model.text(DepenseModel::PointDepart), m_model.text(DepenseModel::PointArrivee), this,
                          [this](const DistanceMatrixOutcome &outcome) {
                              // Toasts show in the order the model returns them, before the
                              // redraw.
                              const QStringList toasts = m_model.applyDistance(outcome);
                              // "Adresse invalide" passes; a failure in our own words waits to be read.
                              for (const QString &toast : toasts)
                                  showOutcome(this, toast, toast != QString::fromUtf8(DepenseTexts::kInvalidAddress));
                              showForm();
                              // Turned off last, once the fields show the result.
                              setLoading(false);
                          });
}

void DepensePage::saveDepense()
{
    // The app bar's save and the guard's save both end here.
    m_road->save();
}

void DepensePage::onLeavePage()
{
    // The guard decides whether the unsaved-changes question comes before leaving.
    m_guard->onLeavePage();
}
