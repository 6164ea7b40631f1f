#pragma once
// What the panel tests share: a settings file of their own, the message boxes collected
// instead of shown, and a small family on the frame with a free analog range, two
// voltmeters, an address check and a way to count from 1, to try the frame's hooks.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QStringList>

#include "exchangetimer.h"
#include "ficheiroini.h"
#include "imaxees.h"
#include "leds.h"
#include "panels.h"
#include "mensaxes.h"
#include "qboxtest.h"
#include "shapes.h"
#include "trainerpanel.h"

namespace proba {

inline QStringList &mensaxes()
{
    static QStringList m;
    return m;
}
inline void recolle(QWidget *, const QString &text) { mensaxes() << text; }

// A fresh settings file (with the given content, none when null) and an empty message list.
inline QString ini(const QByteArray &content = QByteArray())
{
    const QString path = qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini");
    QFile::remove(path);
    if (!content.isNull()) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }
    FicheiroIni::ponRuta(path);
    mensaxes().clear();
    Mensaxes::ponPresentador(&recolle);
    return path;
}

inline QByteArray le(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An I/O image with a link standing and a recording exchange timer.
struct Imaxe {
    ImaxeES io;
    ManualExchangeTimer timer;
    Imaxe()
    {
        io.TiempoLecturaEscritura = &timer;
        io.PLCConectado = true;
        io.IPPLC = QStringLiteral("192.168.0.10");
    }
};

// Ten inputs in bytes of 8 and 2, ten outputs, two voltmeters, all eight spins with the free
// range; refuses to connect while IW lies below IB. Counting from 1 it stores input k under
// "I" + k and keeps its positions from 1.
class PanelProba : public TrainerPanel {
public:
    static constexpr const char *Rexeita = "IW por debaixo de IB";

    static DatosPanel datos(bool desde1)
    {
        DatosPanel d;
        d.seccion = QStringLiteral("Proba");
        d.entradas = 10;
        d.saidas = 10;
        d.grupos = {8, 2};
        d.voltimetros = {QStringLiteral("Indicador0"), QStringLiteral("Indicador1")};
        d.spins = {QStringLiteral("SpinQW"),  QStringLiteral("SpinIW"),  QStringLiteral("SpinIB"),  QStringLiteral("SpinQB"),
                   QStringLiteral("SpinIWL"), QStringLiteral("SpinIWH"), QStringLiteral("SpinQWL"), QStringLiteral("SpinQWH")};
        d.fondoEscala = 0;
        d.primeiraClave = desde1 ? 1 : 0;
        d.primeiraPosicion = desde1 ? 1 : 0;
        d.primeiroIndicador = desde1 ? 1 : 0;
        return d;
    }

    PanelProba(ImaxeES &io, EstadoPanel &estado, bool desde1 = false, bool garda = true)
        : TrainerPanel(nullptr, io, estado, conGarda(datos(desde1), garda))
    {
        const int first = desde1 ? 1 : 0;
        for (int i = 0; i < 10; ++i) {
            auto *in = new TindLed(PanelMaqueta);
            in->setObjectName(QStringLiteral("I%1").arg(i + first));
            auto *out = new TindLed(PanelMaqueta);
            out->setObjectName(QStringLiteral("Q%1").arg(i + first));
        }
    }

    int conexions = 0, desconexions = 0;
    TindLed *led(const QString &name) const { return control<TindLed>(name); }

protected:
    QString erroEnderezos() const override
    {
        return SpinIW->value() < SpinIB->value() ? QString::fromLatin1(Rexeita) : QString();
    }
    void PasosConexion() override { ++conexions; }
    void PasosDesconexion() override { ++desconexions; }

private:
    static DatosPanel conGarda(DatosPanel d, bool garda)
    {
        d.gardaAoPechar = garda;
        return d;
    }
};

// The controls beside `w` on its panel whose rectangles meet its own, by object name (a label
// without one by its text, a wire as "wire x,y"). The wires are left out unless asked for:
// most end on their control.
inline QStringList solapan(const QWidget *w, bool cables = false)
{
    QStringList meet;
    for (const QWidget *o : w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const bool cable = qobject_cast<const TplLine *>(o) != nullptr;
        if (o == w || (cable && !cables) || !o->geometry().intersects(w->geometry()))
            continue;
        const auto *l = qobject_cast<const QLabel *>(o);
        if (cable)
            meet << QStringLiteral("wire %1,%2").arg(o->x()).arg(o->y());
        else
            meet << (o->objectName().isEmpty() && l ? l->text() : o->objectName());
    }
    return meet;
}

// The wires of a panel that cross one another or run over one another, each pair as
// "x,y+x,y" (their top left corners). Wires that only meet at an end (a wire's corner) are
// no crossing.
inline QStringList cruces(const QWidget *panel)
{
    QVector<QRect> h, v;
    for (const TplLine *l : panel->findChildren<const TplLine *>(Qt::FindDirectChildrenOnly)) {
        const QRect g = l->geometry();
        if (g.height() == 1)
            h << g;
        else if (g.width() == 1)
            v << g;
    }
    const auto nome = [](const QRect &a, const QRect &b) {
        return QStringLiteral("%1,%2+%3,%4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
    };
    QStringList found;
    for (const QRect &a : h)
        for (const QRect &b : v)
            if (b.x() > a.left() && b.x() < a.right() && a.y() > b.top() && a.y() < b.bottom())
                found << nome(a, b);
    for (const QVector<QRect> *same : {&h, &v})
        for (qsizetype i = 0; i < same->size(); ++i)
            for (qsizetype j = i + 1; j < same->size(); ++j) {
                const QRect both = (*same)[i].intersected((*same)[j]);
                if (both.width() * both.height() > 1)
                    found << nome((*same)[i], (*same)[j]);
            }
    return found;
}

// Sets input k's kind as the user does: picks it in the combo.
inline void escolle(TrainerPanel &p, int k, int kind)
{
    p.Cmb(k)->setCurrentIndex(kind);
    p.CmbChange(k);
}

// The text of the caption of that name, or a text saying it is missing.
inline QString text(const FiestraConectada &p, const QString &name)
{
    if (auto *l = p.control<QLabel>(name))
        return l->text();
    return QStringLiteral("<missing %1>").arg(name);
}

// The body of a panel's layout test over rows (name, place): the control of that name stands
// at that place, the whole rectangle, or only its top left where the row's width is negative
// (a caption sized by its text).
template <typename Panel>
void comprobaSitio()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    Imaxe im;
    Panel p(nullptr, im.io);
    QWidget *w = p.template control<QWidget>(name);
    QVERIFY2(w, qPrintable(name));
    if (place.width() < 0)
        QCOMPARE(w->pos(), place.topLeft());
    else
        QCOMPARE(w->geometry(), place);
}

} // namespace proba
