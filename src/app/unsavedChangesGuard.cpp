#include "app/unsavedChangesGuard.h"

#include "app/saveGate.h"
#include "widgets/dialogs.h"
#include "widgets/navigation.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {
const QColor kQuestionBlue = QColor::fromRgba(0xFF2196F3);
}

UnsavedChangesGuard::UnsavedChangesGuard(Page *page, EditorKind kind, std::function<void()> save)
    : QObject(page)
    , m_page(page)
    , m_kind(kind)
    , m_save(std::move(save))
{
    // An editor that leaves the back action to the navigator registers no
    // handler. The page meets its navigator when it is pushed: the back
    // handler is registered then.
    if (editorLeaveRule(kind).systemBack == EditorBack::NotTaken)
        return;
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
    if (editorLeaveRule(m_kind).systemBack == EditorBack::Leaves)
        onLeavePage();
    return true;
}

void UnsavedChangesGuard::onLeavePage()
{
    if (!m_page || m_page->isClosing())
        return;
    const EditorLeaveRule rule = editorLeaveRule(m_kind);
    if (isModified() && rule.backAsks) {
        saveConfirmDialog();
        return;
    }
    m_page->closePage(rule.unmodifiedResult);
}

void UnsavedChangesGuard::saveConfirmDialog()
{
    QPointer<UnsavedChangesGuard> self(this);
    showQuestion({}, [self] {
        if (self && self->m_save)
            self->m_save();
    });
}

void UnsavedChangesGuard::showQuestion(std::function<void()> stayed, std::function<void()> save)
{
    QPointer<UnsavedChangesGuard> self(this);
    showDoubleActionDialog(
        m_page, QString::fromUtf8(kLeaveQuestion), QString(), kQuestionBlue, QString::fromUtf8(kLeaveStay),
        QString::fromUtf8(kLeaveDiscard),
        [self] {
            if (self && self->m_page)
                self->m_page->closePage(self->m_discardResult);
        },
        QString::fromUtf8(kLeaveSave), std::move(save));
    const QList<OverlayDialog *> open = OverlayDialog::openDialogs(m_page ? m_page->window() : nullptr);
    if (open.isEmpty() || open.last()->buttons().isEmpty()) {
        if (stayed)
            stayed(); // the page is closing: no question could be asked
        return;
    }
    OverlayDialog *question = open.last();
    m_question = question;
    if (!stayed)
        return;
    // "Annuler" (the first button), Escape and a tap beside the question keep
    // the form open.
    connect(question->buttons().first(), &QPushButton::clicked, this, stayed);
    connect(question, &OverlayDialog::finished, this, [stayed](bool dismissed) {
        if (dismissed)
            stayed();
    });
}

void UnsavedChangesGuard::askBeforeLeaving(std::function<void(bool left)> done)
{
    if (!m_page || m_page->isClosing() || !isModified()) {
        done(true);
        return;
    }
    // The question the back arrow opened gives way to this one, which tells
    // the way out its answer: one question on screen.
    if (m_question && m_question->isOpen())
        m_question->dismiss();
    // The connections of this question live until it has its outcome.
    QPointer<QObject> ask = new QObject(this);
    auto finished = std::make_shared<bool>(false);
    auto once = [ask, finished, done](bool left) {
        if (*finished)
            return;
        *finished = true;
        if (ask)
            ask->deleteLater();
        done(left);
    };
    // "Ne pas enregistrer" closes the page, a save that succeeded too: the
    // editor was left.
    connect(m_page, &Page::pageClosed, ask, [once] { once(true); });
    QPointer<UnsavedChangesGuard> self(this);
    showQuestion([once] { once(false); },
                 [self, ask, once] {
                     if (!self || !self->m_save)
                         return once(true);
                     // The saves already out elsewhere are not this one.
                     const int before = SaveGateWatch::instance().busyCount();
                     self->m_save();
                     if (ask)
                         self->waitForSave(ask, before, once);
                 });
}

void UnsavedChangesGuard::waitForSave(QObject *ask, int savesBefore, std::function<void(bool left)> done)
{
    // A save that ended with the editor still open failed: a refusal, no
    // answer, a field that does not validate (no request then).
    auto check = [self = QPointer<UnsavedChangesGuard>(this), savesBefore, done] {
        if (!self || !self->m_page || self->m_page->isClosing())
            return done(true);
        if (SaveGateWatch::instance().busyCount() <= savesBefore)
            done(false);
    };
    // The editor closes right after its gate opens again, in the same answer.
    connect(&SaveGateWatch::instance(), &SaveGateWatch::saveEnded, ask,
            [ask, check] { QTimer::singleShot(0, ask, check); });
    check();
}
