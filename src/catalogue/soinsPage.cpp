/*
 * The care-service editor page builds its widgets around a SoinsModel that holds every value, and
 * redraws them from it. The constructor starts loadSoins, which asks the service for the species
 * list, the breeds when the model needs them, and the stored service unless it is new. Each answer
 * goes into the model; the form is redrawn and tellRecordLoaded hands the loaded values to the
 * SaveRoad once. Edits, flag clicks, species picks and breed taps write to the model, redraw, and
 * re-run _fetchDataRaceInfo. A save goes through the SaveRoad; if the model reports WaitForBreeds,
 * m_pendingSave holds it until the breed answer calls continuePendingSave.
 */
#include "catalogue/soinsPage.h"

#include "app/editorLoadView.h"
#include "app/pageSaveView.h"
#include "app/saveRoad.h"
#include "app/unsavedChangesGuard.h"
#include "catalogue/breedTile.h"
#include "catalogue/catalogueWidgets.h"
#include "service/serviceClient.h"
#include "widgets/appIcons.h"
#include "widgets/editorAppBar.h"
#include "widgets/dialogs.h"
#include "widgets/fieldBox.h"
#include "widgets/loadingOverlay.h"
#include "widgets/menuText.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Made without a parent: the layout it is added to gives it one.
QCheckBox *flagBox(const QString &text, const QString &name)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    box->setCursor(Qt::PointingHandCursor);
    // The box takes the taps on its square and its text only.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

// The letters typed or pasted into a field go in capitals as they come.
class CapitalLetters : public QValidator
{
public:
    using QValidator::QValidator;

    // Each character is upper-cased in place and the state is always Acceptable, so no typed or
    // pasted text is refused; the line edit shows the capitalized text.
    State validate(QString &input, int &) const override
    {
        for (QChar &c : input)
            c = c.toUpper();
        return Acceptable;
    }
};

} // namespace

