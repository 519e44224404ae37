/*
 * Builds the single list of every write script the program posts, each paired with a French
 * description and the way the write travels. Editor saves are written out here one by one. The
 * changer's writes, the side lists' deletions and the booked-entry removal are appended from their
 * own modules, so those parts follow whatever those modules post. The list is built once, on the
 * first call, and every later call returns the same list.
 */
#include "main_screen/programWrites.h"

#include "appointments/caseHoraireModel.h"
#include "catalogue/paramAppModel.h"
#include "catalogue/raceModel.h"
#include "catalogue/soinsModel.h"
#include "clients/animalModel.h"
#include "clients/attenteModel.h"
#include "clients/clientModel.h"
#include "expenses_exports/depenseModel.h"
#include "main_screen/sideLists.h"
#include "messaging/appointmentChanger.h"
#include "schedules/caseNaModel.h"
#include "schedules/horaireModel.h"
#include "schedules/modeleHoraireModel.h"

namespace {

// Turns a script constant, which the models hold as a plain C string, into a QString by reading
// its bytes as Latin-1.
QString l(const char *script)
{
    return QString::fromLatin1(script);
}

} // namespace

const QList<ProgramWrite> &programWrites()
{
    // A static local built by an immediately called lambda: C++ runs it once, on the first call,
    // even when threads race to make that call.
    static const QList<ProgramWrite> writes = [] {
        QList<ProgramWrite> list{
            {l(CaseHoraireModel::kSaveScript), QStringLiteral("rendez-vous (création et modification)"), WriteWay::EditorSave},
            {l(AttenteModel::kSaveScript), QStringLiteral("liste d'attente (création et modification)"), WriteWay::EditorSave},
            {l(ClientModel::kInsertScript), QStringLiteral("client (création)"), WriteWay::EditorSave},
            {l(ClientModel::kUpdateScript), QStringLiteral("client (modification)"), WriteWay::EditorSave},
            {l(AnimalModel::kSaveScript), QStringLiteral("animal (création et modification)"), WriteWay::EditorSave},
            {l(SoinsModel::kUpdateSoins), QStringLiteral("soin (création et modification)"), WriteWay::EditorSave},
            {l(RaceModel::kInsertRace), QStringLiteral("race (création et modification)"), WriteWay::EditorSave},
            {l(ParamAppModel::kUpdateParam), QStringLiteral("paramètres du salon"), WriteWay::EditorSave},
            {l(kUpdateDepenseScript), QStringLiteral("dépense (création et modification)"), WriteWay::EditorSave},
            {l(CaseNaModel::kSaveScript), QStringLiteral("non-disponibilité (création et modification)"), WriteWay::EditorSave},
            {l(ModeleHoraireModel::kSaveScript), QStringLiteral("modèle d'horaire (création et modification)"), WriteWay::EditorSave},
            {l(HoraireModel::kApplyScript), QStringLiteral("application du modèle d'horaire"), WriteWay::EditorSave},
            {l(HoraireModel::kRemoveScript), QStringLiteral("suppression des cases grises"), WriteWay::EditorSave},
        };
        // Each changer write takes its description from changerActionOf on its own script, so it
        // uses the changer's naming and not a text written here.
        for (const ChangerWrite &write : changerWrites())
            list.append({write.script, changerActionOf(write.script), WriteWay::Changer});
        // All side-list deletions share one description and differ only by script.
        for (const QString &script : sideListDeletions())
            list.append({script, QStringLiteral("suppression d'une liste"), WriteWay::SideListDeletion});
        // The booked-entry removal is the single entry of its way, appended last.
        list.append({l(kDeleteAttenteScript), QStringLiteral("retrait de l'entrée réservée de la liste d'attente"),
                     WriteWay::BookedEntryRemoval});
        return list;
    }();
    return writes;
}
