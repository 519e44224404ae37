/*
 * Stacks Pages in a QStackedLayout and turns Escape, Alt+Left and the mouse back button into one
 * back action through a BackDispatcher. push records the page's navigator and result callback.
 * closePage goes through removePage, which shows the page beneath, emits pageClosed, deletes the
 * page later and only then calls the callback. pushEditor adds the wiring that passes an editor's
 * unknown outcome to its opener and to the page beneath, so that both are asked again.
 */
#include "widgets/navigation.h"

#include "service/serviceClient.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedLayout>

Page::Page(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
}

Page *Page::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *page = qobject_cast<Page *>(const_cast<QWidget *>(w)))
            return page;
    }
    return nullptr;
}

void Page::closePage(const PageResult &result)
{
    // m_closing makes any later close a no-op, so pageClosed and the result callback run once per
    // page; top() and pages() also skip a closing page.
    if (m_closing)
        return;
    m_closing = true;
    if (m_navigator) {
        m_navigator->removePage(this, result);
    } else {
        Q_EMIT pageClosed();
        deleteLater();
    }
}

void Page::tellOutcomeUnknown(const QString &result)
{
    if (!m_closing)
        Q_EMIT outcomeUnknown(result);
}

BackDispatcher::BackDispatcher(QObject *parent)
    : QObject(parent)
{
}

int BackDispatcher::addHandler(QObject *owner, Handler handler)
{
    const int id = m_nextId++;
    m_handlers.append(Entry{id, QPointer<QObject>(owner), owner != nullptr, std::move(handler)});
    return id;
}

void BackDispatcher::removeHandler(int id)
{
    m_handlers.removeIf([id](const Entry &entry) { return entry.id == id; });
}

bool BackDispatcher::dispatch()
{
    // Handlers whose owner is gone are dropped first. hasOwner sets them apart from handlers added
    // with no owner, whose null pointer is expected.
    m_handlers.removeIf([](const Entry &entry) { return entry.hasOwner && !entry.owner; });
    // A handler may add or remove handlers: run over a copy, newest first.
    const QList<Entry> handlers = m_handlers;
    bool consumed = false;
    for (auto it = handlers.crbegin(); it != handlers.crend(); ++it) {
        if (it->hasOwner && !it->owner)
            continue;
        // Each handler is told whether a newer one has already consumed the back. A handler
        // returning true does not stop the older ones from running.
        if (it->handler(consumed))
            consumed = true;
    }
    if (!consumed && defaultAction)
        defaultAction();
    return consumed;
}

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QStackedLayout(this))
    , m_back(new BackDispatcher(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_back->defaultAction = [this] {
        // Without a handler, back closes the top page, never the last one.
        if (m_pages.size() > 1) {
            if (Page *page = top())
                page->closePage();
        }
    };
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, m_back, &BackDispatcher::dispatch);
    auto *altLeft = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    altLeft->setContext(Qt::WindowShortcut);
    connect(altLeft, &QShortcut::activated, m_back, &BackDispatcher::dispatch);
    // The application-wide filter sees presses on every widget, so the back mouse button works
    // anywhere in this window; the destructor removes the filter.
    qApp->installEventFilter(this);
}