// Order matters: buildEditorFrame takes m_guard, so the guard comes first. The load view is given
// the body only after the body exists. loadSoins runs last because its answers redraw widgets
// built above.
SoinsPage::SoinsPage(const QString &idSoins, const QString &accountKey, const QString &codeSoins,
                     const QString &nomEspece, QWidget *parent)
    : Page(parent)
    , m_model(idSoins, codeSoins, accountKey)
    , _globalLicenceKey(accountKey)
{
    // The species of the tapped service is not used: the service's record names it.
    Q_UNUSED(nomEspece);
    // Both the guard's save and the app bar's save go through saveSoins, so both are held back
    // while a save waits for breeds.
    m_guard = new UnsavedChangesGuard(this, EditorKind::CareService, [this] { saveSoins(); });
    m_guard->readModifiedFrom([this] { return m_model.isModified(); });
    QVBoxLayout *frame = buildEditorFrame(this, QStringLiteral("soinsPage"), m_model.title(), m_guard,
                                          [this] { saveSoins(); }, &m_appBar);
    // The banner's retry runs the whole opening load again.
    m_load = new EditorLoadView(this, m_model, QString::fromUtf8(SoinsModel::kLoadFailedText), [this] { loadSoins(); });
    frame->addWidget(m_load->banner());

    // Everything under the banner takes input only once the service loaded:
    // the fields, the flags and the breed tiles.
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("soinsBody"));
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    frame->addWidget(body, 1);

    auto *form = new QWidget(body);
    form->setObjectName(QStringLiteral("soinsForm"));
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(16, 8, 16, 8);
    formLayout->setSpacing(4);
    buildForm(formLayout);
    outer->addWidget(form);
    m_load->setForm(body);

    m_band = new QLabel(body);
    m_band->setObjectName(QStringLiteral("band"));
    m_band->setTextFormat(Qt::PlainText);
    m_band->setMinimumHeight(32);
    m_band->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-size: 16px; padding: 4px 16px; }")
                              .arg(CatalogueLook::kTeal.name()));
    outer->addWidget(m_band);

    m_breedArea = new QWidget(body);
    m_breedArea->setObjectName(QStringLiteral("breedArea"));
    auto *areaLayout = new QVBoxLayout(m_breedArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_breedScroll = new QScrollArea(m_breedArea);
    m_breedScroll->setFrameShape(QFrame::NoFrame);
    m_breedScroll->setWidgetResizable(true);
    m_breedScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_breedScroll->setStyleSheet(QStringLiteral("QScrollArea, #breedColumn { background: white; }"));
    // The column has no parent here: setWidget hands it to the scroll area.
    m_breedColumn = new QWidget;
    m_breedColumn->setObjectName(QStringLiteral("breedColumn"));
    auto *column = new QVBoxLayout(m_breedColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Tiles are inserted before this trailing stretch (see showBreeds), so a short list stays at
    // the top.
    column->addStretch(1);
    m_breedScroll->setWidget(m_breedColumn);
    areaLayout->addWidget(m_breedScroll);
    outer->addWidget(m_breedArea, 1);
    // This overlay covers only the breed area. m_overlay covers the page during a save.
    m_breedBusy = new LoadingOverlay(m_breedArea);
    // Without the list, the form keeps the top of the page.
    outer->addStretch(0);

    m_overlay = new LoadingOverlay(this);
    m_road = new SaveRoad(m_model, this);
    // After a save, the save view turns the page overlay off and redraws the whole form from the
    // model through showModel.
    m_saveView = std::make_unique<PageSaveView>(this, [this](bool on) { m_overlay->setActive(on); }, [this] { showModel(); });
    m_road->setView(m_saveView.get());
    m_road->setNotSavedText(m_load->notSavedText());
    // A save that validates reports its step here through showSaveStep.
    m_model.setStepView([this](SoinsModel::SaveStep step) { showSaveStep(step); });

    showTexts();
    showFlags();
    loadSoins();
}

SoinsPage::~SoinsPage() = default;

void SoinsPage::loadSoins()
{
    m_model.beginLoad();
    // Reset so that a reload reports its record to the road again.
    m_loadTold = false;
    fillListEspeceInfo();
    _fetchDataRaceInfo();
    if (!m_model.isNew())
        fillSoinsInfo();
}

void SoinsPage::buildForm(QVBoxLayout *layout)
{
    m_checks[Inactif] = flagBox(QStringLiteral("Inactif"), QStringLiteral("inactif"));
    layout->addWidget(m_checks[Inactif], 0, Qt::AlignLeft);

    // Each box is stored at its Field index. Later loops read m_fields[f] for every f below
    // kTextFieldCount, so each text field must be made here.
    auto makeField = [this](SoinsModel::Field field, const QString &label, const QString &name) {
        FieldBox *box = lineFieldBox(label, name);
        m_fields[field] = box;
        return box;
    };

    auto *row2 = new QHBoxLayout;
    row2->setSpacing(16);
    FieldBox *desc = makeField(SoinsModel::DescSoins, QStringLiteral("Desc. soin"), QStringLiteral("descSoins"));
    desc->setLeadingIcon(appFontGlyph(AppGlyph::Cut, CatalogueLook::kPurple));
    desc->lineEdit()->setInputMethodHints(Qt::ImhNone);
    FieldBox *code = makeField(SoinsModel::Code, QStringLiteral("Code"), QStringLiteral("codeSoins"));
    code->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    // The validator is parented to the line edit, which deletes it.
    code->lineEdit()->setValidator(new CapitalLetters(code->lineEdit()));
    row2->addWidget(desc, 2);
    row2->addWidget(code, 1);
    layout->addLayout(row2);

    auto *row3 = new QHBoxLayout;
    row3->setSpacing(16);
    FieldBox *espece = makeField(SoinsModel::Espece, QString::fromUtf8("Espèce"), QStringLiteral("espece"));
    // The species can only come from the menu, never from typing.
    espece->lineEdit()->setReadOnly(true);
    QToolButton *menuButton = espece->addTrailingButton(appIcon(QStringLiteral("menu-down"), QColor(0, 0, 0, 138)),
                                                        QString::fromUtf8("Espèce"), QStringLiteral("especeMenuButton"));
    m_speciesMenu = new QMenu(menuButton);
    m_speciesMenu->setObjectName(QStringLiteral("especeMenu"));
    menuButton->setMenu(m_speciesMenu);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    // The menu is rebuilt each time it opens, so species that arrived after the page opened are
    // listed.
    connect(m_speciesMenu, &QMenu::aboutToShow, this, &SoinsPage::showSpeciesMenu);
    FieldBox *prix = makeField(SoinsModel::Prix, QStringLiteral("Prix"), QStringLiteral("prix"));
    FieldBox *minutes = makeField(SoinsModel::Minutes, QStringLiteral("Minutes"), QStringLiteral("minutes"));
    for (FieldBox *number : {prix, minutes})
        number->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    row3->addWidget(espece, 2);
    row3->addWidget(prix, 1);
    row3->addWidget(minutes, 1);
    layout->addLayout(row3);

    auto *checks = new QGridLayout;
    m_checks[TarifAbsolu] = flagBox(m_model.fieldLabel(TarifAbsolu), QStringLiteral("tarifAbsolu"));
    m_checks[TempsAbsolu] = flagBox(m_model.fieldLabel(TempsAbsolu), QStringLiteral("tempsAbsolu"));
    m_checks[AllRaces] = flagBox(m_model.fieldLabel(AllRaces), QStringLiteral("allRaces"));
    m_checks[DispoWeb] = flagBox(m_model.fieldLabel(DispoWeb), QStringLiteral("dispoWeb"));
    checks->addWidget(m_checks[TarifAbsolu], 0, 0, Qt::AlignLeft);
    checks->addWidget(m_checks[TempsAbsolu], 0, 1, Qt::AlignLeft);
    checks->addWidget(m_checks[AllRaces], 1, 0, Qt::AlignLeft);
    checks->addWidget(m_checks[DispoWeb], 1, 1, Qt::AlignLeft);
    layout->addLayout(checks);

    // textEdited fires only on user edits, not on setText. The model's text written back by
    // showTexts therefore never loops into editText.
    for (int f = 0; f < SoinsModel::kTextFieldCount; ++f) {
        const auto field = SoinsModel::Field(f);
        QLineEdit *edit = m_fields[f]->lineEdit();
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
            m_model.editText(field, text);
            reviseMessages();
        });
    }
    // Minutes are reformatted when the field gains focus, and Prix when it loses it. The text is
    // set from the model, not typed, so no textEdited follows.
    onFocusChange(lineEdit(SoinsModel::Minutes), QEvent::FocusIn, [this] {
        m_model.formatMinutes();
        lineEdit(SoinsModel::Minutes)->setText(m_model.text(SoinsModel::Minutes));
    });
    onFocusChange(lineEdit(SoinsModel::Prix), QEvent::FocusOut, [this] {
        m_model.formatPrix();
        lineEdit(SoinsModel::Prix)->setText(m_model.text(SoinsModel::Prix));
    });

    // Flag maps to a model field by offset from SoinsModel::Inactif. The model's flag fields must
    // follow the Flag order: AllRaces (3) becomes Field(Inactif + 3). The breed check follows
    // because AllRaces changes whether breeds are needed.
    const auto onFlag = [this](Flag flag, bool on) {
        m_model.editFlag(SoinsModel::Field(int(SoinsModel::Inactif) + int(flag)), on);
        showFlags();
        _fetchDataRaceInfo();
    };
    // clicked fires only on user clicks, so setChecked in showFlags does not call back into the
    // model.
    for (int flag = 0; flag < 5; ++flag)
        connect(m_checks[flag], &QCheckBox::clicked, this, [onFlag, flag](bool on) { onFlag(Flag(flag), on); });
}

