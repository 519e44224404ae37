/*
 * Builds and drives the salon-parameters screen on top of ParamAppModel. The constructor lays out
 * one FieldBox per field from the model's table: a read-only line for each time, a masked line for
 * the password and a growing text box for every other field. Edits flow from the widgets through
 * onEdited into the model. setShownText writes model texts back into the widgets with
 * m_settingText raised, so those writes are not taken as edits. fillParamApp posts the load and,
 * once it succeeds, fills every field and hands the record to the SaveRoad. Every save runs
 * through that SaveRoad, whose view switches the overlay and shows the model's texts again.
 */
#include "catalogue/paramAppPage.h"

#include "app/editorLoadView.h"
#include "app/pageSaveView.h"
#include "app/saveRoad.h"
#include "app/unsavedChangesGuard.h"
#include "catalogue/catalogueWidgets.h"
#include "service/serviceClient.h"
#include "widgets/appIcons.h"
#include "widgets/dialogs.h"
#include "widgets/fieldBox.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/loadingOverlay.h"
#include "widgets/placesSearch.h"
#include "widgets/timeEntry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Field = ParamAppModel::Field;
using Kind = ParamAppModel::Kind;

} // namespace

ParamAppPage::ParamAppPage(const QString &accountKey, QWidget *parent)
    : Page(parent)
    , m_model(accountKey)
    , _globalLicenceKey(accountKey)
{
    // The guard's save and the app bar's save both call saveFiche, so every save goes through the
    // SaveRoad.
    m_guard = new UnsavedChangesGuard(this, EditorKind::SalonParameters, [this] { saveFiche(); });
    // The guard asks the model, not the widgets, whether anything changed.
    m_guard->readModifiedFrom([this] { return m_model.isModified(); });
    QVBoxLayout *outer = buildEditorFrame(this, QStringLiteral("paramAppPage"), QString::fromUtf8(ParamAppModel::kTitle),
                                          m_guard, [this] { saveFiche(); }, &m_appBar);

    // The failure banner's reload runs fillParamApp again.
    m_load = new EditorLoadView(this, m_model, QString::fromUtf8(ParamAppModel::kLoadFailedText), [this] { fillParamApp(); });
    m_load->setNotSavedText(QString::fromUtf8(ParamAppModel::kNotLoadedToast));
    outer->addWidget(m_load->banner());

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("paramForm"));
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(4);

    // `f` follows the Field enum, so m_fields[f] and the model's table line up.
    for (int f = 0; f < ParamAppModel::kFieldCount; ++f) {
        const auto field = Field(f);
        const ParamAppModel::FieldInfo &info = ParamAppModel::info(field);
        const QString label = QString::fromUtf8(info.label);
        const QString hint = info.hint ? QString::fromUtf8(info.hint) : QString();
        QWidget *input = nullptr;
        switch (info.kind) {
        case Kind::Time:
        case Kind::Secret: {
            auto *line = new QLineEdit;
            line->setPlaceholderText(hint);
            if (info.kind == Kind::Time) {
                // A time cannot be typed in. The page's eventFilter opens the picker on a click,
                // Space or Enter.
                line->setReadOnly(true);
                line->setCursor(Qt::PointingHandCursor);
                line->installEventFilter(this);
            } else {
                // Shown masked only; never copied out of the field.
                line->setEchoMode(QLineEdit::Password);
                line->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
                // textEdited fires only on user edits, not on setText.
                connect(line, &QLineEdit::textEdited, this, [this, field] { onEdited(field); });
            }
            input = line;
            break;
        }
        case Kind::Text:
        case Kind::Address:
        case Kind::Message:
        case Kind::Rate: {
            // Only message fields accept Enter as a line break. The other fields stay one logical
            // line that wraps.
            auto *box = new GrowingTextEdit(info.kind == Kind::Message);
            box->setPlaceholderText(hint);
            if (info.kind == Kind::Rate)
                box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            // textChanged also fires on setPlainText, which is why onEdited checks m_settingText.
            connect(box, &QPlainTextEdit::textChanged, this, [this, field] { onEdited(field); });
            input = box;
            break;
        }
        }
        // Object names follow the posted names, for example "tauxTPS" and "tauxTPSEdit".
        input->setObjectName(QString::fromLatin1(info.sentAs) + QStringLiteral("Edit"));
        auto *box = new FieldBox(label, input, m_form);
        box->setObjectName(QString::fromLatin1(info.sentAs));
        if (info.maxLength > 0)
            box->setCounter(ParamAppModel::counterText(QString(), info.maxLength));
        if (info.kind == Kind::Address) {
            m_addressSearch = box->addTrailingButton(appIcon(QStringLiteral("map-marker"), CatalogueLook::kPurple),
                                                     QString::fromUtf8(kPlacesSearchText),
                                                     QStringLiteral("addressSearchButton"));
            connect(m_addressSearch, &QToolButton::clicked, this, [this, field] { showAutocompleteAddress(field); });
        }
        m_fields[f] = box;
        column->addWidget(box);
    }
    column->addStretch(1);
    scroll->setWidget(m_form);
    outer->addWidget(scroll, 1);
    m_load->setForm(m_form, true);

    m_overlay = new LoadingOverlay(this);
    m_road = new SaveRoad(m_model, this);
    // The view turns the overlay on while a save runs and shows the model's texts again when
    // asked.
    m_saveView = std::make_unique<PageSaveView>(this, [this](bool on) { m_overlay->setActive(on); }, [this] { showModel(); });
    m_road->setView(m_saveView.get());
    m_road->setNotSavedText(m_load->notSavedText());
    // saveRequest calls this before it checks the rates.
    m_model.setRatesView([this] { showRateMessages(); });
    // Posts the first load.
    fillParamApp();
}

