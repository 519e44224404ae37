#include "appointments/clientPartWidgets.h"

#include "widgets/appIcons.h"
#include "widgets/editorAppBar.h"
#include "widgets/listDialog.h"
#include "widgets/menuText.h"

#include <QAction>
#include <QMenu>
#include <QPropertyAnimation>
#include <QToolButton>

namespace ClientPart {

namespace {

// A suggestion tile drawn on its own colour. The tile's style sheet draws its
// background, so the colour goes there (a palette would not show).
void paintTile(ListTile *tile, const QColor &background)
{
    tile->setStyleSheet(QStringLiteral("QFrame#listTile { background: %1; border-radius: 0px; }"
                                       "QFrame#listTile:hover { background: %2; }")
                            .arg(background.name(QColor::HexRgb), background.darker(110).name(QColor::HexRgb)));
}

} // namespace

QLabel *sectionBar(const QString &objectName)
{
    auto *bar = new QLabel;
    bar->setObjectName(objectName);
    bar->setTextFormat(Qt::PlainText); // the client's and the animal's names

    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, kBarColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(palette);
    bar->setMinimumHeight(24);
    return bar;
}

EditorAppBar *groomerAppBar(QObject *context, std::function<QStringList()> groomers, std::function<QStringList()> ids,
                            std::function<void(const QString &)> choose)
{
    auto *appBar = new EditorAppBar(QString(), EditorAppBar::Look::Palette);
    auto *groomerMenu = new QToolButton;
    groomerMenu->setObjectName(QStringLiteral("groomerMenuButton"));
    groomerMenu->setIcon(appIcon(QStringLiteral("account-circle"), Qt::white));
    groomerMenu->setToolTip(QStringLiteral("Liste des employés"));
    groomerMenu->setAutoRaise(true);
    groomerMenu->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(groomerMenu);
    menu->setObjectName(QStringLiteral("groomerMenu"));
    groomerMenu->setMenu(menu);
    QObject::connect(menu, &QMenu::aboutToShow, context, [context, menu, groomers, ids, choose] {
        menu->clear();
        const QStringList labels = groomers();
        const QStringList keys = ids();
        for (qsizetype i = 0; i < labels.size() && i < keys.size(); ++i) {
            const QString id = keys.at(i);
            menu->addAction(menuText(labels.at(i)), context, [choose, id] { choose(id); })->setData(id);
        }
    });
    appBar->addBeforeTitle(groomerMenu);
    appBar->titleLabel()->setObjectName(QStringLiteral("groomerName"));
    return appBar;
}

QToolButton *menuButton(QObject *context, const QString &objectName, const QString &tooltip, QWidget *beside,
                        std::function<QStringList()> items, std::function<void(int)> choose)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setIcon(appIcon(QStringLiteral("chevron-down"), kPurple));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    menu->setObjectName(objectName + QStringLiteral("Menu"));
    button->setMenu(menu);
    // The menu lists what the list holds when it opens.
    QObject::connect(menu, &QMenu::aboutToShow, context, [context, menu, items, choose] {
        menu->clear();
        const QStringList listed = items();
        for (int position = 0; position < listed.size(); ++position) {
            menu->addAction(menuText(listed.at(position)), context, [choose, position] { choose(position); });
        }
    });
    beside->setProperty("menuButton", QVariant::fromValue<QWidget *>(button));
    return button;
}

void fillClientTile(ListTile *tile, const SuggestionItem &item, const QColor &background, const QColor &textColour)
{
    const ClientInfo client = item.data.value<ClientInfo>();
    paintTile(tile, background);
    // Both lines fit in the phones' box of 50.
    tile->layout()->setContentsMargins(12, 4, 8, 4);
    for (QLabel *label : {tile->addText(item.text, ListTile::Role::Title, ListTile::Bold),
                          tile->addSubtitle(QStringLiteral("M:") + shownText(client.telMaison) + QStringLiteral("  C:")
                                            + shownText(client.telCell))}) {
        QPalette own = label->palette();
        own.setColor(QPalette::WindowText, textColour);
        label->setPalette(own);
    }
}

QList<SuggestionItem> clientItems(const QList<ClientInfo> &clients)
{
    QList<SuggestionItem> items;
    items.reserve(clients.size());
    for (const ClientInfo &client : clients)
        items.append(*clientItem(client));
    return items;
}

SuggestionValue clientItem(const std::optional<ClientInfo> &client)
{
    if (!client)
        return std::nullopt;
    return SuggestionItem{shownText(client->prenomClient) + QLatin1Char(' ') + shownText(client->nomClient),
                          QVariant::fromValue(*client)};
}

void showNamesakes(SuggestionField *field)
{
    field->showSuggestions(!field->validate().isEmpty());
}

std::optional<ClientInfo> clientOf(const SuggestionValue &value)
{
    if (!value)
        return std::nullopt;
    return value->data.value<ClientInfo>();
}