QLineEdit *SoinsPage::lineEdit(SoinsModel::Field field) const
{
    return m_fields[field]->lineEdit();
}

bool SoinsPage::isSaving() const
{
    // This is true while a save is out, and also while a save waits for breeds (see showSaveStep).
    return m_overlay->isActive();
}

bool SoinsPage::breedsBusy() const
{
    return m_breedBusy->isActive();
}

void SoinsPage::showModel()
{
    m_appBar->titleLabel()->setText(m_model.title());
    showTexts();
    showFlags();
    // The ticks the model holds (the stored ones a save wrote into it).
    showBreedTicks();
    _fetchDataRaceInfo();
}

void SoinsPage::showTexts()
{
    for (int f = 0; f < SoinsModel::kTextFieldCount; ++f) {
        QLineEdit *edit = m_fields[f]->lineEdit();
        const QString text = m_model.text(SoinsModel::Field(f));
        // The comparison skips unchanged fields, since setText would move their cursor to the end.
        if (edit->text() != text)
            edit->setText(text);
    }
    reviseMessages();
}

void SoinsPage::showFlags()
{
    // The same offset mapping as onFlag: box index flag shows field Inactif + flag.
    for (int flag = 0; flag < 5; ++flag)
        m_checks[flag]->setChecked(m_model.isOn(SoinsModel::Field(SoinsModel::Inactif + flag)));
    m_band->setText(m_model.bandText());
    m_breedArea->setVisible(!m_model.allRaces());
    // The indicator of a list that was hidden while its answer came.
    if (!m_model.allRaces())
        showBreedBusy();
}

