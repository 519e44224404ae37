#pragma once

// What every editor's form holds, whatever its own rules: the texts of its
// fields (by the model's field enum), the modified flag that the leave-page guard
// reads, the loading flag under which the page shows its overlay, and the field
// that has the focus. A model derives from EditorForm<Fields> and keeps only its
// own rules, through four hooks:
//
// - textWritten: a field's text changed (the program's write or the user's);
// - editModifies: whether the user's edit of a field modifies the form (a field
//   whose own change handling decides says no);
// - focusChanged: the focus entered or left a field (after the bookkeeping);
// - formatsInPlace: whether formatFocusedField may run the focused field's
//   focus-loss rule (a number left empty or unreadable stays as typed, for its
//   validator to refuse).
//
// `Fields` declares the model's `Field` enum and `kFieldCount`. A Fields that is
// an EditorFormSignals and declares `fieldChanged(Field, const QString &)` gets
// every change reported through its signals; a plain one reports nothing.
//
// Every form is also a FormLoad: the save waits for what the editor loads; and
// a SaveRoadEditor: its save goes through the one save road (app/saveRoad.h).

#include "app/formLoad.h"
#include "app/saveRoad.h"
#include "records/recordFields.h"
#include "service/formCodec.h"
#include "service/serviceClient.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <type_traits>

class EditorFormSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void loadingChanged(bool loading);
    void modifiedChanged(bool modified);
    // A save's outcome is unknown; `result` is the result the editor would have
    // closed with, from which its opener knows what to ask again (a model's
    // own view of its save road tells it so).
    void outcomeUnknown(const QString &result);
};

// Whether two texts of the service hold the same number within `tolerance`
// ("5" and "5.00", "23.5" and "23.5000"); false when either holds none.
inline bool sameNumberText(const QString &a, const QString &b, double tolerance)
{
    bool readA = false;
    bool readB = false;
    const double x = a.trimmed().toDouble(&readA);
    const double y = b.trimmed().toDouble(&readB);
    return readA && readB && x - y <= tolerance && y - x <= tolerance;
}

// The calendar's read of one groomer's day, where an appointment or a slot that
// a creation of unknown outcome may have made is looked for.
inline constexpr auto kGroomerDayScript = "getCaseHoraireByToiletteurV9.php";

// What stands under a required field left empty, in every editor.
inline constexpr auto kRequiredText = "champ obligatoire";

// The form base of every editor: its fields' texts, its one modified flag
// (set by the user's edits alone, cleared by a load), and what the save road
// reads of a form (SaveRoadEditor: the fields by number, the load, the flag).
// A model derives from it and supplies the rest of SaveRoadEditor: its
// record's id, its request, its read, how to find its record again.
template<class Fields>
class EditorForm : public Fields, public FormLoad, public SaveRoadEditor
{
public:
    using Field = typename Fields::Field;
    static constexpr int kFieldCount = Fields::kFieldCount;

    using Fields::Fields;
    virtual ~EditorForm() = default;

    QString text(Field field) const { return m_texts[int(field)]; }
    // The program writes a field.
    void setText(Field field, const QString &text)
    {
        if (writeText(field, text))
            textWritten(field);
    }
    // The user typed into a field.
    void editText(Field field, const QString &text)
    {
        setText(field, text);
        if (editModifies(field))
            setModified();
    }

    // The focus entered or left a field.
    void setFocused(Field field, bool hasFocus)
    {
        if (hasFocus)
            m_focused = field;
        else if (m_focused == field)
            m_focused.reset();
        focusChanged(field, hasFocus);
    }
    std::optional<Field> focusedField() const { return m_focused; }
    // Before a save validates: the focused field's focus-loss rule runs as if it
    // had left, and the field keeps the focus.
    void formatFocusedField()
    {
        if (!m_focused || !formatsInPlace(*m_focused))
            return;
        const Field field = *m_focused;
        setFocused(field, false);
        m_focused = field;
    }

    bool isModified() const { return m_modified; }
    void setModified(bool modified = true)
    {
        if (m_modified == modified)
            return;
        m_modified = modified;
        if constexpr (kReports)
            Q_EMIT this->modifiedChanged(modified);
    }
    bool isLoading() const { return m_loading; }

    // ---- What the save road reads of the form ---------------------------------
    bool formModified() const override { return isModified(); }
    FormLoad &formLoad() override { return *this; }
    // Every field of the form, by construction; an editor with more adds them.
    QList<int> mergedFields() const override
    {
        QList<int> fields;
        for (int field = 0; field < kFieldCount; ++field)
            fields.append(field);
        return fields;
    }
    QString fieldText(int field) const override
    {
        return field >= 0 && field < kFieldCount ? m_texts[field] : QString();
    }
    void writeStoredField(int field, const QString &text) override
    {
        if (field >= 0 && field < kFieldCount)
            setText(Field(field), text);
    }
    void editField(int field, const QString &text) override
    {
        if (field >= 0 && field < kFieldCount)
            editText(Field(field), text);
    }
    void formSaved() override { setModified(false); }
    // The values of a record as the form shows them, for SaveRoad::recordLoaded
    // and StoredRecord::values.
    static QList<std::pair<int, QString>> fieldValues(std::initializer_list<std::pair<Field, QString>> values)
    {
        QList<std::pair<int, QString>> list;
        for (const auto &[field, text] : values)
            list.append({int(field), text});
        return list;
    }

protected:
    void setLoading(bool loading)
    {
        if (m_loading == loading)
            return;
        m_loading = loading;
        if constexpr (kReports)
            Q_EMIT this->loadingChanged(loading);
    }
    // Writes a field without the model's rule for a written text; true when the
    // text changed (and was reported).
    bool writeText(Field field, const QString &text)
    {
        QString &current = m_texts[int(field)];
        if (current == text)
            return false;
        current = text;
        if constexpr (kReports)
            Q_EMIT this->fieldChanged(field, text);
        return true;
    }

    void loadBegun() override { setModified(false); }
    virtual void textWritten(Field) {}
    virtual bool editModifies(Field) const { return true; }
    virtual void focusChanged(Field, bool) {}
    virtual bool formatsInPlace(Field) const { return true; }

private:
    static constexpr bool kReports = std::is_base_of_v<EditorFormSignals, Fields>;

    std::array<QString, kFieldCount> m_texts;
    std::optional<Field> m_focused;
    bool m_modified = false;
    bool m_loading = false;
};
