// The calendar view's fonts, labels and entry texts.

#include "calendar/calendarViewPrivate.h"

#include "calendar/calendarFonts.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QScopeGuard>
#include <QTextLayout>

using namespace CalendarViewParts;

namespace {
// Entry texts not laid out yet: a paint lays out the first ones it meets, then
// more only while the calendars' share of the frame lasts; the others are laid
// out after the events waiting, in slices within the next frames' shares, and
// their boxes drawn again.
constexpr int textsEveryPaintLaysOut = 16;
constexpr qint64 frameNs = 16'000'000;
constexpr qint64 textShareNs = 4'000'000;

// The time every calendar view together spends laying out new texts, frame by
// frame (a window paints all its calendars in one frame). A paint or a slice
// that begins a frame after the last one began has the new frame's share.
class TextLayoutTime
{
public:
    void beginTurn()
    {
        if (!m_frame.isValid() || m_frame.nsecsElapsed() >= frameNs) {
            m_frame.start();
            m_spent = 0;
        }
    }
    bool left() const { return m_spent < textShareNs; }
    void spend(qint64 ns) { m_spent += ns; }
    // When the next frame's share begins, in ms from now.
    int msToNextFrame() const
    {
        const qint64 rest = m_frame.isValid() ? frameNs - m_frame.nsecsElapsed() : 0;
        return int(std::max<qint64>(0, rest) / 1'000'000) + 1;
    }

private:

    QElapsedTimer m_frame;
    qint64 m_spent = 0;
};

TextLayoutTime &textLayoutTime()
{
    static TextLayoutTime time;
    return time;
}

quint64 entryTextKey(int entry, int width, int lines)
{
    return (quint64(quint32(entry)) << 32) | (quint64(quint16(width)) << 16) | quint16(lines);
}
} // namespace

namespace CalendarViewParts {
QString plainLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

// No glyph of the entries' font is narrower than 2 pixels, so no line holds
// more characters than that. A long text (a word of a megabyte) is laid out
// only as far as it shows, never whole. A pair of surrogates is not split.
QString shownPart(const QString &text, qreal width, int lines)
{
    const qsizetype perLine = qsizetype(std::max<qreal>(width, 0) / 2) + 8;
    qsizetype most = perLine * std::max(lines, 1);
    if (text.size() <= most)
        return text;
    if (most > 0 && text.at(most - 1).isHighSurrogate())
        --most;
    return text.left(most);
}
} // namespace CalendarViewParts

void CalendarView::Private::ensureFonts()
{
    const int dpi = q->logicalDpiY() > 0 ? q->logicalDpiY() : 96;
    if (dpi == fontDpi)
        return;
    fontDpi = dpi;
    if (family.isNull())
        family = calendarFontFamily();
    const CalendarTextStyle *styles[RoleCount] = {&settings.headerText, &settings.weekdayText,
                                                  &settings.dateText, &settings.timeLabelText,
                                                  &settings.entryText};
    for (int r = 0; r < RoleCount; ++r) {
        const CalendarTextStyle &st = *styles[r];
        QFont f = q->font();
        if (!family.isEmpty())
            f.setFamilies({family});
        // Sizes are logical pixels; a point size carries the fractional ones.
        f.setPointSizeF(st.size * 72.0 / dpi);
        f.setWeight(QFont::Weight(st.weight));
        f.setItalic(st.italic);
        f.setLetterSpacing(QFont::AbsoluteSpacing, st.letterSpacing);
        fonts[r] = f;
        lineHeight[r] = QFontMetricsF(f, q).height();
        labels[r].clear();
    }
    entryTexts.clear();
    laidOutTexts.clear();
    dropPendingTexts();
    layout.valid = false;
}

const QStaticText &CalendarView::Private::label(Role role, const QString &text)
{
    auto it = labels[role].find(text);
    if (it == labels[role].end()) {
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), fonts[role]);
        it = labels[role].insert(text, st);
    }
    return *it;
}

void CalendarView::Private::beginTextTurn()
{
    textsLaidOutThisPaint = 0;
    textLayoutTime().beginTurn();
}

