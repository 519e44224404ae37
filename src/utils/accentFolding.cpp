/*
 * Folds accented, circled, fullwidth and ligature letters to plain Latin letters, one UTF-16 unit
 * at a time. A lookup from every code unit to its row of the table is built once, on the first
 * fold that needs it; removeAccent then swaps each unit found there for its row's base, which may
 * be two letters ("Æ" gives "AE"). Units absent from the table, surrogate halves among them, are
 * copied unchanged.
 */
#include "utils/accentFolding.h"
#include "utils/utils.h"

#include <memory>

// The rows "OE" and "oe" begin with the control characters U+008C and U+009C,
// which some Windows-1252 texts carry for these ligatures.
const std::array<DiacriticsRow, 86> defaultDiacriticsRemovalap = {{
    {u"A", u"AⒶＡÀÁÂẦẤẪẨÃĀĂẰẮẴẲȦǠÄǞẢÅǺǍȀȂẠẬẶḀĄȺⱯ"},
    {u"AA", u"Ꜳ"},
    {u"AE", u"ÆǼǢ"},
    {u"AO", u"Ꜵ"},
    {u"AU", u"Ꜷ"},
    {u"AV", u"ꜸꜺ"},
    {u"AY", u"Ꜽ"},
    {u"B", u"BⒷＢḂḄḆɃƂƁ"},
    {u"C", u"CⒸＣĆĈĊČÇḈƇȻꜾ"},
    {u"D", u"DⒹＤḊĎḌḐḒḎĐƋƊƉꝹ"},
    {u"DZ", u"ǱǄ"},
    {u"Dz", u"ǲǅ"},
    {u"E", u"EⒺＥÈÉÊỀẾỄỂẼĒḔḖĔĖËẺĚȄȆẸỆȨḜĘḘḚƐƎ"},
    {u"F", u"FⒻＦḞƑꝻ"},
    {u"G", u"GⒼＧǴĜḠĞĠǦĢǤƓꞠꝽꝾ"},
    {u"H", u"HⒽＨĤḢḦȞḤḨḪĦⱧⱵꞍ"},
    {u"I", u"IⒾＩÌÍÎĨĪĬİÏḮỈǏȈȊỊĮḬƗ"},
    {u"J", u"JⒿＪĴɈ"},
    {u"K", u"KⓀＫḰǨḲĶḴƘⱩꝀꝂꝄꞢ"},
    {u"L", u"LⓁＬĿĹĽḶḸĻḼḺŁȽⱢⱠꝈꝆꞀ"},
    {u"LJ", u"Ǉ"},
    {u"Lj", u"ǈ"},
    {u"M", u"MⓂＭḾṀṂⱮƜ"},
    {u"N", u"NⓃＮǸŃÑṄŇṆŅṊṈȠƝꞐꞤ"},
    {u"NJ", u"Ǌ"},
    {u"Nj", u"ǋ"},
    {u"O", u"OⓄＯÒÓÔỒỐỖỔÕṌȬṎŌṐṒŎȮȰÖȪỎŐǑȌȎƠỜỚỠỞỢỌỘǪǬØǾƆƟꝊꝌ"},
    {u"OI", u"Ƣ"},
    {u"OO", u"Ꝏ"},
    {u"OU", u"Ȣ"},
    {u"OE", u"\x008C" u"Œ"},
    {u"oe", u"\x009C" u"œ"},
    {u"P", u"PⓅＰṔṖƤⱣꝐꝒꝔ"},
    {u"Q", u"QⓆＱꝖꝘɊ"},
    {u"R", u"RⓇＲŔṘŘȐȒṚṜŖṞɌⱤꝚꞦꞂ"},
    {u"S", u"SⓈＳẞŚṤŜṠŠṦṢṨȘŞⱾꞨꞄ"},
    {u"T", u"TⓉＴṪŤṬȚŢṰṮŦƬƮȾꞆ"},
    {u"TZ", u"Ꜩ"},
    {u"U", u"UⓊＵÙÚÛŨṸŪṺŬÜǛǗǕǙỦŮŰǓȔȖƯỪỨỮỬỰỤṲŲṶṴɄ"},
    {u"V", u"VⓋＶṼṾƲꝞɅ"},
    {u"VY", u"Ꝡ"},
    {u"W", u"WⓌＷẀẂŴẆẄẈⱲ"},
    {u"X", u"XⓍＸẊẌ"},
    {u"Y", u"YⓎＹỲÝŶỸȲẎŸỶỴƳɎỾ"},
    {u"Z", u"ZⓏＺŹẐŻŽẒẔƵȤⱿⱫꝢ"},
    {u"a", u"aⓐａẚàáâầấẫẩãāăằắẵẳȧǡäǟảåǻǎȁȃạậặḁąⱥɐ"},
    {u"aa", u"ꜳ"},
    {u"ae", u"æǽǣ"},
    {u"ao", u"ꜵ"},
    {u"au", u"ꜷ"},
    {u"av", u"ꜹꜻ"},
    {u"ay", u"ꜽ"},
    {u"b", u"bⓑｂḃḅḇƀƃɓ"},
    {u"c", u"cⓒｃćĉċčçḉƈȼꜿↄ"},
    {u"d", u"dⓓｄḋďḍḑḓḏđƌɖɗꝺ"},
    {u"dz", u"ǳǆ"},
    {u"e", u"eⓔｅèéêềếễểẽēḕḗĕėëẻěȅȇẹệȩḝęḙḛɇɛǝ"},
    {u"f", u"fⓕｆḟƒꝼ"},
    {u"g", u"gⓖｇǵĝḡğġǧģǥɠꞡᵹꝿ"},
    {u"h", u"hⓗｈĥḣḧȟḥḩḫẖħⱨⱶɥ"},
    {u"hv", u"ƕ"},
    {u"i", u"iⓘｉìíîĩīĭïḯỉǐȉȋịįḭɨı"},
    {u"j", u"jⓙｊĵǰɉ"},
    {u"k", u"kⓚｋḱǩḳķḵƙⱪꝁꝃꝅꞣ"},
    {u"l", u"lⓛｌŀĺľḷḹļḽḻſłƚɫⱡꝉꞁꝇ"},
    {u"lj", u"ǉ"},
    {u"m", u"mⓜｍḿṁṃɱɯ"},
    {u"n", u"nⓝｎǹńñṅňṇņṋṉƞɲŉꞑꞥ"},
    {u"nj", u"ǌ"},
    {u"o", u"oⓞｏòóôồốỗổõṍȭṏōṑṓŏȯȱöȫỏőǒȍȏơờớỡởợọộǫǭøǿɔꝋꝍɵ"},
    {u"oi", u"ƣ"},
    {u"ou", u"ȣ"},
    {u"oo", u"ꝏ"},
    {u"p", u"pⓟｐṕṗƥᵽꝑꝓꝕ"},
    {u"q", u"qⓠｑɋꝗꝙ"},
    {u"r", u"rⓡｒŕṙřȑȓṛṝŗṟɍɽꝛꞧꞃ"},
    {u"s", u"sⓢｓßśṥŝṡšṧṣṩșşȿꞩꞅẛ"},
    {u"t", u"tⓣｔṫẗťṭțţṱṯŧƭʈⱦꞇ"},
    {u"tz", u"ꜩ"},
    {u"u", u"uⓤｕùúûũṹūṻŭüǜǘǖǚủůűǔȕȗưừứữửựụṳųṷṵʉ"},
    {u"v", u"vⓥｖṽṿʋꝟʌ"},
    {u"vy", u"ꝡ"},
    {u"w", u"wⓦｗẁẃŵẇẅẘẉⱳ"},
    {u"x", u"xⓧｘẋẍ"},
    {u"y", u"yⓨｙỳýŷỹȳẏÿỷẙỵƴɏỿ"},
    {u"z", u"zⓩｚźẑżžẓẕƶȥɀⱬꝣ"},
}};

