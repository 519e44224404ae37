#pragma once

#include <QList>

#include <optional>

// The ticked values of a multi-select list, in the order they entered it: the
// start values in their given order, then each value ticked afterwards at the
// end. Unticking removes a value; ticking it again puts it at the end.
template<class V>
class MultiSelectSelection
{
public:
    explicit MultiSelectSelection(const std::optional<QList<V>> &initialValues = std::nullopt)
    {
        if (initialValues) {
            for (const V &value : *initialValues)
                tick(value);
        }
    }

    bool isTicked(const V &value) const { return m_values.contains(value); }

    void tick(const V &value)
    {
        if (!m_values.contains(value))
            m_values.append(value);
    }

    void untick(const V &value) { m_values.removeAll(value); }

    void setTicked(const V &value, bool ticked)
    {
        if (ticked)
            tick(value);
        else
            untick(value);
    }

    const QList<V> &values() const { return m_values; }

private:
    QList<V> m_values;
};
