#include "qboxtest.h"

#include "selector.h"

#include <QtMath>
#include <cmath>

namespace {
// The point a user would click to turn the lever towards an angle (nine o'clock = 0,
// clockwise over the top).
QPoint towards(const TuESelector &s, double angle)
{
    const QPointF c(s.width() / 2.0, s.height() * 0.58);
    const double a = qDegreesToRadians(angle);
    return QPointF(c.x() - 40 * std::cos(a), c.y() - 40 * std::sin(a)).toPoint();
}
} // namespace

class tst_selector : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("angle");
        QTest::newRow("I=20") << "I=20" << "I" << 20.0;
        QTest::newRow("0=80") << "0=80" << "0" << 80.0;
        QTest::newRow("II=140") << "II=140" << "II" << 140.0;
        QTest::newRow("OFF=20") << "OFF=20" << "OFF" << 20.0;
        QTest::newRow("empty item") << "" << "" << 0.0;
        QTest::newRow("label only") << "M1" << "M1" << 0.0;
        QTest::newRow("angle not a number") << "X=abc" << "X" << 0.0;
    }
    void parseItem()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QFETCH(double, angle);
        const TuESelector::Item item = TuESelector::parseItem(text);
        QCOMPARE(item.label, label);
        QCOMPARE(item.angle, angle);
    }

    void indexFromCodeFiresNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("after");
        QTest::newRow("another position") << 2 << 2;
        QTest::newRow("same position") << 1 << 1;
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("past the end ignored") << 3 << 1;
        QTest::newRow("below -1 ignored") << -2 << 1;
    }
    void indexFromCodeFiresNothing()
    {
        QFETCH(int, index);
        QFETCH(int, after);
        TuESelector s;
        s.setItems({"I=20", "0=80", "II=140"});
        s.setItemIndex(1);
        QSignalSpy spy(&s, &TuESelector::changed);
        s.setItemIndex(index);
        QCOMPARE(s.itemIndex(), after);
        QCOMPARE(spy.count(), 0);
    }

    void userTurnsTheLever_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("clickAngle");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("fired");
        const QStringList three{"I=20", "0=80", "II=140"};
        QTest::newRow("to I") << three << 1 << 15.0 << 0 << 1;
        QTest::newRow("to II") << three << 1 << 150.0 << 2 << 1;
        QTest::newRow("towards the current position") << three << 1 << 90.0 << 1 << 0;
        QTest::newRow("far right still II") << three << 0 << 200.0 << 2 << 1;
        QTest::newRow("pieces: empty third item at the left") << QStringList{"OFF=20", "ON=140", ""} << 1 << -10.0 << 2 << 1;
    }
    void userTurnsTheLever()
    {
        QFETCH(QStringList, items);
        QFETCH(int, start);
        QFETCH(double, clickAngle);
        QFETCH(int, after);
        QFETCH(int, fired);
        TuESelector s;
        s.resize(158, 153);
        s.setItems(items);
        s.setItemIndex(start);
        QSignalSpy spy(&s, &TuESelector::changed);
        QTest::mouseClick(&s, Qt::LeftButton, {}, towards(s, clickAngle));
        QCOMPARE(s.itemIndex(), after);
        QCOMPARE(spy.count(), fired);
    }

    void disabledSelectorIgnoresTheUser()
    {
        TuESelector s;
        s.resize(158, 153);
        s.setItems({"I=20", "0=80", "II=140"});
        s.setItemIndex(1);
        s.setEnabled(false);
        QSignalSpy spy(&s, &TuESelector::changed);
        QTest::mouseClick(&s, Qt::LeftButton, {}, towards(s, 20));
        QCOMPARE(s.itemIndex(), 1);
        QCOMPARE(spy.count(), 0);
    }
};

QBOX_TEST(tst_selector)
#include "tst_selector.moc"
