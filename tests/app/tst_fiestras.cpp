// Every window of the launcher's factory table, opened as the launcher opens it: each of its
// settings keys resolves to a control that can hold it, and nothing it draws is missing.
#include "qboxtest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QSpinBox>
#include <QWidget>

#include "fiestras.h"
#include "frames/fiestraconectada.h"
#include "link/ficheiroini.h"
#include "link/imaxees.h"
#include "widgets/panels.h"

namespace {
QStringList &avisos()
{
    static QStringList a;
    return a;
}
QtMessageHandler anterior = nullptr;
void recolleAvisos(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    // The offscreen platform's own note about size hints says nothing of the window.
    if (type != QtDebugMsg && type != QtInfoMsg && !msg.contains(QLatin1String("propagateSizeHints")))
        avisos() << msg;
    if (anterior)
        anterior(type, ctx, msg);
}
} // namespace

class tst_fiestras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyWindowResolves_data()
    {
        QTest::addColumn<QString>("instancia");
        int n = 0;
        for (const FiestraMaqueta &m : fiestrasMaquetas())
            if (m.crea) {
                QTest::newRow(qPrintable(m.instancia)) << m.instancia;
                ++n;
            }
        for (const FiestraPanel &p : fiestrasPaneis())
            if (p.crea) {
                QTest::newRow(qPrintable(p.instancia)) << p.instancia;
                ++n;
            }
        QVERIFY(n >= 2); // the cart and the S7-1200/1500 panel at least
    }
    void everyWindowResolves()
    {
        QFETCH(QString, instancia);
        FabricaFiestra crea;
        for (const FiestraMaqueta &m : fiestrasMaquetas())
            if (m.instancia == instancia)
                crea = m.crea;
        for (const FiestraPanel &p : fiestrasPaneis())
            if (p.instancia == instancia)
                crea = p.crea;
        QVERIFY(crea);

        FicheiroIni::ponRuta(qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini"));
        ImaxeES io;
        QWidget owner;
        avisos().clear();
        anterior = qInstallMessageHandler(recolleAvisos);
        std::unique_ptr<QDialog> w(crea(&owner, io));
        w->setObjectName(instancia);
        w->show();
        QCoreApplication::processEvents();
        const QPixmap shot = w->grab(); // every picture drawn once
        qInstallMessageHandler(anterior);

        QVERIFY(!shot.isNull());
        QVERIFY2(avisos().isEmpty(), qPrintable(avisos().join(QLatin1Char('\n'))));
        auto *f = qobject_cast<FiestraConectada *>(w.get());
        QVERIFY(f);
        QVERIFY2(f->clavesSenControl().isEmpty(), qPrintable(f->clavesSenControl().join(QLatin1Char(' '))));
        QVERIFY(!f->claves().isEmpty());
        for (const FiestraConectada::Clave &k : f->claves()) {
            QWidget *c = k.control;
            QVERIFY2(c, qPrintable(k.clave));
            QVERIFY2(qobject_cast<QComboBox *>(c) || qobject_cast<QSpinBox *>(c) || qobject_cast<TRadioGroup *>(c),
                     qPrintable(k.clave));
        }
        // Every button drawn with a picture has one.
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->text().isEmpty())
                QVERIFY2(!b->icon().pixmap(16, 16).isNull(), qPrintable(b->objectName()));
        w->close();
    }
};

QBOX_TEST(tst_fiestras)
#include "tst_fiestras.moc"
