#pragma once

// The controls of the A4 DACTE bands this layout fills, one routine per band (names as the bands'). The A5
// layout draws the air block as the A4 does. Internal to fiscal/print.

class TBanda;

namespace cte {
struct TCTe;
}

namespace cte::dacte {

void MontarRecibo(TBanda& Banda);
void MontarReciboAereo(TBanda& Banda);
void MontarCabecalho(TBanda& Banda);
void MontarDadosDACTe(TBanda& Banda);
void MontarDadosDACTeOS(TBanda& Banda);
void MontarDadosNotaFiscal(TBanda& Banda);
void MontarComplemento(TBanda& Banda);
void MontarPrestacaoServico(TBanda& Banda);
void MontarProdutosPerigosos(TBanda& Banda);
void MontarValorPrestacao(TBanda& Banda);
void MontarDocumentos(TBanda& Banda);
void MontarAnuladoSubstituido(TBanda& Banda);
void MontarFluxoCarga(TBanda& Banda);
void MontarObs(TBanda& Banda);
void MontarVeiculosNovos(TBanda& Banda);
void MontarDadosSeguradora(TBanda& Banda);
void MontarModalRodoviario(TBanda& Banda);
void MontarModalRodoviarioLotacao(TBanda& Banda);
void MontarModalAereo(TBanda& Banda);
void PreencherModalAereo(TBanda& Banda, const TCTe& CTe);
void MontarModalAquaviario(TBanda& Banda);
void MontarDadosExcEmitente(TBanda& Banda);
void MontarSistema(TBanda& Banda);
void MontarReciboRodape(TBanda& Banda);

}  // namespace cte::dacte
