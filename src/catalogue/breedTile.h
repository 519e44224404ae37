#pragma once

// One breed of the care-service editor's list: its name, its extra time and
// price, and a round badge (a check mark when the breed is selected, else the
// first letter of its size's code).

#include "records/raceInfo.h"
#include "widgets/listDialog.h"

class QLabel;

class BreedTile : public ListTile
{
    Q_OBJECT
public:
    BreedTile(const RaceInfo &breed, bool selected, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString title() const;
    QString subtitle() const;
    QString badgeText() const;

    // "Temps : 00h15\nTarif :    10.00"
    static QString subtitleOf(const RaceInfo &breed);

private:
    QString m_sizeLetter;
    bool m_selected = false;
    QLabel *m_badge;
    QLabel *m_title;
    QLabel *m_subtitle;
};
