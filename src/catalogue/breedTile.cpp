/*
 * Builds one list row for a breed: a round leading badge, the breed's name as title and a two-line
 * subtitle with its extra time and price. The constructor works out the size letter once, then
 * hands the badge to setSelected, so a later change of selection only swaps the badge's content
 * and the row's background. The getters read the labels back.
 */
#include "catalogue/breedTile.h"

#include "catalogue/catalogueWidgets.h"
#include "utils/utils.h"
#include "widgets/appIcons.h"

#include <QLabel>

namespace {
// Side of the square badge. setSelected uses half of it (20px) as the radius, which makes the
// badge a circle.
constexpr int kBadgeSize = 40;
}

BreedTile::BreedTile(const RaceInfo &breed, bool selected, QWidget *parent)
    : ListTile(parent)
    , m_sizeLetter(shownText(breed.codeTaille).left(1))
{
    m_badge = new QLabel;
    m_badge->setObjectName(QStringLiteral("breedBadge"));
    m_badge->setFixedSize(kBadgeSize, kBadgeSize);
    m_badge->setAlignment(Qt::AlignCenter);
    // Plain text, so a size letter is never read as markup.
    m_badge->setTextFormat(Qt::PlainText);
    setLeading(m_badge);
    m_title = addTitle(shownText(breed.nomRaceFr));
    m_subtitle = addSubtitle(subtitleOf(breed));
    // Draws the starting state. It must run after m_badge and m_title exist, because setSelected
    // styles both.
    setSelected(selected);
}

QString BreedTile::subtitleOf(const RaceInfo &breed)
{
    // Each ':' of the time becomes 'h', so "00:15" shows as "00h15". The blanks after "Tarif :"
    // are part of the shown text.
    return QStringLiteral("Temps") + QStringLiteral(" : ")
        + floatToTimeFormat(breed.tempsExtra).replace(QLatin1Char(':'), QLatin1Char('h')) + QLatin1Char('\n')
        + QStringLiteral("Tarif") + QStringLiteral(" :    ") + getMoneyFormat(breed.tarifExtra);
}

void BreedTile::setSelected(bool selected)
{
    m_selected = selected;
    const QColor badgeColour = selected ? CatalogueLook::kTeal : CatalogueLook::kPurple;
    m_badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: %2px;"
                                          " font-size: 18px; font-weight: 500; }")
                               .arg(badgeColour.name())
                               .arg(kBadgeSize / 2));
    if (selected) {
        // The text is cleared while the check mark shows, so badgeText() reads empty for a
        // selected breed.
        m_badge->setText(QString());
        m_badge->setPixmap(appIconPixmap(QStringLiteral("check"), Qt::white, 24, devicePixelRatioF()));
    } else {
        // Removes the check mark; the size letter takes its place.
        m_badge->setPixmap(QPixmap());
        m_badge->setText(m_sizeLetter);
    }
    // The selected style: the title in the theme's colour on a light band.
    m_title->setStyleSheet(selected ? QStringLiteral("color: %1;").arg(CatalogueLook::kPurple.name()) : QString());
    // Styles the tile's own frame: a translucent teal band when selected, else transparent with a
    // faint grey on hover.
    setStyleSheet(selected ? QStringLiteral("QFrame#listTile { background: rgba(57, 201, 187, 40); }")
                           : QStringLiteral("QFrame#listTile { background: transparent; }"
                                            "QFrame#listTile:hover { background: rgba(0, 0, 0, 10); }"));
}

QString BreedTile::title() const
{
    return m_title->text();
}

QString BreedTile::subtitle() const
{
    return m_subtitle->text();
}

QString BreedTile::badgeText() const
{
    return m_badge->text();
}
