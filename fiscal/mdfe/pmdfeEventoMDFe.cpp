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

namespace LEvento = layout::evento;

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
    // SerieDaChave isolates the three series digits of the 44-digit key. Both bounds below count:
    // series 910 and 969 are a person's, 909 and 970 are not.
    const int Serie = SerieDaChave(Chave);
    return Serie >= 910 && Serie <= 969;
}

// Writes at most Quantos payments, each in an infPag group of its own. The second test of the loop
// keeps the index inside the list, so asking for 1 of an empty list writes nothing; with three
// payments and Quantos 1 only Items(0) is written.
void wPagamentos(TGerador& G, const TinfPagCollection& Pagamentos, int Quantos) {
    for (int i = 0; i < Quantos && i < Pagamentos.Count(); ++i) {
        Abrir(G, LEvento::infPag);
        wPagamento(G, Pagamentos.Items(i), false);
        Fechar(G, LEvento::infPag);
    }
}

// Writes the inner group of the event's kind, called by GerarXML between the opening and the
// closing of detEvento. The order of the calls is the order of the tags in the message, so moving
// a line changes the XML.
void GerarDetalhe(TGerador& G, const TInfEvento& Ev) {
    const TDetEvento& D = Ev.detEvento;
    // Taken from the kind's tables; the text kept in D.descEvento plays no part in the output.
    const std::string desc = Ev.DescEvento();
    // Frame common to the kinds: open the group, write descEvento as its first field, run the
    // kind's own fields, close. Corpo runs before grupo returns, so what it captures by reference
    // is still alive.
    const auto grupo = [&](const TGrupoLayout& Grupo, const TCampoLayout& Desc, auto Corpo) {
        Abrir(G, Grupo);
        G.wCampo(Desc, desc);
        Corpo();
        Fechar(G, Grupo);
    };
    switch (Ev.tpEvento) {
        case teCancelamento:
            grupo(LEvento::evCancMDFe, LEvento::descCanc, [&] {
                G.wCampo(LEvento::nProt, D.nProt);
                G.wCampo(LEvento::xJust, D.xJust);
            });
            break;
        case teEncerramento:
            grupo(LEvento::evEncMDFe, LEvento::descEnc, [&] {
                G.wCampo(LEvento::nProt, D.nProt);
                G.wCampo(LEvento::dtEnc, D.dtEnc);
                G.wCampo(LEvento::cUF, D.cUF);
                G.wCampo(LEvento::cMun, D.cMun);
            });
            break;
        case teInclusaoCondutor:
            // The one kind handled here that writes no nProt; its group holds just the description
            // and the driver.
            grupo(LEvento::evIncCondutorMDFe, LEvento::descCondutor, [&] {
                Abrir(G, LEvento::condutor);
                G.wCampo(LEvento::xNome, D.xNome);
                G.wCampo(LEvento::CPFCondutor, D.CPF);
                Fechar(G, LEvento::condutor);
            });
            break;
        case teInclusaoDFe:
            grupo(LEvento::evIncDFeMDFe, LEvento::descDFe, [&] {
                G.wCampo(LEvento::nProt, D.nProt);
                G.wCampo(LEvento::cMunCarrega, D.cMunCarrega);
                G.wCampo(LEvento::xMunCarrega, D.xMunCarrega);
                wGrupos(G, LEvento::infDoc, D.infDoc, [&](const TInfDocCollectionItem& i) {
                    G.wCampo(LEvento::cMunDescarga, i.cMunDescarga);
                    G.wCampo(LEvento::xMunDescarga, i.xMunDescarga);
                    G.wCampo(LEvento::chNFe, i.chNFe);
                });
            });
            break;
        case tePagamentoOperacao:
            grupo(LEvento::evPagtoOperMDFe, LEvento::descPagto, [&] {
                G.wCampo(LEvento::nProt, D.nProt);
                // This group is opened for every operation payment, even when both trip numbers
                // are still at their initial 0.
                Abrir(G, LEvento::infViagens);
                G.wCampo(LEvento::qtdViagens, D.infViagens.qtdViagens);
                G.wCampo(LEvento::nroViagem, D.infViagens.nroViagem);
                Fechar(G, LEvento::infViagens);
                wPagamentos(G, D.infPag, D.infPag.Count());
            });
            break;
        case teConfirmaServMDFe:
            grupo(LEvento::evConfirmaServMDFe, LEvento::descConfirma, [&] { G.wCampo(LEvento::nProt, D.nProt); });
            break;
        case teAlteracaoPagtoServMDFe:
            grupo(LEvento::evAlteracaoPagtoServMDFe, LEvento::descAlteracao, [&] {
                G.wCampo(LEvento::nProt, D.nProt);
                // A change carries one payment, so only the first of the list is written. GerarXML
                // has already refused an empty list for this kind.
                wPagamentos(G, D.infPag, 1);
            });
            break;
        // A kind without a case leaves detEvento without an inner group. A new kind needs a case
        // here, its group and descEvento rows in the layout header and a description row.
        default:
            break;
    }
}

}  // namespace

// For a key starting with 35 the result is 35 while FcOrgao is 0; after SetcOrgao(90) it is 90
// whatever the key says.
int32_t TInfEvento::cOrgao() const { return FcOrgao != 0 ? FcOrgao : CodigoUFNoInicioDaChave(chMDFe); }

