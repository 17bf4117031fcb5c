// The MDF-e event request: the eventoMDFe message of one event, the texts of each kind and the saved file's name.
#include "fiscal/mdfe/pmdfeEventoMDFe.h"

#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeEventoMDFeCampos.h"
#include "fiscal/mdfe/pmdfePagamento.h"
#include "fiscal/xml/DescricaoEvento.h"
#include "fiscal/xml/EventoLayout.h"
#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/GeradorDocumento.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

namespace L = layout::evento;

// The description written in descEvento and the printed title of the kinds of this document alone (or with a
// title of its own); the others are the shared rows (DescricoesEventoComuns).
constexpr TLinhaDescricaoEvento TabDescricao[] = {
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO MDF-e"},
    {teInclusaoDFe, "Inclusao DF-e", "INCLUSAO DF-e"},
    {tePagamentoOperacao, "Pagamento Operacao MDF-e", nullptr},
    {teEncerramentoFisco, "Encerramento Fisco", "ENCERRAMENTO FISCO"},
    {teConfirmaServMDFe, "Confirmacao Servico Transporte", nullptr},
    {teAlteracaoPagtoServMDFe, "Alteracao Pagamento Servico MDFe", nullptr},
};

// The key series (digits 23 to 25) of an issuer that is a person: its CPF fills a CNPJ-sized field.
bool SeriePessoaFisica(const std::string& Chave) {
    const int Serie = SerieDaChave(Chave);
    return Serie >= 910 && Serie <= 969;
}

void wPagamentos(TGerador& G, const TinfPagCollection& Pagamentos, int Quantos) {
    for (int i = 0; i < Quantos && i < Pagamentos.Count(); ++i) {
        Abrir(G, L::infPag);
        wPagamento(G, Pagamentos.Items(i), false);
        Fechar(G, L::infPag);
    }
}

void GerarDetalhe(TGerador& G, const TInfEvento& Ev) {
    const TDetEvento& D = Ev.detEvento;
    const std::string desc = Ev.DescEvento();
    const auto grupo = [&](const TGrupoLayout& Grupo, const TCampoLayout& Desc, auto Corpo) {
        Abrir(G, Grupo);
        G.wCampo(Desc, desc);
        Corpo();
        Fechar(G, Grupo);
    };
    switch (Ev.tpEvento) {
        case teCancelamento:
            grupo(L::evCancMDFe, L::descCanc, [&] {
                G.wCampo(L::nProt, D.nProt);
                G.wCampo(L::xJust, D.xJust);
            });
            break;
        case teEncerramento:
            grupo(L::evEncMDFe, L::descEnc, [&] {
                G.wCampo(L::nProt, D.nProt);
                G.wCampo(L::dtEnc, D.dtEnc);
                G.wCampo(L::cUF, D.cUF);
                G.wCampo(L::cMun, D.cMun);
            });
            break;
        case teInclusaoCondutor:
            grupo(L::evIncCondutorMDFe, L::descCondutor, [&] {
                Abrir(G, L::condutor);
                G.wCampo(L::xNome, D.xNome);
                G.wCampo(L::CPFCondutor, D.CPF);
                Fechar(G, L::condutor);
            });
            break;
        case teInclusaoDFe:
            grupo(L::evIncDFeMDFe, L::descDFe, [&] {
                G.wCampo(L::nProt, D.nProt);
                G.wCampo(L::cMunCarrega, D.cMunCarrega);
                G.wCampo(L::xMunCarrega, D.xMunCarrega);
                wGrupos(G, L::infDoc, D.infDoc, [&](const TInfDocCollectionItem& i) {
                    G.wCampo(L::cMunDescarga, i.cMunDescarga);
                    G.wCampo(L::xMunDescarga, i.xMunDescarga);
                    G.wCampo(L::chNFe, i.chNFe);
                });
            });
            break;
        case tePagamentoOperacao:
            grupo(L::evPagtoOperMDFe, L::descPagto, [&] {
                G.wCampo(L::nProt, D.nProt);
                Abrir(G, L::infViagens);
                G.wCampo(L::qtdViagens, D.infViagens.qtdViagens);
                G.wCampo(L::nroViagem, D.infViagens.nroViagem);
                Fechar(G, L::infViagens);
                wPagamentos(G, D.infPag, D.infPag.Count());
            });
            break;
        case teConfirmaServMDFe:
            grupo(L::evConfirmaServMDFe, L::descConfirma, [&] { G.wCampo(L::nProt, D.nProt); });
            break;
        case teAlteracaoPagtoServMDFe:
            grupo(L::evAlteracaoPagtoServMDFe, L::descAlteracao, [&] {
                G.wCampo(L::nProt, D.nProt);
                wPagamentos(G, D.infPag, 1);
            });
            break;
        default:
            break;
    }
}

}  // namespace

