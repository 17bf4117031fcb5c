// The frame of the MDF-e writer: access key, root and processed wrapper, group order, QR-code supplement,
// signature, protocol fragment, and the helpers the group files share.
#include "fiscal/mdfe/pmdfeMDFeW.h"

#include <utility>
#include <vector>

#include "fiscal/dfe/AssinaturaDocumento.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos.h"
#include "fiscal/xml/DocumentoProcessado.h"
#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/GeradorDocumento.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/IdDocumento.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

TMDFeW::TMDFeW(TMDFe& AMDFe) : MDFe(AMDFe) {
    Gerador.IgnorarTagNivel = "|?xml version|MDFe xmlns|infMDFe versao|";
    Gerador.Opcoes.QuebraLinha = ";";
}

bool TMDFeW::GerarXml() {
    const TTextosAssinados assinado(Gerador, MDFe.signature.Lida);
    IniciarGeracao(Gerador);

    bool ok = false;
    const double versao = MDFe.infMDFe.versao;
    VersaoDF = DblToVersaoMDFe(ok, versao);
    // A layout this writer does not know would come out as a mix of its version number and the groups of another
    // one: refused instead. Zero is the unset version, written as 1.00.
    if (!ok && versao != 0)
        throw EROZuException("Versão " + FormatarDecimal(versao, 2, '.') +
                             " do leiaute do MDF-e não é suportada pelo gerador (versões 1.00 e 3.00)");

    MontarChave();

    const std::string xmlns = std::string("xmlns=\"") + NAME_SPACE_MDFE + "\"";
    const bool processado = Preenchido(MDFe.procMDFe.nProt);
    if (processado) Gerador.wGrupo(std::string(layout::mdfeProc.TAG) + " " + MDFe.infMDFe.VersaoStr() + " " + xmlns);
    Gerador.wGrupo(std::string(layout::MDFe.TAG) + " " + xmlns);
    Gerador.wGrupo(std::string(layout::infMDFe.TAG) + " " + MDFe.infMDFe.VersaoStr() + " Id=\"" + MDFe.infMDFe.Id +
                   "\"");
    GerarInfMDFe();
    Fechar(Gerador, layout::infMDFe);
    GerarInfMDFeSupl();
    AnexarAssinatura(Gerador, MDFe.signature, Opcoes.GerarTagAssinatura, "#" + MDFe.infMDFe.Id);
    Fechar(Gerador, layout::MDFe);
    if (processado) {
        GerarProtMDFe();
        Fechar(Gerador, layout::mdfeProc);
    }

    Gerador.gtAjustarRegistros(MDFe.infMDFe.Id);
    return Gerador.ListaDeAlertas.Count() == 0;
}

void TMDFeW::MontarChave() {
    TIde& ide = MDFe.Ide;
    FChaveMDFe = MontarChaveAcesso(ide.cUF, ide.dhEmi, MDFe.emit.CNPJCPF, ide.serie, ide.nMDF,
                                   DigitoTipoEmissao(ide.tpEmis), ide.cMDF, TextoParaInteiro(ide.modelo), -1);
    if (DefinirIdDocumento(Gerador, layout::IdMDFe, MDFe.infMDFe.Id, FChaveMDFe, MDFe.signature.Lida, ide.cMDF)) {
        ide.cDV = DigitoDaChave(FChaveMDFe);
        // Keeping the drawn code makes a second generation of the same model give the same key.
        ide.cMDF = CodigoNumericoDaChave(FChaveMDFe);
    }
    if (Preenchido(MDFe.procMDFe.nProt))
        ConferirChaveDoProtocolo(Gerador, layout::IdMDFe, MDFe.infMDFe.Id, MDFe.procMDFe.chMDFe);
}

void TMDFeW::GerarInfMDFe() {
    GerarIde();
    GerarEmit();
    GerarInfModal();
    GerarInfDoc();
    if (Layout300()) {
        GerarSeg();
        GerarProdPred();
    }
    GerarTot();
    GerarLacres();
    GerarAutXML();
    GerarInfAdic();
    if (Layout300()) GerarInfRespTec();
}

void TMDFeW::GerarInfMDFeSupl() {
    wSuplementoCData(Gerador, layout::infMDFeSupl::Grupo, layout::infMDFeSupl::qrCodMDFe, MDFe.infMDFeSupl.qrCodMDFe);
}

// The protocol the model holds, as the authority's processed file carries it: every value escaped, the receipt
// time with the issuing state's offset at layout 3.00.
void TMDFeW::GerarProtMDFe() {
    namespace L = layout::protMDFe;
    const TProcMDFe& proc = MDFe.procMDFe;
    std::string dhRecbto = FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", proc.dhRecbto);
    if (Layout300()) dhRecbto = DataHoraComFuso(L::dhRecbto, proc.dhRecbto);
    const std::vector<std::pair<std::string, std::string>> Campos = {
        {L::tpAmb.TAG, TipoAmbienteToStr(proc.tpAmb)}, {L::verAplic.TAG, EscaparXML(proc.verAplic)},
        {L::chMDFe.TAG, EscaparXML(proc.chMDFe)},      {L::dhRecbto.TAG, dhRecbto},
        {L::nProt.TAG, EscaparXML(proc.nProt)},        {L::digVal.TAG, EscaparXML(proc.digVal)},
        {L::cStat.TAG, std::to_string(proc.cStat)},    {L::xMotivo.TAG, EscaparXML(proc.xMotivo)},
    };
    std::string InfFisco;
    if (proc.cMsg > 0 || !proc.xMsg.empty())
        InfFisco =
            ElementoXml(L::cMsg.TAG, std::to_string(proc.cMsg)) + ElementoXml(L::xMsg.TAG, EscaparXML(proc.xMsg));
    Gerador.wTexto(ComporProtocolo(L::Grupo.TAG, MDFe.infMDFe.VersaoTexto(), EscaparXML(proc.Id), Campos, InfFisco));
}

void TMDFeW::wDataHora(const TCampoLayout& Campo300, const TCampoLayout& Campo100, TDateTime DataHora) {
    if (!Layout300()) {
        Gerador.wCampo(Campo100, DataHora);
        return;
    }
    if (Campo300.ocorrencias == 0 && DataHora == 0) return;
    Gerador.wCampo(Campo300, DataHoraComFuso(Campo300, DataHora));
}

std::string TMDFeW::DataHoraComFuso(const TCampoLayout& Campo, TDateTime DataHora) const {
    return DataHoraComFusoUF(DataHora, CodigoUFParaSigla(MDFe.Ide.cUF), Gerador.Opcoes.FusoHorario, MDFe.infMDFe.Fusos,
                             Campo.TAG);
}

void TMDFeW::wInvalido(const TCampoLayout& Campo) { wInvalido(Campo.ID, Campo.TAG, Campo.Descricao); }

void TMDFeW::wInvalido(const char* ID, const char* TAG, const char* Descricao) {
    Gerador.wAlerta(ID, TAG, Descricao, "Conteúdo inválido");
}

}  // namespace mdfe