QIcon appIconOf(const char *name)
{
    return appIcon(QString::fromLatin1(name), kPurple);
}

void showClientIcons(const ClientIcons &icons, QRgb colour)
{
    const QColor shown = QColor::fromRgba(colour);
    for (const auto &[action, icon] : icons) {
        if (action)
            action->setIcon(appIcon(icon, shown));
    }
}

QToolButton *placesButton(QWidget *adresse)
{
    adresse->setProperty("leadingIcon", QVariant::fromValue(appIcon(QStringLiteral("home"), kPurple)));
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("placesButton"));
    button->setToolTip(QStringLiteral("Rechercher adresse"));
    button->setIcon(appIcon(QStringLiteral("map-marker"), kPurple));
    button->setAutoRaise(true);
    adresse->setProperty("menuButton", QVariant::fromValue<QWidget *>(button));
    return button;
}

void decorateCourriel(QLineEdit *courriel)
{
    courriel->addAction(appIcon(QStringLiteral("email"), kPurple), QLineEdit::LeadingPosition);
    courriel->setInputMethodHints(Qt::ImhEmailCharactersOnly);
}

QWidget *addressLine(QWidget *adresseBox, QWidget *courrielBox)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(adresseBox, 1);
    line->addWidget(courrielBox, 1);
    return content;
}

void addClientSearchIcon(SuggestionField *search)
{
    search->lineEdit()->addAction(appIcon(QStringLiteral("magnify"), Qt::white), QLineEdit::TrailingPosition);
}

QList<SuggestionItem> breedItems(const QList<RaceInfo> &breeds)
{
    const QStringList labels = raceMenuLabels(breeds);
    QList<SuggestionItem> items;
    for (qsizetype i = 0; i < breeds.size(); ++i)
        items.append({shownText(breeds.at(i).nomRaceFr), QVariant::fromValue(breeds.at(i)), labels.value(i)});
    return items;
}

void setUpBreedField(SuggestionField *race, std::function<QList<RaceInfo>(const QString &)> search,
                     std::function<std::optional<RaceInfo>(const QString &)> value,
                     std::function<void(const RaceInfo &)> picked)
{
    race->setSuggestionBoxHeight(65);
    race->setSearch([search](const QString &text) { return breedItems(search(text)); });
    race->setTileFiller([](ListTile *tile, const SuggestionItem &item) {
        paintTile(tile, kTileBlue);
        tile->addText(item.label.isEmpty() ? item.text : item.label, ListTile::Role::Title, ListTile::Bold);
    });
    race->setPickHandler([picked](const SuggestionItem &item) { picked(item.data.value<RaceInfo>()); });
    race->setConversion([value](const QString &text) -> SuggestionValue {
        if (const std::optional<RaceInfo> breed = value(text))
            return SuggestionItem{shownText(breed->nomRaceFr), QVariant::fromValue(*breed)};
        return std::nullopt;
    });
}

void showBreedGlyph(QAction *icon, const QString &text)
{
    const char32_t glyph = text == QLatin1String("Chat") ? AppGlyph::Cat : AppGlyph::Animal;
    icon->setIcon(appFontGlyph(glyph, kPurple));
    icon->setProperty("glyph", uint(glyph));
}

AddressSection::AddressSection(QWidget *screen, QWidget *content, bool open)
    : QObject(screen)
    , m_screen(screen)
    , m_toggle(new QToolButton)
    , m_section(new QWidget)
    , m_content(content)
    , m_animation(new QPropertyAnimation(m_section, "maximumHeight", this))
    , m_open(open)
{
    m_toggle->setObjectName(QStringLiteral("addressToggle"));
    m_toggle->setAutoRaise(true);
    connect(m_toggle, &QToolButton::clicked, this, &AddressSection::toggle);
    m_section->setObjectName(QStringLiteral("addressSection"));
    auto *row = new QHBoxLayout(m_section);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_content);
    m_animation->setDuration(90);
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_open)
            m_content->show();
    });
    m_section->setMaximumHeight(m_open ? getAnimatedMaxHeight(m_screen) : 0);
    m_content->setVisible(m_open);
    showToggle();
}

int AddressSection::getAnimatedMaxHeight(const QWidget *screen)
{
    const QWidget *window = screen->window();
    return window->height() > window->width() ? 135 : 120;
}

void AddressSection::toggle()
{
    m_open = !m_open;
    m_animation->stop();
    m_animation->setStartValue(m_section->maximumHeight());
    if (m_open) {
        m_animation->setEndValue(getAnimatedMaxHeight(m_screen));
    } else {
        m_content->hide();
        m_animation->setEndValue(0);
    }
    showToggle();
    m_animation->start();
}

void AddressSection::showToggle()
{
    m_toggle->setIcon(appIcon(m_open ? QStringLiteral("chevron-down") : QStringLiteral("chevron-up"), kPurple));
    m_toggle->setProperty("open", m_open);
}

} // namespace ClientPart
