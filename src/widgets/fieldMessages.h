#pragma once

// The messages under an editor's fields after a save refused the form. A message
// goes as soon as its field is corrected, whatever corrected it (the user's edit
// or the editor's own write); no field gets a new message before the next save.

#include <QHash>
#include <QLabel>
#include <QString>


// Whether one of the labels shows a message.
template<class Field>
bool showsFieldMessage(const QHash<Field, QLabel *> &labels)
{
    for (const QLabel *label : labels) {
        if (!label->text().isEmpty())
            return true;
    }
    return false;
}

// Each label that shows a message takes what the validators answer now for its
// field (`now` is asked only when a message stands): none when the field passes.
template<class Field, class Now>
void reviseFieldMessages(const QHash<Field, QLabel *> &labels, Now &&now)
{
    if (!showsFieldMessage(labels))
        return;
    const QHash<Field, QString> answers = now();
    for (auto it = labels.constBegin(); it != labels.constEnd(); ++it) {
        QLabel *label = it.value();
        if (label->text().isEmpty())
            continue;
        const QString text = answers.value(it.key());
        label->setText(text);
        label->setVisible(!text.isEmpty());
    }
}
