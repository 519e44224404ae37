// Draws the program's own images into assets/images:
//   icon.png     256 x 256, the program's icon (a calendar page with a paw print);
//   splash.png   480 x 400, the sign-in screen's picture (shown 200 high);
//   loading.gif  40 x 40, the loading animation (8 frames, looping).
// Build the target vostrel-draw-images and run it with the images folder:
//   vostrel-draw-images assets/images
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The four colours the images share; kTeal is also the colour the loading dots fade to at the
// tail.
const QColor kPrimary(0x80, 0x00, 0x80);
const QColor kDeepRose(0x94, 0x00, 0x4A);
const QColor kAccent(0x39, 0xC9, 0xBB);
const QColor kTeal(0x00, 0x96, 0x88);

// A paw print centred on `centre`, `size` wide.
void drawPaw(QPainter &p, QPointF centre, qreal size, const QColor &color)
{
    // The save and restore keep the caller's pen and brush. Each toe saves again, so its translate
    // and rotate do not carry over to the next toe.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal s = size;
    // The main pad: a rounded triangle made of an ellipse and a wider base.
    QPainterPath pad;
    // The pad's centre sits 0.16 × size below `centre`, with radii of 0.30 and 0.24 × size. For
    // the icon's paw (size 144 × 0.52 = 74.88), that gives radii of about 22.5 by 18.0 px.
    pad.addEllipse(QPointF(centre.x(), centre.y() + 0.16 * s), 0.30 * s, 0.24 * s);
    p.drawPath(pad);
    // Four toes.
    const QPointF toes[] = {
        {-0.34, -0.10}, {-0.13, -0.32}, {0.13, -0.32}, {0.34, -0.10},
    };
    const qreal angles[] = {-25, -8, 8, 25};
    for (int i = 0; i < 4; ++i) {
        p.save();
        // The toe offsets are fractions of `size`, mirrored about the vertical axis. The translate
        // comes before the rotate, so each toe turns about its own centre, the outer ones by 25
        // degrees.
        p.translate(centre + toes[i] * s);
        p.rotate(angles[i]);
        p.drawEllipse(QPointF(0, 0), 0.105 * s, 0.14 * s);
        p.restore();
    }
    p.restore();
}

// A calendar page in `r`: white page, coloured header, two rings, a paw inside.
void drawCalendarPage(QPainter &p, const QRectF &r, const QColor &header, const QColor &paw)
{
    // The corner radius is 12% of the width, for example 144 × 0.12 = 17.28 px for the icon's
    // page.
    const qreal radius = r.width() * 0.12;
    p.save();
    p.setPen(Qt::NoPen);
    // Shadow.
    p.setBrush(QColor(0, 0, 0, 50));
    // The shadow is the page's own shape, moved down by 3% of the height (4.08 px for a page 136
    // high). It is drawn first, so only its lower edge shows below the page.
    p.drawRoundedRect(r.translated(0, r.height() * 0.03), radius, radius);
    // Page.
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, radius, radius);
    // Header band.
    QPainterPath band;
    // Intersecting the rounded page with a plain rectangle over the top 26% keeps the band's top
    // corners round and its lower edge straight. On the icon the band is 35.36 px high.
    band.addRoundedRect(r, radius, radius);
    QPainterPath clip;
    clip.addRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.26));
    p.setBrush(header);
    p.drawPath(band.intersected(clip));
    // Rings.
    p.setBrush(QColor(0xEE, 0xEE, 0xEE));
    const qreal ringW = r.width() * 0.07;
    const qreal ringH = r.height() * 0.17;
    for (qreal x : {0.30, 0.70}) {
        // The rings are centred at 30% and 70% of the width. They start 45% of their own height
        // above the page, so they stick out over its top edge. On the icon: 10.08 wide, 23.12
        // high, top at y ≈ 53.6.
        QRectF ring(r.left() + r.width() * x - ringW / 2, r.top() - ringH * 0.45, ringW, ringH);
        p.drawRoundedRect(ring, ringW / 2, ringW / 2);
    }
    p.restore();
    // drawPaw runs after the restore and sets its own pen and brush. Its centre is 62% down the
    // page and its width is 52% of the page's.
    drawPaw(p, QPointF(r.center().x(), r.top() + r.height() * 0.62), r.width() * 0.52, paw);
}

bool savePng(const QImage &image, const QString &path)
{
    // A failure is reported and returned rather than ended on, so main still tries the other
    // images.
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage drawIcon()
{
    // The transparent fill keeps the corners outside the rounded square clear in the PNG.
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally across the whole image, from kPrimary at the top left to
    // kDeepRose at the bottom right.
    QLinearGradient background(0, 0, 256, 256);
    background.setColorAt(0, kPrimary);
    background.setColorAt(1, kDeepRose);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 52, 52);
    drawCalendarPage(p, QRectF(56, 64, 144, 136), kAccent, kPrimary);
    return image;
}

