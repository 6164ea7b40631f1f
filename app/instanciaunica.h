#pragma once
// One running program per user: a second start hands over to the running one through a
// local socket and ends; the running one is told so and restores its launcher.
#include <QObject>
#include <QString>

class QLocalServer;

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    // `nome` identifies the program; the user's name is added so that users never meet.
    explicit InstanciaUnica(const QString &nome, QObject *parent = nullptr);
    ~InstanciaUnica() override;

    // True when another instance runs and was told of this start: this one should end.
    // Otherwise this instance starts listening for later starts and returns false.
    bool entregaAOutra(int waitMs = 1000);

    QString nomeServidor() const { return server_; }

Q_SIGNALS:
    void outraInstancia();

private:
    QString server_;
    QLocalServer *listener_ = nullptr;
};