// The entry's text for a box, or none yet when the paint under way has used its
// time: it is then laid out a little later and the box drawn again.
auto CalendarView::Private::entryText(int entry, int width, int maxLines, const QRect &box, bool scrolled)
    -> const EntryText *
{
    const quint64 key = entryTextKey(entry, width, maxLines);
    auto it = entryTexts.constFind(key);
    if (it != entryTexts.constEnd())
        return &*it;
    // Texts laid out for widths no longer shown (after resizes) or for
    // entries gone are let go.
    const qsizetype keep = 4 * std::max(64, index.count());
    if (entryTexts.size() > keep)
        entryTexts.clear();
    if (laidOutTexts.size() > keep)
        laidOutTexts.clear();
    EntryTextKey content = contentOf(entry, width, maxLines);
    if (const EntryText *known = laidOutBefore(key, content))
        return known;
    if (textsLaidOutThisPaint >= textsEveryPaintLaysOut && !textLayoutTime().left()) {
        QList<QRect> &boxes = pendingBoxes[key];
        if (!boxes.contains(box)) {
            boxes.append(box);
            pendingTexts.append(PendingText{entry, width, maxLines, box, scrolled});
        }
        scheduleTextSlice();
        return nullptr;
    }
    ++textsLaidOutThisPaint;
    return &layOutText(key, std::move(content));
}

// The same text laid out for another entry, or before entriesChanged().
auto CalendarView::Private::laidOutBefore(quint64 key, const EntryTextKey &content) -> const EntryText *
{
    const auto known = laidOutTexts.constFind(content);
    return known == laidOutTexts.constEnd() ? nullptr : &*entryTexts.insert(key, *known);
}

auto CalendarView::Private::layOutText(quint64 key, EntryTextKey content) -> const EntryText &
{
    QElapsedTimer took;
    took.start();
    const auto spent = qScopeGuard([&took] { textLayoutTime().spend(took.nsecsElapsed()); });
    const QString &text = content.text;
    // Laid out once, whole lines only: the lines after the last that fits are
    // left out. The glyphs are kept and drawn as they are at each paint.
    QTextLayout layout(text, fonts[EntryRole]);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (int n = 0; n < content.lines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(content.width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    EntryText laidOut;
    laidOut.runs = layout.glyphRuns();
    laidOut.size = QSizeF(widest, height);
    laidOutTexts.insert(std::move(content), laidOut);
    return *entryTexts.insert(key, laidOut);
}

void CalendarView::Private::scheduleTextSlice()
{
    if (std::exchange(textSliceScheduled, true))
        return;
    // After the events waiting, or once this frame's share is spent, in the next.
    const int ms = textLayoutTime().left() ? 0 : textLayoutTime().msToNextFrame();
    QTimer::singleShot(ms, q, [this] { layOutPendingTexts(); });
}

// One slice of the texts that paints left: at least one, then as many as the
// frame's share allows; their boxes are drawn again, and the rest waits for
// the next slice.
void CalendarView::Private::layOutPendingTexts()
{
    textSliceScheduled = false;
    textLayoutTime().beginTurn();
    QRect drawnAgain;
    int laidOut = 0;
    qsizetype done = 0;
    for (; done < pendingTexts.size(); ++done) {
        if (laidOut > 0 && !textLayoutTime().left())
            break;
        const PendingText &pending = pendingTexts.at(done);
        const quint64 key = entryTextKey(pending.entry, pending.width, pending.lines);
        pendingBoxes.remove(key);
        // A box scrolled out of sight since: its text waits for the paint
        // that shows it again.
        const QRect shown = shownBox(pending);
        if (shown.isEmpty())
            continue;
        drawnAgain |= shown;
        if (entryTexts.contains(key))
            continue;
        EntryTextKey content = contentOf(pending.entry, pending.width, pending.lines);
        if (laidOutBefore(key, content))
            continue;
        layOutText(key, std::move(content));
        ++laidOut;
    }
    pendingTexts.remove(0, done);
    if (!pendingTexts.isEmpty())
        scheduleTextSlice();
    if (!drawnAgain.isEmpty())
        q->update(drawnAgain);
}
