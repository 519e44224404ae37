#include "catalogue/breedTile.h"

#include "catalogue/catalogueWidgets.h"
#include "foundation/appIcons.h"
#include "foundation/utils.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kBadgeSize = 40;
}

BreedTile::BreedTile(const RaceInfo &breed, bool selected, QWidget *parent)
    : QFrame(parent)
    , m_sizeLetter(shownText(breed.codeTaille).left(1))
{
    setObjectName(QStringLiteral("breedTile"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("breedBadge"));
    m_badge->setFixedSize(kBadgeSize, kBadgeSize);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setTextFormat(Qt::PlainText);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(shownText(breed.nomRaceFr), this);
    m_title->setObjectName(QStringLiteral("breedTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle = new QLabel(subtitleOf(breed), this);
    m_subtitle->setObjectName(QStringLiteral("breedSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 153); font-size: 13px;"));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    setSelected(selected);
}

QString BreedTile::subtitleOf(const RaceInfo &breed)
{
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
        m_badge->setText(QString());
        m_badge->setPixmap(appIconPixmap(QStringLiteral("check"), Qt::white, 24, devicePixelRatioF()));
    } else {
        m_badge->setPixmap(QPixmap());
        m_badge->setText(m_sizeLetter);
    }
    m_title->setStyleSheet(selected ? QStringLiteral("color: %1; font-size: 16px;").arg(CatalogueLook::kPurple.name())
                                    : QStringLiteral("color: rgba(0, 0, 0, 222); font-size: 16px;"));
    setStyleSheet(selected ? QStringLiteral("BreedTile { background: rgba(57, 201, 187, 40); }")
                           : QStringLiteral("BreedTile { background: transparent; }"));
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

void BreedTile::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void BreedTile::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        emit tapped();
}

void BreedTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}
