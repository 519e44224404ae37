#pragma once

// One save at a time: while a save's request is out, a second press of the save
// action does nothing, so a record is never inserted twice.
//
//     if (!m_saveGate.begin())
//         return;                    // a save is already out
//     post(..., [this](auto answer) { m_saveGate.end(); ... });
//
// A save that succeeds closes its editor (the gate may stay shut until the
// editor goes); one that fails ends its gate and leaves the editor open.
// SaveGateWatch counts the gates shut across the program and says when one
// opens again, so that whoever waits for a save (the program's exit, which
// saves an editor before going on) learns that it ended without closing its
// editor.

#include <QObject>

class SaveGateWatch : public QObject
{
    Q_OBJECT
public:
    static SaveGateWatch &instance();

    // How many saves are out now.
    int busyCount() const { return m_busy; }

Q_SIGNALS:
    // A save's gate opened again: the save ended (its editor stays open, or
    // closes right after).
    void saveEnded();

private:
    friend class SaveGate;
    using QObject::QObject;
    void opened() { ++m_busy; }
    void closed(bool notify)
    {
        --m_busy;
        if (notify)
            Q_EMIT saveEnded();
    }

    int m_busy = 0;
};

class SaveGate
{
public:
    SaveGate() = default;
    SaveGate(const SaveGate &) = delete;
    SaveGate &operator=(const SaveGate &) = delete;
    // A gate that goes while shut (its editor closed on a save) no longer counts.
    ~SaveGate()
    {
        if (m_busy)
            SaveGateWatch::instance().closed(false);
    }

    // Opens a save; false when one is already out.
    bool begin()
    {
        if (m_busy)
            return false;
        m_busy = true;
        SaveGateWatch::instance().opened();
        return true;
    }
    // Ends the save that is out (its answer arrived, or it stopped before sending).
    void end()
    {
        if (!m_busy)
            return;
        m_busy = false;
        SaveGateWatch::instance().closed(true);
    }
    bool isBusy() const { return m_busy; }

private:
    bool m_busy = false;
};
