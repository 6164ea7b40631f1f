#include "qboxtest.h"

#include "imagelist.h"
#include "leds.h"
#include "picturelists.h"

#include <QPainter>
#include <QSvgRenderer>
#include <functional>

using ListMaker = std::function<qbox::ImageList()>;
Q_DECLARE_METATYPE(ListMaker)

class tst_imagelist : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsLists_data()
    {
        QTest::addColumn<ListMaker>("make");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        namespace p = qbox::pictures;
        QTest::newRow("ListaPul") << ListMaker(p::listaPul) << 4 << QSize(20, 70);
        QTest::newRow("Imaxes_seta") << ListMaker(p::imaxesSeta) << 2 << QSize(39, 39);
        QTest::newRow("ImaxesValvula") << ListMaker(p::imaxesValvula) << 2 << QSize(56, 44);
        QTest::newRow("ImaxesValvulaP") << ListMaker(p::imaxesValvulaP) << 2 << QSize(24, 21);
        QTest::newRow("ListaDetectores") << ListMaker(p::listaDetectores) << 4 << QSize(46, 16);
        QTest::newRow("ListaImaxesRect") << ListMaker(p::listaImaxesRect) << 2 << QSize(30, 5);
        QTest::newRow("trees") << ListMaker(p::listaArbores) << 4 << QSize(256, 256);
        QTest::newRow("ListaBomba") << ListMaker(p::listaBomba) << 9 << QSize(56, 56);
        QTest::newRow("ListaContactos") << ListMaker(p::listaContactos) << 4 << QSize(83, 83);
        QTest::newRow("ListaSwitch") << ListMaker(p::listaSwitch) << 2 << QSize(56, 86);
        QTest::newRow("motors") << ListMaker(p::listaMotores) << 12 << QSize(48, 48);
        QTest::newRow("ImaxesTaladro") << ListMaker(p::imaxesTaladro) << 7 << QSize(18, 62);
        QTest::newRow("ImaxesAvellanadora") << ListMaker(p::imaxesAvellanadora) << 9 << QSize(18, 51);
        QTest::newRow("ImaxesPeza") << ListMaker(p::imaxesPeza) << 4 << QSize(35, 35);
        QTest::newRow("ImaxesLeva") << ListMaker(p::imaxesLeva) << 3 << QSize(16, 16);
        QTest::newRow("Imaxes_Valvulas") << ListMaker(p::imaxesValvulasNeumatica) << 3 << QSize(102, 27);
        QTest::newRow("Img_chorro") << ListMaker(p::imgChorro) << 1 << QSize(18, 48);
    }
    void windowsLists()
    {
        QFETCH(ListMaker, make);
        QFETCH(int, count);
        QFETCH(QSize, size);
        const qbox::ImageList list = make();
        QCOMPARE(list.count(), count);
        QCOMPARE(list.size(), size);
        QSet<qint64> looks;
        for (int i = 0; i < count; ++i) {
            // drawn for this size, so nothing is stretched
            QSvgRenderer svg(list.path(i));
            QVERIFY2(svg.isValid(), qPrintable(list.path(i)));
            QCOMPARE(svg.defaultSize(), size);
            const QPixmap pm = list.pixmap(i);
            QCOMPARE(pm.size(), size);
            looks.insert(qHashBits(pm.toImage().constBits(), pm.toImage().sizeInBytes()));
        }
        QCOMPARE(looks.size(), count); // every entry of a list is a picture of its own
        QVERIFY(list.pixmap(-1).isNull());
        QVERIFY(list.pixmap(count).isNull());
    }

    void lampGlyphs_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QSize>("size");
        QTest::newRow("arrow left") << "common/frecha_left" << QSize(40, 10);
        QTest::newRow("arrow right") << "common/frecha_right" << QSize(40, 10);
        QTest::newRow("pedestrian red") << "plants/semaforo/peon_vermello" << QSize(25, 25);
        QTest::newRow("pedestrian green") << "plants/semaforo/peon_verde" << QSize(25, 25);
        QTest::newRow("flashing amber") << "plants/semaforo/ambar" << QSize(25, 25);
    }
    void lampGlyphs()
    {
        QFETCH(QString, stem);
        QFETCH(QSize, size);
        const QStringList g = qbox::pictures::lampGlyphs(stem);
        QCOMPARE(g.size(), 3);
        // a custom lamp shows the picture of its state
        TAdvLed lamp;
        lamp.resize(size);
        lamp.setKind(TAdvLed::lkCustom);
        lamp.setGlyphs(g[0], g[1], g[2]);
        for (int state = 0; state <= 2; ++state) {
            QCOMPARE(QSvgRenderer(g[state]).defaultSize(), size);
            lamp.setState(state);
            const QImage shown = lamp.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // the picture over the window background, as the lamp stands on its panel
            QImage expected(size, QImage::Format_ARGB32_Premultiplied);
            expected.fill(lamp.palette().color(QPalette::Window));
            QPainter p(&expected);
            p.drawPixmap(0, 0, qbox::renderPicture(g[state], size));
            p.end();
            QCOMPARE(shown, expected);
        }
    }

    void missingPictureIsEmpty_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no such file") << ":/pictures/common/none.svg" << QSize(10, 10);
        QTest::newRow("not a picture") << qboxtest::sourceDir() + "/CMakeLists.txt" << QSize(10, 10);
        QTest::newRow("empty size") << ":/pictures/common/seta_0.svg" << QSize(0, 39);
    }
    void missingPictureIsEmpty()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QVERIFY(qbox::renderPicture(path, size).isNull());
        const qbox::ImageList list(size, {path});
        QCOMPARE(list.count(), 1);
        QVERIFY(list.pixmap(0).isNull());
    }

    void pictureIsDrawnOnce()
    {
        const qbox::ImageList list = qbox::pictures::listaBomba();
        QCOMPARE(list.pixmap(3).cacheKey(), list.pixmap(3).cacheKey());
    }
};

QBOX_TEST(tst_imagelist)
#include "tst_imagelist.moc"
