/*
 * Builds a choice dialog on OverlayDialog: an optional plain-text title, a scrolling column with
 * one check box per label, then CANCEL and OK buttons. Each box reports its own changes through
 * rowToggled with its row index, so the caller keeps the ticked state itself. CANCEL emits
 * rejected and OK emits accepted; the dialog holds no result of its own beyond the boxes in
 * m_boxes.
 */
#include "foundation/multiSelectDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QColor kPrimary = QColor(0x80, 0x00, 0x80);
}

MultiSelectDialogView::MultiSelectDialogView(QWidget *context, const QString &title, const QStringList &labels,
                                             const QList<bool> &ticked)
    : OverlayDialog(context)
{
    setObjectName(QStringLiteral("multiSelectDialog"));
    if (!title.isEmpty()) {
        auto *titleLabel = new QLabel(title);
        titleLabel->setObjectName(QStringLiteral("dialogTitle"));
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setWordWrap(true);
        titleLabel->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600; color: rgba(0, 0, 0, 222);"));
        content()->addWidget(titleLabel);
        content()->addSpacing(8);
    }

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("multiSelectList"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype row = 0; row < labels.size(); ++row) {
        // A check box reads "&" as the mark of a shortcut letter: the label is shown as it is.
        auto *box = new QCheckBox(QString(labels.at(row)).replace(u'&', QStringLiteral("&&")));
        // QList::value gives false past the end, so when ticked is shorter than labels the extra
        // rows start unticked.
        box->setChecked(ticked.value(row));
        box->setStyleSheet(QStringLiteral("QCheckBox { font-size: 15px; padding: 6px 0px; }"));
        // The row is captured by value, so each box reports the index it was built with; it is
        // narrowed to int for the signal.
        connect(box, &QCheckBox::toggled, this, [this, row](bool on) { Q_EMIT rowToggled(int(row), on); });
        rows->addWidget(box);
        m_boxes.append(box);
    }
    rows->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("multiSelectScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    // The list's natural height, capped at 240: a sizeHint of 350 gives 240 and the rest scrolls,
    // while one of 120 stays 120 with no scroll bar.
    scroll->setMinimumHeight(std::min(list->sizeHint().height(), 240));
    // Stretch 1 lets the scroll area take whatever height the dialog has left over.
    content()->addWidget(scroll, 1);

    m_cancel = addButton(QStringLiteral("CANCEL"), kPrimary, [this] { Q_EMIT rejected(); });
    m_ok = addButton(QStringLiteral("OK"), kPrimary, [this] { Q_EMIT accepted(); });
}
