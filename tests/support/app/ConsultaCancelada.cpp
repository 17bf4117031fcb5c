/*
 * Cancels a lookup from within the event loop that its own handler keeps running. Two timers live
 * on the calling thread while Clique blocks: one counts beats, the other polls until the cancel
 * may be clicked. Both write into locals by reference, so the result is complete only after Clique
 * has returned.
 */
#include "app/ConsultaCancelada.h"

#include <chrono>

#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "app/JanelasTeste.h"

namespace {

void GravarComProgresso(QWidget* Janela, QWidget* Progresso, const std::string& Imagem) {
    QPixmap tela = Janela->grab();
    QPainter pintor(&tela);
    pintor.drawPixmap(Janela->mapFromGlobal(Progresso->mapToGlobal(QPoint(0, 0))), Progresso->grab());
    pintor.end();
    tela.save(QString::fromStdString(PastaArtefatosJanelas() + "/" + Imagem + ".png"));
}

}  // namespace

TConsultaCancelada CancelarConsultaEmAndamento(QWidget* Janela, const std::function<bool()>& PedidoChegou,
                                               const std::function<void()>& Clique, const std::string& Imagem) {
    TConsultaCancelada resultado;
    int batidas = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++batidas; });
    relogio.start(20);
    std::chrono::steady_clock::time_point cancelamento;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* progresso = Janela->findChild<QProgressDialog*>("progressoConsulta");
        // Ten beats of 20 ms mean that events ran for about 200 ms at least; a poll that finds a
        // condition unmet just waits for the next.
        if (batidas < BatidasAntesDoCancelamento || !progresso || !progresso->isVisible() || !PedidoChegou()) return;
        vigia.stop();
        resultado.Texto = progresso->labelText().toStdString();
        if (!Imagem.empty()) GravarComProgresso(Janela, progresso, Imagem);
        resultado.Batidas = batidas;
        // Taken after the image is saved, so that Segundos leaves that time out.
        cancelamento = std::chrono::steady_clock::now();
        progresso->findChild<QPushButton*>()->click();
    });
    vigia.start(50);
    Clique();
    // Batidas is still 0 when no cancel was clicked; Segundos then keeps its 1e9.
    if (resultado.Batidas > 0)
        resultado.Segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelamento).count();
    resultado.ProgressoFicou = Janela->findChild<QProgressDialog*>("progressoConsulta") != nullptr;
    return resultado;
}
