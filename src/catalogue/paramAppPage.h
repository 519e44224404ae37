#pragma once

#include "catalogue/paramAppModel.h"
#include "widgets/navigation.h"

#include <memory>

class EditorAppBar;
class FieldBox;
class EditorLoadView;
class LoadingOverlay;
class PageSaveView;
class SaveRoad;
class QLabel;
class QPushButton;
class QToolButton;
class UnsavedChangesGuard;

// The salon-parameters editor: the salon's name and addresses, the times of day,
// the three text-message templates, the tax numbers and rates, the administrator
// password and the labels of the client notes. Opened with the account key; it
// loads the parameters itself and lets them be edited once they have loaded.
// Closes with "saved", "cancel" or no value. The system back action does nothing
// here (only the back arrow leaves), so Escape never drops the edits.
class ParamAppPage : public Page
{
    Q_OBJECT
public:
    explicit ParamAppPage(const QString &accountKey, QWidget *parent = nullptr);
    ~ParamAppPage() override;

    const ParamAppModel &model() const { return m_model; }

    EditorAppBar *appBar() const { return m_appBar; }
    FieldBox *field(ParamAppModel::Field field) const { return m_fields[field]; }
    // The road of its saves.
    SaveRoad *saveRoad() const { return m_road; }
    // The field's text as shown.
    QString shownText(ParamAppModel::Field field) const;
    QWidget *form() const { return m_form; }
    QWidget *loadFailedBanner() const;
    QPushButton *reloadButton() const;
    QToolButton *addressSearchButton() const { return m_addressSearch; }
    bool isSaving() const;
    // Opens the time picker of a time field (as a tap on it does).
    void openTimePicker(ParamAppModel::Field field);

    static constexpr auto kGetParam = ParamAppModel::kGetParam;
    static constexpr auto kUpdateParam = ParamAppModel::kUpdateParam;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillParamApp();
    void saveFiche();
    // The messages under the rates, at each save that validates.
    void showRateMessages();
    // The fields show the model again (after stored values were written).
    void showModel();
    void showAutocompleteAddress(ParamAppModel::Field field);
    void onAutocompleteAddressError(const QString &message);
    void onEdited(ParamAppModel::Field field);
    void setShownText(ParamAppModel::Field field, const QString &text);

    ParamAppModel m_model;
    QString _globalLicenceKey;
    UnsavedChangesGuard *m_guard = nullptr;
    SaveRoad *m_road = nullptr;
    std::unique_ptr<PageSaveView> m_saveView;
    bool m_settingText = false;

    EditorAppBar *m_appBar = nullptr;
    QWidget *m_form = nullptr;
    EditorLoadView *m_load = nullptr;
    QToolButton *m_addressSearch = nullptr;
    FieldBox *m_fields[ParamAppModel::kFieldCount] = {};
    LoadingOverlay *m_overlay = nullptr;
};