void SoinsPage::showSpeciesMenu()
{
    // Each action carries its position in speciesNames, which selectEspece receives as the index
    // of the species.
    m_speciesMenu->clear();
    const QStringList labels = m_model.speciesNames();
    for (int position = 0; position < labels.size(); ++position) {
        QAction *action = m_speciesMenu->addAction(menuText(labels.at(position)));
        connect(action, &QAction::triggered, this, [this, position] { onSelectEspece(position); });
    }
}

void SoinsPage::showBreeds()
{
    // The cast relies on the QVBoxLayout set on the column in the constructor.
    auto *column = static_cast<QVBoxLayout *>(m_breedColumn->layout());
    qDeleteAll(m_tiles);
    m_tiles.clear();
    const QList<RaceInfo> &breeds = m_model.breeds();
    for (int i = 0; i < breeds.size(); ++i) {
        // The tick is read at the breed's index, so breedSelected must have an entry for each
        // breed.
        auto *tile = new BreedTile(breeds.at(i), m_model.breedSelected().at(i), m_breedColumn);
        // The tap captures the index, which stays valid only until the next showBreeds replaces
        // every tile.
        connect(tile, &BreedTile::tapped, this, [this, i] {
            m_model.toggleBreed(i);
            showBreedTicks();
            _fetchDataRaceInfo();
        });
        // count() - 1 is the trailing stretch, so each tile goes just above it.
        column->insertWidget(column->count() - 1, tile);
        m_tiles.append(tile);
    }
}

void SoinsPage::showBreedTicks()
{
    const QList<bool> &selected = m_model.breedSelected();
    // Bounded by both sizes, so a tick list of another length never indexes past either list.
    for (int t = 0; t < m_tiles.size() && t < selected.size(); ++t)
        m_tiles[t]->setSelected(selected.at(t));
}

void SoinsPage::showBreedBusy()
{
    // In the list's place until a first answer has come (a failed request keeps
    // it), over the list while a later request is out.
    m_breedBusy->setActive(m_model.breedRequestOut() || !m_model.breedsAnswered());
}

void SoinsPage::fillListEspeceInfo()
{
    FormFields fields{{QStringLiteral("license"), _globalLicenceKey}, {QStringLiteral("search"), QString()}};
    // The answer is used only when endLoadPart accepts its part and the list parsed.
    const FormLoad::Part part = m_model.beginLoadPart();
    ServiceClient::instance().post(QString::fromLatin1(kSearchEspece), fields, this, [this, part](const ServiceAnswer &answer) {
        const auto species = FormLoad::loadedList<EspeceInfo>(answer);
        if (!m_model.endLoadPart(part, species.has_value()) || !species)
            return; // the menu stays empty, the banner says so
        if (m_model.applySpecies(*species)) {
            showTexts();
            _fetchDataRaceInfo();
        }
        // This runs even when nothing changed, since this answer may be the last part of the load
        // to arrive.
        tellRecordLoaded();
    });
}

void SoinsPage::fillSoinsInfo()
{
    FormFields fields{{QStringLiteral("license"), _globalLicenceKey}, {QStringLiteral("idSoins"), m_model.idSoins()}};
    const FormLoad::Part part = m_model.beginLoadPart();
    // The id is captured at request time, and loadedRecord checks the answer's record against it.
    ServiceClient::instance().post(QString::fromLatin1(kGetSoinsById), fields, this,
                                   [this, part, idSoins = m_model.idSoins()](const ServiceAnswer &answer) {
        const auto soins = FormLoad::loadedRecord<SoinsInfo>(answer, &SoinsInfo::idSoins, idSoins);
        if (!m_model.endLoadPart(part, soins.has_value()) || !soins)
            return; // the form stays empty, the banner says so
        m_model.applySoins(*soins);
        showTexts();
        showFlags();
        _fetchDataRaceInfo();
        tellRecordLoaded();
    });
}