ParamAppPage::~ParamAppPage() = default;

QString ParamAppPage::shownText(Field field) const
{
    QWidget *input = m_fields[field]->input();
    // The time and password fields are line edits; every other field is a QPlainTextEdit.
    if (auto *line = qobject_cast<QLineEdit *>(input))
        return line->text();
    return static_cast<QPlainTextEdit *>(input)->toPlainText();
}

void ParamAppPage::setShownText(Field field, const QString &text)
{
    // Raised during the write, so the edit handlers ignore it.
    m_settingText = true;
    QWidget *input = m_fields[field]->input();
    if (auto *line = qobject_cast<QLineEdit *>(input))
        line->setText(text);
    else if (static_cast<QPlainTextEdit *>(input)->toPlainText() != text)
        static_cast<QPlainTextEdit *>(input)->setPlainText(text);
    const int limit = ParamAppModel::info(field).maxLength;
    if (limit > 0)
        m_fields[field]->setCounter(ParamAppModel::counterText(text, limit));
    m_settingText = false;
}

QWidget *ParamAppPage::loadFailedBanner() const
{
    return m_load->banner();
}

QPushButton *ParamAppPage::reloadButton() const
{
    return m_load->banner()->reloadButton();
}

bool ParamAppPage::isSaving() const
{
    // The overlay's state stands for whether a save is running.
    return m_overlay->isActive();
}

void ParamAppPage::showModel()
{
    for (int f = 0; f < ParamAppModel::kFieldCount; ++f) {
        // Writes only the fields that differ, so an unchanged box keeps its cursor.
        if (shownText(Field(f)) != m_model.text(Field(f)))
            setShownText(Field(f), m_model.text(Field(f)));
    }
}

void ParamAppPage::onEdited(Field field)
{
    // The change came from setShownText, not from the user.
    if (m_settingText)
        return;
    const QString before = m_model.text(field);
    const QString typed = shownText(field);
    const int limit = ParamAppModel::info(field).maxLength;
    // For a field without a limit, limitedEdit returns the typed text as it is.
    const QString kept = ParamAppModel::limitedEdit(before, typed, limit);
    if (kept != typed) {
        // Characters past the limit are refused: the box shows what it keeps.
        auto *box = static_cast<QPlainTextEdit *>(m_fields[field]->input());
        // The cursor moves back by the number of refused characters: typing 3 where 1 fits, ending
        // at position 50, puts it at 48.
        const int position = box->textCursor().position() - int(typed.size() - kept.size());
        setShownText(field, kept);
        QTextCursor cursor = box->textCursor();
        // Replacing the text moved the cursor, so it is set again, clamped to the new length.
        cursor.setPosition(std::clamp(position, 0, int(kept.size())));
        box->setTextCursor(cursor);
    } else if (limit > 0) {
        m_fields[field]->setCounter(ParamAppModel::counterText(kept, limit));
    }
    // The model's text is unchanged, for example after a wholly refused edit, so the model is not
    // edited.
    if (kept == before)
        return;
    m_model.editText(field, kept);
    // A rate's message goes once the rate is corrected.
    if (ParamAppModel::info(field).kind == ParamAppModel::Kind::Rate && !m_fields[field]->error().isEmpty()
        && !m_model.rateFails(field))
        m_fields[field]->setError(QString());
}

