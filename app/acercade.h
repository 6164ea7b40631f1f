#pragma once
// The about window: name, version and credits. Serves as the splash at start-up and opens
// from "Acerca de ...".
#include <QDialog>

class QLabel;
class QPushButton;

class Tfrm_acercade : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_acercade(QWidget *owner = nullptr);

public Q_SLOTS:
    void BtnPecharClick();
    void Image1Click() {}

protected:
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override; // FormCloseQuery: always allowed

private:
    void retranslateUi();
    QLabel *label(const char *name, int x, int y, int px, const QColor &colour, bool bold = false);

    QLabel *Label8, *Label9, *Label1, *Label2, *Label14, *Label3, *Label5, *Label11, *Label12;
    QLabel *agradecidos_[8];
    QPushButton *BtnPechar;
};
