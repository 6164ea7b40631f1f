// The analog tank end to end: the node-snap7 server stands in for a LOGO! (the analog words
// in its V memory), the launcher's real link carries the image every 50 ms, and a
// proportional controller in the test holds the level at 60 % by the valve word. The graph
// window plots both series and records 30 seconds of them.
#include "modelstest.h"
#include "conexions7.h"

#include "../peers/s7_server/s7peer.h"
#include "link/enlace.h"
#include "link/varvpud.h"
#include "models/depositoanaloxico.h"
#include "models/grafica.h"
#include "widgets/gauges.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>

using namespace modelstest;

class tst_deposito_logo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void proportionalControllerHolds60AndTheRecorderSeesIt()
    {
        Contorno contorno;
        Tfrm_depositoanaloxico::estadoModulo().reinicia();
        S7Peer peer(qboxtest::sourceDir() + QStringLiteral("/tests/peers/s7_server"));
        QString why;
        QVERIFY2(peer.start(&why), qPrintable(why));
        QVERIFY(peer.set(QStringLiteral("DB1"), 0, QByteArray(1200, '\0')));

        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.DriverPLC = drvLogo;
        QVERIFY(qboxtest::conectaS7(link, io, peer.port()));
        ExchangeOnClock exchange([&] { link.tickCompleto(); });
        io.TiempoLecturaEscritura = &exchange;
        TestClock clock;

        QWidget launcher; // holds the graph window as the launcher does
        auto *g = new Tfrm_grafica(&launcher, io);
        Tfrm_depositoanaloxico w(&launcher, io);
        w.FormShow();
        constexpr int IB = 0, IW = 64, QW = 80;
        w.Cmb_S(1)->setCurrentIndex(0);
        w.Cmb_S(2)->setCurrentIndex(1);
        w.SpinIB->setValue(IB);
        w.SpinIW->setValue(IW);
        w.SpinQW->setValue(QW);
        w.SpinIWL->setValue(0);
        w.SpinIWH->setValue(1000);
        w.SpinQWL->setValue(0);
        w.SpinQWH->setValue(1000);
        w.Cmb_Seccion->setCurrentIndex(5); // 100
        w.Cmb_Caudal->setCurrentIndex(5);  // 100
        w.Cmb_Valvula->setCurrentIndex(9); // 10: 1 % per tick
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QVERIFY(exchange.isOn());
        w.MnuGraficaClick();
        QVERIFY(g->isVisible());

        // One scan of the control program: valve word from the level word, P action.
        const auto nivelPLC = [&] {
            const QByteArray b = peer.get(QStringLiteral("DB1"), IW, 2);
            return b.size() == 2 ? uint8_t(b[0]) * 256 + uint8_t(b[1]) : -1;
        };
        const auto scan = [&] {
            const int lvl = nivelPLC();
            const int v = std::clamp(775 + 5 * (600 - lvl), 0, 1000);
            QByteArray palabra;
            palabra.append(char(v / 256)).append(char(v % 256));
            return peer.set(QStringLiteral("DB1"), 1072 + QW, palabra);
        };
        const auto pasa = [&](int ms) {
            for (int t = 0; t < ms; t += 50) {
                clock.advance(50);
                QCoreApplication::processEvents();
                if (!scan())
                    return false;
            }
            return true;
        };
        QVERIFY(pasa(60000));
        QVERIFY2(qAbs(w.AlturaDeposito->position() - 60) < 3.0, qPrintable(QString::number(w.AlturaDeposito->position())));
        QVERIFY(qAbs(nivelPLC() - 600) < 30); // a P controller keeps an offset
        QCOMPARE(g->Serie1->count(), 100);
        QCOMPARE(g->Serie2->count(), 100);
        QVERIFY(qAbs(g->Serie1->at(99).y() - 60) < 3.0);
        QVERIFY(g->Serie2->at(99).y() > 50 && g->Serie2->at(99).y() < 100);

        // Record 30 seconds: one tick creates the file, thirty write a line each.
        const QString path = qboxtest::tempDir() + QStringLiteral("/tanque.csv");
        g->Ed_NomeArchivo->setText(path);
        g->Chk_Rec->setChecked(true);
        QVector<int> vistos; // the level word the PLC held as each line was written
        for (int s = 0; s < 31; ++s) {
            QVERIFY(pasa(1000));
            vistos << nivelPLC();
        }
        g->Chk_Rec->setChecked(false);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray todo = f.readAll();
        QVERIFY(todo.endsWith("\r\n"));
        const QList<QByteArray> linas = todo.chopped(1).split('\n');
        QCOMPARE(linas.size(), 30);
        for (int i = 0; i < linas.size(); ++i) {
            QVERIFY(linas[i].endsWith('\r'));
            const QList<QByteArray> campos = linas[i].chopped(1).split('\t');
            QCOMPARE(campos.size(), 3);
            QCOMPARE(campos[0].toInt(), i + 1);
            bool ok1 = false, ok2 = false;
            const double nivel = campos[1].toDouble(&ok1), valvula = campos[2].toDouble(&ok2);
            QVERIFY(ok1 && ok2);
            // The PLC saw the same level, a tick or two behind.
            QVERIFY2(qAbs(nivel * 10 - vistos[i + 1]) < 10, qPrintable(QStringLiteral("%1 %2").arg(nivel).arg(vistos[i + 1])));
            QVERIFY(valvula > 50 && valvula < 100);
        }
        QVERIFY(caixas().isEmpty());
        w.MnuDesconectarClick();
        QVERIFY(!exchange.isOn());
    }
};

QBOX_TEST(tst_deposito_logo)
#include "tst_deposito_logo.moc"
