/*
 * Builds the breed editor page and keeps its widgets in step with a RaceModel. The form has an
 * inactive checkbox, typed fields for the breed, price and minutes, a read-only size field set
 * through a menu, and a read-only services field set through a multi-select dialog. User edits go
 * into the model, and showForm writes the model's texts back. Loading posts service requests for
 * the sizes, the breed by id and then its species' services; each opens a load part on the model
 * and closes it in its answer. When the breed is loaded, tellRecordLoaded hands its values to the
 * SaveRoad, which runs the saves, drives the overlay and redraws through showModel.
 */
#include "catalogue/racePage.h"

#include "app/editorLoadView.h"
#include "app/pageSaveView.h"
#include "app/saveRoad.h"
#include "app/unsavedChangesGuard.h"
#include "catalogue/catalogueWidgets.h"
#include "service/serviceClient.h"
#include "widgets/appIcons.h"
#include "widgets/editorAppBar.h"
#include "widgets/dialogs.h"
#include "widgets/fieldBox.h"
#include "widgets/loadingOverlay.h"
#include "widgets/menuText.h"
#include "widgets/multiSelectDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

// The guard is built before buildEditorFrame, which takes it, and the guard and the app bar both
// save through saveRace, so leaving with unsaved changes takes the same save road.
RacePage::RacePage(const QString &idRace, const QString &accountKey, QWidget *parent)
    : Page(parent)
    , m_model(idRace, accountKey)
    , _globalLicenceKey(accountKey)
{
    m_guard = new UnsavedChangesGuard(this, EditorKind::Breed, [this] { saveRace(); });
    m_guard->readModifiedFrom([this] { return m_model.isModified(); });
    QVBoxLayout *outer = buildEditorFrame(this, QStringLiteral("racePage"), m_model.title(), m_guard,
                                          [this] { saveRace(); }, &m_appBar);
    // loadRace is the load view's retry action, so a failed load can be run again from its banner.
    m_load = new EditorLoadView(this, m_model, QString::fromUtf8(RaceModel::kLoadFailedText), [this] { loadRace(); });
    outer->addWidget(m_load->banner());

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("raceForm"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(4);

    m_inactif = new QCheckBox(QStringLiteral("Inactif"), form);
    m_inactif->setObjectName(QStringLiteral("inactif"));
    m_inactif->setCursor(Qt::PointingHandCursor);
    m_inactif->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // clicked is emitted only by the user, not by setChecked, so showForm ticking the box never
    // writes back into the model.
    connect(m_inactif, &QCheckBox::clicked, this, [this](bool on) { m_model.setInactif(on); });
    layout->addWidget(m_inactif, 0, Qt::AlignLeft);

    // m_fields is indexed by field, and showForm, reviseMessages and showSaveStep read every entry
    // below kTextFieldCount, so each of those fields needs its box made here before showForm runs.
    auto makeField = [this](RaceModel::Field field, const QString &label, const QString &name) {
        FieldBox *box = lineFieldBox(label, name);
        m_fields[field] = box;
        return box;
    };
    FieldBox *race = makeField(RaceModel::Race, QStringLiteral("Race"), QStringLiteral("race"));
    race->setLeadingIcon(appFontGlyph(AppGlyph::Animal, CatalogueLook::kPurple));
    layout->addWidget(race);

    auto *row3 = new QHBoxLayout;
    row3->setSpacing(16);
    FieldBox *taille = makeField(RaceModel::Taille, QString::fromUtf8("Espèce"), QStringLiteral("taille"));
    // The size changes only through the menu, which calls onSelectTaille.
    taille->lineEdit()->setReadOnly(true);
    QToolButton *menuButton = taille->addTrailingButton(appIcon(QStringLiteral("menu-down"), QColor(0, 0, 0, 138)),
                                                        QString::fromUtf8("Espèce"), QStringLiteral("tailleMenuButton"));
    // The menu is refilled on aboutToShow, so it lists the sizes the model holds at that moment,
    // including sizes that came after the page opened.
    m_sizeMenu = new QMenu(menuButton);
    m_sizeMenu->setObjectName(QStringLiteral("tailleMenu"));
    menuButton->setMenu(m_sizeMenu);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    connect(m_sizeMenu, &QMenu::aboutToShow, this, &RacePage::showSizeMenu);
    FieldBox *prix = makeField(RaceModel::Prix, QStringLiteral("Prix"), QStringLiteral("prix"));
    prix->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    FieldBox *minutes = makeField(RaceModel::Minutes, QStringLiteral("Minutes"), QStringLiteral("minutes"));
    minutes->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    row3->addWidget(taille, 2);
    row3->addWidget(prix, 1);
    row3->addWidget(minutes, 1);
    layout->addLayout(row3);

    FieldBox *soins = makeField(RaceModel::Soins, QStringLiteral("Soins"), QStringLiteral("soins"));
    soins->lineEdit()->setReadOnly(true);
    soins->setLeadingIcon(appFontGlyph(AppGlyph::Cut, CatalogueLook::kPurple));
    m_soinsButton = soins->addTrailingButton(appIcon(QStringLiteral("menu-down"), QColor(0, 0, 0, 138)),
                                             QStringLiteral("Soins"), QStringLiteral("soinsButton"));
    connect(m_soinsButton, &QToolButton::clicked, this, &RacePage::_showMultiSelectSoins);
    layout->addWidget(soins);
    layout->addStretch(1);
    outer->addWidget(form, 1);
    m_load->setForm(form);

    // textEdited fires only on typing, not on setText, so showForm's writes do not loop back into
    // editText.
    for (RaceModel::Field field : {RaceModel::Race, RaceModel::Prix, RaceModel::Minutes}) {
        connect(lineEdit(field), &QLineEdit::textEdited, this, [this, field](const QString &text) {
            m_model.editText(field, text);
            reviseMessages();
        });
    }
    // Minutes is formatted when it gains focus and Prix when it loses it; each writes the model's
    // formatted text back into its edit.
    onFocusChange(lineEdit(RaceModel::Minutes), QEvent::FocusIn, [this] {
        m_model.formatMinutes();
        lineEdit(RaceModel::Minutes)->setText(m_model.text(RaceModel::Minutes));
    });
    onFocusChange(lineEdit(RaceModel::Prix), QEvent::FocusOut, [this] {
        m_model.formatPrix();
        lineEdit(RaceModel::Prix)->setText(m_model.text(RaceModel::Prix));
    });

    m_overlay = new LoadingOverlay(this);
    m_road = new SaveRoad(m_model, this);
    // The first callback switches the overlay, which isSaving reads; the second redraws the form
    // from the model.
    m_saveView = std::make_unique<PageSaveView>(this, [this](bool on) { m_overlay->setActive(on); }, [this] { showModel(); });
    m_road->setView(m_saveView.get());
    m_road->setNotSavedText(m_load->notSavedText());
    m_model.setStepView([this](RaceModel::SaveStep step) { showSaveStep(step); });

    // The form shows the model's starting texts before any answer arrives.
    showForm();
    loadRace();
}

RacePage::~RacePage() = default;

void RacePage::loadRace()
{
    m_model.beginLoad();
    // Cleared so that this load, including a retry, tells the road its record once more.
    m_loadTold = false;
    fillListTailleInfo();
    // A new breed has no stored record, so only the sizes are loaded.
    if (!m_model.isNew())
        fillRaceInfo(m_model.idRace());
}

QLineEdit *RacePage::lineEdit(RaceModel::Field field) const
{
    // No null check: every field asked for must have a box from the constructor.
    return m_fields[field]->lineEdit();
}

bool RacePage::isSaving() const
{
    return m_overlay->isActive();
}

void RacePage::showModel()
{
    m_appBar->titleLabel()->setText(m_model.title());
    showForm();
    // When the model returns a species here, its services are fetched outside any load part.
    if (const std::optional<QString> idEspece = m_model.takeServicesToLoad())
        fillMultiListSoins(*idEspece);
}

void RacePage::showForm()
{
    for (int f = 0; f < RaceModel::kTextFieldCount; ++f) {
        QLineEdit *edit = m_fields[f]->lineEdit();
        const QString text = m_model.text(RaceModel::Field(f));
        // setText resets the edit's cursor and undo history, so unchanged texts are left alone to
        // avoid disturbing a field being typed in.
        if (edit->text() != text)
            edit->setText(text);
    }
    reviseMessages();
    m_inactif->setChecked(m_model.inactif());
}

void RacePage::showSizeMenu()
{
    m_sizeMenu->clear();
    const QStringList names = m_model.sizeNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction *action = m_sizeMenu->addAction(menuText(names.at(i)));
        // Each action captures its index, so a pick reaches the model by position, whatever
        // menuText makes of the label.
        connect(action, &QAction::triggered, this, [this, i] { onSelectTaille(i); });
    }
}

