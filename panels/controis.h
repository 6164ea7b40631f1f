#pragma once
// Two small parts of the trainer panels: the clickable input picture and the panel timer.
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "imagelist.h"

// A picture taken from an image list, clicked by the user (the input images of the panels).
// Putting a picture copies the list's entry; an index the list does not hold shows nothing.
// A disabled picture (or one in a disabled panel) takes no clicks.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    void setList(const qbox::ImageList *list) { list_ = list; }
    // The list entry shown, -1 before any.
    int picture() const { return picture_; }
    void setPicture(int index);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    const qbox::ImageList *list_ = nullptr;
    int picture_ = -1;
    QPixmap pixmap_;
};

// A timer of a panel. Switching it on while it runs keeps its period (the period is not
// started again); switching it off stops it. Tests stop its clock with useManualClock()
// and move time on with advance(), so a 500 ms release needs no waiting.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(int intervalMs, QObject *parent = nullptr);

    void setEnabled(bool on);
    bool enabled() const { return isActive(); }
    int interval() const { return interval_; }

    // What qbox::enableTimer needs.
    bool isActive() const;
    void start();
    void stop();

    void useManualClock();
    // Manual clock: time passes by ms; every whole period elapsed fires once.
    void advance(int ms);

Q_SIGNALS:
    void timeout();

private:
    int interval_;
    QTimer timer_;
    bool manual_ = false;
    bool running_ = false;
    int elapsed_ = 0;
};
