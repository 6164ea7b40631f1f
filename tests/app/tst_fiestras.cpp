// Every window of the launcher's factory table, opened as the launcher opens it: each of its
// settings keys resolves to a control that can hold it, and nothing it draws is missing.
#include "qboxtest.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <map>
#include <set>

#include "fiestras.h"
#include "idioma.h"
#include "teclado.h"
#include "frames/fiestraconectada.h"
#include "link/ficheiroini.h"
#include "link/imaxees.h"
#include "link/mensaxes.h"
#include "widgets/panels.h"
#include "widgets/ttimer.h"

namespace {
// A message box that a test holds open: what it tells, and the time that passes meanwhile.
struct CaixaAberta {
    static inline QStringList textos;
    static inline TestClock *reloxo = nullptr;
    static void presenta(QWidget *, const QString &text)
    {
        textos << text;
        if (reloxo)
            reloxo->advance(1000);
    }
};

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
// Every window the factory table knows, by instance name: plants, panels and the two
// long-lived windows.
std::vector<std::pair<QString, FabricaFiestra>> todas()
{
    std::vector<std::pair<QString, FabricaFiestra>> v;
    for (const FiestraMaqueta &m : fiestrasMaquetas())
        if (m.crea)
            v.emplace_back(m.instancia, m.crea);
    for (const FiestraPanel &p : fiestrasPaneis())
        if (p.crea)
            v.emplace_back(p.instancia, p.crea);
    if (auto g = fabricaGrafica())
        v.emplace_back(QStringLiteral("frm_grafica"), g);
    if (auto t = fabricaTipoSimu())
        v.emplace_back(QStringLiteral("frm_tiposimu"), t);
    return v;
}

// The factory of the window of that instance name, or none.
FabricaFiestra fabrica(const QString &instancia)
{
    for (const auto &[name, f] : todas())
        if (name == instancia)
            return f;
    return {};
}

// A window of the factory table, created over `owner` as the launcher creates it, named and
// shown; null when the factory gives no connected window.
FiestraConectada *amosa(const FabricaFiestra &crea, const QString &instancia, QWidget &owner, ImaxeES &io,
                        QPointer<QDialog> &w)
{
    w = crea(&owner, io);
    w->setObjectName(instancia);
    w->show();
    return qobject_cast<FiestraConectada *>(w.data());
}

// The Spanish source texts that a catalog of the language translates into something else:
// shown as they are, they were left untranslated.
std::set<QString> sinTraducir(const QString &lang)
{
    std::set<QString> traducen, quedan;
    const QDir dir(qboxtest::sourceDir() + QStringLiteral("/resources/translations"));
    for (const QString &name : dir.entryList({QStringLiteral("*_") + lang + QStringLiteral(".ts")})) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader x(&f);
        QString source;
        while (!x.atEnd()) {
            if (!x.readNextStartElement())
                continue;
            if (x.name() == QLatin1String("source")) {
                source = x.readElementText();
            } else if (x.name() == QLatin1String("translation")) {
                const QString t = x.readElementText();
                (t == source ? quedan : traducen).insert(source);
            }
        }
    }
    std::set<QString> r;
    for (const QString &s : traducen)
        if (!quedan.count(s))
            r.insert(s);
    return r;
}

