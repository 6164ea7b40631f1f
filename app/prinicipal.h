#pragma once
// The launcher: a narrow always-on-top column at the lower right of the screen with one
// button per plant and one for the trainer panel, the main menu, the I/O image and the
// exchange timer. It opens every other window modally.
#include <QMainWindow>
#include <QString>
#include <map>
#include <memory>

#include "exchangetimer.h"
#include "fiestras.h"
#include "enlace.h"
#include "imaxees.h"

class QAction;
class QDialog;
class QMenu;
class QToolButton;
class QLabel;
class QWidget;
class VarVpuD;

class Tfrm_prinicipal : public QMainWindow {
    Q_OBJECT
public:
    // `vpu` is the VisualPLC link, probed at start-up before any window exists.
    explicit Tfrm_prinicipal(VarVpuD &vpu, QWidget *parent = nullptr);
    ~Tfrm_prinicipal() override;

    ImaxeES &io() { return io_; }
    EnlacePLC &enlace() { return enlace_; }
    ExchangeTimer &TiempoLecturaEscritura() { return *timer_; }
    QString IdiomaActual() const { return idiomaActual_; }

    // The long-lived windows, created at start-up after the launcher (nullptr while a window
    // is not built yet).
    void creaFiestrasPermanentes();
    QDialog *frm_configuracion() const { return configuracion_; }
    QDialog *frm_grafica() const { return grafica_; }
    QDialog *frm_tiposimu() const { return tiposimu_; }

    // Where the program's siblings lie (the executable's folder; tests point elsewhere).
    void ponCartafolPrograma(const QString &dir) { cartafolPrograma_ = dir; }
    // Replaces the window factory behind an action ("Acc_Vagoneta", "MnuAcercade", "panel<N>"
    // for the panel of family N, "tiposimu" for the chooser) and enables or disables it.
    void ponFabrica(const QString &accion, FabricaFiestra crea);
    QAction *accion(const QString &name) const;

public Q_SLOTS:
    void FormShow();
    void LeeIni();
    void TiempoLecturaEscrituraTimer();

    void Acc_SimuladorExecute();
    void Acc_AparcamientoExecute();
    void Acc_CintasExecute();
    void Acc_DepositoAnaExecute();
    void Acc_DepositoSimpleExecute();
    void Acc_DosificadorExecute();
    void Acc_EmbotelladoraExecute();
    void Acc_MecanizadoExecute();
    void Acc_NeumaticaExecute();
    void Acc_SemaforoExecute();
    void Acc_MezcladoExecute();
    void Acc_VagonetaExecute();
    void MnuAcercadeClick();

    void Mnu_ConfiguracionClick();
    void Mnu_PLCSimClick();
    void MnuGalegoClick();
    void MnuCastelhanoClick();
    void MnuInglesClick();
    void Mnu_AyudaenLineaClick();
    void MnuSairClick();
    void UniqueInstance1OtherInstance();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override; // the close box: WMSysCommand + FormCloseQuery
    void changeEvent(QEvent *e) override;

private:
    struct Fiestra {
        QString instancia;
        FabricaFiestra crea;
    };
    void abre(const QString &accion);
    void abreFiestra(const Fiestra &f);
    void escolleIdioma(const QString &code);
    void pechaIrman();
    void FormCloseQuery();
    void retranslateUi();
    void actualizaAccions();

    ImaxeES io_;
    EnlacePLC enlace_;
    std::unique_ptr<QtExchangeTimer> timer_;
    QString idiomaActual_;
    QString cartafolPrograma_;
    bool mostrado_ = false;

    std::vector<FiestraMaqueta> maquetas_;
    std::map<QString, Fiestra> fiestras_; // by action name
    std::map<QString, QAction *> accions_;
    std::map<QString, QToolButton *> botons_;

    QWidget *PanelMaquetas = nullptr;
    QLabel *Image1 = nullptr;
    QMenu *MnuPrincipal = nullptr, *Mnu_Maquetas = nullptr, *MnuIdioma = nullptr, *MnuAyuda = nullptr;
    QAction *MnuPrincipalAction = nullptr, *Mnu_PLCSim = nullptr, *Mnu_Configuracion = nullptr, *MnuSair = nullptr;
    QAction *MnuGalego = nullptr, *MnuCastelhano = nullptr, *MnuIngles = nullptr;
    QAction *Mnu_AyudaenLinea = nullptr, *MnuAcercade = nullptr;

    QDialog *configuracion_ = nullptr;
    QDialog *grafica_ = nullptr;
    QDialog *tiposimu_ = nullptr;
};
