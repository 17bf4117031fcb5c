#pragma once

// The controls of the A5 DACTE bands, one routine per band (names as the bands'). Internal to fiscal/print.

class TBanda;

namespace cte::dacte::a5 {

inline constexpr double AlturaLinhaDocumentos = 16;

void MontarRecibo(TBanda& Banda);
void MontarReciboAereo(TBanda& Banda);
void MontarCabecalho(TBanda& Banda);
void MontarDadosDACTe(TBanda& Banda);
void MontarDadosRedespachoExpedidor(TBanda& Banda);
void MontarDadosNotaFiscal(TBanda& Banda);
void MontarValorPrestacao(TBanda& Banda);
void MontarObs(TBanda& Banda);
void MontarHeaderItens(TBanda& Banda);
void MontarItens(TBanda& Banda);
void MontarModalAereo(TBanda& Banda);
void MontarReciboRodape(TBanda& Banda);
void MontarSistema(TBanda& Banda);

}  // namespace cte::dacte::a5
