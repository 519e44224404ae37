/*
 * Builds the unavailability-slot editor over a CaseNaModel: a type menu, a start and an end field
 * opened through pickers, a note, a save road and an unsaved-changes guard. Opening runs two loads
 * in sequence, the type list first and then the stored slot only when applyTypes asks for it, and
 * loaded() is emitted when that chain ends, failed or not. Every user action goes to the model
 * first, then showModel repaints all the widgets from it, with m_showing keeping that repaint from
 * being read back as a note edit. Field messages first appear through showSaveChecks after a save;
 * reviseErrors later updates only messages already shown.
 */
#include "schedules/caseNaPage.h"

#include "app/editorLoadView.h"
#include "app/pageSaveView.h"
#include "app/saveRoad.h"
#include "app/unsavedChangesGuard.h"
#include "schedules/scheduleWidgets.h"
#include "service/serviceClient.h"
#include "widgets/dialogs.h"
#include "widgets/editorAppBar.h"
#include "widgets/loadingOverlay.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// The range the start picker offers; the end picker takes only a time.
const QDate kFirstPickerDate(1900, 1, 1);
const QDate kLastPickerDate(3000, 12, 31);
} // namespace

CaseNaPage::CaseNaPage(const QString &idCaseHoraire, const QString &idToiletteur, const QString &accountKey,
                       const QDateTime &start, QWidget *parent)
    : Page(parent)
    , m_model(idCaseHoraire, idToiletteur, accountKey, start)
{
    setObjectName(QStringLiteral("caseNaPage"));
    setLocale(QLocale(QLocale::French, QLocale::Canada));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("CaseNaPage { background: white; }"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new EditorAppBar(m_model.title(), EditorAppBar::Look::Compact, this);
    outer->addWidget(m_appBar);
    // The banner's retry reruns the whole opening chain, starting again from the type list.
    m_load = new EditorLoadView(this, m_model, QString::fromUtf8(CaseNaModel::kLoadFailedText),
                                [this] { getData_fillListTypeCase(); });
    outer->addWidget(m_load->banner());

    QVBoxLayout *form = nullptr;
    QWidget *scroll = scheduleFormColumn(this, &form);
    outer->addWidget(scroll, 1);
    m_load->setForm(scroll);

    m_typeField = new ScheduleField(QStringLiteral("typeNonDispo"), QString::fromUtf8(CaseNaModel::kTypeLabel), this);
    // The menu starts empty; showModel fills it from the model once the types have come.
    m_typeField->setMenu(QString::fromUtf8(CaseNaModel::kTypeLabel), {});
    form->addWidget(m_typeField);

    auto *times = new QHBoxLayout;
    times->setSpacing(16);
    m_startField = new ScheduleField(QStringLiteral("heureDebut"), QString::fromUtf8("Heure début"), this);
    m_startField->makeTappable(QStringLiteral("calendar"));
    times->addWidget(m_startField, 3, Qt::AlignTop);
    m_endField = new ScheduleField(QStringLiteral("heureFin"), QStringLiteral("Heure fin"), this);
    m_endField->makeTappable();
    times->addWidget(m_endField, 2, Qt::AlignTop);
    form->addLayout(times);

    auto *noteLabel = new QLabel(QStringLiteral("Note RDV"), this);
    noteLabel->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 150); font-size: 12px;"));
    form->addWidget(noteLabel);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("noteRdv"));
    m_note->setMinimumHeight(100);
    m_note->setStyleSheet(QStringLiteral("QPlainTextEdit { font-size: 16px; }"));
    form->addWidget(m_note);
    form->addStretch(1);

    m_overlay = new LoadingOverlay(scroll);

    m_road = new SaveRoad(m_model, this);
    // The first callback follows the saving state through setLoading; the second, after a save,
    // re-reads the title from the model before repainting the fields.
    m_saveView = std::make_unique<PageSaveView>(this, [this](bool saving) { setLoading(saving); }, [this] {
        m_appBar->titleLabel()->setText(m_model.title());
        showModel();
    });
    m_road->setView(m_saveView.get());
    m_road->setNotSavedText(m_load->notSavedText());
    connect(m_road, &SaveRoad::saveEnded, this, &CaseNaPage::showSaveChecks);

    // Its save action is the same save as the app bar's, and it asks the model whether anything
    // changed.
    m_guard = new UnsavedChangesGuard(this, EditorKind::UnavailabilitySlot, [this] { saveFiche(); });
    m_guard->readModifiedFrom([this] { return m_model.isModified(); });
    connect(m_appBar, &EditorAppBar::backRequested, this, &CaseNaPage::onLeavePage);
    connect(m_appBar, &EditorAppBar::saveRequested, this, &CaseNaPage::saveFiche);
    connect(m_typeField, &ScheduleField::chosen, this, &CaseNaPage::onSelectTypeCase);
    connect(m_startField, &ScheduleField::tapped, this, &CaseNaPage::showPickerStart);
    connect(m_endField, &ScheduleField::tapped, this, &CaseNaPage::showPickerEnd);
    // Edits made by showModel's own setPlainText arrive while m_showing is true and are dropped,
    // so only the user's typing reaches the model.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing)
            return;
        m_model.setNote(m_note->toPlainText());
    });

    // The fields show the model's opening values, such as the start passed in, while the type list
    // is asked.
    showModel();
    getData_fillListTypeCase();
}

CaseNaPage::~CaseNaPage() = default;

