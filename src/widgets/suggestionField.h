#pragma once

// The text field with suggestions of the editors (client search, phone and breed
// fields). Its owner gives the search, the tile of one result, the conversion of
// a text into an item, the change and submit handlers, the validator and the
// height of the suggestion box:
//
//     field->setSearch([this](const QString &text) { return clientItems(text); });
//     field->setTileFiller([](ListTile *tile, const SuggestionItem &item) { tile->addTitle(item.text); });
//     field->setConversion([this](const QString &text) { return clientByLastName(text); });
//     field->setChangeHandler([this](const SuggestionValue &value) { onClientReported(value); });
//     field->setSubmitHandler([this](const QString &text) { onClientEnter(text); });
//     field->setSuggestionBoxHeight(100);
//
// - While the field has the focus, a box under it (at least of that height, and
//   tall enough for three results; above it where the window has no room below)
//   lists the first 200 results of the search for the present text, one tile
//   each, scrolling when they don't fit; the list follows every change of the
//   text. The box opens when the user brings the focus into the field (a click,
//   Tab), not when the program gives it back (after a load over the form).
// - Tapping a tile makes its item the picked item, puts the item's text into the
//   field and takes the focus away from the field (a box opened without the
//   focus reports the item at once).
// - The field reports its value to the change handler when it loses the focus,
//   and whenever its text changes while it does not have the focus, also when the
//   program sets the text. The focus going to an in-window dialog or a menu, and
//   coming back, is not losing it. The value is the picked item as long as the field's
//   text is still that item's text; otherwise what the conversion gives for it.
// - The back action (Escape) while the box is shown closes the box alone.
// - Enter calls the submit handler with the text. The validator receives the same
//   value as the change handler; its message shows under the field.

#include "widgets/listDialog.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class BackDispatcher;
class ListTile;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// One result: the text the field takes when it is picked, and the owner's record
// (a ClientInfo, a RaceInfo... in a QVariant).
struct SuggestionItem
{
    QString text;
    QVariant data;
    QString label = {}; // what its tile shows where that is not its text (a namesake told apart)
};

// What the field reports: an item, or none.
using SuggestionValue = std::optional<SuggestionItem>;

class SuggestionField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxSuggestions = int(kMostSuggestions);

    using Search = std::function<QList<SuggestionItem>(const QString &text)>;
    using TileFiller = std::function<void(ListTile *tile, const SuggestionItem &item)>;
    using Conversion = std::function<SuggestionValue(const QString &text)>;
    using ChangeHandler = std::function<void(const SuggestionValue &value)>;
    using SubmitHandler = std::function<void(const QString &text)>;
    using Validator = std::function<QString(const SuggestionValue &value)>;
    using PickHandler = std::function<void(const SuggestionItem &item)>;

    explicit SuggestionField(QWidget *parent = nullptr);
    ~SuggestionField() override;

    void setSearch(Search search) { m_search = std::move(search); }
    // Fills the tile of one result (its texts, its colours); without a filler a
    // tile shows the item's text.
    void setTileFiller(TileFiller filler) { m_tileFiller = std::move(filler); }
    void setConversion(Conversion conversion) { m_conversion = std::move(conversion); }
    void setChangeHandler(ChangeHandler handler) { m_changeHandler = std::move(handler); }
    void setSubmitHandler(SubmitHandler handler) { m_submitHandler = std::move(handler); }
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    // Told of a tile tapped, before its text goes into the field.
    void setPickHandler(PickHandler handler) { m_pickHandler = std::move(handler); }
    void setSuggestionBoxHeight(int height);

    // The editing line: its label, hint, icons and keyboard are the owner's.
    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;
    // Sets the text as the program does; reported when the field has no focus.
    void setText(const QString &text);

    // The value the field reports now.
    SuggestionValue value() const;

    // Runs the validator on the value and shows its message under the field (none
    // when it is ""). Returns the message.
    QString validate();
    QString errorText() const;
    void clearError();

    // Opens the box on the results for the present text, with or without the
    // focus (a value that waits for a choice in the list), or closes it.
    void showSuggestions(bool shown);

    // The suggestion box as the user sees it (tests and owners).
    bool isSuggestionBoxShown() const;
    QWidget *suggestionBox() const;
    QList<ListTile *> suggestionTiles() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextChanged();
    void report();
    void refreshSuggestions();
    void showBox();
    void hideBox();
    void placeBox();
    void watchAncestors(bool watch);
    void pick(const SuggestionItem &item);

    QLineEdit *m_edit;
    QLabel *m_error;
    QPointer<QWidget> m_box;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<QPointer<QWidget>> m_tiles;
    QList<QPointer<QWidget>> m_watched;
    int m_boxHeight = 100;
    bool m_picking = false;
    int m_backHandler = 0;
    QPointer<BackDispatcher> m_dispatcher;

    Search m_search;
    TileFiller m_tileFiller;
    Conversion m_conversion;
    ChangeHandler m_changeHandler;
    SubmitHandler m_submitHandler;
    Validator m_validator;
    PickHandler m_pickHandler;
    SuggestionValue m_picked;
};
