#pragma once

// The form of an editor that holds the booking part (appointments/bookingPart.h):
// the appointment editor's and the waiting-list entry editor's models derive
// from BookingForm<Model, Fields> instead of EditorForm<Fields>.
//
// This is only the binding of the compiled part to one form: the part's
// fields are the form's fields of the same names (`Fields::Field` declares
// ClientHeader, ClientSearch, TelMaison, TelCell, Prenom, Nom, Adresse,
// Courriel, Note1, NomAnimal, PrixSup, MinSup, Race, NoteAnimal, Soins and
// Toiletteur, and Note2 to Note4 and ToilPref where the form has them); the
// part's signals are the model's (stateChanged(), partLoaded(values),
// focusRequested(Field), alertRequested(title, message, button)); and the
// part's calls that take a field take the form's here. The logic is the
// part's.

#include "app/editorForm.h"
#include "appointments/bookingPart.h"

#include <QHash>
#include <QObject>

#include <optional>

template<class Model, class Fields>
class BookingForm : public EditorForm<Fields>, public BookingPart
{
public:
    using Field = typename Fields::Field;

    BookingForm(const QString &licenseKey, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                const QStringList &groomerIds, const QString &groomerId, QObject *parent)
        : EditorForm<Fields>(parent)
        , BookingPart(licenseKey, clients, groomerNames, groomerIds, groomerId)
    {
    }

    // ---- The part's fields in the form's numbering ----------------------------
    static constexpr std::optional<Field> formField(BookingField field)
    {
        switch (field) {
        case BookingField::ClientHeader:
            return Field::ClientHeader;
        case BookingField::ClientSearch:
            return Field::ClientSearch;
        case BookingField::TelMaison:
            return Field::TelMaison;
        case BookingField::TelCell:
            return Field::TelCell;
        case BookingField::Prenom:
            return Field::Prenom;
        case BookingField::Nom:
            return Field::Nom;
        case BookingField::Adresse:
            return Field::Adresse;
        case BookingField::Courriel:
            return Field::Courriel;
        case BookingField::Note1:
            return Field::Note1;
        case BookingField::Note2:
            if constexpr (kHasMoreNotes)
                return Field::Note2;
            return std::nullopt;
        case BookingField::Note3:
            if constexpr (kHasMoreNotes)
                return Field::Note3;
            return std::nullopt;
        case BookingField::Note4:
            if constexpr (kHasMoreNotes)
                return Field::Note4;
            return std::nullopt;
        case BookingField::NomAnimal:
            return Field::NomAnimal;
        case BookingField::PrixSup:
            return Field::PrixSup;
        case BookingField::MinSup:
            return Field::MinSup;
        case BookingField::Race:
            return Field::Race;
        case BookingField::ToilPref:
            if constexpr (kHasToilPref)
                return Field::ToilPref;
            return std::nullopt;
        case BookingField::NoteAnimal:
            return Field::NoteAnimal;
        case BookingField::Soins:
            return Field::Soins;
        case BookingField::Toiletteur:
            return Field::Toiletteur;
        }
        return std::nullopt;
    }
    // The part's field that a field of the form is, if any.
    static std::optional<BookingField> partField(Field field)
    {
        for (int part = 0; part <= int(BookingField::Toiletteur); ++part) {
            if (formField(BookingField(part)) == field)
                return BookingField(part);
        }
        return std::nullopt;
    }
    static QList<std::pair<int, QString>> inFormNumbering(const PartValues &values)
    {
        QList<std::pair<int, QString>> list;
        for (const auto &[field, text] : values) {
            if (const std::optional<Field> own = formField(field))
                list.append({int(*own), text});
        }
        return list;
    }

    // ---- The part's calls by the form's fields ----------------------------------
    QString namesakeMessage(Field field, const std::optional<ClientInfo> &client) const
    {
        return BookingPart::namesakeMessage(*partField(field), client);
    }
    void onPhoneReported(Field field, const std::optional<ClientInfo> &client)
    {
        BookingPart::onPhoneReported(*partField(field), client);
    }
    void onPhoneSubmitted(Field field) { BookingPart::onPhoneSubmitted(*partField(field)); }
    // The form's texts of a found client's fields, as its fill writes them. The
    // merge of a save reads the client as stored now through it.
    static QList<std::pair<int, QString>> clientValues(const ClientInfo &client)
    {
        return inFormNumbering(clientFieldValues(client));
    }
    // Whether a field is one that a found client fills.
    static bool isClientField(Field field)
    {
        for (const auto &value : clientValues(ClientInfo()))
            if (value.first == int(field))
                return true;
        return false;
    }
    void validateClientPart(QHash<Field, QString> &messages) const
    {
        PartMessages found;
        BookingPart::validateClientPart(found);
        inFormFields(found, messages);
    }
    bool sendable(const QHash<Field, QString> &found, QString *refusal) const
    {
        return BookingPart::sendable(!found.isEmpty(), refusal);
    }
    // The model's validators (its validate()) into `messages`, and whether the
    // form can be sent as it stands (see sendable).
    bool validatedForSave(QString *refusal, QHash<Field, QString> *messages) const
    {
        const QHash<Field, QString> found = static_cast<const Model &>(*this).validate();
        if (messages)
            *messages = found;
        return sendable(found, refusal);
    }
    void validateSoinsAndExtras(QHash<Field, QString> &messages) const
    {
        PartMessages found;
        BookingPart::validateSoinsAndExtras(found);
        inFormFields(found, messages);
    }
    // `stored`: the editor's record as read again, which names its groomer
    // and its animal.
    template<class Stored>
    void writeStoredPartField(Field field, const QString &text, const std::optional<Stored> &stored)
    {
        const std::optional<BookingField> part = partField(field);
        if (!part) {
            this->setText(field, text);
            return;
        }
        std::optional<StoredChoice> choice;
        if (stored)
            choice = StoredChoice{stored->idToiletteur, stored->prenomToiletteur, stored->idAnimal, stored->idSoins};
        BookingPart::writeStoredPartField(*part, text, choice);
    }
    static QString partFieldLabel(Field field, const ParamAppInfo &parameters)
    {
        const std::optional<BookingField> part = partField(field);
        return part ? BookingPart::partFieldLabel(*part, parameters) : QString();
    }

protected:
    // Loads the editor's stored record (see loadStoredAnswer): the answer about
    // the record of `askedId` (by its `id` member), named `idName` in the
    // request, is kept and filled by `fill`; its values go out to the save road
    // once its animals are in.
    template<class Record>
    void loadStoredRecord(const QString &script, const QString &idName, RecordText Record::*id,
                          const QString &askedId, std::function<void(const Record &)> fill)
    {
        loadStoredAnswer(script, {{QStringLiteral("license"), m_licenseKey}, {idName, askedId}},
                         [this, id, askedId, fill](const ServiceAnswer &answer) {
                             const auto record = FormLoad::loadedRecord<Record>(answer, id, askedId);
                             if (record) {
                                 m_tellLoaded = true;
                                 fill(*record);
                             }
                             return record.has_value();
                         });
    }

