#include "EventoNFeFixture.h"

#include "fiscal/xml/ROZuChaveAcesso.h"

std::string ChaveNFe(int cUF, int Modelo, int Serie, const std::string& Documento) {
    return MontarChaveAcesso(cUF, EncodeDate(2024, 3, 1), Documento, Serie, 123, 1, 12345678, Modelo, -1);
}

TDateTime DataEvento() { return EncodeDateTime(2024, 3, 10, 10, 0, 0); }

nfe::TEventoNFe LoteComUmEvento(TpcnTpEvento Tipo, const std::string& Chave) {
    nfe::TEventoNFe Lote;
    Lote.idLote = 12;
    Lote.Versao = "1.00";
    Lote.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    nfe::TInfEvento& Ev = Lote.Evento.New().InfEvento;
    Ev.chNFe = Chave;
    Ev.CNPJ = CNPJAutor;
    Ev.tpAmb = taHomologacao;
    Ev.tpEvento = Tipo;
    Ev.nSeqEvento = 1;
    Ev.dhEvento = DataEvento();
    return Lote;
}

std::vector<std::string> Alertas(const nfe::TEventoNFe& Lote) { return Lote.Gerador.ListaDeAlertas.Linhas(); }
