#pragma once

// The places search of the address fields: an in-window dialog with a search
// field and, under it, the predictions of the places service for its text, one
// tile each. A tap on a tile chooses that place; Escape, the back action, the
// close icon or a tap outside close it without a choice.
//
//     showAutocompleteAddress(this, adresse->text(),
//         [this](const QString &description) { adresse->setText(description); },
//         [this](const QString &message) { onAutocompleteAddressError(message); },
//         [this] { closeKeyboard(this); });

#include "widgets/dialogs.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class ListTile;
class BusyIndicator;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
struct PlacesAnswer;

// The text of the address fields' places button, and the search field's placeholder.
inline constexpr auto kPlacesSearchText = "Rechercher adresse";

// Opens the places-autocomplete search as an overlay over `screen`'s window, starting
// from `startText` (language "fr", component "country:ca", key `mapsApiKey`, base
// `placesBaseUrl` from the settings). `onChosen` gets the chosen prediction's
// description; `onError` the error message of the places service's answer (the
// editor shows it in the failure alert: `onAutocompleteAddressError`); `onFinished` runs when
// the overlay closes, chosen or not.
void showAutocompleteAddress(QWidget *screen, const QString &startText,
                             std::function<void(const QString &description)> onChosen,
                             std::function<void(const QString &errorMessage)> onError,
                             std::function<void()> onFinished = {});

// The overlay itself. The predictions shown are those of the newest request; the
// answers of older requests are dropped. `onError` runs for the first error
// answer only: typing on does not repeat the same message at every key.
class PlacesSearch : public OverlayDialog
{
    Q_OBJECT
public:
    PlacesSearch(QWidget *screen, const QString &startText);

    // The open places search of the window of `screen`, or nullptr.
    static PlacesSearch *openIn(QWidget *screen);

    QLineEdit *searchField() const { return m_field; }
    QList<ListTile *> tiles() const;
    // The descriptions shown, in order.
    QStringList descriptions() const { return m_descriptions; }
    // The line shown when the service did not answer ("" when none).
    QString noticeText() const;
    bool isSearching() const;

    std::function<void(const QString &description)> onChosen;
    std::function<void(const QString &errorMessage)> onError;
    std::function<void()> onFinished;

    // Opens the overlay with the focus in its field and asks for the start text.
    void start();

private:
    void search(const QString &text);
    void apply(const PlacesAnswer &answer);
    void rebuildTiles();
    void choose(const QString &description);

    QLineEdit *m_field;
    QToolButton *m_close;
    BusyIndicator *m_busy;
    QLabel *m_notice;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<QPointer<QWidget>> m_tiles; // the tiles shown
    QStringList m_descriptions;
    quint64 m_requestNumber = 0; // the newest request; older answers are dropped
    bool m_waiting = false;
    bool m_errorReported = false;
};