void RacePage::chooseSize(int index)
{
    onSelectTaille(index);
}

void RacePage::fillListTailleInfo()
{
    // The part is opened before posting. Its answer applies the sizes only when a list was read
    // and endLoadPart returns true.
    const FormLoad::Part part = m_model.beginLoadPart();
    ServiceClient::instance().post(QString::fromLatin1(kGetTaille), {{QStringLiteral("license"), _globalLicenceKey}},
                                   this, [this, part](const ServiceAnswer &answer) {
                                       const auto sizes = FormLoad::loadedList<TailleInfo>(answer);
                                       if (m_model.endLoadPart(part, sizes.has_value()) && sizes) {
                                           m_model.applySizes(*sizes);
                                           tellRecordLoaded();
                                       }
                                   });
}

void RacePage::fillRaceInfo(const QString &idRace)
{
    FormFields fields{{QStringLiteral("license"), _globalLicenceKey}, {QStringLiteral("idRace"), idRace}};
    const FormLoad::Part part = m_model.beginLoadPart();
    ServiceClient::instance().post(QString::fromLatin1(kGetRaceById), fields, this, [this, part, idRace](const ServiceAnswer &answer) {
        // The record must carry the requested idRace. When none is read, the part ends as failed
        // and nothing is applied.
        const auto race = FormLoad::loadedRecord<RaceInfo>(answer, &RaceInfo::idRace, idRace);
        if (!race) {
            m_model.endLoadPart(part, false);
            return;
        }
        // applyRace returns the species whose services are fetched next, and showForm shows the
        // breed while that request is out.
        const QString idEspece = m_model.applyRace(*race);
        showForm();
        // The services go out before the breed's part ends: the load is not done without them.
        fillMultiListSoins(idEspece, true);
        if (m_model.endLoadPart(part, true))
            tellRecordLoaded();
    });
}

