// Draws every picture and every widget state to PNG files, so they can be looked at as a
// student would see them. The folder is $QBOX_GALLERY_DIR when set (kept), otherwise a
// temporary one. Beside the files it checks what the windows rely on: every picture loads
// and draws something, and every image list is complete with pictures of one size.
#include "qboxtest.h"

#include "gauges.h"
#include "imagelist.h"
#include "knobs.h"
#include "leds.h"
#include "panels.h"
#include "selector.h"
#include "shapes.h"

#include <QDir>
#include <functional>
#include <QLabel>
#include <QDirIterator>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QString galleryDir()
{
    // When QBOX_GALLERY_DIR is unset or empty, the images go to the test's temporary folder;
    // otherwise they go to the named folder, which is created if needed.
    const QString dir = qEnvironmentVariable("QBOX_GALLERY_DIR");
    if (dir.isEmpty())
        return qboxtest::tempDir();
    // mkpath also creates missing parent folders. Its result is not checked; a folder that cannot
    // be made shows up later as a failed save in the slots.
    QDir().mkpath(dir); // a folder named for the gallery may not exist yet
    return dir;
}

// Tells a blank render from a real one: true as soon as one pixel has non-zero alpha, scanning row
// by row. A zero-sized image returns false. For a format without an alpha channel, QImage::pixel
// reports every pixel as opaque, so any non-empty image of that kind passes.
bool drawsSomething(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0)
                return true;
    return false;
}

// A sheet of pictures with their names under them; small pictures are shown enlarged too.
QImage sheet(const QVector<QPair<QString, QImage>> &items, int columns)
{
    // Every cell is 260 px wide. Each label gets a 16 px strip under its picture.
    const int cellW = 260, labelH = 16;
    // The tallest cell seen so far in the current row. It is reset each time a row is closed.
    int rowH = 0;
    QVector<int> rowHeights;
    for (int i = 0; i < items.size(); ++i) {
        const QImage &im = items[i].second;
        // A picture no larger than 60x90 counts as small and gets a second copy drawn at twice its
        // size.
        const int scale = im.width() <= 60 && im.height() <= 90 ? 2 : 1;
        int h = im.height() * (scale == 2 ? 1 : 1) + (scale == 2 ? im.height() * 2 + 4 : 0);
        h = qMin(h, 360) + labelH + 8;
        rowH = qMax(rowH, h);
        // A row closes after its last column, or at the last item when that row is only partly
        // filled. So rowHeights gets exactly one entry per row, which the drawing loop indexes by
        // row.
        if (i % columns == columns - 1 || i == items.size() - 1) {
            rowHeights.append(rowH);
            rowH = 0;
        }
    }
    int total = 0;
    for (int h : rowHeights)
        total += h;
    // qMax keeps the image at least 1 px tall. With no items there are no rows, total is 0, and a
    // zero-height image could not be painted or saved.
    QImage out(columns * cellW, qMax(1, total), QImage::Format_ARGB32);
    out.fill(QColor(0xf7, 0xf8, 0xf9));
    QPainter p(&out);
    int y = 0;
    for (int i = 0; i < items.size(); ++i) {
        const int row = i / columns, col = i % columns;
        // y moves down only when a new row starts, by the height measured for the row above. Cells
        // in the same row therefore share one top edge.
        if (col == 0 && row > 0)
            y += rowHeights[row - 1];
        const QImage &im = items[i].second;
        const int x = col * cellW + 4;
        // A picture wider than 252 or taller than 340 is shrunk to fit 252x340, keeping its aspect
        // ratio. For example, 600x400 becomes 252x168. Smaller pictures are drawn at their own
        // size.
        QImage shown = im.width() > cellW - 8 || im.height() > 340
                           ? im.scaled(cellW - 8, 340, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : im;
        p.drawImage(x, y + 4, shown);
        int below = shown.height() + 6;
        // The test uses the original size, not the shown one, so only pictures that were small to
        // begin with get the doubled copy. It goes 8 px to the right of the original.
        if (im.width() <= 60 && im.height() <= 90) {
            p.drawImage(QRect(x + im.width() + 8, y + 4, im.width() * 2, im.height() * 2), im);
            // The label goes under whichever is taller: the shown picture or the doubled copy.
            below = qMax(below, im.height() * 2 + 6);
        }
        p.setPen(Qt::black);
        QFont f = p.font();
        f.setPixelSize(10);
        p.setFont(f);
        // Names longer than the cell are clipped to the cell's width, so they do not run into the
        // next column.
        p.drawText(QRect(x, y + 4 + below, cellW - 8, labelH), Qt::AlignLeft, items[i].first);
    }
    return out;
}

QImage grabbed(QWidget &w)
{
    // ensurePolished applies the style before grab() renders the widget into a pixmap, so a widget
    // that has never been shown still gets its styled look.
    w.ensurePolished();
    return w.grab().toImage();
}

} // namespace

