/*
 * Keeps a page's load-failed banner and its form in step with a FormLoad: show runs again at
 * construction, on each load state change and on setForm.
 */
#include "app/editorLoadView.h"

#include "widgets/loadFailedBanner.h"

#include <QWidget>

EditorLoadView::EditorLoadView(QWidget *page, FormLoad &load, const QString &failedText,
                               std::function<void()> reload)
    : QObject(page)
    , m_load(load)
    , m_reload(std::move(reload))
    , m_banner(new LoadFailedBanner(failedText, page))
    , m_notSavedText(failedText + QStringLiteral(" Rien n'a été enregistré."))
{
    connect(m_banner, &LoadFailedBanner::reloadRequested, this, [this] {
        if (m_load.isLoadFailed())
            m_reload();
    });
    m_load.setLoadObserver([this](FormLoad::LoadState) { show(); });
    show();
}

void EditorLoadView::setForm(QWidget *form, bool untilLoaded)
{
    m_form = form;
    m_formUntilLoaded = untilLoaded;
    show();
}


void EditorLoadView::show()
{
    const bool failed = m_load.isLoadFailed();
    m_banner->setVisible(failed);
    if (m_form)
        m_form->setEnabled(m_formUntilLoaded ? m_load.isLoaded() : !failed);
}