void RacePage::fillMultiListSoins(const QString &idEspece, bool opening)
{
    const int token = m_model.beginServicesRequest(idEspece);
    // Only an opening request is a load part. Requests after a size pick or from showModel carry
    // none, so their answers never end a part or call tellRecordLoaded.
    const std::optional<FormLoad::Part> part = opening ? std::optional(m_model.beginLoadPart()) : std::nullopt;
    FormFields fields{{QStringLiteral("license"), _globalLicenceKey}, {QStringLiteral("idEspece"), idEspece}};
    ServiceClient::instance().post(QString::fromLatin1(kGetSoinsByIdEspece), fields, this,
                                   [this, token, part](const ServiceAnswer &answer) {
                                       const auto services = FormLoad::loadedList<SoinsInfo>(answer);
                                       // A services list that was read is applied even when
                                       // endLoadPart returns false; the token lets applyServices
                                       // judge the answer.
                                       const bool current = part && m_model.endLoadPart(*part, services.has_value());
                                       if (services)
                                           m_model.applyServices(token, *services);
                                       if (current)
                                           tellRecordLoaded();
                                   });
}

void RacePage::onSelectTaille(int index)
{
    // A returned species means its services must be fetched for the size just chosen.
    const std::optional<QString> idEspece = m_model.selectTaille(index);
    showForm();
    if (idEspece)
        fillMultiListSoins(*idEspece);
}

void RacePage::_showMultiSelectSoins()
{
    QList<MultiSelectDialogItem<QString>> items;
    for (const auto &[code, label] : m_model.serviceItems())
        items.append({code, label});
    MultiSelectDialog<QString> dialog(items, m_model.selectedCodes());
    MultiSelectDialogView *view = dialog.open(this, [this](const MultiSelectDialog<QString>::Result &result) {
        // An empty result leaves the model's selection unchanged.
        if (!result)
            return;
        m_model.applyDialogResult(*result);
        showForm();
    });
    view->setObjectName(QStringLiteral("soinsDialog"));
}

void RacePage::reviseMessages()
{
    // A message goes once its field is corrected; none comes before a save.
    for (int f = 0; f < RaceModel::kTextFieldCount; ++f) {
        // Only fields already showing a message are updated.
        if (!m_fields[f]->error().isEmpty())
            m_fields[f]->setError(m_model.fieldMessage(RaceModel::Field(f)));
    }
}

void RacePage::saveRace()
{
    // The guard, the app bar and the header's callers all save through the road.
    m_road->save();
}

void RacePage::showSaveStep(RaceModel::SaveStep step)
{
    // Unlike reviseMessages, this writes every field's message, also where none stood.
    for (int f = 0; f < RaceModel::kTextFieldCount; ++f)
        m_fields[f]->setError(m_model.fieldMessage(RaceModel::Field(f)));
    // A size step with no sizes loaded asks for the sizes again. Its answer calls
    // tellRecordLoaded, which returns early because m_loadTold is already set.
    if (step == RaceModel::SaveStep::UnknownSize && m_model.sizes().isEmpty())
        fillListTailleInfo();
}

void RacePage::tellRecordLoaded()
{
    // Once every part is in, the form shows the breed as loaded: what the
    // user's edits are told from.
    // Once only: a list asked again later (by a save) leaves the edits as they are.
    if (m_loadTold || !m_model.isLoaded() || !m_model.loadedRace())
        return;
    // Set before telling, so a later answer in the same load cannot tell the road a second time.
    m_loadTold = true;
    m_road->recordLoaded(RaceModel::recordValues(*m_model.loadedRace()));
}
