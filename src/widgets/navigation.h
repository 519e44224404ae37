#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Navigator;
class QStackedLayout;

// What a page hands to its opener when it closes (the editor result): a text, or nothing.
using PageResult = std::optional<QString>;
using PageResultCallback = std::function<void(const PageResult &)>;

// One screen of the page stack.
class Page : public QWidget
{
    Q_OBJECT
public:
    explicit Page(QWidget *parent = nullptr);

    Navigator *navigator() const { return m_navigator; }
    // Takes the page off the stack and hands `result` to its opener's callback.
    void closePage(const PageResult &result = std::nullopt);
    bool isClosing() const { return m_closing; }
    // A save of this page may have been made though no answer said so: the page
    // stays open, and its opener asks again what it would ask after `result`
    // (the result the page closes with once saved), so that what lies beneath
    // shows what the service holds.
    void tellOutcomeUnknown(const QString &result);
    // How the opener is asked again once this page may have gone: what lies
    // beneath loads again as it would after `result`, as long as the opener
    // lives (a write that lands or goes again after its editor closed).
    std::function<void(const QString &result)> lastingOpener() const { return m_lastingOpener; }
    // The back action leaves this page's dialogs open (it is still consumed):
    // they close through their own buttons only.
    void setDialogsStayOpenOnBack(bool stay) { m_dialogsStayOpenOnBack = stay; }
    bool dialogsStayOpenOnBack() const { return m_dialogsStayOpenOnBack; }
    // The page that holds `widget`, if any.
    static Page *of(const QWidget *widget);

Q_SIGNALS:
    void pageClosed();
    void outcomeUnknown(const QString &result);
    // An editor opened from this page (or from one of its own) told a save of
    // unknown outcome: this page's opener asks again what lies beneath it too.
    void openedEditorOutcomeUnknown(Page *editor, const QString &result);

private:
    friend class Navigator;
    bool m_dialogsStayOpenOnBack = false;
    Navigator *m_navigator = nullptr;
    PageResultCallback m_onResult;
    std::function<void(const QString &)> m_lastingOpener;
    bool m_closing = false;
};

// What the opener of an editor does with it (Navigator::pushEditor).
struct EditorReturn
{
    // Its result, once it closes.
    PageResultCallback onResult;
    // Each save of unknown outcome while it stays open, with the result it would
    // close with once saved: the opener asks again what that result touches.
    std::function<void(const QString &result)> onUnknown;
    // The same, told by an editor that this editor opened.
    std::function<void(Page *editor, const QString &result)> onOpenedEditorUnknown;
};

// The system back action: Escape, Alt+Left and the mouse's back button. Handlers
// run last registered first, each told whether an earlier one consumed the
// action; when any consumes it the default action (closing the top page) does not run.
class BackDispatcher : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool(bool alreadyConsumed)>;
    explicit BackDispatcher(QObject *parent = nullptr);

    // The handler lives until removeHandler, or until `owner` is destroyed.
    int addHandler(QObject *owner, Handler handler);
    void removeHandler(int id);

    // Runs the handlers; returns true when one consumed the action.
    bool dispatch();

    std::function<void()> defaultAction;

private:
    struct Entry
    {
        int id;
        QPointer<QObject> owner;
        bool hasOwner;
        Handler handler;
    };
    QList<Entry> m_handlers;
    int m_nextId = 1;
};

// The stack of pages of the window: a page is pushed over the current one, only
// the top one is shown, and a closed page hands its result to its opener.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    void push(Page *page, PageResultCallback onResult = {});
    // Pushes an editor for its opener `opener`, whether the main screen or an
    // editor: the callbacks run only while `opener` lives. Every opener of an
    // editor pushes it so, for a save of unknown outcome to be asked again beneath
    // it: an opener that is a page passes it down to its own opener
    // (Page::openedEditorOutcomeUnknown), so that every page beneath asks again.
    void pushEditor(Page *page, QObject *opener, EditorReturn editorReturn);
    // Pushes `page` and closes every page beneath it: the page becomes the root of
    // the stack, from which back leads nowhere.
    void pushAsRoot(Page *page);
    Page *top() const;
    QList<Page *> pages() const;
    int depth() const { return int(m_pages.size()); }

    BackDispatcher *back() const { return m_back; }

    // The navigator of the window holding `widget`.
    static Navigator *of(const QWidget *widget);

Q_SIGNALS:
    void topChanged(Page *top);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Page;
    void removePage(Page *page, const PageResult &result);
    void showPageBeneath(Page *page);

    QStackedLayout *m_layout;
    QList<QPointer<Page>> m_pages;
    BackDispatcher *m_back;
};