void SoinsPage::tellRecordLoaded()
{
    // Once every part is in, the form shows the service as loaded: what the
    // user's edits are told from.
    // Once only: a list asked again later (by a save) leaves the edits as they are.
    if (m_loadTold || !m_model.isLoaded() || !m_model.loadedSoins())
        return;
    m_loadTold = true;
    // The loaded record's values are the baseline the road compares the form with.
    m_road->recordLoaded(SoinsModel::recordValues(*m_model.loadedSoins()));
}

void SoinsPage::_fetchDataRaceInfo()
{
    // The model gives a species search text only when a breed request is needed; otherwise nothing
    // is sent.
    if (const std::optional<QString> species = m_model.breedRequestNeeded())
        startBreedRequest(*species);
}

void SoinsPage::startBreedRequest(const QString &species)
{
    // The token goes back to the model with the answer, and the model decides by it whether that
    // answer still applies.
    const int token = m_model.beginBreedRequest(species);
    showBreedBusy();
    FormFields fields{{QStringLiteral("license"), _globalLicenceKey}, {QStringLiteral("search"), species}};
    ServiceClient::instance().post(QString::fromLatin1(kSearchRace), fields, this, [this, token](const ServiceAnswer &answer) {
        const auto breeds = recordListAnswer<RaceInfo>(answer, StatusCheck::Require200);
        if (breeds) {
            if (m_model.applyBreeds(token, *breeds)) {
                showBreeds();
                // What the user's ticks are told from.
                m_road->fieldsLoaded(m_model.breedValues());
            }
        } else {
            m_model.breedRequestFailed(token);
        }
        // Both outcomes end here: the indicator is updated and any save waiting on breeds is
        // resumed or dropped.
        showBreedBusy();
        continuePendingSave();
    });
}

void SoinsPage::onSelectEspece(int position)
{
    m_model.selectEspece(position);
    showTexts();
    _fetchDataRaceInfo();
}

void SoinsPage::reviseMessages()
{
    // A message goes once its field is corrected; none comes before a save.
    for (int f = 0; f < SoinsModel::kTextFieldCount; ++f) {
        // A field with no message shown is skipped. Messages first appear through showSaveStep,
        // and later edits only change or clear them.
        if (!m_fields[f]->error().isEmpty())
            m_fields[f]->setError(m_model.fieldMessage(SoinsModel::Field(f)));
    }
}

void SoinsPage::saveSoins()
{
    // While the save waits for the breeds of the species, a second press does nothing.
    if (m_pendingSave)
        return;
    m_road->save();
}

void SoinsPage::showSaveStep(SoinsModel::SaveStep step)
{
    // Every text field takes the model's message, so an empty message clears an earlier one.
    for (int f = 0; f < SoinsModel::kTextFieldCount; ++f)
        m_fields[f]->setError(m_model.fieldMessage(SoinsModel::Field(f)));
    switch (step) {
    case SoinsModel::SaveStep::Invalid:
    case SoinsModel::SaveStep::Send:
        return;
    case SoinsModel::SaveStep::UnknownSpecies:
        // The species list is asked again only when the model holds none. The save stops here and
        // must be pressed again.
        if (m_model.species().isEmpty())
            fillListEspeceInfo();
        return;
    case SoinsModel::SaveStep::WaitForBreeds:
        // A "raceIds" built from another species' list would drop the service's
        // breeds: the save goes once they came.
        m_pendingSave = true;
        m_overlay->setActive(true);
        // A request already out is not repeated: its answer will call continuePendingSave.
        if (!m_model.breedRequestOut())
            startBreedRequest(m_model.speciesSearch());
        return;
    }
}

void SoinsPage::continuePendingSave()
{
    // This does nothing while breeds are still being fetched. It runs after each breed answer,
    // success or failure.
    if (!m_pendingSave || m_model.breedRequestOut())
        return;
    m_pendingSave = false;
    m_overlay->setActive(false);
    // When the breeds are current the save starts again through the road, which validates afresh.
    // Otherwise the user is told, and the save is dropped.
    if (m_model.breedsCurrent())
        m_road->save();
    else
        showFailureAlert(this, QString::fromUtf8(SoinsModel::kBreedsFailedToast));
}