QImage drawSplash()
{
    QImage image(480, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A soft halo behind the page.
    QRadialGradient halo(QPointF(240, 150), 150);
    halo.setColorAt(0, QColor(255, 255, 255, 70));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(240, 150), 150, 150);
    drawCalendarPage(p, QRectF(160, 62, 160, 160), kAccent, kPrimary);
    // The name.
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(76);
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 250, 480, 96), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Vostrel"));
    // An accent line under it.
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    // The line is 100 px wide from x = 190, so it is centred on 240. A corner radius of half its 7
    // px height makes it a pill.
    p.drawRoundedRect(QRectF(190, 352, 100, 7), 3.5, 3.5);
    return image;
}

// ---- A small GIF89a writer: one global palette, LZW, looping ----------------

class GifWriter
{
public:
    // The palette is copied, then cut or padded to exactly 256 entries with black. This matches
    // the header byte 0xF7, which declares a 256-entry global table.
    GifWriter(int width, int height, const std::vector<QRgb> &palette)
        : m_width(width), m_height(height), m_palette(palette)
    {
        m_palette.resize(256, qRgb(0, 0, 0));
        m_out.append("GIF89a", 6);
        word(width);
        word(height);
        byte(0xF7); // global table of 256 colours, 8 bits
        byte(0);    // background index
        byte(0);    // aspect
        for (QRgb c : m_palette) {
            byte(qRed(c));
            byte(qGreen(c));
            byte(qBlue(c));
        }
        // NETSCAPE2.0: loop for ever.
        byte(0x21); byte(0xFF); byte(11);
        m_out.append("NETSCAPE2.0", 11);
        byte(3); byte(1); word(0); byte(0);
    }

    // `indices`: one palette index per pixel; index 0 is transparent.
    void addFrame(const std::vector<quint8> &indices, int delayCentiseconds)
    {
        // A graphic control extension comes before every frame. Its flags 0x09 ask for disposal to
        // background (0x08) and give a transparent index (0x01).
        byte(0x21); byte(0xF9); byte(4);
        byte(0x09); // dispose to background, transparent colour given
        word(delayCentiseconds);
        byte(0);    // transparent index
        byte(0);
        // The image descriptor places each frame at (0, 0) at the full size. The final 0 means no
        // local colour table and no interlacing.
        byte(0x2C);
        word(0); word(0); word(m_width); word(m_height);
        byte(0);
        lzw(indices);
    }

    QByteArray finish()
    {
        // The trailer byte ends the file; finish belongs after the last addFrame.
        byte(0x3B);
        return m_out;
    }

private:
    void byte(int b) { m_out.append(char(b & 0xFF)); }
    // Words are little-endian: a width of 40 becomes the bytes 0x28, 0x00.
    void word(int w) { byte(w & 0xFF); byte((w >> 8) & 0xFF); }

