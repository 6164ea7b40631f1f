#pragma once
// The graph window: the analog tank's level and inlet valve opening over time, and the
// recorder that writes them to a text file once a second. Created once by the launcher and
// kept hidden; only the analog tank shows it, feeds it and hides it.
#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QChart;
class QFile;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QValueAxis;
class TTimer;
struct ImaxeES;

class Tfrm_grafica : public QDialog {
    Q_OBJECT
public:
    Tfrm_grafica(QWidget *owner, ImaxeES &io);

    // Written by the analog tank every tenth data tick, read by the recorder.
    double DatoNivel = 0;
    double DatoValvula = 0;

    QChart *Grafica = nullptr;
    QLineSeries *Serie1 = nullptr; // "Nivel"
    QLineSeries *Serie2 = nullptr; // "Válvula"
    QValueAxis *EixoX = nullptr;
    QValueAxis *EixoY = nullptr;
    QCheckBox *Chk_Rec = nullptr;
    QLineEdit *Ed_NomeArchivo = nullptr;
    QPushButton *Btn_Archivo = nullptr;
    TTimer *Temporizador = nullptr;

    int ContadorMostras = 1;

    // The fixed x extent 0..100; once switched off the x axis follows the points.
    bool usaMinimoX() const { return minimoX_; }
    bool usaMaximoX() const { return maximoX_; }
    void ponMinimoX(bool on);
    void ponMaximoX(bool on);
    // Brings the x axis to the points after they changed (where the extent is not fixed).
    void axustaEixoX();

    // Shows the window beside `fiestra`, which may be running modally: while shown from there
    // the graph belongs to that window, so that window's modality leaves the graph usable.
    void mostraXunto(QWidget *fiestra);
    // Hides the window and hands it back to the window that created it (the recorder goes on).
    void devolve();

    // One recorded line without its line end: number, TAB, level, TAB, valve.
    static QString linea(int numero, double nivel, double valvula);

public Q_SLOTS:
    void FormShow();
    void Btn_ArchivoClick();
    void Chk_RecClick();
    void TemporizadorTimer();

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void retranslateUi();
    void coloca();
    void centraNaPantalla();
    // Writes all of `texto`, or gives the system's reason why not.
    static bool escribeEnteiro(QFile &f, const QByteArray &texto, QString &razon);
    // Stops the recorder after a failed access to the file and tells the user.
    void falla(const QString &nome, const QString &razon);

    QPointer<QWidget> dono_; // the window that created it and keeps it while no one shows it
    QWidget *vista_ = nullptr;
    QString ArquivoDatos;    // the file assigned when the recorder was switched on
    bool comezado_ = false;  // this recording has created or written its file
    bool minimoX_ = true, maximoX_ = true;
};
