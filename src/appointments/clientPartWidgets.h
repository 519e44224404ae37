#pragma once

// The pieces of the client and animal parts that the appointment editor and the
// waiting-list entry editor show alike: the section bars, the tiles of the
// client and breed suggestions, the breed field's set-up and glyph, and the
// address section that opens and closes with an animation of its height.

#include "foundation/clientInfo.h"
#include "foundation/raceInfo.h"
#include "foundation/suggestionField.h"

#include <QColor>
#include <QLineEdit>
#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QPropertyAnimation;
class QToolButton;

namespace ClientPart {

inline const QColor kPurple = QColor::fromRgba(0xFF800080);
inline const QColor kBarColour = QColor::fromRgba(0xFF993299);
inline const QColor kTileBlue = QColor::fromRgba(0xFFBBDEFB);

// A full-width bar of the form: the bar colour, white text.
QLabel *sectionBar(const QString &objectName);

// A tile of the client fields' suggestions: the name in bold, then the phones.
void fillClientTile(ListTile *tile, const SuggestionItem &item, const QColor &background, const QColor &textColour);
// The suggestion items of clients ("prénom nom"), and back.
QList<SuggestionItem> clientItems(const QList<ClientInfo> &clients);
SuggestionValue clientItem(const std::optional<ClientInfo> &client);
std::optional<ClientInfo> clientOf(const SuggestionValue &value);

void addClientSearchIcon(SuggestionField *search);

// The client search field of the client bar: white on the bar colour, its
// magnifier, a box of 100, the model's search by name and its conversion; a
// value found or Enter goes to the model's lookup.
template<class Model>
void setUpClientSearchField(SuggestionField *search, Model *model)
{
    QPalette white = search->lineEdit()->palette();
    white.setColor(QPalette::Text, Qt::white);
    white.setColor(QPalette::Base, kBarColour);
    search->lineEdit()->setPalette(white);
    addClientSearchIcon(search);
    search->setSuggestionBoxHeight(100);
    search->setSearch([model](const QString &text) {
        return clientItems(model->getFilteredListClientInfo(model->clients(), text, false));
    });
    search->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
        fillClientTile(tile, item, kPurple, Qt::white);
    });
    search->setConversion([model](const QString &text) { return clientItem(model->clientValue(text)); });
    search->setChangeHandler([model](const SuggestionValue &value) { model->onClientSearchReported(clientOf(value)); });
    search->setSubmitHandler([model](const QString &) { model->onClientSearchSubmitted(); });
}

// A phone field of a new record: a box of 50, the model's search by phone, the
// phone rule on its reports and on Enter.
template<class Model>
void setUpPhoneField(SuggestionField *phone, Model *model, typename Model::Field field)
{
    phone->setSuggestionBoxHeight(50);
    phone->setSearch([model](const QString &text) {
        return clientItems(model->getFilteredListClientInfo(model->clients(), text, true));
    });
    phone->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
        fillClientTile(tile, item, kTileBlue, Qt::black);
    });
    phone->setConversion([model](const QString &text) { return clientItem(model->clientValue(text)); });
    phone->setChangeHandler([model, field](const SuggestionValue &value) {
        model->onPhoneReported(field, clientOf(value));
    });
    phone->setSubmitHandler([model, field](const QString &) { model->onPhoneSubmitted(field); });
}
// The breed field: its search over `races`, its tiles, its box of 65 and its
// conversion by `value`.
void setUpBreedField(SuggestionField *race, std::function<QList<RaceInfo>(const QString &)> search,
                     std::function<std::optional<RaceInfo>(const QString &)> value);
// The breed field's leading glyph: a cat for "Chat", else an animal.
void showBreedGlyph(QAction *icon, const QString &text);

// The address section: a toggle button and the section it opens (its content
// shown once the opening ends) and closes, in 90 ms.
class AddressSection : public QObject
{
    Q_OBJECT
public:
    AddressSection(QWidget *screen, QWidget *content, bool open);

    QToolButton *toggleButton() const { return m_toggle; }
    QWidget *section() const { return m_section; }
    bool isOpen() const { return m_open; }
    void toggle();

    // The open height: 135 while the window is higher than wide, else 120.
    static int openHeight(const QWidget *screen);

private:
    void showToggle();

    QWidget *m_screen;
    QToolButton *m_toggle;
    QWidget *m_section;
    QWidget *m_content;
    QPropertyAnimation *m_animation;
    bool m_open;
};

} // namespace ClientPart
