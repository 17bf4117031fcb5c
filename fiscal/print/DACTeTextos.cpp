/*
 * Composes the DACTE's shared texts from the CT-e, its protocol and the clock, keeping no state
 * between calls. Optional parts bring their own line break or separator, so a part that is absent
 * leaves no blank line behind it.
 */
#include "fiscal/print/DACTeTextos.h"

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace cte::dacte {

std::string DadosEmitente(const TCTe& CTe) {
    const TEnderEmit& e = CTe.emit.enderEmit;
    std::string dados = e.xLgr + (e.nro == "0" ? "" : ", " + e.nro);
    if (!e.xCpl.empty()) dados += "\n" + e.xCpl;
    if (!e.xBairro.empty()) dados += "\n" + e.xBairro;
    dados += "\nCEP: " + MascararCEPNumero(e.CEP) + " - " + e.xMun + " - " + e.UF;
    dados += "\nCNPJ: " + MascararCNPJ(CTe.emit.CNPJ);
    dados += "\nINSCRIÇÃO ESTADUAL: " + CTe.emit.IE;
    dados += "\nTELEFONE: " + MascararTelefone(e.fone);
    return dados;
}

std::string TituloProtocolo(int cStat, const std::string& Outro) {
    switch (cStat) {
        case 100:
            return "PROTOCOLO DE AUTORIZAÇÃO DE USO";
        case 101:
            return "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
        case 110:
            return "PROTOCOLO DE DENEGAÇÃO DE USO";
        default:
            return Outro;
    }
}

std::string LinhaProtocolo(const TProcCTe& p, const std::string& Texto) {
    if (!Texto.empty()) return Texto;
    // A dhRecbto of 0 stands for no receipt date; the test keeps the zero date itself from being
    // printed as a moment in time.
    return p.nProt + "   " + (p.dhRecbto == 0 ? "" : DataHoraParaTextoSistema(p.dhRecbto));
}

std::string ListaObservacoes(const TObsContCollection& Lista, std::string Texto) {
    for (int i = 0; i < Lista.Count(); ++i) {
        // The break goes in only when some text already stands, so an empty Texto yields no blank
        // first line and an empty list returns Texto unchanged.
        if (!Texto.empty()) Texto += "\n";
        Texto += Lista.Items(i).xCampo + ": " + Lista.Items(i).xTexto;
    }
    return Texto;
}

std::string DataHoraImpressao() { return "DATA E HORA DA IMPRESSÃO: " + FormatarDataHoraBR(Now()); }

}  // namespace cte::dacte