namespace {

// The map from one 16-bit code unit to its row: 0 for none, else the row's
// index + 1. Every letter of the table lies in the Basic Multilingual Plane.
struct DiacriticsMap
{
    // The trailing "()" zero-fills all 65536 entries, so a unit found in no row reads 0. A unit
    // listed in two rows keeps the later row, since each row overwrites.
    std::unique_ptr<quint8[]> rowOf{new quint8[0x10000]()};
    QString bases[86];

    DiacriticsMap()
    {
        for (size_t row = 0; row < defaultDiacriticsRemovalap.size(); ++row) {
            bases[row] = QString::fromUtf16(defaultDiacriticsRemovalap[row].base);
            // Row 85 stores 86, which fits in quint8.
            for (const char16_t *c = defaultDiacriticsRemovalap[row].letters; *c; ++c)
                rowOf[*c] = quint8(row + 1);
        }
    }
};

const DiacriticsMap &diacriticsMap()
{
    // C++ initialises a function-local static once, even when threads call at the same moment.
    static const DiacriticsMap map; // built once, on the first call
    return map;
}

} // namespace

QString removeAccent(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    qsizetype first = 0;
    // Units up to '~' are never looked up, so the base letters listed inside their own rows ("A"
    // in row "A") cost nothing. The scan finds the first unit that may need folding.
    while (first < size && units[first] <= u'~')
        ++first;
    if (first == size)
        return text; // nothing beyond "~": the text is shared, not copied

    const DiacriticsMap &map = diacriticsMap();
    QString folded;
    // The extra 8 is only a hint: each ligature adds one unit, and QString grows past it as
    // needed.
    folded.reserve(size + 8);
    folded.append(QStringView(units, first));
    // Example: "Œuvre" stops the scan at 0, then 'Œ' gives "OE" and the rest is copied, giving
    // "OEuvre"; "Été" gives "Ete".
    for (qsizetype i = first; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit > u'~') {
            if (const quint8 row = map.rowOf[unit]) {
                folded.append(map.bases[row - 1]);
                continue;
            }
        }
        // Reached by ASCII units and by units above '~' that no row lists.
        folded.append(QChar(unit));
    }
    return folded;
}
