#include "acercade.h"

#include "widgets/imaxe.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {
// The grey 2-px frame.
class Marco : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPen pen(QColor(128, 128, 128), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};
} // namespace

Tfrm_acercade::Tfrm_acercade(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_acercade"));
    setFixedSize(429, 400);

    auto *image1 = new TImage(QStringLiteral(":/pictures/app/acercade_fondo.svg"), this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(0, 0, 429, 400);
    auto *shape1 = new Marco(this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(0, 0, 429, 400);
    shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The contact line names where to write; it is no link, so it is not drawn as one.
    const QColor black(0, 0, 0), teal(0, 128, 128), contact(47, 78, 115);
    Label8 = label("Label8", 40, 16, 48, teal);
    Label9 = label("Label9", 40, 84, 16, black);
    Label1 = label("Label1", 40, 117, 21, black);
    Label2 = label("Label2", 40, 160, 12, black);
    Label14 = label("Label14", 40, 179, 12, black);
    Label3 = label("Label3", 40, 196, 12, contact);
    Label5 = label("Label5", 40, 224, 12, black);
    static const char *const names[8] = {"Label6", "Label7", "Label10", "Label13", "Label15", "Label16", "Label17", "Label18"};
    static const int ys[8] = {224, 240, 256, 272, 288, 304, 320, 337};
    for (int i = 0; i < 8; ++i)
        agradecidos_[i] = label(names[i], 158, ys[i], 12, black);
    Label11 = label("Label11", 40, 366, 12, black);
    Label12 = label("Label12", 158, 366, 12, black);

    BtnPechar = new QPushButton(this);
    BtnPechar->setObjectName(QStringLiteral("BtnPechar"));
    BtnPechar->setGeometry(344, 366, 75, 25);
    BtnPechar->setCursor(Qt::PointingHandCursor);
    connect(BtnPechar, &QPushButton::clicked, this, &Tfrm_acercade::BtnPecharClick);

    retranslateUi();
    if (QScreen *s = screen())
        move(s->geometry().center() - rect().center());
}

QLabel *Tfrm_acercade::label(const char *name, int x, int y, int px, const QColor &colour, bool bold)
{
    auto *l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = font();
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    l->move(x, y);
    return l;
}

void Tfrm_acercade::retranslateUi()
{
    setWindowTitle(tr("Acerca de..."));
    Label8->setText(QStringLiteral("quarnelboxTCP"));
    Label9->setText(tr("Plantas virtuales para prácticas con PLC"));
    Label1->setText(QStringLiteral("quarnelboxTCP ") + QStringLiteral(QBOX_VERSION));
    Label2->setText(tr("Simulador de procesos para PLC"));
    Label14->setText(tr("Proyecto QuarnelboxTCP"));
    Label3->setText(tr("Avisos y propuestas en el repositorio del proyecto"));
    Label5->setText(tr("Agradecimientos:"));
    const QString gracias[8] = {
        tr("El proyecto Qt"),
        tr("El proyecto libmodbus"),
        tr("El proyecto Snap7"),
        tr("El proyecto omron-fins"),
        tr("El proyecto CMake"),
        tr("La comunidad de Debian"),
        tr("Los docentes que lo usan en clase"),
        tr("Los estudiantes que lo prueban"),
    };
    for (int i = 0; i < 8; ++i) {
        agradecidos_[i]->setText(gracias[i]);
        agradecidos_[i]->adjustSize();
    }
    Label11->setText(tr("Traducción al inglés:"));
    Label12->setText(tr("Equipo de QuarnelboxTCP"));
    BtnPechar->setText(QStringLiteral("O.K."));
    for (QLabel *l : {Label8, Label9, Label1, Label2, Label14, Label3, Label5, Label11, Label12})
        l->adjustSize();
}

void Tfrm_acercade::BtnPecharClick() { close(); }

void Tfrm_acercade::closeEvent(QCloseEvent *e)
{
    e->accept();
    QDialog::closeEvent(e);
}

void Tfrm_acercade::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}
