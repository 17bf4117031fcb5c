// The frame of the NF-e writer: access key, root and processed wrapper, group order, NFC-e supplement,
// signature, protocol fragment, the municipality of addresses and the checks the group files share.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/nfe/pcnLayoutTXT.h"
#include "fiscal/nfe/pcnNFeCampos_finais.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

// An element of the protocol fragment. Its values come from the authority's reply: escaped, so that they
// cannot break the document.
std::string Elemento(const TCampoLayout& Campo, const std::string& Valor) {
    return std::string("<") + Campo.TAG + ">" + EscaparXML(Valor) + "</" + Campo.TAG + ">";
}

}  // namespace

TNFeW::TNFeW(TNFe& AOwner) : NFe(AOwner) {
    // The groups that carry an attribute stay out of the alerts' group path: the typed writer finds a closing
    // group's entry in that path by its bare name, so such an entry would never leave it again.
    Gerador.IgnorarTagNivel = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|forDia|";
    Gerador.Opcoes.QuebraLinha = ";";
}

bool TNFeW::GerarXml() {
    const TTextosAssinados assinado(Gerador, NFe.signature.Lida);
    Gerador.ListaDeAlertas.Clear();
    // A generation cut short by a lookup failure must not shift the next one's indentation or alert paths.
    Gerador.Opcoes.NivelIdentacao = 0;
    Gerador.TagNivel.clear();
    Usar_tcDe4 = VersaoLayout() >= 3.10;
    const std::string versao = NFe.infNFe.VersaoStr();
    Versao = versao.substr(8, 4);

    MontarChave();

    Gerador.LayoutArquivoTXT.Clear();
    if (Opcoes.GerarTXTSimultaneamente) Gerador.LayoutArquivoTXT = CarregarLayoutTXT(Versao);
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();

    const std::string xmlns = std::string("xmlns=\"") + NAME_SPACE_NFE + "\"";
    const bool processado = !NFe.procNFe.nProt.empty();
    if (processado) Gerador.wGrupo("nfeProc " + versao + " " + xmlns);
    Gerador.wGrupo("NFe " + xmlns);
    Gerador.wGrupo(std::string(layout::infNFe.TAG) + " " + versao + " Id=\"" + NFe.infNFe.ID + "\"");
    GerarInfNFe();
    Fechar(Gerador, layout::infNFe);
    GerarInfNFeSupl();
    GerarAssinatura();
    Gerador.wGrupo("/NFe");
    if (processado) {
        GerarProtNFe();
        Gerador.wGrupo("/nfeProc");
    }

    Gerador.gtAjustarRegistros(NFe.infNFe.ID);
    return Gerador.ListaDeAlertas.Count() == 0;
}

std::string TNFeW::ObterNomeArquivo() const { return SomenteDigitos(NFe.infNFe.ID) + "-nfe.xml"; }

void TNFeW::MontarChave() {
    TIde& ide = NFe.Ide;
    const std::string& emitente = NFe.Avulsa.CNPJ.empty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
    ChaveNFe = MontarChaveAcesso(ide.cUF, ide.dEmi, emitente, ide.serie, ide.nNF, DigitoTipoEmissao(ide.tpEmis),
                                 ide.cNF, ide.modelo, -1);
    if (DefinirIdDocumento(Gerador, layout::IdNFe, NFe.infNFe.ID, ChaveNFe, NFe.signature.Lida, ide.cNF)) {
        ide.cDV = DigitoDaChave(NFe.infNFe.ID);
        // Keeping the drawn code makes the next generation of the same model give the same key.
        ide.cNF = CodigoNumericoDaChave(NFe.infNFe.ID);
    }
    if (!NFe.procNFe.nProt.empty()) ConferirChaveDoProtocolo(Gerador, layout::IdNFe, NFe.infNFe.ID, NFe.procNFe.chNFe);
}

void TNFeW::GerarInfNFe() {
    GerarIde();
    GerarEmit();
    GerarAvulsa();
    const TDest& dest = NFe.Dest;
    if (!dest.CNPJCPF.empty() || !dest.idEstrangeiro.empty() || dest.EnderDest.UF == "EX" || NFe.Ide.modelo != 65)
        GerarDest();
    if (Preenchido(NFe.Retirada.xLgr)) {
        // The issuer's country decides: a pick-up place of a Brazilian issuer keeps its municipality.
        const TRetirada& r = NFe.Retirada;
        GerarLocal(layout::retirada, r, NormatizarMunicipioUF(NFe.Emit.EnderEmit.cPais, r.UF, r.xMun, r.cMun));
    }
    if (Preenchido(NFe.Entrega.xLgr)) {
        const TEntrega& e = NFe.Entrega;
        GerarLocal(layout::entrega, e, {e.cMun, e.xMun, e.UF});
    }
    GerarAutXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    const double versao = VersaoLayout();
    if ((versao >= 3.0 && !Modelo55()) || versao >= 4.0) GerarPag();
    if (versao >= 4.0) GerarInfIntermed();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
    if (versao >= 4.0) GerarInfRespTec();
}

