#include "app/base/ConsultaCancelavel.h"

#include <atomic>
#include <exception>
#include <memory>

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include "platform/http/HttpCurl.h"

bool ConsultarCancelavel(QWidget* Dono, const std::string& Texto, const std::function<void()>& Consulta) {
    QProgressDialog janela(QString::fromStdString(Texto), QString::fromUtf8("Cancelar"), 0, 0, Dono);
    janela.setObjectName("progressoConsulta");
    janela.setWindowTitle(QString::fromUtf8("Consulta"));
    janela.setMinimumDuration(0);
    // The lookup may work on a component other windows share: none of them starts work meanwhile.
    janela.setWindowModality(Qt::ApplicationModal);
    janela.setMinimumWidth(420);
    // The dialog would hide and reset itself on a cancel; the end is the worker's.
    janela.setAutoReset(false);
    janela.setAutoClose(false);

    const TSinalCancelamento cancelado = std::make_shared<std::atomic<bool>>(false);
    std::exception_ptr erro;
    std::unique_ptr<QThread> trabalho(QThread::create([&] {
        const TCancelamentoNaThread cancelamento(cancelado);
        try {
            Consulta();
        } catch (...) {
            erro = std::current_exception();
        }
    }));
    QEventLoop espera;
    QObject::connect(trabalho.get(), &QThread::finished, &espera, &QEventLoop::quit, Qt::QueuedConnection);
    QObject::connect(&janela, &QProgressDialog::canceled, &janela, [&] {
        *cancelado = true;
        janela.setLabelText(QString::fromUtf8("Cancelando..."));
    });
    janela.show();
    trabalho->start();
    espera.exec();
    trabalho->wait();
    if (*cancelado) return false;
    if (erro) std::rethrow_exception(erro);
    return true;
}
