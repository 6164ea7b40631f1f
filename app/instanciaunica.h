#pragma once
// One running program per user: a second start hands over to the running one through a
// local socket and ends; the running one is told so and restores its launcher.
//
// The socket and a lock file live in a folder only the user can reach: the runtime folder
// (XDG_RUNTIME_DIR) when it is safe, else a private folder of the user's own under the
// temporary folder. No other user can take the socket's name there, so nobody else can make
// a start end at once. The lock decides which of several starts at the same moment runs:
// the one that takes it listens, every other one hands over to it.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    // `nome` identifies the program; `cartafol` is where its socket and lock go (empty:
    // cartafolPrivado()).
    explicit InstanciaUnica(const QString &nome, const QString &cartafol = QString(), QObject *parent = nullptr);
    ~InstanciaUnica() override;

    // True when another instance runs and was told of this start: this one should end.
    // Otherwise this instance holds the lock and listens for later starts (or, with no safe
    // folder, runs on its own) and the result is false. A start that finds the lock held
    // waits up to waitMs for its holder to listen.
    bool entregaAOutra(int waitMs = 5000);

    // The runtime folder when it is safe; else <temporary folder>/quarnelbox-<user id>,
    // created private when absent; empty when neither is safe.
    static QString cartafolPrivado();
    // A folder, not a link to one, owned by this user, that no other user may read, write
    // or enter.
    static bool cartafolSeguro(const QString &cartafol);

    QString nomeServidor() const { return server_; } // empty: no safe folder
    bool escoita() const { return listener_ != nullptr; }

Q_SIGNALS:
    void outraInstancia();

private:
    bool avisa(int waitMs);
    void escoitaAgora();

    QString server_;
    QString ficheiroLock_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer *listener_ = nullptr;
};