// Both texts keep their characters as they are (no accent folding), since the printed QR code and URL must
// match what the authority computes; only markup characters are escaped outside the CDATA section.
void TNFeW::GerarInfNFeSupl() {
    namespace L = layout::infNFeSupl;
    const std::string& qrCode = NFe.infNFeSupl.qrCode;
    if (qrCode.empty()) return;
    Abrir(Gerador, L::Grupo);
    if (qrCode.find("]]>") != std::string::npos) {
        // It would end the CDATA section early and let the rest of the text out as markup.
        wInvalido(L::qrCode);
        Gerador.wCampo(L::qrCode, "");
    } else if (qrCode.find("?p=") != std::string::npos) {
        Gerador.wCampo(L::qrCode, EscaparXML(qrCode), false);
    } else {
        Gerador.wCampo(L::qrCode, "<![CDATA[" + qrCode + "]]>", false);
    }
    if (VersaoLayout() >= 4.0) Gerador.wCampo(L::urlChave, EscaparXML(NFe.infNFeSupl.urlChave), false);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarAssinatura() {
    TSignature& assinatura = NFe.signature;
    if (!DeveGerarAssinatura(Opcoes.GerarTagAssinatura, assinatura.DigestValue, assinatura.SignatureValue,
                             assinatura.X509Certificate))
        return;
    assinatura.URI = "#NFe" + SomenteDigitos(NFe.infNFe.ID);
    assinatura.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    assinatura.GerarXML();
    Gerador.wTexto(assinatura.Gerador.ArquivoFormatoXML);
}

void TNFeW::GerarProtNFe() {
    namespace L = layout::protNFe;
    const TProcNFe& proc = NFe.procNFe;
    std::string xml = std::string("<") + L::Grupo.TAG + " " + NFe.infNFe.VersaoStr() + "><" + L::infProt.TAG;
    xml += proc.Id.empty() ? ">" : " Id=\"" + EscaparXML(proc.Id) + "\">";
    xml += Elemento(L::tpAmb, TipoAmbienteToStr(proc.tpAmb));
    xml += Elemento(L::verAplic, proc.verAplic);
    xml += Elemento(L::chNFe, proc.chNFe);
    xml += Elemento(L::dhRecbto,
                    VersaoLayout() >= 3.10 ? DataHoraComFuso(L::dhRecbto, proc.dhRecbto) : DataHoraISO(proc.dhRecbto));
    xml += Elemento(L::nProt, proc.nProt);
    xml += Elemento(L::digVal, proc.digVal);
    xml += Elemento(L::cStat, std::to_string(proc.cStat));
    xml += Elemento(L::xMotivo, proc.xMotivo);
    if (proc.cMsg > 0 || !proc.xMsg.empty())
        xml += Elemento(L::cMsg, std::to_string(proc.cMsg)) + Elemento(L::xMsg, proc.xMsg);
    xml += std::string("</") + L::infProt.TAG + "></" + L::Grupo.TAG + ">";
    Gerador.wTexto(xml);
}

std::string TNFeW::DataHoraTexto(const TCampoLayout& Campo, TDateTime DataHora) const {
    return VersaoLayout() >= 3.0 ? DataHoraComFuso(Campo, DataHora) : DataHoraISO(DataHora);
}

std::string TNFeW::DataHoraComFuso(const TCampoLayout& Campo, TDateTime DataHora) const {
    return DataHoraComFusoUF(DataHora, CodigoUFParaSigla(NFe.Ide.cUF), Gerador.Opcoes.FusoHorario, NFe.infNFe.Fusos,
                             Campo.TAG);
}

TMunicipioUF TNFeW::NormatizarMunicipioUF(int32_t cPais, const std::string& UF, const std::string& xMun, int32_t cMun) {
    return MunicipioUFDoEndereco(cPais == CodigoPaisBrasil, {cMun, xMun, UF}, Opcoes.NormatizarMunicipios,
                                 Opcoes.PathArquivoMunicipios);
}

void TNFeW::wInvalido(const TCampoLayout& Campo, const std::string& Mensagem) {
    Gerador.wAlerta(Campo.ID, Campo.TAG, Campo.Descricao, Mensagem);
}

void TNFeW::wChave(const TCampoLayout& Campo, const std::string& Chave) {
    Gerador.wCampo(Campo, SomenteDigitos(Chave));
    if (!ChaveAcessoCorreta(Chave)) wInvalido(Campo);
}

void TNFeW::VerificarMunicipio(const TCampoLayout& Campo, int32_t cMun) {
    if (!MunicipioValido(cMun)) wInvalido(Campo);
}

void TNFeW::VerificarUF(const TCampoLayout& Campo, const std::string& UF) {
    if (!UFValida(UF)) wInvalido(Campo);
}

std::string TNFeW::InscricaoEstadual(const std::string& IE) { return IE == Isento ? IE : SomenteDigitos(IE); }

void TNFeW::VerificarPais(const TCampoLayout& Campo, int32_t cPais) {
    if (cPais > 0 && VerificarCodigoPais(cPais) != 1) wInvalido(Campo);
}

}  // namespace nfe
