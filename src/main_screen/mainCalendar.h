#pragma once

#include "foundation/navigation.h"

class QLabel;

// The main screen, opened with the account key by the start-up screen and by the
// sign-in screen. For now only the page itself: it shows whether a key came with it
// (never the key). The calendar, its session check and its sections come later.
class MainCalendar : public Page
{
    Q_OBJECT
public:
    explicit MainCalendar(const QString &accountKey, QWidget *parent = nullptr);

    QString accountKey() const { return m_accountKey; }

private:
    QString m_accountKey;
};
