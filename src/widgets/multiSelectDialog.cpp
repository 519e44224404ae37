/*
 * Builds the view of the multi-select dialog: an optional title, a scrollable column of
 * RowCheckBox rows, and CANCEL and OK buttons added through OverlayDialog. Each box's toggle goes
 * out as rowToggled with its row index, and the buttons emit rejected or accepted. The view keeps
 * no selection of its own: the typed MultiSelectDialog maps rows to values and holds what is
 * ticked.
 */
#include "widgets/multiSelectDialog.h"

#include "widgets/appIcons.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

const QColor kPrimary = QColor(0x80, 0x00, 0x80);
constexpr int kBoxSize = 18;

// A row's check box, its box drawn whatever the platform's style: a grey frame
// when unticked, a purple square with a white check mark when ticked.
class RowCheckBox : public QCheckBox
{
public:
    explicit RowCheckBox(const QString &text)
        : QCheckBox(text)
    {
    }

protected:
    // Paints the indicator itself and hands only the label to the style, so the box looks the same
    // under any platform style while the text and its spacing stay the style's.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        // The frame's 2-pixel line runs inside the indicator's square.
        const QRectF box = QRectF(indicator).adjusted(1, 1, -1, -1);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(isEnabled() ? kPrimary : QColor(0, 0, 0, 97));
            // The fill takes back the 1-pixel inset and covers the whole indicator square, the
            // same area the unticked frame's 2-pixel line reaches.
            painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 2, 2);
            // The check mark is 4 pixels smaller than the indicator: 14 pixels for the 18-pixel
            // box that the row's sheet sets, centred on the box.
            const int size = indicator.width() - 4;
            const QPixmap check = appIconPixmap(QStringLiteral("check"), Qt::white, size, devicePixelRatioF());
            painter.drawPixmap(box.center() - QPointF(size, size) / 2, check);
        } else {
            painter.setPen(QPen(isEnabled() ? QColor(0, 0, 0, 138) : QColor(0, 0, 0, 66), 2));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(box, 2, 2);
        }
        if (hasFocus()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(128, 0, 128, 40));
            // The halo's radii equal the box's size. A 16-pixel box (18 less the inset) gives a
            // 32-pixel halo, 8 pixels beyond each side.
            painter.drawEllipse(box.center(), box.width(), box.height());
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        option.rect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        painter.drawControl(QStyle::CE_CheckBoxLabel, option);
    }
};

} // namespace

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
        auto *box = new RowCheckBox(QString(labels.at(row)).replace(u'&', QStringLiteral("&&")));
        // value(row) gives false past the end of ticked, so a ticked list shorter than labels
        // leaves the remaining rows unticked.
        box->setChecked(ticked.value(row));
        box->setStyleSheet(QStringLiteral("QCheckBox { font-size: 15px; padding: 6px 0px; spacing: 12px; }"
                                          "QCheckBox::indicator { width: %1px; height: %1px; }")
                               .arg(kBoxSize));
        // The row index is captured by value, so the signal names its row even though the box
        // itself does not know it.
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
    // The list asks for its full height up to 240 pixels: a short list shows without scrolling,
    // and a longer one scrolls within 240.
    scroll->setMinimumHeight(std::min(list->sizeHint().height(), 240));
    content()->addWidget(scroll, 1);

    m_cancel = addButton(QStringLiteral("CANCEL"), kPrimary, [this] { Q_EMIT rejected(); });
    m_ok = addButton(QStringLiteral("OK"), kPrimary, [this] { Q_EMIT accepted(); });
}
