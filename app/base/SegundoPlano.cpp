#include "app/base/SegundoPlano.h"

#include <exception>
#include <memory>

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

void ExecutarEmSegundoPlano(QWidget* Dono, const std::string& Titulo,
                            const std::function<void(const TPassoSegundoPlano&)>& Tarefa,
                            const std::function<void(const std::string&)>& AoPasso) {
    QProgressDialog janela(Dono);
    janela.setObjectName("progressoSegundoPlano");
    janela.setWindowTitle(QString::fromStdString(Titulo));
    janela.setCancelButton(nullptr);
    janela.setRange(0, 0);
    janela.setMinimumDuration(0);
    janela.setWindowModality(Qt::ApplicationModal);
    janela.setMinimumWidth(420);

    // Steps are queued to the progress window, so they arrive on the main thread in the order they were sent,
    // and all before the thread's end, which is queued after them.
    const TPassoSegundoPlano passo = [&janela, &AoPasso](const std::string& Texto) {
        QMetaObject::invokeMethod(
            &janela,
            [&janela, &AoPasso, Texto] {
                janela.setLabelText(QString::fromStdString(Texto));
                if (AoPasso) AoPasso(Texto);
            },
            Qt::QueuedConnection);
    };
    std::exception_ptr erro;
    std::unique_ptr<QThread> trabalho(QThread::create([&] {
        try {
            Tarefa(passo);
        } catch (...) {
            erro = std::current_exception();
        }
    }));
    QEventLoop espera;
    QObject::connect(trabalho.get(), &QThread::finished, &espera, &QEventLoop::quit, Qt::QueuedConnection);
    janela.show();
    trabalho->start();
    espera.exec();
    trabalho->wait();
    if (erro) std::rethrow_exception(erro);
}