bool ParamAppPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only the three time lines have this filter installed.
    for (const Field field : {ParamAppModel::HeureRappel, ParamAppModel::HeureOuverture, ParamAppModel::HeureFermeture}) {
        // A field whose box is not built yet is skipped.
        if (!m_fields[field] || watched != m_fields[field]->input())
            continue;
        if (event->type() == QEvent::MouseButtonRelease) {
            openTimePicker(field);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Space, Return and Enter open the picker and are consumed; other keys pass on.
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                openTimePicker(field);
                return true;
            }
        }
    }
    return Page::eventFilter(watched, event);
}

void ParamAppPage::openTimePicker(Field field)
{
    // Times cannot be picked before a load succeeds.
    if (!m_model.isEditable())
        return;
    auto *dialog = new OverlayDialog(this);
    dialog->setObjectName(QStringLiteral("timePicker"));
    auto *heading = new QLabel(QString::fromUtf8(ParamAppModel::info(field).label));
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500; color: %1; padding-bottom: 8px;")
                               .arg(CatalogueLook::kPurple.name()));
    dialog->content()->addWidget(heading);
    auto *time = new TimeEntry;
    // Starts at the field's time, or at 00:00 when it holds none.
    time->setTime(ParamAppModel::pickerStart(m_model.text(field)));
    time->setObjectName(QStringLiteral("timePickerTime"));
    time->setLocale(QLocale(QLocale::French, QLocale::Canada));
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    time->setWrapping(true);
    time->setMinimumHeight(44);
    time->setStyleSheet(QStringLiteral("QTimeEdit { font-size: 24px; padding: 4px 8px; }"));
    dialog->content()->addWidget(time);
    // "Annuler" only closes the dialog.
    dialog->addButton(QStringLiteral("Annuler"), CatalogueLook::kPurple, {});
    // The model is edited directly, because the read-only time line has no edit handler.
    dialog->addButton(QStringLiteral("OK"), CatalogueLook::kPurple, [this, field, time] {
        const QString text = ParamAppModel::timeText(time->time());
        setShownText(field, text);
        m_model.editText(field, text);
    });
    dialog->open(time);
}

void ParamAppPage::fillParamApp()
{
    // Marks a load as running again, as after a failure.
    m_model.beginLoad();
    ServiceClient::instance().post(QString::fromLatin1(kGetParam), {{QStringLiteral("license"), _globalLicenceKey}},
                                   this, [this](const ServiceAnswer &answer) {
                                       // Only a successful load fills the widgets; a failed one
                                       // leaves them as they were.
                                       if (m_model.applyLoad(answer) == ParamAppModel::LoadState::Loaded) {
                                           for (int f = 0; f < ParamAppModel::kFieldCount; ++f)
                                               setShownText(Field(f), m_model.text(Field(f)));
                                           // Hands the save road the record's values, in the same
                                           // form applyLoad wrote them.
                                           m_road->recordLoaded(ParamAppModel::recordValues(*m_model.loadedParam()));
                                       }
                                   });
}

void ParamAppPage::showAutocompleteAddress(Field field)
{
    // No address search before a load succeeds.
    if (!m_model.isEditable())
        return;
    ::showAutocompleteAddress(
        this, m_model.text(field),
        [this, field](const QString &description) {
            // The picked description replaces the address in both the box and the model.
            setShownText(field, description);
            m_model.editText(field, description);
        },
        [this](const QString &message) { onAutocompleteAddressError(message); }, [this] { closeKeyboard(this); });
}

void ParamAppPage::onAutocompleteAddressError(const QString &message)
{
    // The address search failed: its message waits for "OK".
    showFailureAlert(this, message);
}

void ParamAppPage::saveFiche()
{
    m_road->save();
}

void ParamAppPage::showRateMessages()
{
    for (const Field rate : {ParamAppModel::TauxTPS, ParamAppModel::TauxTVQ})
        m_fields[rate]->setError(m_model.rateFails(rate) ? m_model.rateMessage(rate) : QString());
}
