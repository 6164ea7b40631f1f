// The launcher opens the windows that are built through its own actions: the exchange off
// first, the window owned by the launcher under its instance name, freed once closed.
#include "qboxtest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include "ficheiroini.h"
#include "prinicipal.h"
#include "varvpud.h"

class tst_abrefiestras : public QObject {
    Q_OBJECT
private slots:
    void opensTheWindow_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("instancia");
        QTest::addColumn<QString>("clase");
        QTest::newRow("trainer panel, S7-1200/1500")
            << QStringLiteral("Acc_Simulador") << int(drvS7_1200) << true << QStringLiteral("frm_simulador")
            << QStringLiteral("Tfrm_simulador");
        QTest::newRow("trainer panel, S7-300")
            << QStringLiteral("Acc_Simulador") << int(drvS7_300) << true << QStringLiteral("frm_simulador300")
            << QStringLiteral("Tfrm_simulador300");
        QTest::newRow("trainer panel, Codesys ControlWin")
            << QStringLiteral("Acc_Simulador") << int(drvCodesys) << true << QStringLiteral("frm_simuladorcode")
            << QStringLiteral("Tfrm_simuladorcode");
        QTest::newRow("trainer panel, LOGO!")
            << QStringLiteral("Acc_Simulador") << int(drvLogo) << true << QStringLiteral("frm_simuladorlogo")
            << QStringLiteral("Tfrm_simuladorlogo");
        QTest::newRow("trainer panel, Omron")
            << QStringLiteral("Acc_Simulador") << int(drvOmron) << true << QStringLiteral("frm_simuladoromron")
            << QStringLiteral("Tfrm_simuladoromron");
        QTest::newRow("trainer panel, VisualPLC")
            << QStringLiteral("Acc_Simulador") << int(drvVisualPLC) << true << QStringLiteral("frm_simuladorvplc")
            << QStringLiteral("Tfrm_simuladorvplc");
        QTest::newRow("trainer panel, Schneider")
            << QStringLiteral("Acc_Simulador") << int(drvSchneider) << true << QStringLiteral("frm_simuladorschneider")
            << QStringLiteral("Tfrm_simuladorschneider");
        QTest::newRow("trainer panel, Schneider M221")
            << QStringLiteral("Acc_Simulador") << int(drvSchneiderM221) << true << QStringLiteral("frm_simuladorm221")
            << QStringLiteral("Tfrm_simuladorm221");
        // A plant window opens without a link: it refuses the connect itself.
        QTest::newRow("cart") << QStringLiteral("Acc_Vagoneta") << int(drvCodesys) << false
                              << QStringLiteral("frm_vagoneta") << QStringLiteral("Tfrm_vagoneta");
        QTest::newRow("car park") << QStringLiteral("Acc_Aparcamiento") << int(drvSchneiderM221) << false
                                  << QStringLiteral("frm_aparcamiento") << QStringLiteral("Tfrm_aparcamiento");
        QTest::newRow("bottling plant") << QStringLiteral("Acc_Embotelladora") << int(drvOmron) << false
                                        << QStringLiteral("frm_embotella") << QStringLiteral("Tfrm_embotella");
        QTest::newRow("analog tank") << QStringLiteral("Acc_DepositoAna") << int(drvLogo) << false
                                     << QStringLiteral("frm_depositoanaloxico") << QStringLiteral("Tfrm_depositoanaloxico");
        QTest::newRow("simple tank") << QStringLiteral("Acc_DepositoSimple") << int(drvOmron) << false
                                     << QStringLiteral("frm_depositosimple") << QStringLiteral("Tfrm_depositosimple");
        QTest::newRow("conveyors") << QStringLiteral("Acc_Cintas") << int(drvS7_1200) << false
                                   << QStringLiteral("frm_cintas") << QStringLiteral("Tfrm_cintas");
        QTest::newRow("traffic lights") << QStringLiteral("Acc_Semaforo") << int(drvOmron) << false
                                        << QStringLiteral("frm_semaforo") << QStringLiteral("Tfrm_semaforo");
        QTest::newRow("machining station") << QStringLiteral("Acc_Mecanizado") << int(drvSchneider) << false
                                           << QStringLiteral("frm_taladro") << QStringLiteral("Tfrm_taladro");
        QTest::newRow("dosing hoppers") << QStringLiteral("Acc_Dosificador") << int(drvVisualPLC) << false
                                        << QStringLiteral("frm_dosifica") << QStringLiteral("Tfrm_dosifica");
        QTest::newRow("mixing station") << QStringLiteral("Acc_Mezclado") << int(drvS7_300) << false
                                        << QStringLiteral("frm_mezclado") << QStringLiteral("Tfrm_mezclado");
        QTest::newRow("pneumatics") << QStringLiteral("Acc_Neumatica") << int(drvCodesys) << false
                                    << QStringLiteral("frm_neumatica") << QStringLiteral("Tfrm_neumatica");
    }
    // The graph window is there, hidden, before any window opens; the analog tank finds it.
    void graphWindowAtStartUp()
    {
        FicheiroIni::ponRuta(qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini"));
        VarVpuD vpu;
        Tfrm_prinicipal w(vpu);
        w.creaFiestrasPermanentes(); // as the program's start does
        QVERIFY(w.frm_grafica());
        QCOMPARE(w.frm_grafica()->objectName(), QStringLiteral("frm_grafica"));
        QCOMPARE(w.frm_grafica()->parentWidget(), &w);
        QVERIFY(!w.frm_grafica()->isVisible());
    }
    void opensTheWindow()
    {
        QFETCH(QString, accion);
        QFETCH(int, family);
        QFETCH(bool, linked);
        QFETCH(QString, instancia);
        QFETCH(QString, clase);
        FicheiroIni::ponRuta(qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini"));
        VarVpuD vpu; // never probed: no emulator
        Tfrm_prinicipal w(vpu);
        w.io().PLCConectado = linked;
        w.io().DriverPLC = uint8_t(family);
        QVERIFY(w.accion(accion)->isEnabled());

        QPointer<QDialog> opened;
        QString name, className;
        QWidget *owner = nullptr;
        bool exchangeWasOn = true;
        // Once the window's modal loop runs: note what was opened and leave it.
        QTimer::singleShot(0, &w, [&] {
            opened = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!opened)
                return;
            name = opened->objectName();
            className = QString::fromLatin1(opened->metaObject()->className());
            owner = opened->parentWidget();
            exchangeWasOn = w.TiempoLecturaEscritura().isOn();
            opened->close();
        });
        w.TiempoLecturaEscritura().switchOn();
        w.accion(accion)->trigger();
        QCOMPARE(name, instancia);
        QCOMPARE(className, clase);
        QCOMPARE(owner, &w);
        QVERIFY(!exchangeWasOn);
        QVERIFY(opened.isNull()); // freed once closed
    }
};

QBOX_TEST(tst_abrefiestras)
#include "tst_abrefiestras.moc"
