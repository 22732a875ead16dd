#include "werkzeug/Bildladen.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryFile>

// libwmf pulls in X11 headers, which define names Qt also uses: include it after Qt.
#include <libwmf/api.h>
#include <libwmf/svg.h>
#undef KeyPress
#undef KeyRelease
#undef True
#undef False
#undef None
#undef Status
#undef Bool

namespace {

// Metafiles are drawn at the screen's usual 96 dots per inch, as a picture box shows them.
constexpr double wmfAufloesung = 96.0;
constexpr int wmfHoechstmass = 4096;  // pixels, the longer side of a drawn metafile

// libwmf needs outline fonts for the standard PostScript names even for a metafile without
// text, and looks for URW fonts that Debian does not install with it. A Ghostscript font map
// hands it the Liberation fonts (metric twins of Times, Arial and Courier New) instead.
// Written once per program run; empty when no such font is installed.
QByteArray schriftzuordnungDatei() {
    static QTemporaryFile datei;
    static bool geschrieben = false;
    if (geschrieben)
        return QFile::encodeName(datei.fileName());
    geschrieben = true;

    const QStringList ordner = {QStringLiteral("/usr/share/fonts/truetype/liberation2"),
                                QStringLiteral("/usr/share/fonts/truetype/liberation")};
    auto schriftdatei = [&ordner](const QString& name) -> QString {
        for (const QString& o : ordner)
            if (QFileInfo::exists(o + u'/' + name))
                return o + u'/' + name;
        return {};
    };
    struct Zuordnung {
        const char* postscript;
        const char* datei;
    };
    static const Zuordnung tabelle[] = {
        {"Times-Roman", "LiberationSerif-Regular.ttf"},
        {"Times-Italic", "LiberationSerif-Italic.ttf"},
        {"Times-Bold", "LiberationSerif-Bold.ttf"},
        {"Times-BoldItalic", "LiberationSerif-BoldItalic.ttf"},
        {"Helvetica", "LiberationSans-Regular.ttf"},
        {"Helvetica-Oblique", "LiberationSans-Italic.ttf"},
        {"Helvetica-Bold", "LiberationSans-Bold.ttf"},
        {"Helvetica-BoldOblique", "LiberationSans-BoldItalic.ttf"},
        {"Courier", "LiberationMono-Regular.ttf"},
        {"Courier-Oblique", "LiberationMono-Italic.ttf"},
        {"Courier-Bold", "LiberationMono-Bold.ttf"},
        {"Courier-BoldOblique", "LiberationMono-BoldItalic.ttf"},
        {"Symbol", "LiberationSerif-Regular.ttf"},
        {"ZapfDingbats", "LiberationSans-Regular.ttf"},
    };
    QByteArray inhalt;
    for (const Zuordnung& z : tabelle) {
        const QString pfad = schriftdatei(QString::fromLatin1(z.datei));
        if (pfad.isEmpty())
            continue;
        inhalt += '/' + QByteArray(z.postscript) + " (" + QFile::encodeName(pfad) + ") ;\n";
    }
    if (inhalt.isEmpty() || !datei.open())
        return {};
    datei.write(inhalt);
    datei.flush();
    return QFile::encodeName(datei.fileName());
}

// Renders a Windows metafile to SVG text with libwmf; empty when libwmf cannot read it.
QByteArray wmfAlsSvg(QByteArray daten) {
    QByteArray schriften = schriftzuordnungDatei();
    wmfAPI_Options optionen{};
    optionen.function = wmf_svg_function;
    unsigned long schalter =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (!schriften.isEmpty()) {
        optionen.gs_fontmap_file = schriften.data();
        schalter |= WMF_OPT_GS_FONTMAP;
    }

    wmfAPI* api = nullptr;
    if (wmf_api_create(&api, schalter, &optionen) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }

    QByteArray svg;
    // libwmf reads from the buffer until wmf_mem_close; `daten` outlives that.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(daten.data()),
                     static_cast<long>(daten.size())) == wmf_E_None) {
        wmfD_Rect rahmen{};
        if (wmf_scan(api, 0, &rahmen) == wmf_E_None) {
            wmf_svg_t* geraet = WMF_SVG_GetData(api);
            geraet->out = wmf_stream_create(api, nullptr);  // a text stream in memory
            geraet->Description = const_cast<char*>("Glitzertupfjagen");
            geraet->bbox = rahmen;
            unsigned int breite = 0;
            unsigned int hoehe = 0;
            if (geraet->out &&
                wmf_display_size(api, &breite, &hoehe, wmfAufloesung, wmfAufloesung) ==
                    wmf_E_None &&
                breite > 0 && hoehe > 0) {
                geraet->width = breite;
                geraet->height = hoehe;
                const bool gespielt = wmf_play(api, 0, &rahmen) == wmf_E_None;
                char* puffer = nullptr;
                unsigned long laenge = 0;
                // The buffer stays libwmf's: it is released with the API below.
                wmf_stream_destroy(api, geraet->out, &puffer, &laenge);
                geraet->out = nullptr;
                if (gespielt && puffer && laenge > 0)
                    svg = QByteArray(puffer, static_cast<qsizetype>(laenge));
            }
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

QImage wmfLaden(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = wmfAlsSvg(datei.readAll());
    if (svg.isEmpty())
        return {};
    // libwmf's SVG device draws every filled shape half transparent; a metafile means opaque.
    svg.replace("fill-opacity:0.5", "fill-opacity:1");

    QSvgRenderer zeichner(svg);
    if (!zeichner.isValid())
        return {};
    QSize groesse = zeichner.defaultSize();
    // A metafile may claim any size; a picture for the screen needs no more than this, and
    // keeps its proportions.
    if (groesse.width() > wmfHoechstmass || groesse.height() > wmfHoechstmass)
        groesse.scale(wmfHoechstmass, wmfHoechstmass, Qt::KeepAspectRatio);
    if (groesse.isEmpty())
        return {};
    QImage bild(groesse, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    zeichner.render(&maler);
    maler.end();
    return bild;
}

bool istMetadatei(const QString& pfad) {
    if (QFileInfo(pfad).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0)
        return true;
    // A placeable metafile starts with its key, whatever the file is called.
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    return datei.read(4) == QByteArray("\xD7\xCD\xC6\x9A", 4);
}

}  // namespace

QImage bildLaden(const QString& pfad) {
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile())
        return {};
    if (istMetadatei(pfad))
        return wmfLaden(pfad);
    QImageReader leser(pfad);
    leser.setDecideFormatFromContent(true);
    return leser.read();
}
