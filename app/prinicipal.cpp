#include "prinicipal.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

#include "acercade.h"
#include "configuracion.h"
#include "ficheiroini.h"
#include "idioma.h"
#include "mensaxes.h"
#include "platform/platform.h"
#include "ventanassistema.h"

namespace {
constexpr int AnchoCliente = 215;
constexpr int AltoCliente = 543;
const char *const TituloIrman = "QboxToPLCsim";

QString trL(const QString &s) { return QCoreApplication::translate("Tfrm_prinicipal", s.toUtf8().constData()); }
} // namespace

Tfrm_prinicipal::Tfrm_prinicipal(VarVpuD &vpu, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      enlace_(io_, vpu), timer_(std::make_unique<QtExchangeTimer>([this] { TiempoLecturaEscrituraTimer(); }, 50)),
      cartafolPrograma_(QCoreApplication::applicationDirPath()), maquetas_(fiestrasMaquetas())
{
    setObjectName(QStringLiteral("frm_prinicipal"));
    io_.TiempoLecturaEscritura = timer_.get();
    enlace_.ponPai(this);

    PanelMaquetas = new QWidget(this);
    PanelMaquetas->setObjectName(QStringLiteral("PanelMaquetas"));
    PanelMaquetas->setFixedSize(AnchoCliente, AltoCliente);
    PanelMaquetas->setAutoFillBackground(true);
    QPalette pal = PanelMaquetas->palette();
    pal.setColor(QPalette::Window, QColor(206, 219, 235));
    PanelMaquetas->setPalette(pal);
    PanelMaquetas->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid transparent; border-radius: 3px; padding-left: 4px; text-align: left; }"
        "QToolButton:hover { background: rgb(232, 239, 248); border-color: rgb(120, 140, 170); }"
        "QToolButton:pressed { background: rgb(180, 198, 222); }"
        "QToolButton:disabled { color: rgb(130, 140, 155); }"));
    setCentralWidget(PanelMaquetas);

    // The windows behind the actions: the trainer panel first, then the eleven plants.
    fiestras_[QStringLiteral("Acc_Simulador")] = {QString(), nullptr};
    for (const FiestraMaqueta &m : maquetas_)
        fiestras_[m.accion] = {m.instancia, m.crea};
    fiestras_[QStringLiteral("MnuAcercade")] = {QStringLiteral("frm_acercade"),
                                                [](QWidget *o, ImaxeES &) -> QDialog * { return new Tfrm_acercade(o); }};
    const auto paneis = fiestrasPaneis();
    for (size_t i = 0; i < paneis.size(); ++i)
        fiestras_[QStringLiteral("panel%1").arg(i)] = {paneis[i].instancia, paneis[i].crea};
    fiestras_[QStringLiteral("tiposimu")] = {QStringLiteral("frm_tiposimu"), fabricaTipoSimu()};

    // Buttons, top down in steps of 45 px, each tied to its action.
    struct Linha {
        QString accion, boton, texto, imaxe;
    };
    std::vector<Linha> linhas{{QStringLiteral("Acc_Simulador"), QStringLiteral("BtnSimulador"),
                               QString::fromUtf8(QT_TRANSLATE_NOOP("Tfrm_prinicipal", "Sim&ulador")),
                               QStringLiteral(":/pictures/launcher/simulador.svg")}};
    for (const FiestraMaqueta &m : maquetas_)
        linhas.push_back({m.accion, QStringLiteral("Btn") + m.accion.mid(4), m.textoBoton, m.imaxe});
    int top = 0;
    for (const Linha &l : linhas) {
        auto *a = new QAction(this);
        a->setObjectName(l.accion);
        accions_[l.accion] = a;
        const QString slot = l.accion + QStringLiteral("Execute");
        connect(a, &QAction::triggered, this, [this, slot] { QMetaObject::invokeMethod(this, slot.toLatin1().constData()); });

        auto *b = new QToolButton(PanelMaquetas);
        b->setObjectName(l.boton);
        b->setGeometry(1, top, 180, 45);
        // The picture keeps its colours while its window is not available; the caption greys.
        QIcon icon(l.imaxe);
        icon.addFile(l.imaxe, QSize(32, 32), QIcon::Disabled);
        b->setIcon(icon);
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("texto", l.texto);
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        botons_[l.accion] = b;
        top += 45;
    }

    Image1 = new QLabel(PanelMaquetas);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(183, 1, 30, 540);
    Image1->setPixmap(QIcon(QStringLiteral(":/pictures/launcher/franxa.svg")).pixmap(QSize(30, 540)));
    Image1->setScaledContents(true);

    // Main menu.
    MnuPrincipal = menuBar()->addMenu(QString());
    MnuPrincipal->setObjectName(QStringLiteral("MnuPrincipal"));
    Mnu_PLCSim = MnuPrincipal->addAction(QString(), this, &Tfrm_prinicipal::Mnu_PLCSimClick);
    Mnu_PLCSim->setObjectName(QStringLiteral("Mnu_PLCSim"));
    Mnu_Configuracion = MnuPrincipal->addAction(QString(), this, &Tfrm_prinicipal::Mnu_ConfiguracionClick);
    Mnu_Configuracion->setObjectName(QStringLiteral("Mnu_Configuracion"));
    Mnu_Maquetas = MnuPrincipal->addMenu(QString());
    Mnu_Maquetas->setObjectName(QStringLiteral("Mnu_Maquetas"));
    for (const Linha &l : linhas)
        Mnu_Maquetas->addAction(accions_[l.accion]);
    MnuIdioma = MnuPrincipal->addMenu(QString());
    MnuIdioma->setObjectName(QStringLiteral("MnuIdioma"));
    MnuGalego = MnuIdioma->addAction(QString(), this, &Tfrm_prinicipal::MnuGalegoClick);
    MnuGalego->setObjectName(QStringLiteral("MnuGalego"));
    MnuCastelhano = MnuIdioma->addAction(QString(), this, &Tfrm_prinicipal::MnuCastelhanoClick);
    MnuCastelhano->setObjectName(QStringLiteral("MnuCastelhano"));
    MnuIngles = MnuIdioma->addAction(QString(), this, &Tfrm_prinicipal::MnuInglesClick);
    MnuIngles->setObjectName(QStringLiteral("MnuIngles"));
    MnuAyuda = MnuPrincipal->addMenu(QString());
    MnuAyuda->setObjectName(QStringLiteral("MnuAyuda"));
    Mnu_AyudaenLinea = MnuAyuda->addAction(QString(), this, &Tfrm_prinicipal::Mnu_AyudaenLineaClick);
    Mnu_AyudaenLinea->setObjectName(QStringLiteral("Mnu_AyudaenLinea"));
    MnuAcercade = MnuAyuda->addAction(QString(), this, &Tfrm_prinicipal::MnuAcercadeClick);
    MnuAcercade->setObjectName(QStringLiteral("MnuAcercade"));
    MnuSair = menuBar()->addAction(QString(), this, &Tfrm_prinicipal::MnuSairClick);
    MnuSair->setObjectName(QStringLiteral("MnuSair"));

    PanelMaquetas->setEnabled(false); // enabled once the launcher is shown and set up
    retranslateUi();
    actualizaAccions();
    setFixedSize(sizeHint());
}

