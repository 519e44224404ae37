/*
 * Builds the in-window places search: a card with the search field, a busy indicator and a close
 * button in one row, then a notice line and a fixed-height list of tiles. Each change of the
 * field's text goes through search, which numbers the request and asks the places autocomplete
 * service. Only the answer to the newest request, arriving while the dialog is still open, reaches
 * apply. apply turns the answer's outcome into the descriptions to show, a single error report or
 * a notice line, and rebuildTiles then recreates the tiles. A tap on a tile closes the dialog
 * before onChosen and onFinished run, while a close without a choice runs onFinished alone;
 * showAutocompleteAddress sets all three callbacks before start sends the first search.
 */
#include "widgets/placesSearch.h"

#include "service/placesAutocomplete.h"
#include "service/serviceClient.h"
#include "widgets/listDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kMapMarkerGlyph = 0xF34E;
// Room for five predictions, the most the service gives, so that the card keeps
// its size while the answers come.
constexpr int kListHeight = 5 * 56;
constexpr int kCardWidth = 640;

} // namespace

PlacesSearch::PlacesSearch(QWidget *screen, const QString &startText)
    : OverlayDialog(screen)
{
    setObjectName(QStringLiteral("placesSearch"));
    setMaximumCardWidth(kCardWidth);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_field = new QLineEdit(startText, card());
    m_field->setObjectName(QStringLiteral("placesSearchField"));
    m_field->setPlaceholderText(QString::fromUtf8(kPlacesSearchText));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid rgba(0, 0, 0, 97);"
                                          " padding: 6px 0px; font-size: 16px; background: transparent; }"
                                          "QLineEdit:focus { border-bottom: 2px solid #800080; }"));
    const QIcon searchIcon = glyphIcon(ListIcons::magnify, QColor(0, 0, 0, 138));
    if (!searchIcon.isNull())
        m_field->addAction(searchIcon, QLineEdit::LeadingPosition);
    m_busy = new BusyIndicator(card());
    m_busy->hide();
    m_close = makeCloseButton(card());
    m_close->setObjectName(QStringLiteral("placesSearchClose"));
    row->addWidget(m_field, 1);
    row->addWidget(m_busy);
    row->addWidget(m_close);
    content()->addLayout(row);
    content()->addSpacing(8);

    m_notice = new QLabel(card());
    m_notice->setObjectName(QStringLiteral("placesSearchNotice"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 153); font-size: 14px;"));
    m_notice->hide();
    content()->addWidget(m_notice);

    m_scroll = new QScrollArea(card());
    m_scroll->setObjectName(QStringLiteral("placesSearchList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedHeight(kListHeight);
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("placesSearchTiles"));
    m_list->setAttribute(Qt::WA_StyledBackground, true);
    m_list->setStyleSheet(QStringLiteral("QWidget#placesSearchTiles { background: white; }"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // The stretch stays last: tiles are inserted at count() - 1, just above it, so they pack at
    // the top of the list.
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_list);
    content()->addWidget(m_scroll);
    // As wide as the card may be, narrower in a narrow window: an address reads on one line.
    content()->addSpacerItem(new QSpacerItem(kCardWidth, 0, QSizePolicy::Preferred, QSizePolicy::Fixed));

    connect(m_close, &QToolButton::clicked, this, &PlacesSearch::dismiss);
    // Connected after the field got its start text in its constructor, so that text sends no
    // textChanged; start searches it explicitly.
    connect(m_field, &QLineEdit::textChanged, this, &PlacesSearch::search);
    // Closed without a choice: only the end runs, and not for a screen that is gone.
    connect(this, &OverlayDialog::finished, this, [this](bool dismissed) {
        if (dismissed && !isContextGone() && onFinished)
            onFinished();
    });
}

PlacesSearch *PlacesSearch::openIn(QWidget *screen)
{
    if (!screen)
        return nullptr;
    const QList<OverlayDialog *> dialogs = OverlayDialog::openDialogs(screen->window());
    // Walks the list from its end, so when several places searches are open, the one latest in the
    // list is returned.
    for (auto it = dialogs.crbegin(); it != dialogs.crend(); ++it) {
        if (auto *search = qobject_cast<PlacesSearch *>(*it))
            return search;
    }
    return nullptr;
}

QList<ListTile *> PlacesSearch::tiles() const
{
    QList<ListTile *> shown;
    // Skips entries whose widget has been deleted (the QPointer is null) and those that are not a
    // ListTile.
    for (const QPointer<QWidget> &tile : m_tiles) {
        if (auto *shownTile = qobject_cast<ListTile *>(tile.data()))
            shown.append(shownTile);
    }
    return shown;
}

QString PlacesSearch::noticeText() const
{
    // isVisibleTo(this) ignores whether the dialog itself is shown, so a notice that is set but
    // hidden still reads as "".
    return m_notice->isVisibleTo(this) ? m_notice->text() : QString();
}

bool PlacesSearch::isSearching() const
{
    return m_waiting;
}

void PlacesSearch::start()
{
    open(m_field);
    // Puts the cursor after the start text without selecting it, so typing extends it.
    m_field->end(false);
    search(m_field->text());
}

void PlacesSearch::search(const QString &text)
{
    // Bumped for empty text too. Typing "Mo" sends request 1; clearing the field makes the number
    // 2, so the answer to request 1 is dropped when it arrives.
    const quint64 number = ++m_requestNumber;
    if (text.trimmed().isEmpty()) {
        // Nothing to look for: no request, no predictions.
        m_waiting = false;
        apply(PlacesAnswer::zeroResults());
        return;
    }
    m_waiting = true;
    m_busy->show();
    // The QPointer turns null if the dialog is deleted before the service answers, and the
    // callback then does nothing.
    const QPointer<PlacesSearch> self(this);
    placesAutocomplete().predictions(text, this, [self, number](const PlacesAnswer &answer) {
        if (!self || number != self->m_requestNumber || !self->isOpen())
            return; // closed meanwhile, or a newer request is out
        self->m_waiting = false;
        self->apply(answer);
    });
}

void PlacesSearch::apply(const PlacesAnswer &answer)
{
    // Hides the indicator for empty text and for the newest answer, since both set m_waiting to
    // false first.
    m_busy->setVisible(m_waiting);
    m_notice->hide();
    switch (answer.outcome) {
    case PlacesAnswer::Outcome::Predictions:
        m_descriptions = answer.descriptions;
        break;
    case PlacesAnswer::Outcome::ZeroResults:
        m_descriptions.clear();
        break;
    case PlacesAnswer::Outcome::ServiceError:
        m_descriptions.clear();
        // Nothing shown here resets the flag, so onError runs at most once per dialog.
        if (!m_errorReported) {
            m_errorReported = true;
            if (onError)
                onError(answer.errorMessage);
        }
        break;
    case PlacesAnswer::Outcome::NoAnswer:
    case PlacesAnswer::Outcome::Refused:
        m_descriptions.clear();
        // Falls back to the fixed no-answer text when the answer carries no message.
        m_notice->setText(answer.errorMessage.isEmpty() ? QString::fromUtf8(kNoAnswerText) : answer.errorMessage);
        m_notice->show();
        break;
    }
    rebuildTiles();
}

void PlacesSearch::rebuildTiles()
{
    clearListRows(m_tiles);
    const qsizetype shown = shownRowCount(m_descriptions.size(), kMostSuggestions);
    for (const QString &description : m_descriptions.first(shown)) {
        auto *tile = new ListTile(m_list);
        auto *marker = new QLabel(tile);
        const QIcon icon = glyphIcon(kMapMarkerGlyph, kListPrimary);
        if (!icon.isNull())
            marker->setPixmap(icon.pixmap(24, 24));
        marker->setFixedSize(24, 24);
        tile->setLeading(marker);
        tile->addTitle(description);
        connect(tile, &ListTile::tapped, this, [this, description] { choose(description); });
        m_listLayout->insertWidget(m_listLayout->count() - 1, tile);
        m_tiles.append(tile);
    }
    // Descriptions beyond the shown count are only counted; leftOutRow may give back a row that
    // says so, or nullptr.
    if (QWidget *rest = leftOutRow(m_descriptions.size() - shown, m_list)) {
        m_listLayout->insertWidget(m_listLayout->count() - 1, rest);
        rest->show();
        m_tiles.append(rest);
    }
    // Each new list starts scrolled to the top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void PlacesSearch::choose(const QString &description)
{
    // The dialog closes first; then the choice, then the end.
    closeThen([chosen = onChosen, finished = onFinished, description] {
        if (chosen)
            chosen(description);
        if (finished)
            finished();
    });
}

void showAutocompleteAddress(QWidget *screen, const QString &startText,
                             std::function<void(const QString &description)> onChosen,
                             std::function<void(const QString &errorMessage)> onError,
                             std::function<void()> onFinished)
{
    // A null screen creates no dialog, and none of the callbacks ever runs.
    if (!screen)
        return;
    auto *search = new PlacesSearch(screen, startText);
    search->onChosen = std::move(onChosen);
    search->onError = std::move(onError);
    search->onFinished = std::move(onFinished);
    search->start();
}
