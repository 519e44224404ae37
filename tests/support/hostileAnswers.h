#pragma once

// Answers of the service as large or as odd as it likes, each met on its
// screen as the user meets it: the calendar's load, an editor's load, a list,
// the places search and the distance. tst_hostileAnswers checks what each
// screen says; bench_hostileAnswers records the longest pause of the window
// while it meets each.

#include "scriptedResponder.h"
#include "screenFixture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Navigator;

namespace HostileAnswers {

enum class Screen { Calendar, ClientEditor, ClientAnimals, PlacesSearch, Distance };

struct Row
{
    QString name;
    Screen screen;
    QByteArray answer;
    QStringList says; // what the screen says, one line per thing said
};

// Every row, with what its screen says.
QList<Row> rows();

// The screens against a scripted responder of their own, each met in a fresh
// window (begin, meet, end).
class Meeting
{
public:
    bool start();
    void begin();
    void end();
    // The screen met with the answer: what it says (the message on top, the
    // banner, the rows it shows), one line per thing said.
    QStringList meet(Screen screen, const QByteArray &answer);

private:
    QStringList calendarSays(const QByteArray &answer);
    QStringList clientEditorSays(const QByteArray &answer);
    QStringList clientAnimalsSay(const QByteArray &answer);
    QStringList placesSearchSays(const QByteArray &answer);
    QStringList distanceSays(const QByteArray &answer);

    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
    std::unique_ptr<ToastRecorder> m_toasts;
};

} // namespace HostileAnswers
