/*
 * Lays out the template editor screen over a ModeleHoraireModel and keeps the widgets in step with
 * it. The user's edits go to the model, and showModel copies the model back into every widget,
 * with m_showing set so the day-off boxes' toggles are not written back. For a stored template,
 * the constructor starts two chained requests, the record and then its items, whose answers go to
 * applyRecord and applyItems. Once both have loaded, the loaded values are handed to the SaveRoad,
 * which saves through a PageSaveView. An UnsavedChangesGuard reads the model's modified flag and
 * can save when the user leaves.
 */
#include "schedules/modeleHorairePage.h"

#include "app/pageSaveView.h"
#include "app/saveRoad.h"
#include "app/unsavedChangesGuard.h"
#include "schedules/scheduleWidgets.h"
#include "service/serviceClient.h"
#include "widgets/dialogs.h"
#include "widgets/editorAppBar.h"
#include "app/editorLoadView.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/loadingOverlay.h"
#include "widgets/menuText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kEmployeeListToolTip = QString::fromUtf8(kGroomerMenuText);
} // namespace

ModeleHorairePage::ModeleHorairePage(const QString &accountKey, const QStringList &employeeIds,
                                     const QStringList &employeeNames, const QString &employeeName,
                                     const QString &idModeleHoraire, const ParamAppInfo &params,
                                     const QString &employeeId, QWidget *parent)
    : Page(parent)
    , m_model(accountKey, employeeIds, employeeNames, employeeName, idModeleHoraire, params, employeeId)
{
    setObjectName(QStringLiteral("modeleHorairePage"));
    setLocale(QLocale(QLocale::French, QLocale::Canada));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("ModeleHorairePage { background: white; }"));
    // The guard's save goes through save(), the same road as the app bar's save button.
    m_guard = new UnsavedChangesGuard(this, EditorKind::ScheduleTemplate, [this] { save(); });
    m_guard->readModifiedFrom([this] { return m_model.isModified(); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new EditorAppBar(QString::fromLatin1(ModeleHoraireModel::kTitle), EditorAppBar::Look::Compact, this);
    outer->addWidget(m_appBar);
    // Retry after a failed load: the model's load parts restart, showModel brings back the
    // overlay, and the record request is sent again.
    m_load = new EditorLoadView(this, m_model, QString::fromUtf8(ModeleHoraireModel::kLoadFailedText), [this] {
        m_model.beginLoad();
        showModel();
        fillModeleHoraireInfo();
    });
    outer->addWidget(m_load->banner());

    QVBoxLayout *form = nullptr;
    QWidget *scroll = scheduleFormColumn(this, &form);
    outer->addWidget(scroll, 1);
    m_load->setForm(scroll);

    auto *descriptionField = new ScheduleField(
        QStringLiteral("descriptifHoraire"), m_model.fieldLabel(int(ModeleHoraireModel::Field::Description)), this);
    m_description = descriptionField->edit();
    form->addWidget(descriptionField);

    m_groomer = new ScheduleField(QStringLiteral("toiletteur"), QStringLiteral("Toiletteur"), this);
    m_groomer->setMenu(kEmployeeListToolTip, m_model.employeeNames());
    form->addWidget(m_groomer);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(0);
    for (int day = 0; day < ModeleHoraireModel::kDays; ++day) {
        const QString label = QString::fromLatin1(ModeleHoraireModel::kDayLabels[day]);
        auto *dayLabel = new QLabel(label, this);
        dayLabel->setObjectName(QStringLiteral("dayLabel"));
        dayLabel->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 500;"));
        grid->addWidget(dayLabel, day, 0);
        m_opening[day] = new ScheduleField(QStringLiteral("ouverture") + label, QStringLiteral("Ouverture"), this);
        m_opening[day]->makeTappable(QStringLiteral("clock"));
        grid->addWidget(m_opening[day], day, 1);
        m_closing[day] = new ScheduleField(QStringLiteral("fermeture") + label, QStringLiteral("Fermeture"), this);
        m_closing[day]->makeTappable(QStringLiteral("clock"));
        grid->addWidget(m_closing[day], day, 2);
        m_dayOff[day] = new QCheckBox(QString::fromUtf8("Congé"), this);
        m_dayOff[day]->setObjectName(QStringLiteral("conge") + label);
        grid->addWidget(m_dayOff[day], day, 3);

        // The picker opens on the model's current time. The callback holds a QPointer so an answer
        // that arrives after the page is destroyed does nothing.
        connect(m_opening[day], &ScheduleField::tapped, this, [this, day] {
            showSchedulesTimePicker(this, QTime::fromString(m_model.days()[day].opening, QStringLiteral("HH:mm")),
                                    [self = QPointer<ModeleHorairePage>(this), day](const QTime &time) {
                                        if (!self)
                                            return;
                                        self->m_model.setOpening(day, time);
                                        self->showModel();
                                    });
        });
        connect(m_closing[day], &ScheduleField::tapped, this, [this, day] {
            showSchedulesTimePicker(this, QTime::fromString(m_model.days()[day].closing, QStringLiteral("HH:mm")),
                                    [self = QPointer<ModeleHorairePage>(this), day](const QTime &time) {
                                        if (!self)
                                            return;
                                        self->m_model.setClosing(day, time);
                                        self->showModel();
                                    });
        });
        // showModel sets these boxes with setChecked, which emits toggled; m_showing keeps that
        // echo out of the model.
        connect(m_dayOff[day], &QCheckBox::toggled, this, [this, day](bool checked) {
            if (!m_showing)
                m_model.setDayOff(day, checked);
        });
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    form->addLayout(grid);
    form->addStretch(1);

    m_overlay = new LoadingOverlay(scroll);

    m_road = new SaveRoad(m_model, this);
    // While a save runs, the model is marked loading, which showModel shows as the overlay; the
    // second callback only refreshes the page.
    m_saveView = std::make_unique<PageSaveView>(this, [this](bool saving) {
        m_model.setLoading(saving);
        showModel();
    }, [this] { showModel(); });
    m_road->setView(m_saveView.get());
    // A save over a template that did not load says it as it always has.
    m_load->setNotSavedText(QString::fromUtf8(ModeleHoraireModel::kLoadFailedToast));
    // The road takes the same text from the load view, so both report an unloaded save the same
    // way.
    m_road->setNotSavedText(m_load->notSavedText());

    connect(m_appBar, &EditorAppBar::backRequested, m_guard, &UnsavedChangesGuard::onLeavePage);
    connect(m_appBar, &EditorAppBar::saveRequested, this, &ModeleHorairePage::save);
    connect(m_groomer, &ScheduleField::chosen, this, &ModeleHorairePage::onSelectToiletteur);
    connect(m_description, &QLineEdit::textEdited, this, [this](const QString &text) { m_model.setDescription(text); });

    showModel();
    // A new template is ready at once; a stored one waits under the overlay until both requests
    // have ended.
    if (m_model.loadsStoredTemplate())
        fillModeleHoraireInfo();
}

LoadFailedBanner *ModeleHorairePage::loadFailedBanner() const
{
    return m_load->banner();
}

ModeleHorairePage::~ModeleHorairePage() = default;

void ModeleHorairePage::showModel()
{
    m_showing = true;
    // Set only when the text differs, so a refresh while the user types does not reset the line
    // edit's cursor.
    if (m_description->text() != m_model.description())
        m_description->setText(m_model.description());
    m_groomer->setText(m_model.groomerText());
    for (int day = 0; day < ModeleHoraireModel::kDays; ++day) {
        const ModeleHoraireModel::Day &values = m_model.days()[day];
        m_opening[day]->setText(values.opening);
        m_closing[day]->setText(values.closing);
        m_dayOff[day]->setChecked(values.dayOff);
    }
    // The form waits under the overlay for the stored template, and for a save.
    m_overlay->setActive(m_model.isLoading() || (!m_model.isReady() && !m_model.loadFailed()));
    m_showing = false;
}

void ModeleHorairePage::finishLoading()
{
    showModel();
    // Emitted after a failed record answer or after the items' answer, whether the load succeeded
    // or not.
    Q_EMIT loaded();
}

void ModeleHorairePage::fillModeleHoraireInfo()
{
    ServiceClient::instance().post(
        QString::fromLatin1(ModeleHoraireModel::kRecordScript), m_model.recordForm(), this,
        [this](const ServiceAnswer &answer) {
            const std::optional<FormFields> items =
                m_model.applyRecord(singleRecordAnswer<ModeleHoraireInfo>(answer, StatusCheck::Require200));
            // A form comes back only when the record loaded; otherwise the load has already
            // failed, and the page only refreshes and signals.
            if (items) {
                showModel();
                getModeleHoraireItem(*items);
            } else {
                finishLoading();
            }
        });
}

void ModeleHorairePage::getModeleHoraireItem(const FormFields &form)
{
    ServiceClient::instance().post(QString::fromLatin1(ModeleHoraireModel::kItemsScript), form, this,
                                   [this](const ServiceAnswer &answer) {
                                       const auto items =
                                           recordListAnswer<ModeleHoraireItemInfo>(answer, StatusCheck::Require200);
                                       // applyItems runs even on a failed answer so that the
                                       // items' part ends. Only a complete load hands the road the
                                       // loaded values.
                                       m_model.applyItems(items);
                                       if (items && m_model.isLoaded())
                                           m_road->recordLoaded(m_model.loadedValues());
                                       finishLoading();
                                   });
}

void ModeleHorairePage::onSelectToiletteur(int position)
{
    m_model.selectGroomer(position);
    showModel();
}

void ModeleHorairePage::save()
{
    // Both the app bar's save and the guard's save reach the road through here.
    m_road->save();
}
