#include "main_screen/mainCalendar.h"

#include <QLabel>
#include <QVBoxLayout>

MainCalendar::MainCalendar(const QString &accountKey, QWidget *parent)
    : Page(parent)
    , m_accountKey(accountKey)
{
    setObjectName(QStringLiteral("mainCalendar"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Vostrel"), this);
    title->setStyleSheet(QStringLiteral("QLabel { font-size: 24px; font-weight: bold; }"));
    auto *state = new QLabel(accountKey.isEmpty() ? QStringLiteral("Clé de compte vide")
                                                  : QStringLiteral("Clé de compte reçue"),
                             this);
    state->setObjectName(QStringLiteral("accountKeyState"));
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addWidget(state, 0, Qt::AlignCenter);
    layout->addStretch(1);
}