void CaseNaPage::showModel()
{
    // Held true through every setter below, so no widget signal fired by this repaint writes back
    // into the model.
    m_showing = true;
    m_typeField->setText(m_model.typeText());
    m_typeField->setMenu(QString::fromUtf8(CaseNaModel::kTypeLabel), m_model.typeNames());
    m_startField->setText(m_model.startText());
    m_endField->setText(m_model.endText());
    m_endField->setUsable(m_model.isEndEditable());
    // setPlainText moves the cursor and clears the undo history, so it is skipped when the text
    // already matches.
    if (m_note->toPlainText() != m_model.noteText())
        m_note->setPlainText(m_model.noteText());
    m_overlay->setActive(m_model.isLoading());
    m_showing = false;
    // Run after m_showing is reset, once every field holds the model's current values.
    reviseErrors();
}

void CaseNaPage::reviseErrors()
{
    // A message goes once its field is corrected; none comes before a save.
    const CaseNaModel::Checks checks = m_model.validate();
    const std::pair<ScheduleField *, QString> fields[] = {
        {m_typeField, checks.type}, {m_startField, checks.start}, {m_endField, checks.end}};
    // Only fields already showing a message are touched: an empty message clears a corrected one,
    // a new one replaces it, and a blank field stays blank even when its check fails.
    for (const auto &[field, message] : fields) {
        if (!field->error().isEmpty())
            field->setError(message);
    }
}

void CaseNaPage::setLoading(bool loading)
{
    // Model and overlay change together, so the overlay matches isLoading, which showModel reads
    // on later repaints.
    m_model.setLoading(loading);
    m_overlay->setActive(loading);
}

void CaseNaPage::getData_fillListTypeCase()
{
    m_model.beginLoad();
    setLoading(true);
    // The part handle goes back to endLoadPart with the answer; when endLoadPart returns false the
    // callback leaves the page untouched.
    const FormLoad::Part part = m_model.beginLoadPart();
    ServiceClient::instance().post(
        QString::fromLatin1(CaseNaModel::kTypeListScript), m_model.typeListForm(), this,
        [this, part](const ServiceAnswer &answer) {
            const auto types = FormLoad::loadedList<TypeCaseInfo>(answer);
            if (!m_model.endLoadPart(part, types.has_value()))
                return;
            // A failed type list lowers the overlay and still ends the chain with loaded(); the
            // slot is not asked.
            if (!types) {
                setLoading(false);
                Q_EMIT loaded();
                return;
            }
            // applyTypes tells whether the stored slot must be asked next; when it is not, the
            // chain ends here.
            const bool loadSlot = m_model.applyTypes(*types);
            showModel();
            if (loadSlot)
                fillInfoCaseNA();
            else
                Q_EMIT loaded();
        });
}

void CaseNaPage::fillInfoCaseNA()
{
    const FormLoad::Part part = m_model.beginLoadPart();
    ServiceClient::instance().post(QString::fromLatin1(CaseNaModel::kSlotScript), m_model.slotForm(), this,
                                   [this, part](const ServiceAnswer &answer) {
                                       // Only a record whose idCaseHoraire matches the model's is
                                       // taken; any other answer leaves slot empty and counts as a
                                       // failed part.
                                       const auto slot = FormLoad::loadedRecord<CaseHoraire>(answer, &CaseHoraire::idCaseHoraire, m_model.idCaseHoraire());
                                       if (!m_model.endLoadPart(part, slot.has_value()))
                                           return;
                                       closeKeyboard(this);
                                       if (slot) {
                                           m_model.applySlot(*slot);
                                           // The road is handed the slot's values as loaded.
                                           m_road->recordLoaded(m_model.slotValues(*slot));
                                       } else {
                                           // On success the overlay follows the model's isLoading
                                           // in showModel; on failure it is lowered here.
                                           setLoading(false);
                                       }
                                       showModel();
                                       Q_EMIT loaded();
                                   });
}

void CaseNaPage::onSelectTypeCase(int position)
{
    // A position outside the current type names is ignored.
    if (position < 0 || position >= m_model.typeNames().size())
        return;
    m_model.selectType(position);
    // Choosing a type clears that field's message at once.
    m_typeField->setError(QString());
    showModel();
}

void CaseNaPage::showPickerStart()
{
    showSchedulesDateTimePicker(this, m_model.startPickerValue(), kFirstPickerDate, kLastPickerDate,
                                [self = QPointer<CaseNaPage>(this)](const QDateTime &chosen) {
                                    if (!self)
                                        return;
                                    self->m_model.setStart(chosen);
                                    self->showModel();
                                });
}

void CaseNaPage::showPickerEnd()
{
    // The field is also made unusable in showModel; this also stops a tap that still arrives.
    if (!m_model.isEndEditable())
        return;
    showSchedulesTimePicker(this, m_model.endPickerValue(), [self = QPointer<CaseNaPage>(this)](const QTime &chosen) {
        if (!self)
            return;
        self->m_model.setEnd(chosen);
        self->showModel();
    });
}

void CaseNaPage::onLeavePage()
{
    m_guard->onLeavePage();
}

void CaseNaPage::saveFiche()
{
    m_road->save();
}

void CaseNaPage::showSaveChecks()
{
    // Unlike reviseErrors, every field is set, so a passing check clears its message.
    const CaseNaModel::Checks &checks = m_model.saveChecks();
    m_typeField->setError(checks.type);
    m_startField->setError(checks.start);
    m_endField->setError(checks.end);
}