Tfrm_prinicipal::~Tfrm_prinicipal()
{
    timer_->switchOff();
    // The long-lived windows hold the link and the I/O image, members of this window that
    // are gone before QWidget frees its children: they go first.
    delete std::exchange(tiposimu_, nullptr);
    delete std::exchange(grafica_, nullptr);
    delete std::exchange(configuracion_, nullptr);
    idiomaActual_.clear();
}

void Tfrm_prinicipal::creaFiestrasPermanentes()
{
    configuracion_ = new Tfrm_configuracion(this, io_, enlace_, [this] { LeeIni(); });
    if (auto f = fabricaGrafica())
        grafica_ = f(this, io_);
    if (auto f = fabricaTipoSimu())
        tiposimu_ = f(this, io_);
    actualizaAccions();
}

QAction *Tfrm_prinicipal::accion(const QString &name) const
{
    auto it = accions_.find(name);
    return it == accions_.end() ? nullptr : it->second;
}

void Tfrm_prinicipal::ponFabrica(const QString &accion, FabricaFiestra crea)
{
    auto it = fiestras_.find(accion);
    if (it == fiestras_.end())
        return;
    it->second.crea = std::move(crea);
    actualizaAccions();
}

void Tfrm_prinicipal::actualizaAccions()
{
    for (auto &[name, a] : accions_) {
        bool built = false;
        if (name == QLatin1String("Acc_Simulador")) {
            built = tiposimu_ != nullptr || bool(fiestras_[QStringLiteral("tiposimu")].crea);
            for (int i = 0; i < 8; ++i)
                built = built || bool(fiestras_[QStringLiteral("panel%1").arg(i)].crea);
        } else {
            built = bool(fiestras_[name].crea);
        }
        a->setEnabled(built);
        botons_[name]->setEnabled(built);
    }
    Mnu_Configuracion->setEnabled(configuracion_ != nullptr);
    MnuAcercade->setEnabled(bool(fiestras_[QStringLiteral("MnuAcercade")].crea));
}

