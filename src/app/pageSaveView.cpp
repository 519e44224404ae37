/*
 * Carries the save road's view calls to one page: alerts, notices and questions show over the
 * page, the overlay follows the given setSaving callback, and closing or asking the opener again
 * goes to the page itself. The page is held through a QPointer, so once it is deleted the close
 * and opener calls do nothing and closing() reports true.
 */
#include "app/pageSaveView.h"

#include "widgets/dialogs.h"
#include "widgets/navigation.h"

PageSaveView::PageSaveView(Page *page, std::function<void(bool)> setSaving, std::function<void()> refresh)
    : m_page(page)
    , m_setSaving(std::move(setSaving))
    , m_refresh(std::move(refresh))
{
}

void PageSaveView::setSaving(bool saving)
{
    if (m_setSaving)
        m_setSaving(saving);
}

void PageSaveView::failureAlert(const QString &text)
{
    showFailureAlert(m_page, text);
}

void PageSaveView::notice(const QString &text)
{
    textToast(m_page, text);
}

void PageSaveView::ask(const QString &message, const QStringList &buttons, std::function<void(int)> answer)
{
    showQuestion(m_page, message, buttons, kDialogBlue, std::move(answer));
}

void PageSaveView::close(const QString &result)
{
    if (m_page && !m_page->isClosing())
        m_page->closePage(result);
}

void PageSaveView::tellOpener(const QString &result)
{
    if (m_page)
        m_page->tellOutcomeUnknown(result);
}

void PageSaveView::refresh()
{
    if (m_refresh)
        m_refresh();
}

bool PageSaveView::closing() const
{
    // A deleted page counts as closing, so SaveRoad::save returns at once instead of starting a
    // save.
    return !m_page || m_page->isClosing();
}

std::function<void(const QString &)> PageSaveView::lastingAlert()
{
    // The window outlives the editor's page: the word shows over what is there then.
    QPointer<QWidget> window = m_page ? m_page->window() : nullptr;
    // The QPointer drops the alert once the window itself is gone.
    return [window](const QString &text) {
        if (window)
            showFailureAlert(window, text);
    };
}

std::function<void(const QString &)> PageSaveView::lastingOpener()
{
    return m_page ? m_page->lastingOpener() : std::function<void(const QString &)>();
}