    void lzw(const std::vector<quint8> &indices)
    {
        // The minimum code size is 8 because indices may use all 256 values. So clear is 256, end
        // is 257, new codes start at 258, and codes start 9 bits wide.
        const int minCodeSize = 8;
        byte(minCodeSize);
        const int clear = 1 << minCodeSize;
        const int end = clear + 1;
        QByteArray packed;
        quint32 bitBuffer = 0;
        int bitCount = 0;
        int codeSize = minCodeSize + 1;
        // Codes are packed least-significant bit first. The buffer never holds more than 7
        // leftover bits plus one code of at most 12.
        auto put = [&](int code) {
            bitBuffer |= quint32(code) << bitCount;
            bitCount += codeSize;
            while (bitCount >= 8) {
                packed.append(char(bitBuffer & 0xFF));
                bitBuffer >>= 8;
                bitCount -= 8;
            }
        };
        // Dictionary: (prefix code, next index) -> code.
        std::vector<int> table(4096 * 256, -1);
        int nextCode = end + 1;
        put(clear);
        // An empty frame writes only clear, code 0 and end.
        int prefix = indices.empty() ? 0 : indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            const int k = indices[i];
            const int entry = prefix * 256 + k;
            if (table[entry] >= 0) {
                prefix = table[entry];
                continue;
            }
            put(prefix);
            if (nextCode < 4096) {
                table[entry] = nextCode++;
                // The width grows once a code reaches the current limit. Assigning code 512 makes
                // nextCode 513, which is greater than 512, so the following codes are 10 bits
                // wide.
                if (nextCode > (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            } else {
                // With all 4096 codes used, a clear is sent at 12 bits and the table and width
                // start over.
                put(clear);
                std::fill(table.begin(), table.end(), -1);
                nextCode = end + 1;
                codeSize = minCodeSize + 1;
            }
            prefix = k;
        }
        put(prefix);
        put(end);
        // The last partial byte goes out with its upper bits zero.
        if (bitCount > 0)
            packed.append(char(bitBuffer & 0xFF));
        // The data goes out in sub-blocks of at most 255 bytes, each led by its length. For
        // example, 600 bytes become blocks of 255, 255 and 90, and the 0 after them ends the
        // frame.
        for (int at = 0; at < packed.size(); at += 255) {
            const int n = qMin(255, int(packed.size()) - at);
            byte(n);
            m_out.append(packed.constData() + at, n);
        }
        byte(0);
    }

    int m_width;
    int m_height;
    std::vector<QRgb> m_palette;
    QByteArray m_out;
};

bool writeLoadingGif(const QString &path)
{
    constexpr int size = 40;
    constexpr int dots = 8;
    constexpr int frames = dots; // the head moves one dot per frame
    // Palette: 0 transparent, then the shades the dots are drawn in.
    std::vector<QRgb> palette = {qRgb(0, 0, 0)};
    std::vector<QColor> shades;
    for (int i = 0; i < dots; ++i) {
        // Each shade moves from white (t = 0, the head) to exactly kTeal (t = 1, i = 7) along each
        // channel.
        const qreal t = qreal(i) / (dots - 1); // 0 = head (white), 1 = tail (deep teal)
        const QColor shade = QColor::fromRgbF(1.0 + (kTeal.redF() - 1.0) * t, 1.0 + (kTeal.greenF() - 1.0) * t,
                                              1.0 + (kTeal.blueF() - 1.0) * t);
        shades.push_back(shade);
        palette.push_back(shade.rgb());
    }
    GifWriter gif(size, size, palette);
    for (int f = 0; f < frames; ++f) {
        // This format is not premultiplied, so the RGB read back below is the dot's own colour
        // even where its edge is partly clear.
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The head moves 45 degrees per frame, one dot's spacing.
        const qreal head = 360.0 * f / frames;
        // Tail first, so that the head is drawn over it.
        for (int i = dots - 1; i >= 0; --i) {
            // Dot i trails the head by i × 45 degrees. The −90 puts frame 0's head straight above
            // the centre, since y grows downward.
            const qreal angle = qDegreesToRadians(head - i * (360.0 / dots) - 90);
            const QPointF centre(size / 2.0 + 14 * std::cos(angle), size / 2.0 + 14 * std::sin(angle));
            // Radii shrink from 4.2 px at the head to 2.1 px at the last dot.
            const qreal radius = 4.2 - 0.3 * i;
            p.setBrush(shades[size_t(i)]);
            p.drawEllipse(centre, radius, radius);
        }
        p.end();
        std::vector<quint8> indices(size_t(size) * size, 0);
        for (int y = 0; y < size; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                const QRgb px = line[x];
                // A GIF pixel is either opaque or clear, so the antialiased edge below alpha 110
                // is left as index 0.
                if (qAlpha(px) < 110)
                    continue;
                // The nearest shade is chosen by squared RGB distance among indices 1 to 8, so
                // index 0 is never picked here.
                int best = 1;
                int bestDistance = INT_MAX;
                for (int c = 1; c <= dots; ++c) {
                    const QRgb pc = palette[size_t(c)];
                    const int dr = qRed(px) - qRed(pc), dg = qGreen(px) - qGreen(pc), db = qBlue(px) - qBlue(pc);
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = c;
                    }
                }
                indices[size_t(y) * size + x] = quint8(best);
            }
        }
        // Each frame shows for 12 hundredths of a second, so one turn of 8 frames takes 0.96 s.
        gif.addFrame(indices, 12);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(gif.finish()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set before the application is built, so the tool runs without a
    // display. The GUI application itself is there for the fonts the splash text needs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/images");
    QDir().mkpath(folder);
    const QDir dir(folder);
    bool ok = savePng(drawIcon(), dir.filePath(QStringLiteral("icon.png")));
    // `ok` is placed after `&&` so that every image is still written after an earlier failure.
    ok = savePng(drawSplash(), dir.filePath(QStringLiteral("splash.png"))) && ok;
    ok = writeLoadingGif(dir.filePath(QStringLiteral("loading.gif"))) && ok;
    return ok ? 0 : 1;
}
