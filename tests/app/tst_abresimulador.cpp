// The launcher's "Sim&ulador" opens the S7-1200/1500 trainer panel when that family is
// configured and a link stands.
#include "qboxtest.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "ficheiroini.h"
#include "panels/simulador.h"
#include "prinicipal.h"
#include "varvpud.h"

class tst_abresimulador : public QObject {
    Q_OBJECT
private slots:
    void opensTheS7_1200Panel()
    {
        FicheiroIni::ponRuta(qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini"));
        VarVpuD vpu; // never probed: no emulator
        Tfrm_prinicipal w(vpu);
        w.io().PLCConectado = true;
        w.io().DriverPLC = drvS7_1200;
        QVERIFY(w.accion(QStringLiteral("Acc_Simulador"))->isEnabled());

        QPointer<Tfrm_simulador> opened;
        QString name;
        QWidget *owner = nullptr;
        bool exchangeWasOn = true;
        // Once the panel's modal loop runs: note what was opened and leave it.
        QTimer::singleShot(0, &w, [&] {
            opened = qobject_cast<Tfrm_simulador *>(QApplication::activeModalWidget());
            if (!opened) {
                if (QWidget *other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            name = opened->objectName();
            owner = opened->parentWidget();
            exchangeWasOn = w.TiempoLecturaEscritura().isOn();
            opened->MnuSalirClick();
        });
        w.TiempoLecturaEscritura().switchOn();
        w.Acc_SimuladorExecute();
        QCOMPARE(name, QStringLiteral("frm_simulador"));
        QCOMPARE(owner, &w);
        QVERIFY(!exchangeWasOn);
        QVERIFY(opened.isNull()); // freed once closed
    }
};

QBOX_TEST(tst_abresimulador)
#include "tst_abresimulador.moc"
