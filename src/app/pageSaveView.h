#pragma once

// The page's side of an editor's save road: the failure alert over the page,
// the questions, the overlay (through `setSaving`), the close with the result
// and the opener asked again (Page::tellOutcomeUnknown).
//
//     m_road = new SaveRoad(m_model, this);
//     m_saveView = std::make_unique<PageSaveView>(this, [this](bool on) { m_overlay->setVisible(on); });
//     m_road->setView(m_saveView.get());
//     m_road->setNotSavedText(m_load->notSavedText());

#include "app/saveRoad.h"

#include <QPointer>

#include <functional>

class Page;

class PageSaveView : public SaveRoadView
{
public:
    PageSaveView(Page *page, std::function<void(bool saving)> setSaving, std::function<void()> refresh = {});

    void setSaving(bool saving) override;
    void failureAlert(const QString &text) override;
    void notice(const QString &text) override;
    void ask(const QString &message, const QStringList &buttons, std::function<void(int)> answer) override;
    void close(const QString &result) override;
    void tellOpener(const QString &result) override;
    void refresh() override;
    bool closing() const override;
    std::function<void(const QString &)> lastingAlert() override;
    std::function<void(const QString &)> lastingOpener() override;

private:
    QPointer<Page> m_page;
    std::function<void(bool)> m_setSaving;
    std::function<void()> m_refresh;
};
