#pragma once

// The page side of an editor's load (FormLoad): the banner under the app bar
// with the editor's own "… n'a pas pu être chargé." and "RECHARGER" while the
// load has failed, and the form greyed out until the load is asked again (the
// save road refuses a save until the load has succeeded).
//
//     m_load = new EditorLoadView(this, m_model, QString::fromUtf8(Model::kLoadFailedText), [this] { load(); });
//     outer->addWidget(m_load->banner());   // under the app bar
//     m_load->setForm(form);

#include "app/formLoad.h"
#include "widgets/loadFailedBanner.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

class EditorLoadView : public QObject
{
    Q_OBJECT
public:
    // `reload` asks the whole load again (the page's opening load). `load` is
    // the page's model: it lives as long as the page, and so as this view.
    EditorLoadView(QWidget *page, FormLoad &load, const QString &failedText, std::function<void()> reload);

    LoadFailedBanner *banner() const { return m_banner; }
    // The widget of the fields: disabled while the load has failed, or (`untilLoaded`)
    // until the load has succeeded.
    void setForm(QWidget *form, bool untilLoaded = false);
    // What a save refused after a failed load says ("… Rien n'a été enregistré."
    // after the banner's text unless set).
    void setNotSavedText(const QString &text) { m_notSavedText = text; }
    const QString &notSavedText() const { return m_notSavedText; }
    // Whether everything the editor loads has come back usable.
    bool isLoaded() const { return m_load.isLoaded(); }

    // Shows the present state (also done at each change of it).
    void show();

private:
    FormLoad &m_load;
    std::function<void()> m_reload;
    LoadFailedBanner *m_banner;
    QPointer<QWidget> m_form;
    bool m_formUntilLoaded = false;
    QString m_notSavedText;
};