void Tfrm_prinicipal::retranslateUi()
{
    setWindowTitle(QString());
    MnuPrincipal->setTitle(tr("&Menu"));
    Mnu_PLCSim->setText(QStringLiteral("PLCSim"));
    Mnu_Configuracion->setText(tr("&Comunicación"));
    Mnu_Maquetas->setTitle(tr("&Maquetas"));
    MnuIdioma->setTitle(tr("&Idioma"));
    MnuGalego->setText(tr("&Galego"));
    MnuCastelhano->setText(tr("&Castellano"));
    MnuIngles->setText(tr("In&glés"));
    MnuAyuda->setTitle(tr("&Ayuda"));
    Mnu_AyudaenLinea->setText(tr("Ayuda en &línea"));
    MnuAcercade->setText(tr("Acerca de ..."));
    MnuSair->setText(Mensaxes::salir());
    accions_[QStringLiteral("Acc_Simulador")]->setText(tr("Sim&ulador"));
    for (const FiestraMaqueta &m : maquetas_)
        accions_[m.accion]->setText(trL(m.textoMenu));
    for (auto &[name, b] : botons_)
        b->setText(trL(b->property("texto").toString()));
}

void Tfrm_prinicipal::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(e);
}

void Tfrm_prinicipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Once, when the launcher first appears: later shows (after a restore) change nothing.
    if (!mostrado_ && !e->spontaneous()) {
        mostrado_ = true;
        FormShow();
    }
}

void Tfrm_prinicipal::FormShow()
{
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.x() + g.width() - 220, g.y() + g.height() - 635);
    }
    LeeIni();
    // ExtraeIP: the connection dialog fills its fields from the link state.
    if (configuracion_)
        QMetaObject::invokeMethod(configuracion_, "ExtraeIP");
    io_.ponValoresInicio();
    PanelMaquetas->setEnabled(true);
}

void Tfrm_prinicipal::LeeIni()
{
    FicheiroIni ini;
    io_.IPPLC = ini.ReadString(QStringLiteral("Comunicacion"), QStringLiteral("IP"), QString());
    io_.PortoPLC = ini.ReadInteger(QStringLiteral("Comunicacion"), QStringLiteral("Porto"), 0);
    io_.DriverPLC = uint8_t(ini.ReadInteger(QStringLiteral("Comunicacion"), QStringLiteral("PLC"), -1) & 0xff);
    io_.IDPLC = ini.ReadInteger(QStringLiteral("Comunicacion"), QStringLiteral("ID"), 0);
    idiomaActual_ = ini.ReadString(QStringLiteral("Idioma"), QStringLiteral("Defecto"), QString());
    Idioma::aplica(ini.ReadString(QStringLiteral("Idioma"), QStringLiteral("Defecto"), QString()));
    io_.DirEntradas = 0;
}

void Tfrm_prinicipal::TiempoLecturaEscrituraTimer() { enlace_.TiempoLecturaEscrituraTimer(); }

void Tfrm_prinicipal::abre(const QString &accion)
{
    timer_->switchOff();
    auto it = fiestras_.find(accion);
    if (it != fiestras_.end())
        abreFiestra(it->second);
}

void Tfrm_prinicipal::abreFiestra(const Fiestra &f)
{
    if (!f.crea)
        return;
    QPointer<QDialog> w = f.crea(this, io_);
    if (!w)
        return;
    w->setObjectName(f.instancia);
    w->exec();
    delete w.data();
}

void Tfrm_prinicipal::Acc_SimuladorExecute()
{
    timer_->switchOff();
    if (!io_.PLCConectado) {
        if (tiposimu_)
            tiposimu_->exec();
        return;
    }
    if (io_.DriverPLC <= drvVisualPLC)
        abreFiestra(fiestras_[QStringLiteral("panel%1").arg(io_.DriverPLC)]);
}

