#pragma once

// The waiting-list entry editor: the client (found or new), one of the client's
// animals (or a new one), the groomer wanted, one care service and a note on
// when the client is available, loaded from and saved to the web service. State
// and rules live in AttenteModel; this page shows its fields, forwards the
// user's edits and focus changes to it, and acts on what it asks.
//
// Closing hands back "saved", "cancel", or nothing (left without a change).

#include "appointments/clientPartWidgets.h"
#include "clients/attenteModel.h"
#include "widgets/navigation.h"

#include <QHash>
#include <QPointer>

#include <memory>

class EditorLoadView;
class PageSaveView;
class SaveRoad;
class LoadingOverlay;
class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class SuggestionField;
class UnsavedChangesGuard;

class AttentePage : public Page
{
    Q_OBJECT
public:
    using Field = AttenteModel::Field;

    AttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                const QStringList &groomerIds, const QString &idToiletteur, const QString &sessionGroomerId,
                const QString &licenseKey, const ParamAppInfo &parameters, QWidget *parent = nullptr);

    AttenteModel *model() const { return m_model; }
    UnsavedChangesGuard *guard() const { return m_guard; }
    SaveRoad *saveRoad() const { return m_road; }

    // The one-line field showing a form field (nullptr for the fields not
    // shown), the field of several lines, and the message under a field.
    QLineEdit *fieldEdit(Field field) const { return m_form.edit(field); }
    QPlainTextEdit *noteEdit(Field field) const { return m_form.note(field); }
    QLabel *fieldMessage(Field field) const { return m_form.message(field); }
    // The text fields with suggestions (client search, phones of a new entry, "Race").
    SuggestionField *suggestionField(Field field) const { return m_form.suggestion(field); }
    QTabWidget *tabs() const { return m_tabs; }
    QLabel *groomerLabel() const { return m_groomerLabel; }
    QLabel *clientHeader() const { return m_client.header(); }
    LoadingOverlay *overlay() const { return m_overlay; }
    QAction *raceIcon() const { return m_raceIcon; }
    QToolButton *placesButton() const { return m_client.placesButton(); }
    QToolButton *addressToggle() const { return m_client.address()->toggleButton(); }
    QWidget *addressSection() const { return m_client.address()->section(); }
    bool isAddressOpen() const { return m_client.address()->isOpen(); }

    // "Rechercher adresse".
    void searchAddress() { m_client.searchAddress(); }
    // The app bar's back arrow: the leave-page guard.
    void onLeavePage();
    // "enreg." and the save icon: the save road.
    void saveFiche();
    ~AttentePage() override;

    static constexpr auto kTabText = "Liste d'attente";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();

    AttenteModel *m_model;
    UnsavedChangesGuard *m_guard;
    EditorLoadView *m_load = nullptr;
    SaveRoad *m_road = nullptr;
    std::unique_ptr<PageSaveView> m_saveView;
    QToolButton *m_groomerMenu = nullptr;
    ClientPart::FormWidgets<Field> m_form;
    ClientPart::ClientPartView<AttenteModel> m_client;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_groomerLabel = nullptr;
    QLabel *m_animalHeader = nullptr;
    LoadingOverlay *m_overlay = nullptr;
    QAction *m_raceIcon = nullptr;
};