int32_t TInfEvento::cOrgao() const { return FcOrgao != 0 ? FcOrgao : CodigoUFNoInicioDaChave(chMDFe); }

std::string TInfEvento::DescEvento() const {
    return DescEventoDaTabela(TabDescricao, tpEvento, DescricoesEventoComuns());
}

std::string TInfEvento::TipoEvento() const { return TpEventoToStr(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TpcnTpEvento TipoEvento) const {
    return TituloEventoDaTabela(TabDescricao, TipoEvento, DescricoesEventoComuns());
}

bool TEventoMDFe::GerarXML() {
    IniciarGeracao(Gerador);
    // Nothing to write: said once, instead of an index error or a message without its event.
    if (Evento.Empty()) {
        Gerador.wAlerta("EP01", "infEvento", "Evento", "Nenhum evento informado");
        return false;
    }
    TInfEventoCollectionItem& Item = Evento.Items(0);
    TInfEvento& Ev = Item.InfEvento;
    if (Ev.tpEvento == teAlteracaoPagtoServMDFe && Ev.detEvento.infPag.Empty()) {
        Gerador.wAlerta("#", "infPag", "Pagamento", "Nenhum pagamento informado");
        return false;
    }

    AbrirMensagem(Gerador, L::eventoMDFe, NAME_SPACE_MDFE, Versao);
    Ev.Id = IdDoEvento(Ev.TipoEvento(), Ev.chMDFe, Ev.nSeqEvento);
    Gerador.wGrupo(std::string(L::infEvento.TAG) + " Id=\"" + Ev.Id + "\"");
    if (Ev.Id.size() < 54) Gerador.wAlerta(L::Id.ID, L::Id.TAG, "", "ID de Evento inválido");

    const int32_t cOrgao = Ev.cOrgao();
    Gerador.wCampo(L::cOrgao, cOrgao);
    Gerador.wCampo(L::tpAmb, TipoAmbienteToStr(Ev.tpAmb));
    std::string Autor = Ev.CNPJCPF;
    if (SomenteDigitos(Autor).size() == 14 && SeriePessoaFisica(Ev.chMDFe)) Autor = SomenteDigitos(Autor).substr(3);
    wAutorEvento(Gerador, L::CNPJ, L::CPF, Autor, true);
    Gerador.wCampo(L::chMDFe, Ev.chMDFe);
    if (!ChaveAcessoCorreta(Ev.chMDFe)) Gerador.wAlerta(L::chMDFe.ID, L::chMDFe.TAG, "", "Chave de MDFe inválida");
    // The offset only at layout 3.00, of the authority's state.
    Gerador.wCampo(L::dhEvento, Versao == "3.00"
                                    ? DataHoraComFusoUF(Ev.dhEvento, CodigoUFParaSigla(cOrgao),
                                                        Gerador.Opcoes.FusoHorario, Ev.Fusos, L::dhEvento.TAG)
                                    : FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", Ev.dhEvento));
    int32_t Codigo = 0;
    TentarTextoParaInteiro(Ev.TipoEvento(), Codigo);
    Gerador.wCampo(L::tpEvento, Codigo);
    Gerador.wCampo(L::nSeqEvento, Ev.nSeqEvento);
    Gerador.wGrupo(std::string(L::detEvento.TAG) + " versaoEvento=\"" + Versao + "\"");
    GerarDetalhe(Gerador, Ev);
    Fechar(Gerador, L::detEvento);
    Fechar(Gerador, L::infEvento);
    Item.signature.EscreverEm(Gerador);
    Fechar(Gerador, L::eventoMDFe);
    return Gerador.ListaDeAlertas.Empty();
}

std::string TEventoMDFe::ObterNomeArquivo(TpcnTpEvento tpEvento) const {
    if (Evento.Empty()) throw EventoException("Nenhum evento informado para obter o nome do arquivo.");
    const char* Sufixo = nullptr;
    switch (tpEvento) {
        case teCancelamento:
            Sufixo = "-can-eve.xml";
            break;
        case teEncerramento:
            Sufixo = "-ped-eve.xml";
            break;
        case teInclusaoCondutor:
        case teInclusaoDFe:
            Sufixo = "-inc-eve.xml";
            break;
        default:
            throw EventoException("Obter nome do arquivo de Evento não Implementado!");
    }
    const std::string Chave = DigitosDaChaveParaNome(Evento.Items(0).InfEvento.chMDFe);
    if (Chave.empty()) throw EventoException("Chave do MDF-e inválida para o nome do arquivo do evento.");
    return Chave + Sufixo;
}

}  // namespace mdfe
