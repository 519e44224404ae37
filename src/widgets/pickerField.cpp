#include "widgets/pickerField.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

class TapWatcher : public QObject
{
public:
    TapWatcher(QLineEdit *field, std::function<void()> open)
        : QObject(field)
        , m_field(field)
        , m_open(std::move(open))
    {
        field->installEventFilter(this);
    }

    void run() const
    {
        // A field that takes no input (its form disabled, as while its record
        // failed to load) opens no picker: the event filter sees the presses
        // that the disabled field itself ignores.
        if (m_open && m_field->isEnabled())
            m_open();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The icons are buttons of their own: their taps come through their actions.
        if (watched == parent() && event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton
                && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()))
                run();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *m_field;
    std::function<void()> m_open;
};

} // namespace

void openPickerOnTap(QLineEdit *field, std::function<void()> open)
{
    auto *watcher = new TapWatcher(field, std::move(open));
    for (QAction *icon : field->actions())
        QObject::connect(icon, &QAction::triggered, watcher, [watcher] { watcher->run(); });
}
