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
        QTest::newRow("trainer panel, LOGO!")
            << QStringLiteral("Acc_Simulador") << int(drvLogo) << true << QStringLiteral("frm_simuladorlogo")
            << QStringLiteral("Tfrm_simuladorlogo");
        // A plant window opens without a link: it refuses the connect itself.
        QTest::newRow("cart") << QStringLiteral("Acc_Vagoneta") << int(drvCodesys) << false
                              << QStringLiteral("frm_vagoneta") << QStringLiteral("Tfrm_vagoneta");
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