// Kinds absent from TabDescricao, such as teEncerramento and teInclusaoCondutor, get their text
// from the shared rows.
std::string TInfEvento::DescEvento() const {
    return DescEventoDaTabela(TabDescricao, tpEvento, DescricoesEventoComuns());
}

std::string TInfEvento::TipoEvento() const { return TpEventoToStr(tpEvento); }

// The parameter hides the method of the same name: the title is that of the kind passed in, not of
// the tpEvento field.
std::string TInfEvento::DescricaoTipoEvento(TpcnTpEvento TipoEvento) const {
    return TituloEventoDaTabela(TabDescricao, TipoEvento, DescricoesEventoComuns());
}

bool TEventoMDFe::GerarXML() {
    // Has to come before the two refusals below, so that their alert stands in this run's list and
    // alerts of an earlier run do not turn the result false.
    IniciarGeracao(Gerador);
    // Nothing to write: said once, instead of an index error or a message without its event.
    if (Evento.Empty()) {
        Gerador.wAlerta("EP01", "infEvento", "Evento", "Nenhum evento informado");
        return false;
    }
    TInfEventoCollectionItem& Item = Evento.Items(0);
    TInfEvento& Ev = Item.InfEvento;
    // Checked before the message is opened, because wPagamentos would otherwise leave the change
    // without its infPag group.
    if (Ev.tpEvento == teAlteracaoPagtoServMDFe && Ev.detEvento.infPag.Empty()) {
        Gerador.wAlerta("#", "infPag", "Pagamento", "Nenhum pagamento informado");
        return false;
    }

    AbrirMensagem(Gerador, LEvento::eventoMDFe, NAME_SPACE_MDFE, Versao);
    // The Id must be ready before infEvento is opened, as it is written as an attribute of that
    // tag. It also stays in the event for whoever uses it after the writing.
    Ev.Id = IdDoEvento(Ev.TipoEvento(), Ev.chMDFe, Ev.nSeqEvento);
    Gerador.wGrupo(std::string(LEvento::infEvento.TAG) + " Id=\"" + Ev.Id + "\"");
    // 2 letters, 6 digits of event code, 44 of key and 2 of sequence make 54. A shorter Id is
    // reported and the writing goes on.
    if (Ev.Id.size() < 54) Gerador.wAlerta(LEvento::Id.ID, LEvento::Id.TAG, "", "ID de Evento inválido");

    // Kept in a local because the same code is written as cOrgao and chooses the state whose
    // offset dhEvento carries.
    const int32_t cOrgao = Ev.cOrgao();
    Gerador.wCampo(LEvento::cOrgao, cOrgao);
    Gerador.wCampo(LEvento::tpAmb, TipoAmbienteToStr(Ev.tpAmb));
    std::string Autor = Ev.CNPJCPF;
    // A CPF in a CNPJ-sized field has three digits in front: 00012345678901 becomes 12345678901,
    // eleven digits. Both tests are needed, since a company's 14 digits must stay whole. Autor is
    // a copy, so the event keeps the text it was given.
    if (SomenteDigitos(Autor).size() == 14 && SeriePessoaFisica(Ev.chMDFe)) Autor = SomenteDigitos(Autor).substr(3);
    wAutorEvento(Gerador, LEvento::CNPJ, LEvento::CPF, Autor, true);
    Gerador.wCampo(LEvento::chMDFe, Ev.chMDFe);
    if (!ChaveAcessoCorreta(Ev.chMDFe))
        Gerador.wAlerta(LEvento::chMDFe.ID, LEvento::chMDFe.TAG, "", "Chave de MDFe inválida");
    // The offset only at layout 3.00, of the authority's state.
    Gerador.wCampo(LEvento::dhEvento,
                   Versao == "3.00" ? DataHoraComFusoUF(Ev.dhEvento, CodigoUFParaSigla(cOrgao),
                                                        Gerador.Opcoes.FusoHorario, Ev.Fusos, LEvento::dhEvento.TAG)
                                    : FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", Ev.dhEvento));
    // TipoEvento gives text while the tpEvento row is an integer one, hence the conversion. Codigo
    // starts at 0 so that it is never read uninitialized.
    int32_t Codigo = 0;
    TentarTextoParaInteiro(Ev.TipoEvento(), Codigo);
    Gerador.wCampo(LEvento::tpEvento, Codigo);
    Gerador.wCampo(LEvento::nSeqEvento, Ev.nSeqEvento);
    // The row holds the bare tag, so the attribute is appended here by hand; the Fechar below must
    // name the same row.
    Gerador.wGrupo(std::string(LEvento::detEvento.TAG) + " versaoEvento=\"" + Versao + "\"");
    GerarDetalhe(Gerador, Ev);
    Fechar(Gerador, LEvento::detEvento);
    Fechar(Gerador, LEvento::infEvento);
    // The signature stands beside infEvento, inside eventoMDFe, so it is written after the one
    // closes and before the other does.
    Item.signature.EscreverEm(Gerador);
    Fechar(Gerador, LEvento::eventoMDFe);
    return Gerador.ListaDeAlertas.Empty();
}

// The suffix follows the argument, not the tpEvento stored in the event; just the key comes from
// the first event. A cancellation gives 44 digits plus 12 characters, 56 in all.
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
