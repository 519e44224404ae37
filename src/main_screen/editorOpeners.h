#pragma once

#include "calendar/editorRequest.h"
#include "widgets/navigation.h"

#include <QHash>
#include <QObject>

#include <functional>

class FrameContext;

// The openers of the editors: each pushes its editor over the main screen (which
// stays alive beneath it) with its arguments in the editor's own order and the
// key the screen received, then reads the editor's result when it closes and
// reloads what that result touched: "sauvegardé", then the days an appointment
// or a slot left and reached, the whole calendar, the side list shown, or the
// salon parameters. An editor whose save has an unknown outcome tells its
// opener while it stays open (Page::outcomeUnknown, with the result it would
// close with): the opener asks the same again at once, without a word; and so
// for an editor opened from an editor (the client editor's animal and
// appointment editors), whose own opener asks again what it shows.
class EditorOpeners : public QObject
{
public:
    explicit EditorOpeners(FrameContext &context);

    // The opener the request names, with the request's values; an unknown name
    // opens nothing.
    void open(const EditorRequest &request);

    void openCaseHorairePage(const QString &idCaseHoraire, const QList<ClientInfo> &clients,
                             const QStringList &groomerNames, const QStringList &groomerIds,
                             const QString &idToiletteur, const QString &sessionEmployeeId, const QDateTime &dateTime,
                             const ParamAppInfo &params, const QString &idAttente, const QString &idClient,
                             const QString &nomAnimal, const QString &idAnimal);
    void openCaseNaPage(const QString &idCaseHoraire, const QStringList &groomerNames, const QStringList &groomerIds,
                        const QString &idToiletteur, const QString &sessionEmployeeId, const QDateTime &dateTime);
    // Opens nothing when cellEmployeeId is not among the groomer ids.
    void openHorairePage(const QDateTime &dateTime, const ParamAppInfo &params);
    void openAnimalPage(const QString &idAnimal, const QString &idClient, const QStringList &groomerNames);
    void openClientPage(const QString &idClient, const ParamAppInfo &params);
    void openAttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                         const QStringList &groomerIds, const QString &idToiletteur,
                         const QString &sessionEmployeeId, const ParamAppInfo &params);
    void openModeleHorairePage(const QString &idModeleHoraire, const QStringList &groomerNames,
                               const QStringList &groomerIds, const QString &employeeName,
                               const QString &employeeId);
    void openDepensePage(const QString &idDepense, const ParamAppInfo &params);
    void openRacePage(const QString &idRace);
    void openSoinsPage(const QString &idSoins, const QString &codeSoins, const QString &nomEspece);
    void openParamAppPage(const QString &accountKey);
    void openExportPage(const ParamAppInfo &params, const QString &accountKey, const QStringList &groomerNames,
                        const QStringList &groomerIds);

    // For tests: the page an opener pushes in place of its editor (none: the editor).
    using StandInEditor = std::function<Page *()>;
    void setStandInEditor(const QString &opener, StandInEditor make);
    // For tests: told of every editor built, with the arguments it receives in
    // its own order, each as a text (a list as "[a, b]", the clients as
    // "clients[ids]", the parameters as "params(nomSalon)", a date-time in ISO
    // form, an absent value as "none").
    using ArgumentRecorder = std::function<void(const QString &opener, const QStringList &arguments)>;
    void setArgumentRecorder(ArgumentRecorder recorder) { m_recorder = std::move(recorder); }

private:
    // The opener's page: its stand-in when one is set, else `make`'s editor.
    Page *editorPage(const QString &opener, const std::function<Page *()> &make) const;
    // The editor of that opener, built with `arguments`.
    template<class Editor, class... Arguments>
    Page *build(const QString &opener, const Arguments &...arguments) const;
    // Pushes the page over the screen; `onResult` reads its result once it closes,
    // `onUnknown` reloads after a save of unknown outcome (none: nothing).
    void push(Page *page, std::function<void(const PageResult &)> onResult,
              std::function<void(const QString &)> onUnknown);

    void onCaseHoraireResult(const PageResult &result, const QDateTime &dateTime);
    void onCaseNaResult(const PageResult &result, const QDateTime &dateTime);
    void onHoraireResult(const PageResult &result);
    void onAnimalResult(const PageResult &result);
    void onClientResult(const PageResult &result);
    void onRaceResult(const PageResult &result);
    void onParamAppResult(const PageResult &result);
    void onListEditorResult(const PageResult &result);
    // What each result reloads once saved, also asked after an unknown outcome;
    // the days are read from a saved result's fields (false: too few).
    bool reloadCaseHoraireDays(const QString &result, const QDateTime &dateTime);
    bool reloadCaseHoraireDays(const QString &result, const QString &leftDay,
                               const std::optional<QString> &leftGroomer);
    // After a save of unknown outcome in an editor that an editor opened.
    void reloadBeneathOpenedEditor(Page *editor, const QString &result);
    bool reloadCaseNaDays(const QString &result, const QDateTime &dateTime);
    void reloadAfterAnimal();
    void reloadAfterClient();
    void reloadAfterRace();
    void reloadAfterParamApp();
    // "sauvegardé" when the result is "saved".
    bool savedToast(const PageResult &result);
    // A redraw in which the side list shown is requested again with its search text.
    void screenUpdate();

    FrameContext &m_ctx;
    QHash<QString, StandInEditor> m_standIns;
    ArgumentRecorder m_recorder;
};
