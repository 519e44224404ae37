#pragma once

// The dialog in which the user ticks several items of a list (the groomers of
// the all-groomers calendar, the care services of a breed). The order of the
// ticked values is kept by MultiSelectSelection (widget-free).

#include "widgets/dialogs.h"
#include "widgets/multiSelectSelection.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;

// One row of the dialog: a value and the label shown for it.
template<class V>
struct MultiSelectDialogItem
{
    V value;
    QString label;
};

// The widgets of the dialog, independent of the value type: a title, a
// scrollable list of check boxes, "CANCEL" and "OK".
class MultiSelectDialogView : public OverlayDialog
{
    Q_OBJECT
public:
    MultiSelectDialogView(QWidget *context, const QString &title, const QStringList &labels,
                          const QList<bool> &ticked);

    QList<QCheckBox *> checkBoxes() const { return m_boxes; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *okButton() const { return m_ok; }

Q_SIGNALS:
    void rowToggled(int row, bool ticked);
    // "OK" was pressed; the dialog has closed.
    void accepted();
    // "CANCEL" was pressed; the dialog has closed.
    void rejected();

private:
    QList<QCheckBox *> m_boxes;
    QPushButton *m_cancel;
    QPushButton *m_ok;
};

template<class V>
class MultiSelectDialog
{
public:
    using Result = std::optional<QList<V>>;
    using ResultCallback = std::function<void(const Result &)>;

    MultiSelectDialog(QList<MultiSelectDialogItem<V>> items,
                      std::optional<QList<V>> initialSelectedValues = std::nullopt,
                      std::optional<QString> title = std::nullopt)
        : m_items(std::move(items))
        , m_initial(std::move(initialSelectedValues))
        , m_title(title.value_or(QString()))
    {
    }

    // Opens the dialog over the window of `context` and returns at once.
    // `onResult` gets the ticked values after "OK" (empty included: the start
    // values still ticked in their order, then the values ticked in the dialog
    // in the order they were ticked), nothing after "CANCEL", a tap outside or
    // the back action. It is not called when `context` is destroyed first.
    MultiSelectDialogView *open(QWidget *context, ResultCallback onResult) const
    {
        auto selection = std::make_shared<MultiSelectSelection<V>>(m_initial);
        QStringList labels;
        QList<bool> ticked;
        QList<V> values;
        for (const MultiSelectDialogItem<V> &item : m_items) {
            labels.append(item.label);
            ticked.append(selection->isTicked(item.value));
            values.append(item.value);
        }
        auto *view = new MultiSelectDialogView(context, m_title, labels, ticked);
        QObject::connect(view, &MultiSelectDialogView::rowToggled, view,
                         [selection, values](int row, bool on) { selection->setTicked(values.at(row), on); });
        QObject::connect(view, &MultiSelectDialogView::accepted, view, [selection, onResult] {
            if (onResult)
                onResult(selection->values());
        });
        QObject::connect(view, &MultiSelectDialogView::rejected, view, [onResult] {
            if (onResult)
                onResult(std::nullopt);
        });
        QObject::connect(view, &OverlayDialog::finished, view, [view, onResult](bool dismissed) {
            if (dismissed && !view->isContextGone() && onResult)
                onResult(std::nullopt);
        });
        view->open();
        return view;
    }

private:
    QList<MultiSelectDialogItem<V>> m_items;
    std::optional<QList<V>> m_initial;
    QString m_title;
};
