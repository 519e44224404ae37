#pragma once

// The expense editor: one expense's date, reference, description, amount with
// its TPS and TVQ at fixed rates and its total, and for a trip its two
// addresses, the return home and the distance from the maps service. Opened
// with the expense's id ("0" for a new one), the account key and the salon
// parameters; closes with "saved" after a save, "cancel" when the save found
// nothing changed or the user chose not to save, nothing when left unchanged.

#include "expenses_exports/depenseModel.h"
#include "widgets/navigation.h"

#include <QPointer>

#include <memory>

class EditorLoadView;
class LoadingOverlay;
class PageSaveView;
class SaveRoad;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class UnsavedChangesGuard;

class DepensePage : public Page
{
    Q_OBJECT
public:
    DepensePage(const QString &idDepense, const QString &licenseKey, const ParamAppInfo &params,
                QWidget *parent = nullptr);
    ~DepensePage() override;

    const DepenseModel &model() const { return m_model; }
    bool isModified() const { return m_model.isModified(); }
    const SaveRoad *road() const { return m_road; }

    // The actions of the screen, as its buttons run them.
    void saveDepense();
    void calculateDistanceKm();
    void onLeavePage();
    void openDatePicker();
    // "Rechercher adresse" beside "Point départ" or "Point arrivée".
    void showAutocompleteAddress(QPlainTextEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAppBar(class QVBoxLayout *outer);
    void buildForm(class QVBoxLayout *outer);
    void getData_fillListCatDepense();
    void fillInfoDepense();
    void calculDistance();
    void onFocusChange(bool hasFocus);
    void setLoading(bool loading);
    // The user's edit of a field.
    void edit(DepenseModel::Field field, const QString &text);
    // Whether the form takes input now (not while the load-failed banner shows).
    bool takesInput() const;
    // Writes the model's form into the fields (no modified flag).
    void showForm();
    void showNumberErrors(bool shown);
    void reviseNumberErrors();
    void onAutocompleteAddressError(const QString &message);

    DepenseModel m_model;
    SaveRoad *m_road = nullptr;
    std::unique_ptr<PageSaveView> m_saveView;
    UnsavedChangesGuard *m_guard = nullptr;
    EditorLoadView *m_load = nullptr;
    LoadingOverlay *m_overlay = nullptr;
    QWidget *m_formArea = nullptr;
    QLabel *m_title = nullptr;
    bool m_showing = false; // the fields are being written from the model

    QLineEdit *m_date = nullptr;
    QLineEdit *m_refNum = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_montant = nullptr;
    QLineEdit *m_tps = nullptr;
    QLineEdit *m_montantTotal = nullptr;
    QLineEdit *m_tvq = nullptr;
    QPlainTextEdit *m_pointDepart = nullptr;
    QPlainTextEdit *m_pointArrivee = nullptr;
    QCheckBox *m_retour = nullptr;
    QLineEdit *m_distance = nullptr;
    QList<QLabel *> m_numberErrors;
};
