#include "picturelists.h"

namespace qbox::pictures {

namespace {
ImageList numbered(const QString &stem, int count, QSize size)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral(":/pictures/%1_%2.svg").arg(stem).arg(i);
    return ImageList(size, paths);
}
} // namespace

ImageList listaPul() { return numbered("panels/entrada", 4, {20, 70}); }
ImageList imaxesSeta() { return numbered("common/seta", 2, {39, 39}); }
ImageList imaxesValvula() { return numbered("common/valvula", 2, {56, 44}); }
ImageList imaxesValvulaP() { return numbered("plants/embotelladora/valvulap", 2, {24, 21}); }
ImageList listaDetectores() { return numbered("common/detector", 4, {46, 16}); }
ImageList listaImaxesRect() { return numbered("common/lampada_rect", 2, {30, 5}); }
ImageList listaArbores() { return numbered("plants/semaforo/arbore", 4, {256, 256}); }
ImageList listaBomba() { return numbered("plants/deposito/bomba", 9, {56, 56}); }
ImageList listaContactos() { return numbered("plants/deposito/contacto", 4, {83, 83}); }
ImageList listaSwitch() { return numbered("plants/deposito/termico", 2, {56, 86}); }
ImageList listaMotores() { return numbered("plants/embotelladora/motor", 12, {48, 48}); }
ImageList imaxesTaladro() { return numbered("plants/taladro/broca", 7, {18, 62}); }
ImageList imaxesAvellanadora() { return numbered("plants/taladro/avellanadora", 9, {18, 51}); }
ImageList imaxesPeza() { return numbered("plants/taladro/peza", 4, {35, 35}); }
ImageList imaxesLeva() { return numbered("plants/taladro/leva", 3, {16, 16}); }
ImageList imaxesValvulasNeumatica() { return numbered("plants/neumatica/valvula", 3, {102, 27}); }
ImageList imgChorro() { return ImageList({18, 48}, {QStringLiteral(":/pictures/plants/dosificadora/chorro.svg")}); }

QStringList lampGlyphs(const QString &stem)
{
    QStringList glyphs;
    for (const char *state : {"disabled", "off", "on"})
        glyphs << QStringLiteral(":/pictures/%1_%2.svg").arg(stem, QLatin1String(state));
    return glyphs;
}

} // namespace qbox::pictures