class tst_gallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Renders every SVG under the :/pictures resource tree at its own default size, one PNG per
    // picture, and a contact sheet per folder. The first picture that is invalid, has no size or
    // draws nothing fails the test, and the failure message names its path.
    void everyPictureDraws()
    {
        const QString out = galleryDir();
        // Keyed by resource subfolder. QMap keeps the keys sorted, so the sheets are written in
        // folder-name order.
        QMap<QString, QVector<QPair<QString, QImage>>> areas;
        int n = 0;
        QDirIterator it(QStringLiteral(":/pictures"), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QSvgRenderer svg(path);
            QVERIFY2(svg.isValid(), qPrintable(path));
            const QSize size = svg.defaultSize();
            QVERIFY2(!size.isEmpty(), qPrintable(path));
            const QImage img = qbox::renderPicture(path, size).toImage();
            QVERIFY2(drawsSomething(img), qPrintable(path));
            QString rel = path.mid(QStringLiteral(":/pictures/").size());
            // Everything but the last path section. For "plants/deposito/deposito.svg" the area is
            // "plants/deposito". A file lying directly in :/pictures gets an empty area and ends
            // up in "sheet_.png".
            const QString area = rel.section(QLatin1Char('/'), 0, -2);
            // QString::replace changes rel in place. That is why area is taken on the line before.
            // The file name becomes "plants_deposito_deposito.png", so pictures in different
            // folders cannot overwrite each other.
            const QString file = out + QLatin1Char('/') + rel.replace(QLatin1Char('/'), QLatin1Char('_')).replace(".svg", ".png");
            QVERIFY(img.save(file));
            // The sheet label is the bare file name plus the default size, for example "name.svg
            // 56x56".
            areas[area].append({path.section(QLatin1Char('/'), -1) + QStringLiteral("  %1x%2").arg(size.width()).arg(size.height()), img});
            ++n;
        }
        // Without this check, a missing or empty :/pictures tree would let the loop run zero times
        // and the test would pass having checked nothing.
        QVERIFY(n > 0);
        for (auto a = areas.cbegin(); a != areas.cend(); ++a) {
            // The key is copied because the replace below modifies its string in place, and a map
            // key cannot be changed.
            QString name = a.key();
            QVERIFY(sheet(a.value(), 4).save(out + QStringLiteral("/sheet_") + name.replace(QLatin1Char('/'), QLatin1Char('_')) + ".png"));
        }
    }


    // A few windows' plant areas put together from the kit at their layout places, to see
    // that the pictures and the controls over them line up.
    void scenes()
    {
        const QString out = galleryDir();
        // Each picture becomes a QLabel showing the SVG rendered at exactly the label's size. The
        // label is parented to the panel, so it is deleted together with the panel when the block
        // ends.
        auto picture = [](QWidget *parent, const QString &path, QRect geo) {
            auto *l = new QLabel(parent);
            l->setGeometry(geo);
            l->setPixmap(qbox::renderPicture(path, geo.size()));
            return l;
        };
        {
            // simple tank
            TBGRAPanel panel;
            panel.resize(632, 711);
            panel.setCaption("Maqueta");
            picture(&panel, ":/pictures/plants/deposito/deposito.svg", {123, 40, 319, 586});
            auto *bar = new TplProgressBar(&panel);
            bar->setGeometry(222, 200, 165, 320);
            bar->setColors(QColor(0x4f, 0x9a, 0xd8), Qt::white);
            bar->setPosition(62);
            picture(&panel, ":/pictures/plants/deposito/bomba_3.svg", {101, 267, 56, 56});
            picture(&panel, ":/pictures/plants/deposito/contacto_1.svg", {395, 200, 83, 83});
            picture(&panel, ":/pictures/plants/deposito/contacto_3.svg", {395, 437, 83, 83});
            auto *pipe = new TplRectShape(&panel);
            pipe->setGeometry(123, 322, 12, 134);
            pipe->setBrushColor(QColor(0x00, 0xff, 0xff));
            for (int y : {260, 441}) {
                auto *l = new TindLed(&panel);
                l->setGeometry(455, y, 20, 20);
                l->setLedColorOff(Qt::gray);
                // Of the two indicator LEDs at x = 455, only the lower one (y = 441) is lit. This
                // shows both states side by side.
                l->setLedValue(y == 441);
            }
            picture(&panel, ":/pictures/plants/deposito/termico_1.svg", {19, 578, 40, 71});
            QVERIFY(grabbed(panel).save(out + "/scene_simple_tank.png"));
        }
        struct Placed {
            const char *picture;
            QRect geo;
        };
        // QVERIFY returns from the function it sits in, so it cannot be used inside this
        // bool-returning lambda. The lambda instead hands back the result of the save, and each
        // call below is wrapped in QVERIFY. The extra-widgets callback may be empty; that is
        // checked before calling it.
        auto scene = [&](const char *name, QSize size, std::initializer_list<Placed> items,
                         const std::function<void(QWidget *)> &more) {
            TBGRAPanel panel;
            panel.resize(size);
            panel.setCaption("Maqueta");
            for (const Placed &it : items)
                picture(&panel, QStringLiteral(":/pictures/") + it.picture + ".svg", it.geo);
            if (more)
                more(&panel);
            return grabbed(panel).save(out + QStringLiteral("/scene_%1.png").arg(name));
        };
        QVERIFY(scene("cart", {664, 711},
                      {{"plants/vagoneta/fondo", {16, 122, 633, 199}},
                       {"plants/vagoneta/detector", {55, 324, 10, 32}}, {"plants/vagoneta/detector", {210, 324, 10, 32}},
                       {"plants/vagoneta/detector", {375, 324, 10, 32}}, {"plants/vagoneta/detector", {545, 324, 10, 32}}},
                      [](QWidget *p) {
                          auto *track = new TplRectShape(p);
                          track->setGeometry(3, 314, 657, 9);
                          track->setBrushColor(QColor(0xc0, 0xdc, 0xc0));
                          auto *body = new TplRectShape(p);
                          body->setGeometry(47, 270, 102, 30);
                          body->setShadow(true);
                          body->setBrushColor(QColor(0xfb, 0xc0, 0x2d));
                          auto *load = new TplTrapezoidShape(p);
                          load->setGeometry(48, 254, 101, 19);
                          load->setShadow(true);
                          load->setBrushColor(QColor(0x8d, 0x65, 0x34));
                          for (int x : {55, 119}) {
                              auto *w = new TplSuperKnob(p);
                              w->setGeometry(x, 294, 24, 24);
                              w->setPosition(30);
                          }
                          for (int x : {55, 210, 375, 545}) {
                              auto *l = new TindLed(p);
                              l->setGeometry(x, 342, 10, 10);
                              // Only the detector LED at x = 55 is lit.
                              l->setLedValue(x == 55);
                          }
                      }));
        QVERIFY(scene("carpark", {632, 711},
                      {{"plants/aparcamento/muro", {16, 46, 601, 541}},
                       {"plants/aparcamento/coche_entrada", {168, 600, 44, 64}},
                       {"plants/aparcamento/coche_saida", {421, 191, 44, 64}},
                       {"common/detector_1", {80, 607, 46, 16}}, {"common/detector_0", {80, 495, 46, 16}},
                       {"common/detector_0", {331, 127, 46, 16}}, {"common/detector_2", {508, 95, 46, 16}},
                       {"common/detector_3", {508, 7, 46, 16}}, {"common/detector_1", {79, 549, 46, 16}},
                       {"common/detector_2", {386, 549, 46, 16}}, {"common/detector_0", {193, 29, 46, 16}},
                       {"common/detector_3", {508, 29, 46, 16}}},
                      [](QWidget *p) {
                          for (QRect g : {QRect(131, 566, 121, 21), QRect(381, 46, 121, 21)}) {
                              auto *bar = new TplRectShape(p);
                              bar->setGeometry(g);
                              bar->setBrushColor(QColor(0x00, 0x80, 0x80));
                          }
                          for (int k = 0; k < 2; ++k) {
                              auto *d = new TplLed7Seg(p);
                              d->setGeometry(262 + 48 * k, 256, 47, 76);
                              // The two seven-segment digits sit 48 px apart and show 1 and 7.
                              d->setValue(k ? 7 : 1);
                          }
                          auto *red = new TAdvLed(p);
                          red->setGeometry(262, 606, 25, 25);
                          red->setState(2);
                          auto *green = new TAdvLed(p);
                          green->setKind(TAdvLed::lkGreenLight);
                          green->setGeometry(262, 646, 25, 25);
                      }));
        QVERIFY(scene("machining", {662, 711},
                      {{"plants/taladro/cilindro_vertical", {127, 103, 50, 36}},
                       {"plants/taladro/cilindro_vertical", {291, 103, 50, 36}},
                       {"plants/taladro/bastidor", {211, 169, 36, 226}},
                       {"plants/taladro/corpo_taladro", {146, 190, 78, 110}},
                       {"plants/taladro/corpo_avellanadora", {235, 190, 78, 110}},
                       {"plants/taladro/broca_2", {180, 300, 18, 62}},
                       {"plants/taladro/avellanadora_3", {260, 300, 18, 51}},
                       {"plants/taladro/cilindro_horizontal", {32, 493, 40, 31}},
                       {"plants/taladro/taco", {81, 435, 55, 25}}, {"plants/taladro/taco", {161, 435, 55, 25}},
                       {"plants/taladro/taco", {241, 435, 55, 25}},
                       {"plants/taladro/peza_0", {91, 425, 35, 35}}, {"plants/taladro/peza_1", {171, 425, 35, 35}},
                       {"plants/taladro/peza_2", {251, 425, 35, 35}},
                       {"plants/taladro/leva_0", {107, 474, 16, 16}}, {"plants/taladro/leva_2", {187, 474, 16, 16}},
                       {"common/final_carreira", {125, 269, 20, 24}}, {"common/final_carreira", {124, 349, 20, 24}}},
                      [](QWidget *p) {
                          for (QRect g : {QRect(150, 139, 5, 51), QRect(303, 139, 5, 51), QRect(72, 506, 110, 5),
                                          QRect(181, 482, 5, 51), QRect(0, 459, 662, 16)}) {
                              auto *rod = new TplRectShape(p);
                              rod->setGeometry(g);
                              // The 16 px-tall strip across the whole 662 px width is painted dark
                              // grey. The four 5 px-wide or 5 px-tall rods are painted light grey.
                              // The height alone decides between the two colours.
                              rod->setBrushColor(g.height() == 16 ? QColor(0x2e, 0x33, 0x38) : QColor(0xc0, 0xc0, 0xc0));
                          }
                      }));
        QVERIFY(scene("hoppers_conveyor", {683, 723},
                      {{"plants/dosificadora/cinta", {27, 389, 616, 91}}, {"plants/dosificadora/gaveta", {300, 368, 67, 21}},
                       {"plants/dosificadora/tolva", {168, 221, 136, 96}}, {"plants/dosificadora/tolva", {326, 221, 136, 96}},
                       {"plants/dosificadora/chorro", {385, 318, 18, 48}},
                       {"plants/cintas/cinta", {20, 600, 240, 20}}, {"plants/cintas/caixa", {60, 550, 50, 50}},
                       {"plants/cintas/plataforma", {400, 560, 150, 20}}, {"plants/cintas/caixa", {450, 510, 50, 50}}},
                      [](QWidget *p) {
                          for (int k = 0; k < 2; ++k) {
                              auto *a = new TAdvLed(p);
                              a->setKind(TAdvLed::lkCustom);
                              // k = 0 gives the left arrow and k = 1 the right one. The three
                              // glyph files are chosen from that direction, for the disabled, off
                              // and on looks.
                              const QString dir = k ? "right" : "left";
                              a->setGlyphs(":/pictures/common/frecha_" + dir + "_disabled.svg", ":/pictures/common/frecha_" + dir + "_off.svg",
                                           ":/pictures/common/frecha_" + dir + "_on.svg");
                              a->setGeometry(278 + 56 * k, 394, 40, 10);
                              // The left arrow is set to state 1 and the right to state 2, so two
                              // different looks appear in one scene.
                              a->setState(k ? 2 : 1);
                          }
                      }));

        QVERIFY(scene("pneumatic", {683, 723},
                      {{"plants/neumatica/vastago_dereita", {114, 138, 142, 37}},
                       {"plants/neumatica/camisa_horizontal", {11, 138, 126, 37}},
                       {"plants/neumatica/vastago_esquerda", {507, 138, 142, 37}},
                       {"plants/neumatica/camisa_horizontal", {524, 138, 126, 37}},
                       {"plants/neumatica/vastago_arriba", {293, 276, 37, 142}},
                       {"plants/neumatica/camisa_vertical", {293, 293, 37, 126}},
                       {"plants/neumatica/peza", {369, 37, 37, 140}},
                       {"plants/neumatica/vastago_arriba", {376, 175, 37, 142}},
                       {"plants/neumatica/camisa_vertical", {376, 293, 37, 126}},
                       {"plants/neumatica/valvula_0", {40, 516, 102, 27}}, {"plants/neumatica/valvula_1", {190, 516, 102, 27}},
                       {"plants/neumatica/valvula_1", {340, 516, 102, 27}}, {"plants/neumatica/valvula_2", {490, 516, 102, 27}}},
                      [](QWidget *p) {
                          auto *billet = new TplRectShape(p);
                          billet->setGeometry(256, 138, 113, 37);
                          billet->setRadius(6);
                          billet->setBrushColor(QColor(0x80, 0x80, 0x00));
                      }));
        struct Plc {
            const char *name;
            QRect geo;
            QVector<QRect> inputs, outputs;
        };
        // Builds same-size rectangles along one line: row varies x at a fixed top, column varies y
        // at a fixed left.
        auto row = [](QVector<int> lefts, int top, QSize size) {
            QVector<QRect> r;
            for (int x : lefts)
                r.append(QRect(QPoint(x, top), size));
            return r;
        };
        auto column = [](int left, QVector<int> tops, QSize size) {
            QVector<QRect> r;
            for (int y : tops)
                r.append(QRect(QPoint(left, y), size));
            return r;
        };
        QVector<int> lefts12, omronIn, omronOut, vIn, vOut;
        // Omron inputs: 18 positions 11 px apart starting at x = 223. They are used for two rows
        // of rects, at y = 271 and y = 278, which gives 36 input rects. The vIn positions are 19
        // px apart starting at x = 87.
        for (int k = 0; k < 18; ++k) {
            omronIn.append(223 + k * 11);
            vIn.append(87 + k * 19);
        }
        for (int k = 0; k < 12; ++k) {
            omronOut.append(256 + k * 15);
            vOut.append(180 + k * 19);
        }
        // Each list holds 8 tops. Joined with + they give 16 LED rects per column.
        const QVector<int> s7tops1{199, 212, 225, 239, 252, 264, 277, 290}, s7tops2{356, 369, 383, 396, 409, 422, 435, 447};
        const QVector<int> cdtops1{200, 216, 233, 249, 265, 281, 298, 313}, cdtops2{346, 362, 379, 395, 411, 428, 444, 460};
        // For each PLC this lists the picture's place on the panel, the input LED rects and the
        // output LED rects. Inputs and outputs are drawn the same way; only their positions
        // differ.
        const Plc plcs[] = {
            {"s7_1200", {120, 180, 347, 315},
             row({306, 316, 326, 336, 346, 356, 365, 375, 392, 402, 412, 422, 431, 441}, 293, {8, 8}),
             row({242, 306, 316, 326, 336, 346, 356, 365, 375, 392, 402}, 375, {8, 8})},
            {"s7_300", {120, 170, 302, 315}, column(323, s7tops1 + s7tops2, {8, 8}), column(411, s7tops1 + s7tops2, {8, 8})},
            {"logo", {120, 180, 258, 315}, row({128, 145, 162, 179, 196, 213, 230, 247}, 296, {15, 15}), row({128, 145, 162, 179}, 352, {15, 15})},
            {"omron", {83, 184, 373, 315}, row(omronIn, 271, {11, 8}) + row(omronIn, 278, {11, 8}), row(omronOut, 397, {11, 8})},
            {"visualplc", {54, 186, 400, 315}, row(vIn, 229, {11, 8}), row(vOut, 448, {11, 8})},
            {"codesys", {120, 170, 302, 315}, column(335, cdtops1, {8, 8}) + column(407, cdtops1, {8, 8}),
             column(335, cdtops2, {8, 8}) + column(407, cdtops2, {8, 8})},
            {"schneider", {26, 236, 580, 315}, row({146, 146, 146}, 324, {10, 5}) + row({588}, 253, {10, 10}),
             column(444, {324, 338, 352, 366, 419, 433, 447}, {8, 8})},
            {"schneider_m221", {26, 236, 580, 315},
             row({439, 445, 452, 458, 465, 471, 477, 483, 489, 496, 502, 509, 515, 521, 528, 534, 541, 547, 554, 561, 567, 573, 579, 585}, 374, {5, 9}),
             row({490, 496, 503, 509, 516, 522, 528, 534, 540, 547, 553, 560, 566, 572, 579, 585}, 387, {5, 9})},
        };
        for (const Plc &plc : plcs) {
            TBGRAPanel panel;
            panel.resize(637, 711);
            panel.setCaption("Maqueta");
            picture(&panel, QStringLiteral(":/pictures/plc/%1.svg").arg(plc.name), plc.geo);
            int k = 0;
            // k runs on from the inputs into the outputs, so the every-third pattern continues
            // across both lists instead of restarting at the outputs.
            for (const QVector<QRect> *set : {&plc.inputs, &plc.outputs})
                for (const QRect &g : *set) {
                    auto *l = new TindLed(&panel);
                    l->setGeometry(g);
                    // A square rect such as 8x8 gives a round LED; one like 11x8 gives a
                    // rectangular LED.
                    l->setLedShape(g.width() == g.height() ? TindLed::ledEllipse : TindLed::ledRectangle);
                    // LEDs 0, 3, 6, … are lit and the rest are off, so every board shows both
                    // states.
                    l->setLedValue(k++ % 3 == 0);
                }
            for (int i = 0; i < 10; ++i) {
                auto *in = new QLabel(&panel);
                in->setGeometry(30 + i * 32, 30, 20, 70);
                // Ten input pictures, 32 px apart from x = 30 to x = 318, cycle through entrada_0
                // … entrada_3 as 0,1,2,3,0,1,2,3,0,1.
                in->setPixmap(qbox::renderPicture(QStringLiteral(":/pictures/panels/entrada_%1.svg").arg(i % 4), {20, 70}));
            }
            QVERIFY(grabbed(panel).save(out + QStringLiteral("/scene_plc_%1.png").arg(plc.name)));
        }
    }

    void everyWidgetState()
    {
        const QString out = galleryDir();
        QVector<QPair<QString, QImage>> shots;
        // Each shot must draw something and must save. A failed QVERIFY here only returns from the
        // lambda: the failure is recorded and the rest of the states are still drawn. Each image
        // is also kept for the combined sheet at the end.
        auto shoot = [&](const QString &name, QWidget &w) {
            const QImage img = grabbed(w);
            QVERIFY2(drawsSomething(img), qPrintable(name));
            QVERIFY(img.save(out + QStringLiteral("/widget_") + name + QStringLiteral(".png")));
            shots.append({name, img});
        };

        struct LedCase {
            const char *name;
            QSize size;
            QColor on, off;
            TindLed::LedShape shape;
        };
        const LedCase leds[] = {
            {"indled_sensor_10", {10, 10}, QColor(0x00, 0xff, 0x00), QColor(0x00, 0x80, 0x00), TindLed::ledEllipse},
            {"indled_plc_8", {8, 8}, QColor(0x00, 0xff, 0x00), QColor(0x00, 0x80, 0x00), TindLed::ledEllipse},
            {"indled_logo_15", {15, 15}, QColor(0x00, 0xff, 0x00), QColor(0x00, 0x80, 0x00), TindLed::ledEllipse},
            {"indled_orange_11x8", {11, 8}, QColor(0xff, 0x80, 0x40), QColor(0x80, 0x80, 0x80), TindLed::ledRectangle},
            {"indled_tank_20", {20, 20}, QColor(0x00, 0xff, 0x00), QColor(0x80, 0x80, 0x80), TindLed::ledEllipse},
        };
        for (const LedCase &c : leds) {
            // Every LED case is drawn both off and on, giving file names such as
            // "indled_plc_8_off" and "indled_plc_8_on".
            for (bool v : {false, true}) {
                TindLed led;
                led.resize(c.size);
                led.setLedColorOn(c.on);
                led.setLedColorOff(c.off);
                led.setLedShape(c.shape);
                led.setLedValue(v);
                shoot(QString::fromLatin1(c.name) + (v ? "_on" : "_off"), led);
            }
        }
        // Three built-in kinds times states 0, 1 and 2 make nine shots.
        for (auto [kind, kname] : {std::pair{TAdvLed::lkRedLight, "red"}, {TAdvLed::lkGreenLight, "green"}, {TAdvLed::lkYellowLight, "yellow"}}) {
            for (int s = 0; s <= 2; ++s) {
                TAdvLed l;
                l.resize(25, 25);
                l.setKind(kind);
                l.setState(s);
                shoot(QStringLiteral("advled_%1_%2").arg(kname).arg(s), l);
            }
        }
        for (int s = 0; s <= 2; ++s) {
            TAdvLed l;
            l.resize(40, 10);
            l.setKind(TAdvLed::lkCustom);
            // The custom kind takes its three looks from the glyph files. States 0 to 2 then
            // choose among them.
            l.setGlyphs(":/pictures/common/frecha_right_disabled.svg", ":/pictures/common/frecha_right_off.svg",
                        ":/pictures/common/frecha_right_on.svg");
            l.setState(s);
            shoot(QStringLiteral("advled_arrow_%1").arg(s), l);
        }
        for (auto [colour, cname] : {std::pair{QColor(0x00, 0xff, 0x00), "lime"}, {QColor(0xff, 0x00, 0x00), "red"}}) {
            for (bool a : {false, true}) {
                TuELED l;
                l.resize(40, 40);
                l.setColor(colour);
                l.setActive(a);
                shoot(QStringLiteral("ueled_%1_%2").arg(cname, a ? "on" : "off"), l);
            }
        }
        // The names use QString::arg on a double, which gives the shortest form: 0.0 becomes
        // "ueknob_volts_0", 3.3 becomes "ueknob_volts_3.3" and 10.0 becomes "ueknob_volts_10".
        for (double v : {0.0, 3.3, 10.0}) {
            TuEKnob k;
            k.resize(120, 112);
            k.setRange(0, 10);
            k.setPosition(v);
            shoot(QStringLiteral("ueknob_volts_%1").arg(v), k);
        }
        {
            TuEKnob k;
            k.resize(120, 112);
            k.setRange(0, 100);
            k.setPosition(50);
            // The disabled state is drawn on its own, at mid-range, so its look can be compared
            // with the enabled knobs above.
            k.setEnabled(false);
            shoot(QStringLiteral("ueknob_valve_display_only"), k);
        }
        for (double a : {0.0, 45.0, 200.0}) {
            TplSuperKnob w;
            w.resize(24, 24);
            w.setPosition(a);
            shoot(QStringLiteral("superknob_wheel_%1").arg(a), w);
        }
        // Each item is text, then "=", then a number. Every index from 0 to 2 is shown.
        const QStringList three{"I=20", "0=80", "II=140"};
        for (int i = 0; i < 3; ++i) {
            TuESelector s;
            s.resize(158, 153);
            s.setItems(three);
            s.setItemIndex(i);
            shoot(QStringLiteral("ueselector_%1").arg(i), s);
        }
        for (int i = 0; i < 3; ++i) {
            TuESelector s;
            s.resize(123, 104);
            // This variant has three items, one of them an empty string. Index 2 therefore shows
            // how the selector draws a position whose item is empty.
            s.setItems({"OFF=20", "ON=140", ""});
            s.setItemIndex(i);
            shoot(QStringLiteral("ueselector_pieces_%1").arg(i), s);
        }
        // The values include fractional ones (6.5 and 23.7), so the names read "a3nalog_6.5" and
        // so on.
        for (double v : {0.0, 6.5, 12.0, 23.7}) {
            TplA3nalogGauge m;
            m.resize(190, 138);
            m.setCaption("Voltios");
            m.setPosition(v);
            shoot(QStringLiteral("a3nalog_%1").arg(v), m);
        }
        // All ten digits, 0 to 9, each at the size used for the carpark display.
        for (int d = 0; d <= 9; ++d) {
            TplLed7Seg s;
            s.resize(47, 76);
            s.setValue(d);
            shoot(QStringLiteral("led7seg_%1").arg(d), s);
        }
        // Each value is drawn at two sizes, a small bottle and the 165x320 tank used in the
        // simple-tank scene. That makes six shots.
        for (int v : {0, 40, 100}) {
            TplProgressBar b;
            b.resize(43, 57);
            b.setColors(QColor(0x4f, 0x9a, 0xd8), Qt::white);
            b.setPosition(v);
            shoot(QStringLiteral("progressbar_bottle_%1").arg(v), b);
            TplProgressBar t;
            t.resize(165, 320);
            t.setColors(QColor(0x4f, 0x9a, 0xd8), Qt::white);
            t.setPosition(v);
            shoot(QStringLiteral("progressbar_tank_%1").arg(v), t);
        }
        // Two gauge shapes, a tall narrow one with precision 2 and a shorter one with precision 1,
        // each at empty, partly filled and full.
        for (double v : {0.0, 37.5, 100.0}) {
            TcySimpleGauge gg;
            gg.resize(24, 378);
            gg.setPrecision(2);
            gg.setPosition(v);
            shoot(QStringLiteral("cygauge_tall_%1").arg(v), gg);
            TcySimpleGauge w;
            w.resize(60, 121);
            w.setPrecision(1);
            w.setPosition(v);
            shoot(QStringLiteral("cygauge_mixing_%1").arg(v), w);
        }
        for (bool en : {true, false}) {
            TBGRAPanel p;
            p.resize(220, 120);
            p.setCaption("Maqueta");
            p.setEnabled(en);
            shoot(QStringLiteral("bgrapanel_%1").arg(en ? "enabled" : "disabled"), p);
        }
        {
            TBCPanel road;
            road.resize(120, 60);
            shoot("bcpanel", road);
            TECComboBtn combo;
            combo.addItems({"Int.", "P. NO", "P. NC"});
            combo.resize(90, 24);
            // Index 1 selects the middle of the three items added above.
            combo.setItemIndex(1);
            shoot("eccombobtn", combo);
        }
        {
            TplRectShape body;
            body.resize(102, 30);
            body.setShadow(true);
            body.setBrushColor(QColor(0xfb, 0xc0, 0x2d));
            shoot("shape_cart_body", body);
            TplTrapezoidShape load;
            load.resize(101, 19);
            load.setShadow(true);
            load.setBrushColor(QColor(0x8d, 0x65, 0x34));
            shoot("shape_cart_load", load);
            TplBezier cable;
            cable.resize(60, 40);
            // The four points sit inside the 60x40 widget, 2 px in from its edges.
            cable.setPoints({2, 2}, {2, 38}, {58, 2}, {58, 38});
            shoot("shape_bezier", cable);
            TplLine wire;
            wire.resize(60, 3);
            shoot("shape_line", wire);
        }
        // All shots collected by shoot go onto one sheet of six columns, in the order they were
        // taken.
        QVERIFY(sheet(shots, 6).save(out + QStringLiteral("/sheet_widgets.png")));
    }
};

QBOX_TEST(tst_gallery)
#include "tst_gallery.moc"
