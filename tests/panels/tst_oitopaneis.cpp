// What every one of the eight panels does alike, each through its own class: opening puts
// every input at rest whatever the last opening left, and a number typed into a spin edit is
// clamped to the spin's range when the typing ends.
#include "qboxtest.h"

#include <memory>

#include "panelproba.h"
#include "simulador.h"
#include "simulador300.h"
#include "simuladorcode.h"
#include "simuladorlogo.h"
#include "simuladorm221.h"
#include "simuladoromron.h"
#include "simuladorschneider.h"
#include "simuladorvplc.h"
#include "teclado.h"

namespace {
constexpr int SwitchOpen = 0, SwitchClosed = 2;

struct Familia {
    const char *nome;
    EstadoPanel &(*estado)();
    std::unique_ptr<TrainerPanel> (*crea)(ImaxeES &io);
};
template <typename P> std::unique_ptr<TrainerPanel> crea(ImaxeES &io) { return std::make_unique<P>(nullptr, io); }
const Familia Familias[] = {
    {"S7-1200/1500", &Tfrm_simulador::estadoFamilia, &crea<Tfrm_simulador>},
    {"S7-300", &Tfrm_simulador300::estadoFamilia, &crea<Tfrm_simulador300>},
    {"LOGO!", &Tfrm_simuladorlogo::estadoFamilia, &crea<Tfrm_simuladorlogo>},
    {"Omron", &Tfrm_simuladoromron::estadoFamilia, &crea<Tfrm_simuladoromron>},
    {"VisualPLC", &Tfrm_simuladorvplc::estadoFamilia, &crea<Tfrm_simuladorvplc>},
    {"Schneider", &Tfrm_simuladorschneider::estadoFamilia, &crea<Tfrm_simuladorschneider>},
    {"Codesys", &Tfrm_simuladorcode::estadoFamilia, &crea<Tfrm_simuladorcode>},
    {"M221", &Tfrm_simuladorm221::estadoFamilia, &crea<Tfrm_simuladorm221>},
};

void filasFamilias()
{
    QTest::addColumn<int>("familia");
    for (int f = 0; f < int(std::size(Familias)); ++f)
        QTest::newRow(Familias[f].nome) << f;
}

// What the panel's data tick puts into the image for the PLC, from an image of zeros.
QByteArray enviado(TrainerPanel &p, ImaxeES &io)
{
    io.EntradasDixitais.fill(0);
    io.EntradasAnaloxicas.fill(0);
    io.EntradasCodesys.fill(0);
    p.TimerDatosTimer();
    const auto bytes = [](const auto &a) { return QByteArray(reinterpret_cast<const char *>(a.data()), a.size); };
    return bytes(io.EntradasDixitais) + bytes(io.EntradasAnaloxicas) + bytes(io.EntradasCodesys);
}

} // namespace

