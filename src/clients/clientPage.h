#pragma once

// The client editor: the "Infos" tab with the form of one client (boxes, names,
// phones, e-mail, birthday, address and the four notes), the "Animaux" tab with
// the client's animals and their reminders, and the "RDV" tab with the
// client's appointments and their menus. State and rules live in ClientModel;
// this page shows them, forwards the user's edits and taps, and opens the animal
// and appointment editors.
//
// Closing hands back "saved", "cancel", or nothing (left without a change).

#include "clients/clientModel.h"
#include "widgets/navigation.h"
#include "widgets/placesSearch.h"

#include <QHash>
#include <QPointer>

#include <memory>

class BusyIndicator;
class NotificationBar;
class EditorLoadView;
class ListTile;
class LoadingOverlay;
class PageSaveView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class UnsavedChangesGuard;

class ClientPage : public Page
{
    Q_OBJECT
public:
    using Field = ClientModel::Field;
    using Flag = ClientModel::Flag;
    using Menu = ClientModel::Menu;

    ClientPage(const QString &idClient, const QString &licenseKey, const std::optional<QString> &typeCompte,
               const QStringList &groomerIds, const QStringList &groomerNames, const ParamAppInfo &parameters,
               QWidget *parent = nullptr);
    ~ClientPage() override;

    ClientModel *model() const { return m_model; }
    UnsavedChangesGuard *guard() const { return m_guard; }

    // The one-line field of a form field (the address and the notes have their
    // own editors), and the message under a field.
    QLineEdit *fieldEdit(Field field) const { return m_edits.value(field); }
    QPlainTextEdit *textEdit(Field field) const { return m_texts.value(field); }
    QLabel *fieldMessage(Field field) const { return m_messages.value(field); }
    QCheckBox *checkBox(Flag flag) const { return m_boxes.value(flag); }
    QLabel *titleLabel() const { return m_title; }
    QTabWidget *tabs() const { return m_tabs; }
    QToolButton *fab() const { return m_fab; }
    LoadingOverlay *overlay() const { return m_overlay; }
    // The tiles of the two lists, in order; whether a list shows its progress
    // indicator in the middle (no answer yet) or over its tiles (a new request).
    QList<ListTile *> animalTiles() const;
    QList<ListTile *> appointmentTiles() const;
    bool isAnimalsWaiting() const;
    bool isAppointmentsWaiting() const;
    bool isAnimalsReloading() const;
    bool isAppointmentsReloading() const;

    // The app bar's back arrow: the leave-page guard.
    void onLeavePage();
    // "enreg." and the save icon.
    void saveClient();
    // Opens the animal editor; a "saved" result reloads the lists.
    void openAnimalPage(const QString &idAnimal, const QString &idClient);
    // Opens the appointment in the appointment editor; a saved appointment
    // reloads the lists.
    void openCaseHorairePage(const CaseHoraire &record);
    // Shows a menu of an appointment under `anchor`.
    void showAppointmentMenu(Menu menu, const CaseHoraire &record, QWidget *anchor);
    // "Rechercher adresse".
    void showAutocompleteAddress();
    void onAutocompleteAddressError(const QString &message);

    static constexpr auto kFabTooltip = "Nouv. Animal";
    static constexpr auto kSwapPhonesTooltip = "Inverser les numéros de téléphone";
    static constexpr auto kPlacesText = kPlacesSearchText;
    static constexpr auto kNotesBand = "  NOTES CLIENT";
    static constexpr auto kReminderTooltip = "Envoyer\nRappel";
    static constexpr auto kSaved = "sauvegardé";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *addEdit(Field field, const QString &objectName, const QString &label);
    QPlainTextEdit *addText(Field field, const QString &objectName, const QString &label);
    QLabel *addMessage(Field field, const QString &objectName);
    QWidget *fieldBox(Field field, const QString &label, QWidget *editor, QWidget *before = nullptr,
                      QWidget *after = nullptr);
    QCheckBox *addBox(Flag flag, const QString &objectName, const QString &label);
    QWidget *band(const QString &objectName, const QString &text);
    QWidget *listTab(const QString &name, QStackedWidget **stack, QVBoxLayout **layout, LoadingOverlay **overlay);
    void showField(Field field, const QString &text);
    void showFlags();
    void showMessages(const ClientModel::Messages &messages);
    void showLists();
    void showAnimals();
    void showAppointments();
    void tapAnniversaire();
    void askCancellation(const CaseHoraire &record);
    void placeFab();

    ClientModel *m_model;
    UnsavedChangesGuard *m_guard;
    std::unique_ptr<PageSaveView> m_saveView;
    EditorLoadView *m_load = nullptr;
    QHash<Field, QLineEdit *> m_edits;
    QHash<Field, QPlainTextEdit *> m_texts;
    QHash<Field, QLabel *> m_messages;
    QHash<Flag, QCheckBox *> m_boxes;
    QLabel *m_title = nullptr;
    QTabWidget *m_tabs = nullptr;
    QToolButton *m_fab = nullptr;
    LoadingOverlay *m_overlay = nullptr;
    QStackedWidget *m_animalStack = nullptr;
    QVBoxLayout *m_animalLayout = nullptr;
    LoadingOverlay *m_animalOverlay = nullptr;
    QList<QPointer<QWidget>> m_animalTiles;
    QStackedWidget *m_appointmentStack = nullptr;
    QVBoxLayout *m_appointmentLayout = nullptr;
    LoadingOverlay *m_appointmentOverlay = nullptr;
    QList<QPointer<QWidget>> m_appointmentTiles;
    QPointer<NotificationBar> m_receiptSendingBar; // while a receipt's e-mail waits for the server
    // What the lists show, so that only a changed answer rebuilds the tiles.
    std::optional<QList<AnimalInfo>> m_animalsShown;
    std::optional<QList<CaseHoraire>> m_appointmentsShown;
    bool m_animalsBuilt = false;
    bool m_appointmentsBuilt = false;
};
