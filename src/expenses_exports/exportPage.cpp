/*
 * Builds the export screen's widgets over an ExportModel and runs an extraction. extractToFile
 * picks a request by the model's kind. runExtraction posts it and turns a 200 answer into CSV
 * text, and complete hands that text to ExportFileOutput to be opened or shared. Widget slots
 * change only the model, then refreshFields copies its state back into the fields. m_running, the
 * disabled buttons and the overlay keep a second run from starting while one is in flight. Mileage
 * takes a longer path: its revenue records become legs whose distances are measured through
 * m_distanceRequester, with progress shown on the overlay, before the file is made.
 */
#include "expenses_exports/exportPage.h"

#include "app/calendarApp.h"
#include "expenses_exports/csvExport.h"
#include "expenses_exports/distanceMatrixRequest.h"
#include "expenses_exports/exportFile.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "records/casehoraire.h"
#include "records/clientInfo.h"
#include "records/depenseInfo.h"
#include "service/serviceClient.h"
#include "utils/langue.h"
#include "utils/utils.h"
#include "widgets/appIcons.h"
#include "widgets/appStyle.h"
#include "widgets/datePicker.h"
#include "widgets/dialogs.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/loadingOverlay.h"
#include "widgets/menuText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using FixedTexts::s;

// A field of the form: its name above, the text, the icons beside it.
struct FieldRow
{
    QWidget *row;
    QLabel *caption;
    QLineEdit *edit;
    // line holds the text field, so callers insert an icon before it or add a menu button after
    // it.
    QHBoxLayout *line;
};

// Widgets are created without parents and pass to the row once added to its layouts. The object
// name yields "Row" and "Label" variants, e.g. "dateDebut", "dateDebutRow", "dateDebutLabel".
FieldRow makeFieldRow(const QString &caption, const QString &objectName, bool readOnly)
{
    auto *row = new QWidget;
    row->setObjectName(objectName + QStringLiteral("Row"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    auto *label = new QLabel(caption);
    label->setObjectName(objectName + QStringLiteral("Label"));
    label->setTextFormat(Qt::PlainText); // a stored query's parameter names come from the service
    label->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 153); font-size: 12px;"));
    column->addWidget(label);
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setReadOnly(readOnly);
    edit->setMinimumHeight(34);
    // readOnlyFieldRule() is appended after the base rule, so it applies on top of it.
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid rgba(0, 0, 0, 97);"
                                       " font-size: 16px; background: transparent; }")
                        + readOnlyFieldRule());
    // Stretch 1 lets the field take the free width while icons and menu buttons keep their size.
    line->addWidget(edit, 1);
    column->addLayout(line);
    return {row, label, edit, line};
}

QLabel *iconLabel(const QString &name)
{
    auto *label = new QLabel;
    label->setPixmap(appIconPixmap(name, QColor(0, 0, 0, 138), 24));
    // The 24-pixel icon sits centred in a fixed 28-pixel box so every row lines up.
    label->setFixedSize(28, 28);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QToolButton *menuButton(const QString &tooltip, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setIcon(appIcon(QStringLiteral("chevron-down"), QColor(0, 0, 0, 138)));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    // InstantPopup opens the attached menu on the first click, with no separate arrow area.
    button->setPopupMode(QToolButton::InstantPopup);
    // The default menu arrow is hidden because the icon already shows a chevron.
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    return button;
}

// The CSV of an answer of records of type T, or nothing when it is not such an
// answer: a file is written only from a 200 of its kind.
template<class T, class Build>
std::function<std::optional<QString>(const ServiceAnswer &)> csvOfRecords(Build build)
{
    // Any answer that recordListAnswer rejects under Require200 gives nothing, and runExtraction
    // reports it through runFailed.
    return [build](const ServiceAnswer &answer) -> std::optional<QString> {
        const std::optional<QList<T>> records = recordListAnswer<T>(answer, StatusCheck::Require200);
        if (!records)
            return std::nullopt;
        return build(*records);
    };
}

} // namespace

