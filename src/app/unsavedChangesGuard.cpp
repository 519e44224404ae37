#include "app/unsavedChangesGuard.h"

#include "widgets/dialogs.h"
#include "widgets/navigation.h"

#include <QEvent>

namespace {
const QColor kQuestionBlue = QColor::fromRgba(0xFF2196F3);
}

UnsavedChangesGuard::UnsavedChangesGuard(Page *page, EditorKind kind, std::function<void()> save)
    : QObject(page)
    , m_page(page)
    , m_kind(kind)
    , m_save(std::move(save))
{
    // The page meets its navigator when it is pushed: the back handler is
    // registered then.
    if (page->navigator())
        registerBackHandler();
    else
        page->installEventFilter(this);
}

// The back handler is owned by the guard: the dispatcher drops it when the guard goes.
UnsavedChangesGuard::~UnsavedChangesGuard() = default;

bool UnsavedChangesGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Show && !m_backHandler && m_page->navigator()) {
        m_page->removeEventFilter(this);
        registerBackHandler();
    }
    return QObject::eventFilter(watched, event);
}

void UnsavedChangesGuard::registerBackHandler()
{
    m_backHandler = m_page->navigator()->back()->addHandler(
        this, [this](bool alreadyConsumed) { return onBack(alreadyConsumed); });
}

bool UnsavedChangesGuard::onBack(bool alreadyConsumed)
{
    if (alreadyConsumed || !m_page || m_page->isClosing() || !m_page->navigator()
        || m_page->navigator()->top() != m_page)
        return false;
    if (editorLeaveRule(m_kind).interceptsBack)
        onLeavePage();
    return true;
}

void UnsavedChangesGuard::onLeavePage()
{
    if (!m_page || m_page->isClosing())
        return;
    if (m_modified) {
        saveConfirmDialog();
        return;
    }
    m_page->closePage(editorLeaveRule(m_kind).unmodifiedResult);
}

void UnsavedChangesGuard::saveConfirmDialog()
{
    QPointer<UnsavedChangesGuard> self(this);
    showDoubleActionDialog(
        m_page, QString::fromUtf8(kLeaveQuestion), QString(), kQuestionBlue, QString(),
        QString::fromUtf8(kLeaveDiscard),
        [self] {
            if (self && self->m_page)
                self->m_page->closePage(self->m_discardResult);
        },
        QString::fromUtf8(kLeaveSave),
        [self] {
            if (self && self->m_save)
                self->m_save();
        });
}