void Tfrm_prinicipal::Acc_AparcamientoExecute() { abre(QStringLiteral("Acc_Aparcamiento")); }
void Tfrm_prinicipal::Acc_CintasExecute() { abre(QStringLiteral("Acc_Cintas")); }
void Tfrm_prinicipal::Acc_DepositoAnaExecute() { abre(QStringLiteral("Acc_DepositoAna")); }
void Tfrm_prinicipal::Acc_DepositoSimpleExecute() { abre(QStringLiteral("Acc_DepositoSimple")); }
void Tfrm_prinicipal::Acc_DosificadorExecute() { abre(QStringLiteral("Acc_Dosificador")); }
void Tfrm_prinicipal::Acc_EmbotelladoraExecute() { abre(QStringLiteral("Acc_Embotelladora")); }
void Tfrm_prinicipal::Acc_MecanizadoExecute() { abre(QStringLiteral("Acc_Mecanizado")); }
void Tfrm_prinicipal::Acc_NeumaticaExecute() { abre(QStringLiteral("Acc_Neumatica")); }
void Tfrm_prinicipal::Acc_SemaforoExecute() { abre(QStringLiteral("Acc_Semaforo")); }
void Tfrm_prinicipal::Acc_MezcladoExecute() { abre(QStringLiteral("Acc_Mezclado")); }
void Tfrm_prinicipal::Acc_VagonetaExecute() { abre(QStringLiteral("Acc_Vagoneta")); }
void Tfrm_prinicipal::MnuAcercadeClick() { abre(QStringLiteral("MnuAcercade")); }

void Tfrm_prinicipal::Mnu_ConfiguracionClick()
{
    if (configuracion_)
        configuracion_->exec();
}

void Tfrm_prinicipal::Mnu_PLCSimClick()
{
    static const struct {
        const char *code, *exe;
    } irmans[] = {{"es", "QboxToPLCSimEs.exe"}, {"gl", "QboxToPLCSimGl.exe"}, {"en", "QboxToPLCSimEn.exe"}};
    QString exe;
    for (const auto &i : irmans)
        if (idiomaActual_ == QLatin1String(i.code))
            exe = QLatin1String(i.exe);
    if (exe.isEmpty())
        return;
    for (const auto &i : irmans)
        if (Plataforma::ProcesoEnEjecucion(QLatin1String(i.exe)))
            return;
    QString dir = cartafolPrograma_;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    Plataforma::ExecutaElevado(dir + exe, this);
}

void Tfrm_prinicipal::escolleIdioma(const QString &code)
{
    idiomaActual_ = code;
    Idioma::aplica(code);
    FicheiroIni ini;
    ini.WriteString(QStringLiteral("Idioma"), QStringLiteral("Defecto"), code);
    ini.garda(this);
}

void Tfrm_prinicipal::MnuGalegoClick() { escolleIdioma(QStringLiteral("gl")); }
void Tfrm_prinicipal::MnuCastelhanoClick() { escolleIdioma(QStringLiteral("es")); }
void Tfrm_prinicipal::MnuInglesClick() { escolleIdioma(QStringLiteral("en")); }

void Tfrm_prinicipal::Mnu_AyudaenLineaClick()
{
    // Before any language was chosen the program shows the system's (or the Spanish source
    // texts): the help opens in the language on the screen.
    const QString code = idiomaActual_.isEmpty() ? Idioma::actual() : idiomaActual_;
    if (code != QLatin1String("es") && code != QLatin1String("gl") && code != QLatin1String("en"))
        return;
    const QString page = cartafolPrograma_ + QStringLiteral("/help/HTML/") + code + QStringLiteral("/index.html");
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void Tfrm_prinicipal::pechaIrman() { Plataforma::PechaVentana(QLatin1String(TituloIrman)); }

void Tfrm_prinicipal::MnuSairClick()
{
    pechaIrman();
    QCoreApplication::quit();
}

void Tfrm_prinicipal::FormCloseQuery()
{
    timer_->switchOff();
    enlace_.pechaSocketS7();
}

void Tfrm_prinicipal::closeEvent(QCloseEvent *e)
{
    pechaIrman();
    FormCloseQuery();
    e->accept();
}

void Tfrm_prinicipal::UniqueInstance1OtherInstance()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    showNormal();
    raise();
    activateWindow();
}
