/*
 * Builds the band shown when a load fails: a word-wrapped plain-text label beside a flat button
 * whose click is passed on as reloadRequested. One style sheet, scoped by object name, colours
 * both, and the band starts hidden until its owner shows it.
 */
#include "widgets/loadFailedBanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const QColor kPurple = QColor::fromRgba(0xFF800080);
}

LoadFailedBanner::LoadFailedBanner(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadFailedBanner"));
    // Without WA_StyledBackground a plain QWidget would not paint the sheet's background rule, and
    // the band would have no colour of its own.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#loadFailedBanner { background: #FFF3E0; }"
                                 "QLabel { color: rgba(0, 0, 0, 222); font-size: 15px; }"
                                 "QPushButton { color: %1; font-size: 15px; font-weight: 500;"
                                 " border: none; background: transparent; padding: 8px 12px; }")
                      .arg(kPurple.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 8, 4);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("loadFailedText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    m_reload = new QPushButton(QString::fromLatin1(kReloadText), this);
    m_reload->setObjectName(QStringLiteral("reloadButton"));
    m_reload->setCursor(Qt::PointingHandCursor);
    connect(m_reload, &QPushButton::clicked, this, &LoadFailedBanner::reloadRequested);
    row->addWidget(m_reload);
    hide();
}