ExportPage::ExportPage(const QString &licenseKey, const QStringList &groomerIds, const QStringList &groomerNames,
                       const ParamAppInfo &params, QWidget *parent)
    : Page(parent), m_licenseKey(licenseKey),
      m_model(groomerIds, groomerNames, params, Clock::now().date())
{
    setObjectName(QStringLiteral("ExportPage"));
    m_output = new ExportFileOutput(this);
    // Kept as a function member. getDistanceMessage checks that it is set before use and gives it
    // to each MileageRun.
    m_distanceRequester = [this](const QString &origin, const QString &destination,
                                 std::function<void(const DistanceMatrixOutcome &)> done) {
        distanceMatrixRequest(origin, destination, this, std::move(done));
    };
    // The screen must exist before fillListExtraction, because the answer's callback touches
    // m_queriesFailed and the fields.
    buildScreen();
    fillListExtraction();
}

ExportPage::~ExportPage() = default;

void ExportPage::buildScreen()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // App bar: the back arrow, the title, the two export actions.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("exportAppBar"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, CalendarApp::kPrimaryColor);
    bar->setPalette(barPalette);
    bar->setFixedHeight(56);
    auto *barLine = new QHBoxLayout(bar);
    barLine->setContentsMargins(4, 0, 8, 0);
    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("exportBack"));
    back->setIcon(appIcon(QStringLiteral("arrow-left"), Qt::white));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &ExportPage::onLeavePage);
    barLine->addWidget(back);
    auto *title = new QLabel(s(kExportTitle));
    title->setObjectName(QStringLiteral("exportTitle"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: 500;"));
    barLine->addWidget(title, 1);
    m_exportText = new QPushButton(s(kExportTitle));
    m_exportText->setObjectName(QStringLiteral("exportAction"));
    m_exportText->setFlat(true);
    m_exportText->setCursor(Qt::PointingHandCursor);
    m_exportText->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 14px; font-weight: 500;"
                                               " border: none; padding: 6px 10px; }"
                                               "QPushButton:disabled { color: rgba(255, 255, 255, 120); }"));
    connect(m_exportText, &QPushButton::clicked, this, &ExportPage::extractToFile);
    barLine->addWidget(m_exportText);
    m_exportIcon = new QToolButton;
    m_exportIcon->setObjectName(QStringLiteral("exportIcon"));
    m_exportIcon->setIcon(appIcon(QStringLiteral("download"), Qt::white));
    m_exportIcon->setIconSize(QSize(24, 24));
    m_exportIcon->setAutoRaise(true);
    m_exportIcon->setToolTip(s(kExportTitle));
    connect(m_exportIcon, &QToolButton::clicked, this, &ExportPage::extractToFile);
    barLine->addWidget(m_exportIcon);
    root->addWidget(bar);

    // The form, in a scrolling column, under the run's overlay.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("exportBody"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(4);

    FieldRow extraction = makeFieldRow(QStringLiteral("Extraction"), QStringLiteral("extraction"), true);
    m_extraction = extraction.edit;
    m_extractionMenu = menuButton(QStringLiteral("Extraction"), QStringLiteral("extractionMenu"));
    auto *kindMenu = new QMenu(m_extractionMenu);
    // The menu is rebuilt each time it opens, so queries that arrive later appear. Each action
    // captures its position rather than its text, so equal labels still choose the right entry.
    connect(kindMenu, &QMenu::aboutToShow, this, [this, kindMenu] {
        kindMenu->clear();
        const QStringList kinds = m_model.kinds();
        for (int position = 0; position < kinds.size(); ++position)
            kindMenu->addAction(menuText(kinds.at(position)), this, [this, position] { onSelectExtraction(position); });
    });
    m_extractionMenu->setMenu(kindMenu);
    extraction.line->addWidget(m_extractionMenu);
    column->addWidget(extraction.row);
    // Stored queries that could not be loaded are said under the list that
    // would offer them, with a button that asks again.
    m_queriesFailed = new LoadFailedBanner(s(kStoredQueriesFailed));
    m_queriesFailed->setObjectName(QStringLiteral("storedQueriesFailed"));
    // Hiding and asking again: a new failure shows the banner once more, and the built-in kinds
    // stay usable meanwhile.
    connect(m_queriesFailed, &LoadFailedBanner::reloadRequested, this, [this] {
        m_queriesFailed->hide();
        fillRequete();
    });
    column->addWidget(m_queriesFailed);

    FieldRow toiletteur = makeFieldRow(QStringLiteral("Toiletteur"), QStringLiteral("toiletteur"), true);
    m_toiletteurRow = toiletteur.row;
    m_toiletteur = toiletteur.edit;
    toiletteur.line->insertWidget(0, iconLabel(QStringLiteral("contacts")));
    m_toiletteurMenu = menuButton(QString::fromUtf8(kGroomerMenuText), QStringLiteral("toiletteurMenu"));
    auto *groomerMenu = new QMenu(m_toiletteurMenu);
    // Each entry carries its groomer's id; the label only names it.
    for (qsizetype i = 0; i < m_model.groomerNames().size() && i < m_model.groomerIds().size(); ++i) {
        const QString id = m_model.groomerIds().at(i);
        groomerMenu->addAction(menuText(m_model.groomerNames().at(i)), this, [this, id] { onSelectToiletteurId(id); })->setData(id);
    }
    m_toiletteurMenu->setMenu(groomerMenu);
    toiletteur.line->addWidget(m_toiletteurMenu);
    column->addWidget(toiletteur.row);

    FieldRow dateDebut = makeFieldRow(QStringLiteral("Date début"), QStringLiteral("dateDebut"), true);
    m_dateDebutRow = dateDebut.row;
    m_dateDebut = dateDebut.edit;
    dateDebut.line->insertWidget(0, iconLabel(QStringLiteral("calendar")));
    // The fields are read-only. The filter turns a click on them into the date picker.
    m_dateDebut->installEventFilter(this);
    column->addWidget(dateDebut.row);

    FieldRow dateFin = makeFieldRow(QStringLiteral("Date fin"), QStringLiteral("dateFin"), true);
    m_dateFinRow = dateFin.row;
    m_dateFin = dateFin.edit;
    dateFin.line->insertWidget(0, iconLabel(QStringLiteral("calendar")));
    m_dateFin->installEventFilter(this);
    column->addWidget(dateFin.row);

    for (int n = 0; n < ExportModel::kFreeFields; ++n) {
        FieldRow free = makeFieldRow(QString(), QStringLiteral("freeField%1").arg(n + 1), false);
        m_freeRows[n] = free.row;
        m_freeLabels[n] = free.caption;
        m_freeEdits[n] = free.edit;
        // textEdited fires only on user edits, not on setText, so refreshFields writing the field
        // back never loops into the model.
        connect(free.edit, &QLineEdit::textEdited, this, [this, n](const QString &text) { m_model.setFreeText(n, text); });
        column->addWidget(free.row);
    }
    column->addStretch(1);
    scroll->setWidget(form);
    bodyLayout->addWidget(scroll);
    root->addWidget(body, 1);

    // The overlay is parented to body, so it covers the form but leaves the app bar and back arrow
    // reachable.
    m_overlay = new LoadingOverlay(body);
    refreshFields();
}

