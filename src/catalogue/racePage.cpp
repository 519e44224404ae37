#include "catalogue/racePage.h"

#include "app/editorLoadView.h"
#include "app/unsavedChangesGuard.h"
#include "catalogue/catalogueSave.h"
#include "catalogue/catalogueWidgets.h"
#include "service/serviceClient.h"
#include "widgets/appIcons.h"
#include "widgets/dialogs.h"
#include "widgets/fieldBox.h"
#include "widgets/loadingOverlay.h"
#include "widgets/menuText.h"
#include "widgets/multiSelectDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

RacePage::RacePage(const QString &idRace, const QString &accountKey, QWidget *parent)
    : Page(parent)
    , m_model(idRace)
    , _globalLicenceKey(accountKey)
{
    m_guard = new UnsavedChangesGuard(this, EditorKind::Breed, [this] { saveRace(); });
    QVBoxLayout *outer = buildEditorFrame(this, QStringLiteral("racePage"), m_model.title(), m_guard,
                                          [this] { saveRace(); }, &m_appBar);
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
    connect(m_inactif, &QCheckBox::clicked, this, [this](bool on) {
        m_model.setInactif(on);
        markModified();
    });
    layout->addWidget(m_inactif, 0, Qt::AlignLeft);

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
    taille->lineEdit()->setReadOnly(true);
    QToolButton *menuButton = taille->addTrailingButton(appIcon(QStringLiteral("menu-down"), QColor(0, 0, 0, 138)),
                                                        QString::fromUtf8("Espèce"), QStringLiteral("tailleMenuButton"));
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

    for (RaceModel::Field field : {RaceModel::Race, RaceModel::Prix, RaceModel::Minutes}) {
        connect(lineEdit(field), &QLineEdit::textEdited, this, [this, field](const QString &text) {
            m_model.editText(field, text);
            markModified();
            reviseMessages();
        });
    }
    onFocusChange(lineEdit(RaceModel::Minutes), QEvent::FocusIn, [this] {
        m_model.formatMinutes();
        lineEdit(RaceModel::Minutes)->setText(m_model.text(RaceModel::Minutes));
    });
    onFocusChange(lineEdit(RaceModel::Prix), QEvent::FocusOut, [this] {
        m_model.formatPrix();
        lineEdit(RaceModel::Prix)->setText(m_model.text(RaceModel::Prix));
    });

    m_overlay = new LoadingOverlay(this);

    showForm();
    loadRace();
}

void RacePage::loadRace()
{
    m_model.beginLoad();
    fillListTailleInfo();
    if (!m_model.isNew())
        fillRaceInfo(m_model.idRace());
}

QLineEdit *RacePage::lineEdit(RaceModel::Field field) const
{
    return m_fields[field]->lineEdit();
}

bool RacePage::isSaving() const
{
    return m_overlay->isActive();
}

void RacePage::markModified()
{
    if (m_model.isModified())
        m_guard->setModified();
}

void RacePage::showForm()
{
    for (int f = 0; f < RaceModel::kFieldCount; ++f) {
        QLineEdit *edit = m_fields[f]->lineEdit();
        const QString text = m_model.text(RaceModel::Field(f));
        if (edit->text() != text)
            edit->setText(text);
    }
    reviseMessages();
    m_inactif->setChecked(m_model.inactif);
}

void RacePage::showSizeMenu()
{
    m_sizeMenu->clear();
    const QStringList names = m_model.sizeNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction *action = m_sizeMenu->addAction(menuText(names.at(i)));
        connect(action, &QAction::triggered, this, [this, i] { onSelectTaille(i); });
    }
}

void RacePage::chooseSize(int index)
{
    onSelectTaille(index);
}

