#include "ficheiroini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "mensaxes.h"

namespace {
QString &rutaProbas()
{
    static QString r;
    return r;
}
} // namespace

FicheiroIni::FicheiroIni(const QString &path) : path_(path) { load(); }

FicheiroIni::~FicheiroIni()
{
    if (dirty_)
        garda(nullptr);
}

QString FicheiroIni::ruta()
{
    if (!rutaProbas().isEmpty())
        return rutaProbas();
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QStringLiteral("quarnelbox.ini");
}

void FicheiroIni::ponRuta(const QString &path) { rutaProbas() = path; }

void FicheiroIni::load()
{
    sections_.clear();
    sections_.append(Section{});
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return; // a missing file reads as every default
    // Settings files are small; anything larger than this is not ours and reads as empty.
    constexpr qint64 maxSize = 4 * 1024 * 1024;
    if (f.size() > maxSize)
        return;
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (i == lines.size() - 1 && line.isEmpty())
            break; // the final line feed
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            sections_.append(Section{t.mid(1, t.size() - 2).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        const bool comment = t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
        if (eq > 0 && !comment && !line.left(eq).trimmed().isEmpty())
            sections_.last().entries.append(Entry{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
        else
            sections_.last().entries.append(Entry{QString(), line});
    }
}

const FicheiroIni::Entry *FicheiroIni::find(const QString &section, const QString &key) const
{
    for (const Section &s : sections_) {
        if (s.name.isEmpty() || s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry &e : s.entries)
            if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return &e;
    }
    return nullptr;
}

bool FicheiroIni::SectionExists(const QString &section) const
{
    for (const Section &s : sections_)
        if (!s.name.isEmpty() && s.name.compare(section, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString FicheiroIni::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = find(section, key);
    return e ? e->value : def;
}

int32_t FicheiroIni::aEnteiro(const QString &text, int32_t def)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return def;
    int i = 0;
    bool neg = false;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        neg = t[0] == QLatin1Char('-');
        i = 1;
    }
    if (i >= t.size())
        return def;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return def;
        v = v * 10 + (c.unicode() - '0');
        if (v > int64_t(INT32_MAX) + 1)
            return def;
    }
    if (neg)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return def;
    return int32_t(v);
}

int32_t FicheiroIni::ReadInteger(const QString &section, const QString &key, int32_t def) const
{
    return aEnteiro(ReadString(section, key, QString::number(def)), def);
}

void FicheiroIni::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Line breaks would split the entry; they never belong in a value.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    dirty_ = true;
    for (Section &s : sections_) {
        if (s.name.isEmpty() || s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (Entry &e : s.entries)
            if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0) {
                e.value = v;
                return;
            }
        // New keys go after the last entry of the section, before trailing blank lines.
        int at = s.entries.size();
        while (at > 0 && s.entries[at - 1].key.isEmpty() && s.entries[at - 1].value.trimmed().isEmpty())
            --at;
        s.entries.insert(at, Entry{key, v});
        return;
    }
    sections_.append(Section{section, {Entry{key, v}}});
}

void FicheiroIni::WriteInteger(const QString &section, const QString &key, int32_t value)
{
    WriteString(section, key, QString::number(value));
}

QByteArray FicheiroIni::render() const
{
    QByteArray out;
    for (const Section &s : sections_) {
        if (!s.name.isEmpty())
            out += '[' + s.name.toUtf8() + "]\r\n";
        for (const Entry &e : s.entries) {
            if (e.key.isEmpty())
                out += e.value.toUtf8();
            else
                out += e.key.toUtf8() + '=' + e.value.toUtf8();
            out += "\r\n";
        }
    }
    return out;
}

bool FicheiroIni::garda(QWidget *parent)
{
    if (!dirty_)
        return true;
    dirty_ = false;
    QSaveFile f(path_);
    f.setDirectWriteFallback(true); // a writable file in a folder we may not create files in
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray data = render();
        ok = f.write(data) == data.size();
        ok = f.commit() && ok;
    }
    if (!ok) {
        erro_ = f.errorString();
        Mensaxes::mostra(parent, QCoreApplication::translate("Mensaxes", "No se puede guardar la configuración en %1:\n%2")
                                     .arg(QDir::toNativeSeparators(path_), erro_));
    }
    return ok;
}
