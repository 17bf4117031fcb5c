// The envEvento frame: the batch, each evento with its infEvento header, and the author's document.

#include "fiscal/nfe/pcnEnvEventoNFe.h"

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnEventoNFeCampos.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

namespace LEvento = layout::evento;

// "ID", a six-digit code, a 44-digit key and a two-digit sequence.
constexpr size_t TamanhoId = 54;

// The recipient's manifestations keep a 14-digit document as it is, even on a key of the CPF series.
bool Manifestacao(TpcnTpEvento Tipo) {
    return Tipo == teManifDestConfirmacao || Tipo == teManifDestCiencia || Tipo == teManifDestDesconhecimento ||
           Tipo == teManifDestOperNaoRealizada;
}

// The series an issuer without CNPJ uses: its CPF sits zero-padded in a 14-digit field.
bool SerieDeCPF(int Serie) { return Serie >= 910 && Serie <= 969; }

}  // namespace

bool TEventoNFe::GerarXML() {
    // Each run reports only its own alerts: a batch corrected after a failed run must be able to pass.
    ReiniciarGerador(Gerador);

    AbrirMensagem(Gerador, LEvento::envEvento, NAME_SPACE_NFE, Versao);
    Gerador.wCampo(LEvento::idLote, idLote);
    for (TInfEventoCollectionItem& Item : Evento) GerarEvento(Item);
    Fechar(Gerador, LEvento::envEvento);
    return Gerador.ListaDeAlertas.Empty();
}

std::string TEventoNFe::DataHoraComFuso(const TInfEvento& Evento, const TCampoLayout& Campo, TDateTime DataHora,
                                        int32_t cOrgao) const {
    return DataHoraComFusoUF(DataHora, CodigoUFParaSigla(cOrgao), Gerador.Opcoes.FusoHorario, Evento.Fusos, Campo.TAG);
}

void TEventoNFe::GerarEvento(TInfEventoCollectionItem& Item) {
    const TTextosAssinados assinado(Gerador, Item.signature.Lida);
    TInfEvento& Ev = Item.InfEvento;
    std::string Sequencia = std::to_string(Ev.nSeqEvento);
    if (Sequencia.size() < 2) Sequencia = PadLeft(Sequencia, 2);
    Ev.id = "ID" + Ev.TipoEvento() + SomenteDigitos(Ev.chNFe) + Sequencia;

    AbrirMensagem(Gerador, LEvento::evento, NAME_SPACE_NFE, Versao);
    Gerador.wGrupo(std::string(LEvento::infEvento.TAG) + " Id=\"" + Ev.id + "\"");
    if (Ev.id.size() < TamanhoId) Gerador.wAlerta("HP07", "ID", "", "ID de Evento inválido");

    const int32_t cOrgao = Ev.cOrgao();
    Gerador.wCampo(LEvento::cOrgao, cOrgao);
    Gerador.wCampo(LEvento::tpAmb, TipoAmbienteToStr(Ev.tpAmb));
    GerarDocumentoAutor(Ev);
    Gerador.wCampo(LEvento::chNFe, Ev.chNFe);
    if (!ChaveAcessoCorreta(Ev.chNFe)) Gerador.wAlerta("HP12", "chNFe", "", "Chave de NFe inválida");
    Gerador.wCampo(LEvento::dhEvento, DataHoraComFuso(Ev, LEvento::dhEvento, Ev.dhEvento, cOrgao));
    Gerador.wCampo(LEvento::tpEvento, Ev.TipoEvento());
    Gerador.wCampo(LEvento::nSeqEvento, Ev.nSeqEvento);
    Gerador.wCampo(LEvento::verEvento, Versao);

    Gerador.wGrupo(std::string(LEvento::detEvento.TAG) + " versao=\"" + Versao + "\"");
    // An event read keeps the description it was written with (the layout knows it with and without accents).
    const std::string& lida = Ev.detEvento.descEvento;
    Gerador.wCampo(LEvento::descEvento, lida.empty() ? Ev.DescEvento() : lida);
    GerarDetalhe(Ev);
    Fechar(Gerador, LEvento::detEvento);
    Fechar(Gerador, LEvento::infEvento);

    Item.signature.EscreverEm(Gerador);
    Fechar(Gerador, LEvento::evento);
}

void TEventoNFe::GerarDocumentoAutor(const TInfEvento& Ev) {
    if (wCampoCNPJComLetras(Gerador, LEvento::CNPJ.ID, LEvento::CNPJ.TAG, Ev.CNPJ, 1, LEvento::CNPJ.Descricao, false))
        return;
    std::string Documento = SomenteDigitos(Ev.CNPJ);
    if (Documento.empty()) Documento = DocumentoEmitenteDaChave(Ev.chNFe);
    if (Documento.size() == 14 && SerieDeCPF(SerieDaChave(Ev.chNFe)) && !Manifestacao(Ev.tpEvento))
        Documento = Documento.substr(3);

    // Neither element for a document of any other length: the authority answers that itself.
    if (Documento.size() == 11) {
        Gerador.wCampo(LEvento::CPF, Documento);
        if (!CPFValido(Documento))
            Gerador.wAlerta(LEvento::CPF.ID, LEvento::CPF.TAG, LEvento::CPF.Descricao, "Conteúdo inválido");
    } else if (Documento.size() == 14) {
        Gerador.wCampo(LEvento::CNPJ, Documento);
        if (!CNPJValido(Documento))
            Gerador.wAlerta(LEvento::CNPJ.ID, LEvento::CNPJ.TAG, LEvento::CNPJ.Descricao, "Conteúdo inválido");
    }
}

}  // namespace nfe