void RacePage::fillListTailleInfo()
{
    const FormLoad::Part part = m_model.beginLoadPart();
    ServiceClient::instance().post(QString::fromLatin1(kGetTaille), {{QStringLiteral("license"), _globalLicenceKey}},
                                   this, [this, part](const ServiceAnswer &answer) {
                                       const auto sizes = FormLoad::loadedList<TailleInfo>(answer);
                                       if (m_model.endLoadPart(part, sizes.has_value()) && sizes)
                                           m_model.applySizes(*sizes);
                                   });
}

void RacePage::fillRaceInfo(const QString &idRace)
{
    FormFields fields{{QStringLiteral("license"), _globalLicenceKey}, {QStringLiteral("idRace"), idRace}};
    const FormLoad::Part part = m_model.beginLoadPart();
    ServiceClient::instance().post(QString::fromLatin1(kGetRaceById), fields, this, [this, part](const ServiceAnswer &answer) {
        const auto race = FormLoad::loadedRecord<RaceInfo>(answer);
        if (!race) {
            m_model.endLoadPart(part, false);
            return;
        }
        const QString idEspece = m_model.applyRace(*race);
        showForm();
        // The services go out before the breed's part ends: the load is not done without them.
        fillMultiListSoins(idEspece, true);
        m_model.endLoadPart(part, true);
    });
}

void RacePage::fillMultiListSoins(const QString &idEspece, bool opening)
{
    const int token = m_model.beginServicesRequest(idEspece);
    const std::optional<FormLoad::Part> part = opening ? std::optional(m_model.beginLoadPart()) : std::nullopt;
    FormFields fields{{QStringLiteral("license"), _globalLicenceKey}, {QStringLiteral("idEspece"), idEspece}};
    ServiceClient::instance().post(QString::fromLatin1(kGetSoinsByIdEspece), fields, this,
                                   [this, token, part](const ServiceAnswer &answer) {
                                       const auto services = FormLoad::loadedList<SoinsInfo>(answer);
                                       if (part)
                                           m_model.endLoadPart(*part, services.has_value());
                                       if (services)
                                           m_model.applyServices(token, *services);
                                   });
}

void RacePage::onSelectTaille(int index)
{
    const std::optional<QString> idEspece = m_model.selectTaille(index);
    markModified();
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
        if (!result)
            return;
        m_model.applyDialogResult(*result);
        markModified();
        showForm();
    });
    view->setObjectName(QStringLiteral("soinsDialog"));
}

void RacePage::reviseMessages()
{
    // A message goes once its field is corrected; none comes before a save.
    for (int f = 0; f < RaceModel::kFieldCount; ++f) {
        if (!m_fields[f]->error().isEmpty())
            m_fields[f]->setError(m_model.fieldMessage(RaceModel::Field(f)));
    }
}

void RacePage::saveRace()
{
    if (m_saveGate.isBusy() || isClosing() || !m_load->allowsSave())
        return;
    const RaceModel::SaveStep step = m_model.saveStep();
    if (step == RaceModel::SaveStep::Cancel) {
        closePage(QString::fromLatin1(kEditorCancel));
        return;
    }
    for (int f = 0; f < RaceModel::kFieldCount; ++f)
        m_fields[f]->setError(m_model.fieldMessage(RaceModel::Field(f)));
    switch (step) {
    case RaceModel::SaveStep::Cancel:
    case RaceModel::SaveStep::Invalid:
        return;
    case RaceModel::SaveStep::UnknownSize:
        showFailureAlert(this, QString::fromUtf8(RaceModel::kUnknownSizeToast));
        if (m_model.sizes().isEmpty())
            fillListTailleInfo();
        return;
    case RaceModel::SaveStep::Send:
        updateRace();
        return;
    }
}

void RacePage::updateRace()
{
    // "doublon" included: the breed editor has no message of its own for it.
    postEditorSave(this, m_saveGate, m_overlay, QString::fromLatin1(kInsertRace), m_model.saveForm(_globalLicenceKey),
                   [this](const CatalogueSaveAnswer &outcome) {
                       showOutcome(this, catalogueSaveToast(outcome, true), catalogueSaveWaitsForOk(outcome));
                   });
}
