#pragma once

// The load that guards an editor's save (see FormLoad below); its own header,
// so that the save road and the form base each name it without the other.

#include "records/recordFields.h"
#include "service/formCodec.h"
#include "service/serviceClient.h"

#include <QString>

#include <functional>
#include <optional>

// What an editor must have loaded before its save may go: the stored record it
// edits and the lists its save reads. Until every part of the load has come back
// usable, nothing is saved: a form saved over a record that did not load would
// write its empty fields over the stored ones. A part that fails (no answer, a
// status other than 200, an answer that is no list of records, such as
// "erreur", no record where one was asked, a record about another id or
// without one) leaves the load failed until it is asked again from the start
// ("RECHARGER"). The editor's id stays the one it was opened with.
//
//     void Editor::load()
//     {
//         beginLoad();
//         const FormLoad::Part part = beginLoadPart();
//         post("getXById.php", ..., [this, part](const ServiceAnswer &answer) {
//             const auto record = loadedRecord<X>(answer, &X::idX, m_idX);
//             if (!endLoadPart(part, record.has_value()) || !record)
//                 return;
//             fill(*record);
//         });
//     }
class FormLoad
{
public:
    enum class LoadState {
        Loaded,  // nothing is missing (also an editor that loads nothing)
        Loading, // a part is out
        Failed,  // a part failed: the save is refused until the load is asked again
    };
    // The round of a part, handed back with its answer.
    using Part = int;

    virtual ~FormLoad() = default;

    LoadState loadState() const
    {
        if (m_failed)
            return LoadState::Failed;
        return m_pending > 0 ? LoadState::Loading : LoadState::Loaded;
    }
    bool isLoaded() const { return loadState() == LoadState::Loaded; }
    bool isLoadFailed() const { return loadState() == LoadState::Failed; }

    // The load starts from the beginning (the opening, or "RECHARGER"): the parts
    // of an earlier round no longer count.
    void beginLoad()
    {
        const LoadState before = loadState();
        ++m_round;
        m_pending = 0;
        m_failed = false;
        loadBegun();
        reportLoad(before);
    }
    // A part the save needs goes out.
    Part beginLoadPart()
    {
        const LoadState before = loadState();
        ++m_pending;
        reportLoad(before);
        return m_round;
    }
    // Its answer came back, usable or not. False for a part of an earlier round,
    // whose answer is to be dropped.
    bool endLoadPart(Part part, bool usable)
    {
        if (part != m_round)
            return false;
        const LoadState before = loadState();
        if (m_pending > 0)
            --m_pending;
        if (!usable)
            m_failed = true;
        reportLoad(before);
        return true;
    }

    // Whether a part belongs to the present round (an older one's answer is dropped).
    bool isCurrentLoad(Part part) const { return part == m_round; }

    // Told each change of the state (the page's banner).
    void setLoadObserver(std::function<void(LoadState)> observer) { m_loadObserver = std::move(observer); }

    // The readers of a load's answers: a list answered with status 200, or one
    // record of it. An empty list where one record was asked is a failure, so
    // is a record whose id (`id`, trimmed) is not the one asked (`askedId`):
    // the answer about another record, or without an id, is not this editor's.
    template<class T>
    static std::optional<QList<T>> loadedList(const ServiceAnswer &answer)
    {
        return recordListAnswer<T>(answer, StatusCheck::Require200);
    }
    template<class T>
    static std::optional<T> loadedRecord(const ServiceAnswer &answer, RecordText T::*id, const QString &askedId)
    {
        const std::optional<std::optional<T>> record = singleRecordAnswer<T>(answer, StatusCheck::Require200);
        if (!record || !*record || !isRecordAsked(**record, id, askedId))
            return std::nullopt;
        return *record;
    }
    // Whether a record is the one asked by its id.
    template<class T>
    static bool isRecordAsked(const T &record, RecordText T::*id, const QString &askedId)
    {
        const RecordText &value = record.*id;
        return value && !value->trimmed().isEmpty() && value->trimmed() == askedId.trimmed();
    }
    // The one record of an answer that is asked by no id (the salon's parameters).
    template<class T>
    static std::optional<T> loadedOnlyRecord(const ServiceAnswer &answer)
    {
        const std::optional<std::optional<T>> record = singleRecordAnswer<T>(answer, StatusCheck::Require200);
        if (!record)
            return std::nullopt;
        return *record;
    }

protected:
    // The load starts again: what the form held is what it reads now.
    virtual void loadBegun() {}

private:
    void reportLoad(LoadState before)
    {
        if (m_loadObserver && loadState() != before)
            m_loadObserver(loadState());
    }

    Part m_round = 0;
    int m_pending = 0;
    bool m_failed = false;
    std::function<void(LoadState)> m_loadObserver;
};
