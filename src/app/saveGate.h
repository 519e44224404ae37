#pragma once

// One save at a time: while a save's request is out, a second press of the save
// action does nothing, so a record is never inserted twice.
//
//     if (!m_saveGate.begin())
//         return;                    // a save is already out
//     post(..., [this](auto answer) { m_saveGate.end(); ... });
class SaveGate
{
public:
    // Opens a save; false when one is already out.
    bool begin()
    {
        if (m_busy)
            return false;
        m_busy = true;
        return true;
    }
    // Ends the save that is out (its answer arrived, or it stopped before sending).
    void end() { m_busy = false; }
    bool isBusy() const { return m_busy; }

private:
    bool m_busy = false;
};
