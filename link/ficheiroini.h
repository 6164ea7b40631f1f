#pragma once
// The settings file "quarnelbox.ini" beside the program: plain INI text, one section per
// window. Every read or write routine opens its own FicheiroIni, uses it and lets it go;
// the file is read afresh on opening, so a routine never undoes what another window wrote.
// Changes reach the disk in garda(); a file that cannot be written is reported to the user.
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

class QWidget;

class FicheiroIni {
public:
    explicit FicheiroIni(const QString &path = ruta());
    // Unsaved changes are written on destruction too, and a failure is reported then.
    ~FicheiroIni();
    FicheiroIni(const FicheiroIni &) = delete;
    FicheiroIni &operator=(const FicheiroIni &) = delete;

    // Section and key names compare without regard to case, as in any INI file.
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // The house rule for integers: the text under the key with the default given as text,
    // converted with the same default; text that is not a decimal int32 gives the default.
    int32_t ReadInteger(const QString &section, const QString &key, int32_t def = 0) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int32_t value);
    bool SectionExists(const QString &section) const;

    // Writes the changes (atomically: a new file replaces the old one). On failure the user
    // is told once in a message box over `parent`; returns whether the file was written.
    bool garda(QWidget *parent = nullptr);
    QString erro() const { return erro_; }
    const QString &path() const { return path_; }

    // "Text, default, not a number gives the default".
    static int32_t aEnteiro(const QString &text, int32_t def);

    // Where the program's settings file lies: the executable's folder plus "quarnelbox.ini",
    // unless a test has placed it elsewhere.
    static QString ruta();
    static void ponRuta(const QString &path); // empty restores the default

private:
    struct Entry {
        QString key;   // empty for a line kept as it stands (comment, blank, odd line)
        QString value; // or the whole line when key is empty
    };
    struct Section {
        QString name;
        QVector<Entry> entries;
    };
    void load();
    const Entry *find(const QString &section, const QString &key) const;
    QByteArray render() const;

    QString path_;
    QVector<Section> sections_; // the first one, with an empty name, holds lines before any header
    bool dirty_ = false;
    QString erro_;
};