    // ---- The form's rules ----------------------------------------------------------
    void textWritten(Field field) override
    {
        if (const std::optional<BookingField> part = partField(field))
            partTextWritten(*part);
    }
    bool editModifies(Field field) const override
    {
        const std::optional<BookingField> part = partField(field);
        return !part || partEditModifies(*part);
    }
    // An editor with more fields handles them and hands the others here.
    void focusChanged(Field field, bool hasFocus) override
    {
        if (const std::optional<BookingField> part = partField(field))
            partFocusChanged(*part, hasFocus);
    }
    // The kind of a number field: the extras here, an editor's own number
    // fields in its override; nothing for the other fields.
    virtual std::optional<NumberRule> numberRule(Field field) const
    {
        const std::optional<BookingField> part = partField(field);
        return part ? partNumberRule(*part) : std::nullopt;
    }
    // An empty, unreadable or out-of-range number stays as typed, for its
    // validator to refuse: formatting would turn it into "0.00" or "0".
    bool formatsInPlace(Field field) const override
    {
        const std::optional<NumberRule> rule = numberRule(field);
        return !rule || holdsNumber(this->text(field), *rule);
    }

    // ---- The form, as the part asks it ------------------------------------------
    QString partText(BookingField field) const override
    {
        const std::optional<Field> own = formField(field);
        return own ? this->text(*own) : QString();
    }
    void setPartText(BookingField field, const QString &text) override
    {
        if (const std::optional<Field> own = formField(field))
            this->setText(*own, text);
    }
    void writePartText(BookingField field, const QString &text) override
    {
        if (const std::optional<Field> own = formField(field))
            this->writeText(*own, text);
    }
    bool hasPartField(BookingField field) const override { return formField(field).has_value(); }
    int formFieldOf(BookingField field) const override
    {
        const std::optional<Field> own = formField(field);
        return own ? int(*own) : -1;
    }
    std::optional<BookingField> partFocus() const override
    {
        const std::optional<Field> focused = this->focusedField();
        return focused ? partField(*focused) : std::nullopt;
    }
    bool partModified() const override { return this->isModified(); }
    void setPartModified(bool modified = true) override { this->setModified(modified); }
    void setPartLoading(bool loading) override { this->setLoading(loading); }
    FormLoad &partLoad() override { return *this; }
    QObject *partContext() override { return this; }
    void partStateChanged() override { Q_EMIT self().stateChanged(); }
    void partValuesLoaded(const QList<std::pair<int, QString>> &values) override { Q_EMIT self().partLoaded(values); }
    void partFocusRequested(BookingField field) override
    {
        if (const std::optional<Field> own = formField(field))
            Q_EMIT self().focusRequested(*own);
    }
    void partAlertRequested(const QString &title, const QString &message, const QString &button) override
    {
        Q_EMIT self().alertRequested(title, message, button);
    }

private:
    static void inFormFields(const PartMessages &found, QHash<Field, QString> &messages)
    {
        for (auto it = found.constBegin(); it != found.constEnd(); ++it)
            messages.insert(*formField(it.key()), it.value());
    }

    static constexpr bool kHasMoreNotes = requires { Field::Note2; };
    static constexpr bool kHasToilPref = requires { Field::ToilPref; };

    Model &self() { return static_cast<Model &>(*this); }
};

namespace ClientLookupRules {

// The request of a save for the present form: the focused field's focus rule
// first, the validators' messages shown under the fields; their "save error"
// is a passing word, a refusal of the editor's own goes into `refusal`.
template<class Model>
std::optional<FormFields> validatedRequest(Model &m, QString *refusal)
{
    m.formatFocusedField();
    QString why;
    typename Model::Messages messages;
    const std::optional<FormFields> fields = m.saveFields(&why, &messages);
    Q_EMIT m.validationShown(messages);
    if (!fields) {
        if (why == QString::fromUtf8(Model::kSaveError))
            Q_EMIT m.toastRequested(why);
        else if (refusal)
            *refusal = why;
    }
    return fields;
}

} // namespace ClientLookupRules
