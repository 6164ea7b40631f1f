#include "caixamensaxe.h"

#include <QCoreApplication>
#include <QMessageBox>

void caixaMensaxe(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}