// The texts a window shows: captions, labels, buttons, group titles, menu entries, list items.
QStringList textosVisibles(QWidget *w)
{
    QStringList t{w->windowTitle()};
    for (QLabel *l : w->findChildren<QLabel *>())
        t << l->text();
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        t << b->text();
    for (QGroupBox *g : w->findChildren<QGroupBox *>())
        t << g->title();
    for (QAction *a : w->findChildren<QAction *>())
        t << a->text();
    for (QMenu *m : w->findChildren<QMenu *>())
        t << m->title();
    for (QComboBox *c : w->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
    t.removeAll(QString());
    return t;
}

// The controls that stick out of the panel (or window) they sit on.
QStringList fora(QWidget *w)
{
    QStringList r;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        QWidget *p = c->parentWidget();
        if (!c->isVisibleTo(w) || c->isWindow() || !p)
            continue;
        const bool panel = p == w || qobject_cast<QFrame *>(p) || qobject_cast<QGroupBox *>(p);
        if (!panel || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractScrollArea *>(p)
            || qobject_cast<QAbstractScrollArea *>(p->parentWidget()))
            continue; // the insides of composite widgets are theirs
        // Controls and captions; the plant's moving pictures enter and leave the picture.
        const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QComboBox *>(c)
                             || qobject_cast<QAbstractSpinBox *>(c) || qobject_cast<QLabel *>(c)
                             || qobject_cast<QGroupBox *>(c);
        if (!control)
            continue;
        if (!p->rect().contains(c->geometry()))
            r << QStringLiteral("%1 in %2").arg(c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName(),
                                                p->objectName());
    }
    return r;
}
// The captions whose text is wider than the label showing it (a QLabel cuts it off).
QStringList cortados(QWidget *w)
{
    QStringList r;
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(w) || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        const int ancho = l->fontMetrics().horizontalAdvance(l->text());
        if (ancho > l->contentsRect().width())
            r << QStringLiteral("\"%1\" (%2 px in %3)").arg(l->text()).arg(ancho).arg(l->contentsRect().width());
    }
    return r;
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

    // Each window in each language, opened in it or switched to it while open: drawn without a
    // missing picture or a warning, no text left in Spanish where the language has its own, no
    // control outside its panel, no caption cut off by its label.
    void everyWindowInEachLanguage_data()
    {
        QTest::addColumn<QString>("instancia");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("live"); // opened in Spanish and switched while open
        for (const auto &[name, crea] : todas()) {
            for (const char *lang : {"es", "gl", "en"})
                QTest::newRow(qPrintable(name + QLatin1Char(' ') + QLatin1String(lang))) << name << QString::fromLatin1(lang) << false;
            for (const char *lang : {"gl", "en"})
                QTest::newRow(qPrintable(name + QStringLiteral(" es→") + QLatin1String(lang)))
                    << name << QString::fromLatin1(lang) << true;
        }
    }
    void everyWindowInEachLanguage()
    {
        QFETCH(QString, instancia);
        QFETCH(QString, lang);
        QFETCH(bool, live);
        const FabricaFiestra crea = fabrica(instancia);
        QVERIFY(crea);
        FicheiroIni::ponRuta(qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini"));
        QCOMPARE(Idioma::aplica(live ? QStringLiteral("es") : lang), live ? QStringLiteral("es") : lang);
        QCoreApplication::processEvents();

        ImaxeES io;
        QWidget owner;
        avisos().clear();
        anterior = qInstallMessageHandler(recolleAvisos);
        std::unique_ptr<QDialog> w(crea(&owner, io));
        w->setObjectName(instancia);
        w->show();
        QCoreApplication::processEvents();
        if (live) {
            Idioma::aplica(lang);
            QCoreApplication::processEvents(); // the change reaches the open window as an event
        }
        const QPixmap shot = w->grab();
        qInstallMessageHandler(anterior);
        // Back to the source texts whatever the checks below find.
        const std::unique_ptr<void, void (*)(void *)> volta(this, [](void *) { Idioma::aplica(QStringLiteral("es")); });

        QVERIFY(!shot.isNull());
        QVERIFY2(avisos().isEmpty(), qPrintable(avisos().join(QLatin1Char('\n'))));
        const QStringList out = fora(w.get());
        QVERIFY2(out.isEmpty(), qPrintable(out.join(QStringLiteral(", "))));
        const QStringList cut = cortados(w.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        if (lang != QLatin1String("es")) {
            static std::map<QString, std::set<QString>> catalogo;
            if (!catalogo.count(lang))
                catalogo[lang] = sinTraducir(lang);
            const std::set<QString> &espanol = catalogo[lang];
            QStringList left;
            for (const QString &t : textosVisibles(w.get()))
                if (espanol.count(t))
                    left << t;
            QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(" | "))));
        }
        w->close();
    }

    // A number typed into every spin edit, the typing not ended, and the window deleted: while
    // still shown, or closed first as the launcher does (a spin ends its typing when it is
    // hidden, with the window whole). No handler of the window runs once its destruction has
    // begun, and either way the settings hold what was typed, clamped, where the window
    // writes them on the way out; the LOGO! panel writes nothing then.
    void deletedWithTypingInItsSpins_data()
    {
        QTest::addColumn<QString>("instancia");
        QTest::addColumn<bool>("pechada");
        QStringList nomes;
        for (const FiestraMaqueta &m : fiestrasMaquetas())
            if (m.crea)
                nomes << m.instancia;
        for (const FiestraPanel &p : fiestrasPaneis())
            if (p.crea)
                nomes << p.instancia;
        for (const QString &name : nomes) {
            QTest::newRow(qPrintable(name + QStringLiteral(" shown"))) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(" closed"))) << name << true;
        }
    }
    void deletedWithTypingInItsSpins()
    {
        QFETCH(QString, instancia);
        QFETCH(bool, pechada);
        const FabricaFiestra crea = fabrica(instancia);
        QVERIFY(crea);
        const QString path = qboxtest::tempDir() + QStringLiteral("/tecleo.ini");
        QFile::remove(path);
        FicheiroIni::ponRuta(path);

        ImaxeES io;
        QWidget owner;
        QPointer<QDialog> w;
        FiestraConectada *f = amosa(crea, instancia, owner, io, w);
        QVERIFY(f);
        const QList<QSpinBox *> spins = w->findChildren<QSpinBox *>();
        QVERIFY(!spins.isEmpty());
        // What each key must hold: a number past every range, held at the spin's top.
        std::map<QString, int> esperado;
        for (const FiestraConectada::Clave &k : f->claves())
            if (auto *s = qobject_cast<QSpinBox *>(k.control.data()))
                esperado[k.clave] = s->maximum();
        QVERIFY(!esperado.empty());
        // Not yet active, the window takes the keys without the focus moving: the typing
        // stays unended in every spin.
        for (QSpinBox *s : spins) {
            qboxtest::escribe(s, QStringLiteral("999999"));
            QCOMPARE(s->text(), QStringLiteral("999999"));
        }
        const QString seccion = f->opcions().seccion;
        const bool garda = f->opcions().gardaAoPechar;
        if (pechada) {
            w->close();
            for (QSpinBox *s : spins)
                QCOMPARE(s->value(), s->maximum()); // the typing ended at the hiding
        }
        delete w.data();
        QVERIFY(w.isNull());

        if (!garda) {
            QVERIFY(!QFile::exists(path));
            return;
        }
        FicheiroIni ini;
        for (const auto &[clave, valor] : esperado)
            QVERIFY2(ini.ReadInteger(seccion, clave, -1) == valor,
                     qPrintable(QStringLiteral("%1=%2, not %3").arg(clave).arg(ini.ReadInteger(seccion, clave, -1)).arg(valor)));
    }

    // Every timer of the window running (a pulse not yet released, a plant still moving after
    // "&Salir"), its settings file read-only, and the window deleted: the failing save of its
    // destruction is told in a message box, and while the box is open a second passes. No timer
    // of the half-destroyed window fires.
    void deletedWhileAFailingSaveIsTold_data()
    {
        QTest::addColumn<QString>("instancia");
        for (const FiestraMaqueta &m : fiestrasMaquetas())
            if (m.crea)
                QTest::newRow(qPrintable(m.instancia)) << m.instancia;
        for (const FiestraPanel &p : fiestrasPaneis())
            if (p.crea)
                QTest::newRow(qPrintable(p.instancia)) << p.instancia;
    }
    void deletedWhileAFailingSaveIsTold()
    {
        QFETCH(QString, instancia);
        const FabricaFiestra crea = fabrica(instancia);
        QVERIFY(crea);
        const QString path = qboxtest::tempDir() + QStringLiteral("/solo_lectura_%1.ini").arg(instancia);
        QFile::remove(path);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Idioma]\r\nDefecto=es\r\n");
        }
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const auto desbloquea = qScopeGuard([&] { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); });
        const QString rutaAntes = FicheiroIni::ponRuta(path);
        TestClock clock;
        CaixaAberta::textos.clear();
        CaixaAberta::reloxo = &clock;
        const Mensaxes::Presentador antes = Mensaxes::ponPresentador(&CaixaAberta::presenta);
        const auto volve = qScopeGuard([antes, rutaAntes] {
            Mensaxes::ponPresentador(antes);
            FicheiroIni::ponRuta(rutaAntes);
            CaixaAberta::reloxo = nullptr;
        });

        ImaxeES io;
        QWidget owner;
        QPointer<QDialog> w;
        FiestraConectada *f = amosa(crea, instancia, owner, io, w);
        QVERIFY(f);
        QVERIFY2(CaixaAberta::textos.isEmpty(), qPrintable(CaixaAberta::textos.join(QLatin1Char('\n'))));
        const bool garda = f->opcions().gardaAoPechar;
        QObject contador;
        int disparos = 0;
        QStringList disparados;
        const QList<TTimer *> timers = w->findChildren<TTimer *>();
        QVERIFY(!timers.isEmpty());
        for (TTimer *t : timers) {
            t->setEnabled(true);
            QObject::connect(t, &TTimer::timeout, &contador, [&disparos, &disparados, nome = t->objectName()] {
                ++disparos;
                disparados << nome;
            });
        }
        delete w.data();
        QVERIFY(w.isNull());
        QCOMPARE(CaixaAberta::textos.size(), garda ? 1 : 0);
        QVERIFY2(disparos == 0, qPrintable(QStringLiteral("fired: ") + disparados.join(QStringLiteral(", "))));
    }
};

QBOX_TEST(tst_fiestras)
#include "tst_fiestras.moc"