class tst_oitopaneis : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        proba::ini();
        for (const Familia &f : Familias)
            f.estado() = EstadoPanel();
    }
    void cleanupTestCase()
    {
        Mensaxes::ponPresentador(nullptr);
        for (const Familia &f : Familias)
            f.estado() = EstadoPanel();
    }

    // Each panel's client area, 1024 wide, as high as its family's window.
    void clientArea_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("height");
        const int heights[] = {730, 748, 748, 730, 730, 747, 748, 748};
        for (int f = 0; f < int(std::size(Familias)); ++f)
            QTest::newRow(Familias[f].nome) << f << heights[f];
    }
    void clientArea()
    {
        QFETCH(int, familia);
        QFETCH(int, height);
        proba::Imaxe im;
        std::unique_ptr<TrainerPanel> p = Familias[familia].crea(im.io);
        QCOMPARE(p->cliente()->size(), QSize(1024, height));
        // The background covers the client area and both panels stand inside it.
        QVERIFY(p->cliente()->rect().contains(p->PanelMaqueta->geometry()));
        QVERIFY(p->cliente()->rect().contains(p->PanelConfiguracion->geometry()));
    }

    // Every switch closed when the panel was closed: the next opening shows each one open,
    // with its state 0 and 0 in the image, and one click closes it again.
    void reopenedAtRest_data() { filasFamilias(); }
    void reopenedAtRest()
    {
        QFETCH(int, familia);
        const Familia &f = Familias[familia];
        // Analog words apart from the digital bytes, where the family lets them share bytes.
        QByteArray ini;
        for (const char *section : {"Simulador", "Simulador300", "Simuladorlogo", "Simuladoro", "Simuladorsch",
                                    "Simuladorcode", "Simuladorm221"})
            ini += QByteArray("[") + section + "]\nIB=0\nQB=0\nIW=8\nQW=8\n";
        proba::ini(ini);
        proba::Imaxe im;
        QByteArray repouso;
        int n = 0;
        {
            std::unique_ptr<TrainerPanel> p = f.crea(im.io);
            p->FormShow();
            n = p->datos().entradas;
            repouso = enviado(*p, im.io);
            for (int k = 1; k <= n; ++k) {
                QCOMPARE(p->estado().TipoEntrada[k], 0); // nothing stored: every input a switch
                p->ImagePulClick(k);
                QCOMPARE(p->estado().EstadoEntrada[k], 1);
            }
            QVERIFY(enviado(*p, im.io) != repouso);
        }
        std::unique_ptr<TrainerPanel> p = f.crea(im.io);
        p->FormShow();
        for (int k = 1; k <= n; ++k) {
            QCOMPARE(p->ImagePul(k)->picture(), SwitchOpen);
            QCOMPARE(p->estado().EstadoEntrada[k], 0);
        }
        QCOMPARE(enviado(*p, im.io), repouso);
        for (int k = 1; k <= n; ++k) {
            p->ImagePulClick(k);
            QCOMPARE(p->ImagePul(k)->picture(), SwitchClosed);
            QCOMPARE(p->estado().EstadoEntrada[k], 1);
        }
        QVERIFY(enviado(*p, im.io) != repouso);
    }

    // Every spin edit of every panel: a number typed past either end of its range is held at
    // that end once Enter ends the typing.
    void everySpinClampsTyping_data() { filasFamilias(); }
    void everySpinClampsTyping()
    {
        QFETCH(int, familia);
        proba::Imaxe im;
        std::unique_ptr<TrainerPanel> p = Familias[familia].crea(im.io);
        p->show();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        p->FormShow();
        const QList<QSpinBox *> spins = p->PanelConfiguracion->findChildren<QSpinBox *>();
        QVERIFY(!spins.isEmpty());
        for (QSpinBox *s : spins) {
            qboxtest::teclea(s, QString::number(s->maximum() + 7));
            QCOMPARE(s->value(), s->maximum());
            qboxtest::teclea(s, QStringLiteral("-3"));
            QCOMPARE(s->value(), s->minimum());
        }
    }

    // "&Conectar" and the settings take what was typed into a spin, clamped, though the
    // typing did not end and the spin still has the focus: a menu command does not take it.
    void connectTakesWhatIsTyped()
    {
        const QString path = proba::ini("[Simuladorcode]\nIB=5\nQB=0\nIW=0\nQW=2\n");
        proba::Imaxe im;
        Tfrm_simuladorcode p(nullptr, im.io);
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        p.FormShow();
        qboxtest::escribe(p.SpinIB, QStringLiteral("25"));
        QVERIFY(p.SpinIB->hasFocus());
        p.MnuConectarClick();
        QCOMPARE(proba::mensaxes(), QStringList());
        QCOMPARE(im.io.DirEntradas, 18);
        QCOMPARE(proba::text(p, "LB1"), QStringLiteral("%IX18"));
        QVERIFY(proba::le(path).contains("IB=18"));
    }

    // The Codesys panel's address spins go from 0 to 18: a typed value past the range is held
    // at its end, and the labels that follow the spin show the value held.
    void codesysSpinsClampAndLabelsFollow_data()
    {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("held");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("expected");
        const QStringList ib{"LB1", "LB2", "Label1", "Label57"};
        const QStringList iw{"Label41", "Label42"};
        QTest::newRow("IB 25") << "SpinIB" << "25" << 18 << ib << QStringList{"%IX18", "%IX19", "%IX18.0", "%IX19.7"};
        QTest::newRow("IB 19") << "SpinIB" << "19" << 18 << ib << QStringList{"%IX18", "%IX19", "%IX18.0", "%IX19.7"};
        QTest::newRow("IB -3") << "SpinIB" << "-3" << 0 << ib << QStringList{"%IX0", "%IX1", "%IX0.0", "%IX1.7"};
        QTest::newRow("IB 12") << "SpinIB" << "12" << 12 << ib << QStringList{"%IX12", "%IX13", "%IX12.0", "%IX13.7"};
        QTest::newRow("IW 25") << "SpinIW" << "25" << 18 << iw << QStringList{"%IW18", "%IW19"};
        QTest::newRow("IW -3") << "SpinIW" << "-3" << 0 << iw << QStringList{"%IW0", "%IW1"};
        QTest::newRow("QB 40") << "SpinQB" << "40" << 18 << QStringList{"Label39", "Label58"} << QStringList{"%QX18", "%QX19"};
        QTest::newRow("QW 99") << "SpinQW" << "99" << 18 << QStringList{"Label40", "Label53"} << QStringList{"%QW18", "%QW19"};
    }
    void codesysSpinsClampAndLabelsFollow()
    {
        QFETCH(QString, spin);
        QFETCH(QString, typed);
        QFETCH(int, held);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, expected);
        proba::ini("[Simuladorcode]\nIB=5\nQB=5\nIW=9\nQW=9\n");
        proba::Imaxe im;
        Tfrm_simuladorcode p(nullptr, im.io);
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        p.FormShow();
        QSpinBox *s = p.spinNomeado(spin);
        QVERIFY(s);
        QCOMPARE(s->maximum(), 18);
        qboxtest::teclea(s, typed);
        QCOMPARE(s->value(), held);
        QStringList got;
        for (const QString &l : labels)
            got << proba::text(p, l);
        QCOMPARE(got, expected);
        // What the user sees in the spin is the value the panel goes on with.
        QCOMPARE(s->text(), QString::number(held));
    }
};

QBOX_TEST(tst_oitopaneis)
#include "tst_oitopaneis.moc"
