#pragma once

// The band an editor shows under its app bar when what it edits could not be
// loaded: a text saying so and a "RECHARGER" button that asks again.

#include <QWidget>

class QLabel;
class QPushButton;

class LoadFailedBanner : public QWidget
{
    Q_OBJECT
public:
    // Hidden until its owner shows it.
    LoadFailedBanner(const QString &text, QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_text; }
    QPushButton *reloadButton() const { return m_reload; }

    static constexpr auto kReloadText = "RECHARGER";

Q_SIGNALS:
    void reloadRequested();

private:
    QLabel *m_text;
    QPushButton *m_reload;
};
