#pragma once
// Instruments: the needle voltmeter, the seven-segment digit, the level bar and the
// segmented tank gauge.
#include <QColor>
#include <QWidget>

// A needle meter over 0 .. scale with a marked band between indMinimum and indMaximum.
// The position is kept as given (no clamp). Below zero the needle rests at zero; above
// the full scale it goes on past the last mark into the over-range arc, more tightly
// geared, up to the dial's stop at overRange() times the scale: on a 10 V scale a 16-bit
// word over a full scale of 27648 (at most 23.7 V) still shows how far above 10 V it is.
class TplA3nalogGauge : public QWidget {
    Q_OBJECT
public:
    explicit TplA3nalogGauge(QWidget *parent = nullptr);

    double position() const { return pos_; }
    void setPosition(double value);
    double scale() const { return scale_; }
    void setScale(double s);
    double indMinimum() const { return indMin_; }
    double indMaximum() const { return indMax_; }
    void setIndRange(double lo, double hi);
    QString caption() const { return caption_; }
    void setCaption(const QString &text);

    // Where the needle points for the current position, in degrees from the left
    // horizontal through the top (the scale runs from 40 to 140, the stop is at 170).
    double needleAngle() const { return angleOf(pos_); }
    // The position, in scales, at which the needle meets the dial's stop.
    static constexpr double overRange() { return 3.0; }
    // The numbered marks 0 .. 5 (0, a fifth of the scale .. the full scale): the number
    // written at each and where its figures stand on the dial.
    static constexpr int numbers() { return 6; }
    QString numberText(int mark) const;
    QRectF numberRect(int mark) const;

    QSize sizeHint() const override { return {190, 138}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double angleOf(double value) const;

    double pos_ = 0;
    double scale_ = 10;
    double indMin_ = 5;
    double indMax_ = 8;
    QString caption_;
};

// One seven-segment digit. Values 0 .. 9 show their digit; any other value shows an unlit
// digit.
class TplLed7Seg : public QWidget {
    Q_OBJECT
public:
    explicit TplLed7Seg(QWidget *parent = nullptr);

    int value() const { return value_; }
    void setValue(int v);
    void setColors(const QColor &lit, const QColor &background);
    // Which of the segments a .. g are lit for a value (bit 0 = a).
    static int segments(int value);

    QSize sizeHint() const override { return {47, 76}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int value_ = 0;
    QColor lit_ = QColor(0xff, 0xf4, 0xd6);   // cream
    QColor back_ = QColor(0x00, 0x00, 0x00);
};

// A level bar. The position is an integer kept within min .. max. Vertical bars fill
// from the bottom.
class TplProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TplProgressBar(QWidget *parent = nullptr);

    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void setRange(int min, int max);
    int position() const { return pos_; }
    void setPosition(int value);
    Qt::Orientation orientation() const { return orient_; }
    void setOrientation(Qt::Orientation o);
    void setColors(const QColor &bar, const QColor &background);

    QSize sizeHint() const override { return {43, 57}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    Qt::Orientation orient_ = Qt::Vertical;
    QColor bar_ = QColor(0x1e, 0x78, 0xd2);
    QColor back_ = Qt::white;
};

// A tank gauge of lit segments, bottom to top. The position is a double stored rounded to
// the gauge's precision (decimals; ties go to the even neighbour) and not clamped; only the
// drawing keeps within min .. max.
class TcySimpleGauge : public QWidget {
    Q_OBJECT
public:
    explicit TcySimpleGauge(QWidget *parent = nullptr);

    double position() const { return pos_; }
    void setPosition(double value);
    int precision() const { return precision_; }
    // Later positions are rounded to the new precision (0 .. 9 decimals).
    void setPrecision(int decimals);
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    void setRange(double min, double max);
    QColor litColor() const { return lit_; }
    void setLitColor(const QColor &c);

    // The rounding the gauge applies.
    static double roundToPrecision(double value, int decimals);
    // How many of the segments are lit for the current position.
    int litSegments() const;
    int segmentCount() const;

    QSize sizeHint() const override { return {24, 378}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double pos_ = 0;
    int precision_ = 0;
    double min_ = 0;
    double max_ = 100;
    QColor lit_ = QColor(0x00, 0xff, 0xff); // aqua
};