void ExportPage::refreshFields()
{
    m_extraction->setText(m_model.extraction());
    m_toiletteur->setText(m_model.toiletteur());
    m_dateDebut->setText(m_model.dateDebut());
    m_dateFin->setText(m_model.dateFin());
    m_toiletteurRow->setVisible(m_model.isToiletteurShown());
    m_dateDebutRow->setVisible(m_model.isDateDebutShown());
    m_dateFinRow->setVisible(m_model.isDateFinShown());
    for (int n = 0; n < ExportModel::kFreeFields; ++n) {
        m_freeRows[n]->setVisible(m_model.isFreeShown(n));
        m_freeLabels[n]->setText(m_model.freeLabel(n));
        // The text is set only when it differs, so refreshing while the user types does not move
        // their cursor to the end.
        if (m_freeEdits[n]->text() != m_model.freeText(n))
            m_freeEdits[n]->setText(m_model.freeText(n));
    }
}

void ExportPage::fillListExtraction()
{
    // The four built-in kinds are the model's from the start; the stored queries follow.
    fillRequete();
}

void ExportPage::fillRequete()
{
    ServiceClient::instance().post(
        QStringLiteral("getRequete.php"), ExportModel::storedQueriesForm(m_licenseKey), this,
        [this](const ServiceAnswer &answer) {
            // Any status is accepted here, and a rejected answer leaves the built-in kinds in
            // place.
            const std::optional<QList<RequeteInfo>> queries = recordListAnswer<RequeteInfo>(answer, StatusCheck::Any);
            if (!queries) {
                m_queriesFailed->show(); // the built-in kinds stay
                return;
            }
            m_queriesFailed->hide();
            m_model.setStoredQueries(*queries);
            refreshFields();
            // Called after the menu list has changed.
            closeKeyboard(this);
        });
}

