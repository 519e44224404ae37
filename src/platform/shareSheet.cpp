#include "platform/shareSheet.h"

namespace {
ShareSheet *g_override = nullptr;
}

ShareSheet &ShareSheet::instance()
{
    static SystemShareSheet system;
    return g_override ? *g_override : system;
}

void ShareSheet::setInstance(ShareSheet *sheet)
{
    g_override = sheet;
}

bool SystemShareSheet::share(const QString &, const QString &, const QString &, const QString &)
{
    // Qt offers no share sheet on the desktop systems this program is built for.
    return false;
}

bool RecordingShareSheet::share(const QString &path, const QString &kind, const QString &subject,
                                const QString &text)
{
    requests.append({path, kind, subject, text});
    return answer;
}
