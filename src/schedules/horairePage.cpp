/*
 * Builds the schedule-template screen over HoraireModel: a template menu, a groomer menu and two
 * date fields, with a load banner for the templates and a save road. The templates are asked when
 * the page opens and again from the banner's retry, and templatesLoaded is emitted after each
 * answer, failed or not. Each choice goes to the model, then showModel repaints every field from
 * it. Field messages come from showSaveChecks after a save, and a choice clears its own field's
 * message. The back arrow closes the page with no unsaved-changes question.
 */
#include "schedules/horairePage.h"

#include "app/pageSaveView.h"
#include "app/saveRoad.h"
#include "schedules/scheduleWidgets.h"
#include "service/serviceClient.h"
#include "widgets/dialogs.h"
#include "widgets/editorAppBar.h"
#include "app/editorLoadView.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/loadingOverlay.h"
#include "widgets/menuText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

HorairePage::HorairePage(const QString &accountKey, const QStringList &employeeIds, const QStringList &employeeNames,
                         const QString &employeeName, const QDateTime &date, const ParamAppInfo &params,
                         const QString &employeeId, QWidget *parent)
    : Page(parent)
    , m_model(accountKey, employeeIds, employeeNames, employeeName, date.date(), employeeId)
{
    Q_UNUSED(params); // handed by the opener; this screen reads none of it
    setObjectName(QStringLiteral("horairePage"));
    setLocale(QLocale(QLocale::French, QLocale::Canada));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("HorairePage { background: white; }"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new EditorAppBar(QString::fromLatin1(HoraireModel::kTitle), EditorAppBar::Look::Compact, this);
    outer->addWidget(m_appBar);
    // The banner's retry asks the templates again.
    m_load = new EditorLoadView(this, m_model, QString::fromUtf8(HoraireModel::kTemplatesFailedText), [this] {
        fillListModele();
    });
    outer->addWidget(m_load->banner());

    QVBoxLayout *form = nullptr;
    QWidget *scroll = scheduleFormColumn(this, &form);
    outer->addWidget(scroll, 1);
    // No choice is made over templates that did not load.
    m_load->setForm(scroll);

    m_template =
        new ScheduleField(QStringLiteral("modeleHoraire"), QString::fromUtf8(HoraireModel::kTemplateLabel), this);
    // Empty until the templates come; showModel then fills it.
    m_template->setMenu(QString::fromUtf8(HoraireModel::kTemplateLabel), {});
    m_template->edit()->setPlaceholderText(QString::fromUtf8(HoraireModel::kTemplateHint));
    form->addWidget(m_template);

    m_groomer = new ScheduleField(QStringLiteral("toiletteur"), QStringLiteral("Toiletteur"), this);
    // The groomer menu is set once here; showModel never resets it.
    m_groomer->setMenu(QString::fromUtf8(kGroomerMenuText), m_model.employeeNames());
    form->addWidget(m_groomer);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(16);
    m_start = new ScheduleField(QStringLiteral("dateDebut"), QString::fromUtf8("Date début"), this);
    m_start->makeTappable(QStringLiteral("calendar"));
    dates->addWidget(m_start, 1, Qt::AlignTop);
    m_end = new ScheduleField(QStringLiteral("dateFin"), QStringLiteral("Date fin"), this);
    m_end->makeTappable(QStringLiteral("calendar"));
    dates->addWidget(m_end, 1, Qt::AlignTop);
    form->addLayout(dates);
    form->addStretch(1);

    m_overlay = new LoadingOverlay(scroll);

    // One request per press: a second press while one is out does nothing, so
    // the slots of a template are never written twice.
    m_road = new SaveRoad(m_model, this);
    // The saving state goes into the model and a repaint, so the overlay follows isLoading; after
    // a save the fields are only repainted.
    m_saveView = std::make_unique<PageSaveView>(this, [this](bool saving) {
        m_model.setLoading(saving);
        showModel();
    }, [this] { showModel(); });
    m_road->setView(m_saveView.get());
    m_road->setNotSavedText(m_load->notSavedText());
    connect(m_road, &SaveRoad::saveEnded, this, &HorairePage::showSaveChecks);

    // Closes at once; nothing here asks about unsaved changes.
    connect(m_appBar, &EditorAppBar::backRequested, this, [this] { closePage(); });
    connect(m_appBar, &EditorAppBar::saveRequested, this, &HorairePage::save);
    connect(m_template, &ScheduleField::chosen, this, &HorairePage::onSelectModele);
    connect(m_groomer, &ScheduleField::chosen, this, &HorairePage::onSelectToiletteur);
    connect(m_start, &ScheduleField::tapped, this, &HorairePage::showPickerDateDeb);
    connect(m_end, &ScheduleField::tapped, this, &HorairePage::showPickerDateFin);

    showModel();
    fillListModele();
}

HorairePage::~HorairePage() = default;

void HorairePage::showModel()
{
    m_template->setText(m_model.templateText());
    // Reset on every repaint, since applyTemplates may replace the choices.
    m_template->setMenu(QString::fromUtf8(HoraireModel::kTemplateLabel), m_model.templateChoices());
    m_groomer->setText(m_model.groomerText());
    m_start->setText(m_model.startText());
    m_end->setText(m_model.endText());
    m_overlay->setActive(m_model.isLoading());
}

LoadFailedBanner *HorairePage::loadFailedBanner() const
{
    return m_load->banner();
}

void HorairePage::fillListModele()
{
    // Starts a new load and its part; applyTemplates ends that part whether or not the answer
    // came.
    m_model.beginTemplatesLoad();
    ServiceClient::instance().post(QString::fromLatin1(HoraireModel::kTemplatesScript), m_model.templatesForm(), this,
                                   [this](const ServiceAnswer &answer) {
                                       // A failed answer arrives as an empty optional and is
                                       // passed on as it is.
                                       m_model.applyTemplates(FormLoad::loadedList<ModeleHoraireInfo>(answer));
                                       showModel();
                                       Q_EMIT templatesLoaded();
                                   });
}

void HorairePage::onSelectModele(int position)
{
    m_model.selectTemplate(position);
    // The message is cleared even when the model ignored the position.
    m_template->setError(QString());
    showModel();
}

void HorairePage::onSelectToiletteur(int position)
{
    m_model.selectGroomer(position);
    m_groomer->setError(QString());
    showModel();
}

void HorairePage::showPickerDateDeb()
{
    // Both pickers open at the end date; the model moves the other end if the chosen day passes
    // it.
    showSchedulesDatePicker(this, QString::fromUtf8("Date début"), m_model.pickerDate(), HoraireModel::kFirstDate,
                            HoraireModel::kLastDate, [self = QPointer<HorairePage>(this)](const QDate &date) {
                                if (!self)
                                    return;
                                self->m_model.setStartDate(date);
                                self->showModel();
                            });
}

void HorairePage::showPickerDateFin()
{
    showSchedulesDatePicker(this, QStringLiteral("Date fin"), m_model.pickerDate(), HoraireModel::kFirstDate,
                            HoraireModel::kLastDate, [self = QPointer<HorairePage>(this)](const QDate &date) {
                                if (!self)
                                    return;
                                self->m_model.setEndDate(date);
                                self->showModel();
                            });
}

void HorairePage::save()
{
    m_road->save();
}

void HorairePage::showSaveChecks()
{
    const HoraireModel::Checks &checks = m_model.saveChecks();
    // Every field is set, so a passing check clears its message.
    m_template->setError(checks.templateError);
    m_groomer->setError(checks.groomerError);
}
