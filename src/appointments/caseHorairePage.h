#pragma once

// The appointment editor (RDV): client, animal, groomer, one care service, date
// and start, minutes, price, taxes and notes of one appointment, loaded from and
// saved to the web service. State and rules live in CaseHoraireModel; this page
// shows its fields, forwards the user's edits and focus changes to it, and acts
// on what it asks (toasts, alerts, the waiting-list question, closing).
//
// Closing hands back "saved~" followed by the save's answer, or "cancel".

#include "appointments/caseHoraireModel.h"
#include "appointments/clientPartWidgets.h"
#include "widgets/navigation.h"

#include "widgets/suggestionField.h"

#include <QHash>
#include <QPointer>

#include <memory>

class BusyIndicator;
class PageSaveView;
class SaveRoad;
class EditorLoadView;
class ListTile;
class LoadingOverlay;
class QAction;
class QPlainTextEdit;
class QPropertyAnimation;
class QStackedWidget;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QPushButton;
class UnsavedChangesGuard;

class CaseHorairePage : public Page
{
    Q_OBJECT
public:
    using Field = CaseHoraireModel::Field;

    CaseHorairePage(const QString &idCaseHoraire, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                    const QStringList &groomerIds, const QString &idToiletteur, const QString &sessionGroomerId,
                    const QString &licenseKey, const QDateTime &start, const ParamAppInfo &parameters,
                    const QString &idAttente, const QString &idClient, const QString &nomAnimal,
                    const QString &idAnimal = QString(), QWidget *parent = nullptr);

    CaseHoraireModel *model() const { return m_model; }
    UnsavedChangesGuard *guard() const { return m_guard; }
    SaveRoad *saveRoad() const { return m_road; }

    // The widget showing a field (nullptr for the fields not shown), and the
    // message under it.
    QLineEdit *fieldEdit(Field field) const { return m_form.edit(field); }
    QLabel *fieldMessage(Field field) const { return m_form.message(field); }
    // The fields of several lines (the notes).
    QPlainTextEdit *noteEdit(Field field) const { return m_form.note(field); }
    QTabWidget *tabs() const { return m_tabs; }
    QLabel *groomerLabel() const { return m_groomerLabel; }
    QLabel *clientHeader() const { return m_client.header(); }
    LoadingOverlay *overlay() const { return m_overlay; }
    // The text fields with suggestions (client search, phones of a new appointment, "Race").
    SuggestionField *suggestionField(Field field) const { return m_form.suggestion(field); }
    QAction *raceIcon() const { return m_raceIcon; }
    QAction *endPickerButton() const { return m_endPickerButton; }
    QToolButton *placesButton() const { return m_client.placesButton(); }
    QToolButton *addressToggle() const { return m_client.address()->toggleButton(); }
    QWidget *addressSection() const { return m_client.address()->section(); }
    bool isAddressOpen() const { return m_client.address()->isOpen(); }
    QList<ListTile *> historyTiles() const;
    QToolButton *historyRetry() const { return m_historyRetry; }

    // "Date du RDV" and "Saisir l'heure de fin".
    void openStartPicker();
    void openEndPicker();
    // "Rechercher adresse".
    void searchAddress() { m_client.searchAddress(); }

    // The app bar's back arrow: the leave-page guard.
    void onLeavePage();
    // "enreg." and the save icon: the form is validated on the Infos tab, and
    // saved by the save road.
    void saveFiche();
    ~CaseHorairePage() override;

    static constexpr auto kToilPrefMenuTooltip = "Extraction";
    static constexpr auto kEndPickerTooltip = "Saisir l'heure de fin";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHistory();
    void showState();
    void askWaitingListQuestion(const QString &title);

    CaseHoraireModel *m_model;
    UnsavedChangesGuard *m_guard;
    SaveRoad *m_road = nullptr;
    std::unique_ptr<PageSaveView> m_saveView;
    QToolButton *m_groomerMenu = nullptr;
    EditorLoadView *m_load = nullptr;
    ClientPart::FormWidgets<Field> m_form;
    ClientPart::ClientPartView<CaseHoraireModel> m_client;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_infos = nullptr;
    QLabel *m_groomerLabel = nullptr;
    QLabel *m_animalHeader = nullptr;
    LoadingOverlay *m_overlay = nullptr;
    QAction *m_raceIcon = nullptr;
    QAction *m_endPickerButton = nullptr;
    QStackedWidget *m_historyStack = nullptr;
    QToolButton *m_historyRetry = nullptr;
    QWidget *m_historyList = nullptr;
    QVBoxLayout *m_historyLayout = nullptr;
    BusyIndicator *m_historyBusy = nullptr;
    QList<QPointer<QWidget>> m_historyTiles;
    QString m_historyAskedFor; // null until the first request
};
