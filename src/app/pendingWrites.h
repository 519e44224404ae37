#pragma once

// The writes of unknown outcome that may still land, and the looks that follow
// them after their editor has gone.
//
// A write without the service's own answer (writeOutcome Unknown) may land at
// any time while the service holds it. Two kinds of it outlive their editor:
//
// - a creation sent more than once: its twins are looked for one time-out
//   after the later send, then at each refresh of what lies beneath, until the
//   first send can no longer land; found, they are named once each over
//   whatever screen is shown;
// - an update followed by a later save of the same record: the record is read
//   again (at once, one time-out later, then at each refresh of what lies
//   beneath, for the same span); if the older send's values replaced the later
//   ones, the later save goes again through the save road, its form the later
//   request and its merge read the record read again (another desk's changes
//   since stay; the older send's landing counts as no change), the user is
//   told, and what lies beneath loads again.
//
// "A refresh of what lies beneath" is, for a creation, a read of the script it
// is looked for in (the calendar's read of a groomer's days, the list shown
// under the editor); for an update, any read the program makes of the
// service. The watches' own reads do not count.

#include "app/creationLook.h"
#include "service/formCodec.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// How a record is read again without its editor: the read of one record by
// its id, whose answer is a JSON array holding the record.
struct RecordRead
{
    QString script;
    FormFields fields;
};

// A later save to send again, over an older send that landed after it: the
// record's read, the save's script, the two requests, the record as the later
// save left it, and how the user is told and what lies beneath loads again.
struct LaterSave
{
    RecordRead read;
    QString script;
    FormFields older;
    FormFields later;
    QJsonObject baseline;
    std::function<void(const QString &)> say;
    std::function<void()> showAgain;
};

class PendingWrites : public QObject
{
    Q_OBJECT
public:
    static PendingWrites &instance();

    // How long a write of unknown outcome may still land after it left.
    static std::chrono::seconds landingSpan();
    // Tests shorten it.
    static void setLandingSpan(std::chrono::seconds span);

    // A creation went out again after a send of unknown outcome (`firstSent`
    // when that first send left): its twins, the records of `look` not among
    // `before`, are looked for. `say` tells the user (over whatever is shown).
    // `showAgain` has what lies beneath load again (the opener's reload as
    // after a save), for the editor may have closed.
    void watchTwins(const CreationLook &look, const QSet<QString> &before, const QDateTime &firstSent,
                    std::function<void(const QString &)> say, std::function<void()> showAgain = {});

    // A later save of a record went (`later`, answered "succes") while an
    // earlier one (`older`, sent at `olderSent`) has an unknown outcome. The
    // record is read by `read`; `script` is the save's. When the older values
    // came back, the later request goes again through the save road (its
    // merge read: what another desk stored since stays), the user is told,
    // and `showAgain` has what lies beneath load again: `resend` sends it
    // (the road gives its own way, resendLaterSave).
    void watchUpdate(const RecordRead &read, const QString &script, const FormFields &older, const FormFields &later,
                     const QDateTime &olderSent, std::function<void(const QString &)> say,
                     std::function<void()> showAgain, std::function<void(const LaterSave &)> resend);

    // Every watch looks again now (what lies beneath was read again).
    void lookAgain();

    // The watches still running, and their end (tests).
    int watching() const { return int(m_watches.size()); }
    void forgetAll() { m_watches.clear(); }

    static constexpr auto kTwoMadeText = "Deux enregistrements identiques ont été faits : ";
    static constexpr auto kOlderLandedText =
        "Un envoi plus ancien est arrivé après le vôtre : vos valeurs ont été renvoyées.";
    static constexpr auto kOlderLandedFailedText =
        "Un envoi plus ancien est arrivé après le vôtre, et vos valeurs n'ont pas pu être renvoyées. "
        "Vérifiez l'enregistrement.";

    // How twins are named: each description once with its id ("…, n° 6922"),
    // unless the description names the id already.
    static QString twinName(const QString &description, const QString &id);

private:
    struct Watch;
    explicit PendingWrites(QObject *parent = nullptr);
    void add(std::shared_ptr<Watch> watch);
    void run(const std::shared_ptr<Watch> &watch);
    void end(const std::shared_ptr<Watch> &watch);
    void onRead(const QString &script);

    QList<std::shared_ptr<Watch>> m_watches;
    int m_ownReads = 0; // the watches' reads out now
};