Navigator::~Navigator()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only presses in this navigator's window count. The event is eaten so that the widget
        // under the pointer does not get it as well.
        if (mouse->button() == Qt::BackButton && widget && widget->window() == window()) {
            m_back->dispatch();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Navigator::push(Page *page, PageResultCallback onResult)
{
    page->m_navigator = this;
    page->m_onResult = std::move(onResult);
    m_pages.append(page);
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    page->setFocus();
    Q_EMIT topChanged(page);
}

void Navigator::pushEditor(Page *page, QObject *opener, EditorReturn editorReturn)
{
    Page *openerPage = qobject_cast<Page *>(opener);
    // A null pointer when the opener is no Page, or once that page is gone: nothing is then told
    // beneath.
    const QPointer<Page> beneath(openerPage);
    const auto tellBeneath = [beneath](Page *editor, const QString &result) {
        if (beneath)
            Q_EMIT beneath->openedEditorOutcomeUnknown(editor, result);
    };
    // What lies beneath is asked again at once, and once more a time-out later:
    // the write may land after the wait for its answer ended.
    connect(page, &Page::outcomeUnknown, opener,
            [opener, onUnknown = editorReturn.onUnknown](const QString &result) {
                if (onUnknown)
                    askAgainAfterUnknownOutcome(opener, [onUnknown, result] { onUnknown(result); });
            });
    connect(page, &Page::outcomeUnknown, opener,
            [page, tellBeneath](const QString &result) { tellBeneath(page, result); });
    connect(page, &Page::openedEditorOutcomeUnknown, opener,
            [opener, tellBeneath, onOpened = editorReturn.onOpenedEditorUnknown](Page *editor,
                                                                                 const QString &result) {
                if (onOpened) {
                    const QPointer<Page> told(editor);
                    askAgainAfterUnknownOutcome(opener, [onOpened, told, result] {
                        if (told)
                            onOpened(told, result);
                    });
                }
                tellBeneath(editor, result);
            });
    const QPointer<QObject> alive(opener);
    // Kept on the editor page and guarded like the callbacks below: onUnknown runs only while the
    // opener still exists.
    page->m_lastingOpener = [alive, onUnknown = editorReturn.onUnknown](const QString &result) {
        if (alive && onUnknown)
            onUnknown(result);
    };
    // When the opener is destroyed before the editor closes, the result goes nowhere.
    push(page, [alive, onResult = std::move(editorReturn.onResult)](const PageResult &result) {
        if (alive && onResult)
            onResult(result);
    });
}

void Navigator::pushAsRoot(Page *page)
{
    // Copied before the push as QPointers: pages already deleted are skipped, and the comparison
    // leaves the new page open.
    const QList<QPointer<Page>> beneath = m_pages;
    push(page);
    for (const QPointer<Page> &old : beneath) {
        if (old && old != page)
            old->closePage();
    }
}

void Navigator::showPageBeneath(Page *page)
{
    // The stacked layout raises the page it shows, over the window's toasts and
    // dialogs, which sit among the pages: the page that comes back goes beneath
    // them, so that what a closing page said as it closed (its last toast, its
    // failure alert) and what the page beneath had left open show over it.
    m_layout->setCurrentWidget(page);
    page->lower();
}

Page *Navigator::top() const
{
    for (auto it = m_pages.crbegin(); it != m_pages.crend(); ++it) {
        if (*it && !(*it)->isClosing())
            return *it;
    }
    return nullptr;
}

QList<Page *> Navigator::pages() const
{
    QList<Page *> pages;
    for (const QPointer<Page> &page : m_pages) {
        if (page && !page->isClosing())
            pages.append(page);
    }
    return pages;
}

void Navigator::removePage(Page *page, const PageResult &result)
{
    // The page leaves the stack and the layout and is hidden before the new top shows. The
    // callback is moved out of the page so that it runs only once, after pageClosed.
    m_pages.removeAll(page);
    m_layout->removeWidget(page);
    page->hide();
    if (Page *newTop = top())
        showPageBeneath(newTop);
    PageResultCallback callback = std::move(page->m_onResult);
    Q_EMIT page->pageClosed();
    page->deleteLater();
    if (callback)
        callback(result);
    // Emitted last, after the callback, which may itself have pushed or closed pages.
    Q_EMIT topChanged(top());
}

Navigator *Navigator::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *page = qobject_cast<const Page *>(w); page && page->navigator())
            return page->navigator();
        if (auto *nav = qobject_cast<const Navigator *>(w))
            return const_cast<Navigator *>(nav);
    }
    return nullptr;
}
