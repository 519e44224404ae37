/*
 * Keeps the template-application form behind its page: the template menu with its removal entry
 * last, the groomer by its position in the employee lists, and a start and end date kept in order.
 * Changes reach the EditorForm base as field texts through setText and editText. validate checks
 * the template and groomer, and request builds either the removal form with the range's two ends
 * or the application form with every day of the range. saveRequest stores its checks so the page
 * can show them after the save.
 */
#include "schedules/horaireModel.h"

#include "schedules/employeeChoice.h"
#include "utils/utils.h"

HoraireModel::HoraireModel(const QString &accountKey, const QStringList &employeeIds,
                           const QStringList &employeeNames, const QString &employeeName, const QDate &date,
                           const QString &employeeId)
    : m_accountKey(accountKey)
    , m_employeeIds(employeeIds)
    , m_employeeNames(employeeNames)
    , m_groomerPosition(employeePosition(employeeIds, employeeNames, employeeId))
    , m_start(date)
    , m_end(date)
{
    // The name is shown even when its id was not found, so validate then reports kUnknownGroomer
    // rather than an empty field.
    setText(Field::Groomer, employeeName);
    showDates();
}

void HoraireModel::showDates()
{
    setText(Field::StartDate, startText());
    setText(Field::EndDate, endText());
}

FormFields HoraireModel::templatesForm() const
{
    return {{QStringLiteral("license"), m_accountKey}};
}

void HoraireModel::applyTemplates(const std::optional<QList<ModeleHoraireInfo>> &templates)
{
    // The part ends whether the answer came or not; on failure the menu and the chosen template
    // stay as they were.
    endLoadPart(m_templatesPart, templates.has_value());
    if (!templates)
        return;
    m_templates = *templates;
    // Each template under a label of its own; none reads as the removal entry.
    const QString removal = QString::fromLatin1(kRemovalEntry);
    m_choices = templateMenuLabels(m_templates, {removal});
    // The removal entry goes last, where isRemoval recognises it: with 3 templates it is position
    // 3 of 4 choices.
    m_choices.append(removal);
    // A choice made in an earlier menu no longer points anywhere.
    m_templatePosition = -1;
    setText(Field::Template, QString());
}

void HoraireModel::selectTemplate(int position)
{
    // A position outside the menu is ignored.
    if (position < 0 || position >= m_choices.size())
        return;
    m_templatePosition = position;
    editText(Field::Template, m_choices.at(position));
}

void HoraireModel::selectGroomer(int position)
{
    if (position < 0 || position >= m_employeeNames.size())
        return;
    m_groomerPosition = position;
    editText(Field::Groomer, m_employeeNames.at(position));
}

void HoraireModel::setStartDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_start = date;
    // A start past the end pulls the end along: start 12 May over end 10 May makes both 12 May.
    if (m_start > m_end)
        m_end = m_start;
    // editText records the picked field; showDates then rewrites both, so the date that followed
    // is shown too.
    editText(Field::StartDate, startText());
    showDates();
}

void HoraireModel::setEndDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_end = date;
    if (m_start > m_end)
        m_start = m_end;
    editText(Field::EndDate, endText());
    showDates();
}

bool HoraireModel::isRemoval() const
{
    // With no choices, size minus one is -1, but the first test keeps an unchosen -1 from matching
    // it.
    return m_templatePosition >= 0 && m_templatePosition == m_choices.size() - 1;
}

std::optional<QString> HoraireModel::groomerId() const
{
    // Checked against the ids, since the position was chosen in the names list.
    if (m_groomerPosition < 0 || m_groomerPosition >= m_employeeIds.size())
        return std::nullopt;
    return m_employeeIds.at(m_groomerPosition);
}

HoraireModel::Checks HoraireModel::validate() const
{
    Checks checks;
    if (m_templatePosition < 0)
        checks.templateError = QString::fromLatin1(kRequiredText);
    if (groomerText().isEmpty())
        checks.groomerError = QString::fromLatin1(kGroomerRequired);
    else if (!groomerId())
        checks.groomerError = QString::fromUtf8(kUnknownGroomer);
    return checks;
}

QString HoraireModel::datesText(const QDate &first, const QDate &last)
{
    // Calendar days, not 24-hour steps: a change of the clock neither skips nor
    // repeats a day.
    QString text;
    // 30 April to 2 May gives three dates, each followed by ";"; a first day after the last gives
    // an empty text.
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1))
        text += getDatePart(QDateTime(day, QTime(12, 0))) + QLatin1Char(';');
    return text;
}

QString HoraireModel::startText() const
{
    return getDatePart(QDateTime(m_start, QTime(12, 0)));
}

QString HoraireModel::endText() const
{
    return getDatePart(QDateTime(m_end, QTime(12, 0)));
}

QString HoraireModel::refusalText(const SaveOutcome &outcome) const
{
    // A removal refusal is kRemovalRefused followed directly by the outcome text; an application's
    // is the base text.
    return isRemoval() ? QString::fromUtf8(kRemovalRefused) + outcome.text : EditorForm::refusalText(outcome);
}

QString HoraireModel::unknownOutcomeText(const ServiceAnswer &answer) const
{
    return isRemoval() ? deletionWithoutAnswerText(answer) : EditorForm::unknownOutcomeText(answer);
}

QString HoraireModel::saveScript() const
{
    // Chosen by isRemoval at save time, matching the form request builds.
    return QString::fromLatin1(isRemoval() ? kRemoveScript : kApplyScript);
}

std::optional<FormFields> HoraireModel::saveRequest(QString *refusal)
{
    Q_UNUSED(refusal); // the messages are under the fields
    // Stored before the request is built, so the page gets the messages whether or not a request
    // is sent.
    m_saveChecks = validate();
    const std::optional<Request> made = request();
    if (!made)
        return std::nullopt;
    return made->fields;
}

std::optional<HoraireModel::Request> HoraireModel::request() const
{
    // Passing validate means groomerId has a value, and a chosen position that is not the
    // removal's indexes m_templates.
    if (!validate().passed() || !m_start.isValid() || !m_end.isValid())
        return std::nullopt;
    const QString groomer = *groomerId();
    if (isRemoval()) {
        // A removal sends only the range's two ends.
        return Request{QString::fromLatin1(kRemoveScript),
                       {{QStringLiteral("license"), m_accountKey},
                        {QStringLiteral("dateDeb"), startText()},
                        {QStringLiteral("dateFin"), endText()},
                        {QStringLiteral("idToiletteur"), groomer}}};
    }
    // An application sends every day of the range as one text.
    return Request{QString::fromLatin1(kApplyScript),
                   {{QStringLiteral("license"), m_accountKey},
                    {QStringLiteral("idModeleHoraire"), shownText(m_templates.at(m_templatePosition).idModeleHoraire)},
                    {QStringLiteral("dates"), datesText(m_start, m_end)},
                    {QStringLiteral("idToiletteur"), groomer}}};
}