void ExportPage::onSelectExtraction(int position)
{
    m_model.selectExtraction(position);
    refreshFields();
}

void ExportPage::onSelectToiletteurId(const QString &id)
{
    m_model.selectToiletteurId(id);
    refreshFields();
}

bool ExportPage::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release on either date field is consumed here, so the field itself never
    // handles the click.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_dateDebut) {
            showPickerDateDeb();
            return true;
        }
        if (watched == m_dateFin) {
            showPickerDateFin();
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void ExportPage::showPickerDateDeb()
{
    openDatePicker(true);
}

void ExportPage::showPickerDateFin()
{
    openDatePicker(false);
}

void ExportPage::openDatePicker(bool start)
{
    // Both pickers open on the end date and are bounded by the model's fixed first and last days.
    // The callback goes through the model, so the start never lands after the end.
    OverlayDialog *dialog = showDatePicker(this, m_model.pickerInitialDate(), ExportModel::pickerFirstDate(),
                                           ExportModel::pickerLastDate(), [this, start](const QDate &chosen) {
                                               if (start)
                                                   m_model.chooseDateDebut(chosen);
                                               else
                                                   m_model.chooseDateFin(chosen);
                                               refreshFields();
                                           });
    dialog->setObjectName(start ? QStringLiteral("dateDebutPicker") : QStringLiteral("dateFinPicker"));
    auto *title = new QLabel(start ? QStringLiteral("Date début") : QStringLiteral("Date fin"));
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(0, 0, 0, 153);"));
    dialog->content()->insertWidget(0, title);
}

void ExportPage::setRunning(bool running)
{
    m_running = running;
    m_exportText->setEnabled(!running);
    m_exportIcon->setEnabled(!running);
    // The message is cleared on each change, so mileage progress text does not linger into a later
    // run.
    m_overlay->setMessage(QString());
    m_overlay->setActive(running);
}

void ExportPage::extractToFile()
{
    // A click during a run is ignored; the buttons are also disabled then.
    if (m_running)
        return;
    switch (m_model.kind()) {
    case ExportKind::Expenses:
        getDepenseMessage();
        break;
    case ExportKind::Revenue:
        getStatsMessage();
        break;
    case ExportKind::Clients:
        getClientsMessage();
        break;
    case ExportKind::Mileage:
        // Without a starting address no request is sent; the error dialog says why.
        if (!m_model.hasHomeAddress()) {
            openErrorPage(QLatin1Char('\n') + s(kNoHomeAddress));
            return;
        }
        getDistanceMessage();
        break;
    case ExportKind::StoredQuery:
        getCustomMessage();
        break;
    }
}

void ExportPage::runExtraction(const QString &script, const FormFields &fields,
                               std::function<std::optional<QString>(const ServiceAnswer &)> build)
{
    // Name and subject are taken when the run starts, so a new choice made while waiting does not
    // rename the file.
    const QString fileName = m_model.fileName();
    const QString subject = m_model.subject();
    setRunning(true);
    ServiceClient::instance().post(script, fields, this,
                                   [this, build = std::move(build), fileName, subject](const ServiceAnswer &answer) {
                                       const std::optional<QString> csv = build(answer);
                                       // The buttons are enabled again before failure or success
                                       // is handled, so either outcome allows a new run.
                                       setRunning(false);
                                       if (!csv) {
                                           runFailed(&answer);
                                           return;
                                       }
                                       // m_csvText is replaced only when a file will be made.
                                       m_csvText = *csv;
                                       complete(fileName, subject);
                                   });
}

void ExportPage::getStatsMessage()
{
    runExtraction(QStringLiteral("getStatsCaseHoraireV1.php"), m_model.revenueForm(m_licenseKey),
                  csvOfRecords<CaseHoraire>([](const QList<CaseHoraire> &records) { return revenueCsv(records); }));
}

void ExportPage::getClientsMessage()
{
    runExtraction(QStringLiteral("searchClient.php"), ExportModel::clientsForm(m_licenseKey),
                  csvOfRecords<ClientInfo>([](const QList<ClientInfo> &records) { return clientsCsv(records); }));
}

void ExportPage::getDepenseMessage()
{
    runExtraction(QStringLiteral("getStatsDepense.php"), m_model.expensesForm(m_licenseKey),
                  csvOfRecords<DepenseInfo>([](const QList<DepenseInfo> &records) { return expensesCsv(records); }));
}

void ExportPage::getCustomMessage()
{
    const std::optional<RequeteInfo> query = m_model.storedQuery();
    const std::optional<FormFields> fields = m_model.storedQueryForm(m_licenseKey);
    // With no stored query chosen, the run silently does not start.
    if (!query || !fields)
        return;
    runExtraction(QStringLiteral("getStatsCustom.php"), *fields,
                  [headers = query->colEntetes](const ServiceAnswer &answer) -> std::optional<QString> {
                      // An error page is no result rows: only a 200 is.
                      const std::optional<QString> rows = plainTextAnswer(answer, StatusCheck::Require200);
                      if (!rows)
                          return std::nullopt;
                      return storedQueryCsv(headers, *rows);
                  });
}

void ExportPage::getDistanceMessage()
{
    // These equal what the model gives while Mileage is chosen. They are fixed here so the name
    // cannot follow the menu.
    const QString fileName = ExportModel::fileNameOf(s(kKindMileage));
    const QString subject = s(kExportTitle) + QLatin1Char(' ') + s(kKindMileage);
    const QString home = m_model.params().adresseInitiale.value_or(QString());
    setRunning(true);
    ServiceClient::instance().post(
        QStringLiteral("getStatsCaseHoraireRevenus.php"), m_model.mileageForm(m_licenseKey), this,
        [this, fileName, subject, home](const ServiceAnswer &answer) {
            // The text is cleared first, so a failed mileage run leaves nothing behind to be
            // written.
            m_csvText.clear();
            const auto records = recordListAnswer<CaseHoraire>(answer, StatusCheck::Require200);
            if (!records || !m_distanceRequester) {
                setRunning(false);
                runFailed(&answer);
                return;
            }
            // Assigning the unique_ptr destroys any earlier MileageRun. The run's legs come from
            // the revenue records and the salon's starting address.
            m_mileage = std::make_unique<MileageRun>(mileageLegs(*records, home), m_distanceRequester);
            m_mileage->start(
                [this](int measured, int total) {
                    // The two numbers fill the message's placeholders in order: legs measured so
                    // far, then all legs.
                    m_overlay->setMessage(s(kLegsMeasured).arg(measured).arg(total));
                },
                [this, fileName, subject](const MileageResult &result) {
                    setRunning(false);
                    switch (result.kind) {
                    case MileageResult::Kind::File:
                        m_csvText = result.csv;
                        complete(fileName, subject);
                        break;
                    case MileageResult::Kind::AddressProblems:
                        openErrorPage(result.problems);
                        break;
                    case MileageResult::Kind::Failed:
                        // An explicit problem text wins, then a missing answer, then the generic
                        // failure text.
                        if (!result.problem.isEmpty())
                            showFailureAlert(this, result.problem);
                        else if (result.noAnswer)
                            showFailureAlert(this, s(kNoAnswerText));
                        else
                            runFailed(nullptr);
                        break;
                    }
                });
        });
}

void ExportPage::runFailed(const ServiceAnswer *answer)
{
    // Nothing is written: the file of an earlier run stays as it was.
    if (answer && (!answer->answered || answer->timedOut))
        showFailureAlert(this, s(kNoAnswerText));
    else if (answer && answer->status != 200)
        showFailureAlert(this, unexpectedStatusText(QStringLiteral("l'extraction"), *answer));
    else
        showFailureAlert(this, s(kRunFailed));
}

void ExportPage::complete(const QString &fileName, const QString &subject)
{
    // Mobile platforms ask whether to share or open. Elsewhere the file is written and opened at
    // once.
    if (Platform::isMobile()) {
        showDoubleActionDialog(
            this, QStringLiteral("Extraction terminée"), QStringLiteral("Que voulez-vous faire?"), kDialogBlue,
            QString(), QStringLiteral("Partager le fichier"),
            [this, fileName, subject] { writeDataAndShareFile(fileName, subject); },
            QStringLiteral("Ouvrir le fichier"), [this, fileName] { writeDataAndOpenFile(fileName); });
        return;
    }
    writeDataAndOpenFile(fileName);
}

void ExportPage::writeDataAndOpenFile(const QString &fileName)
{
    // The outcome may arrive later, after an outside program ends, when this page may be gone. The
    // guarded pointer keeps the alert from using a destroyed page.
    QPointer<ExportPage> self(this);
    m_output->writeDataAndOpenFile(fileName, m_csvText, [self](const ExportFileOutcome &outcome) {
        if (self && !outcome.problem.isEmpty())
            showFailureAlert(self, outcome.problem);
    });
}

void ExportPage::writeDataAndShareFile(const QString &fileName, const QString &subject)
{
    QPointer<ExportPage> self(this);
    // The share carries the subject built for this run and the body text from Langue.
    m_output->writeDataAndShareFile(fileName, m_csvText, subject, Langue::exportCSVBody(),
                                    [self](const ExportFileOutcome &outcome) {
                                        if (self && !outcome.problem.isEmpty())
                                            showFailureAlert(self, outcome.problem);
                                    });
}

void ExportPage::openErrorPage(const QString &text)
{
    auto *dialog = new OverlayDialog(this);
    dialog->setObjectName(QStringLiteral("addressErrorAlert"));
    // A tap on the scrim does not close this dialog; only the "fermer" button does.
    dialog->setScrimDismisses(false);
    auto *title = new QLabel(QStringLiteral("Adresse invalide pour:"));
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600; color: #D32F2F;"));
    dialog->content()->addWidget(title);
    // Plain text, because the text may come from MileageResult::problems.
    auto *body = new QLabel(text);
    body->setObjectName(QStringLiteral("dialogMessage"));
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("font-size: 16px; color: rgba(0, 0, 0, 153);"));
    dialog->content()->addWidget(body);
    // The run ends here: the file of an earlier run stays as it was.
    auto *noFile = new QLabel(s(kNoFileWritten));
    noFile->setObjectName(QStringLiteral("dialogNote"));
    noFile->setTextFormat(Qt::PlainText);
    noFile->setWordWrap(true);
    noFile->setStyleSheet(QStringLiteral("font-size: 16px; color: rgba(0, 0, 0, 222);"));
    dialog->content()->addSpacing(8);
    dialog->content()->addWidget(noFile);
    QPushButton *close = dialog->addButton(QStringLiteral("fermer"), kDialogBlue, {});
    dialog->open(close);
}

void ExportPage::onLeavePage()
{
    // Leaves without any result for the page beneath.
    closePage(std::nullopt);
}
