// The frame of the CT-e writer: access key, root and processed wrapper, group order, QR-code supplement,
// protocol fragment, and the helpers the group files share.
#include "fiscal/cte/pcteCTeW.h"

#include "fiscal/cte/pcteCTeCampos_finais.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/AssinaturaDocumento.h"
#include "fiscal/xml/GeradorDocumento.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

const std::string MsgInvalido = "Conteúdo inválido";

// Values taken from the authority's reply are outside input: escaped, so they cannot break the document.
std::string Escapar(const std::string& Valor) { return PrepararTextoXML(false, Valor, false, false); }

std::string ElementoBruto(const TCampoLayout& Campo, const std::string& Texto) {
    return std::string("<") + Campo.TAG + ">" + Texto + "</" + Campo.TAG + ">";
}

std::string Elemento(const TCampoLayout& Campo, const std::string& Valor) {
    return ElementoBruto(Campo, Escapar(Valor));
}

// Start and end tags of a group copied into the text as it stands.
std::string Inicio(const TGrupoLayout& Grupo) { return std::string("<") + Grupo.TAG + ">"; }
std::string Fim(const TGrupoLayout& Grupo) { return std::string("</") + Grupo.TAG + ">"; }

// Root element and processed wrapper of each model.
struct TRaiz {
    const char* Raiz;
    const char* Processado;
    bool RaizComVersao;  // the CT-e root carries only the namespace
};

TRaiz RaizDoModelo(int32_t Modelo) {
    if (Modelo == 64) return {"GTVe", "GTVeProc", true};
    if (Modelo == 67) return {"CTeOS", "cteOSProc", true};
    return {"CTe", "cteProc", false};
}

}  // namespace

TCTeW::TCTeW(TCTe& ACTe) : CTe(ACTe) {
    Gerador.IgnorarTagNivel = "|?xml version|CTe xmlns|infCte versao|ObsCont|ObsFisco|";
    Gerador.Opcoes.QuebraLinha = ";";
}

bool TCTeW::GerarXml() {
    const TTextosAssinados assinado(Gerador, CTe.signature.Lida);
    IniciarGeracao(Gerador);

    bool ok = false;
    VersaoDF = DblToVersaoCTe(ok, CTe.infCTe.versao);
    // A layout this writer does not know (a document read from a newer file) would come out as a mix of its
    // version number and the groups of another one: refused instead. Zero is the unset version, written as 2.00.
    if (!ok && CTe.infCTe.versao > 0)
        throw EROZuException("Versão " + FormatarDecimal(CTe.infCTe.versao, 2, '.') +
                             " do leiaute do CT-e não é suportada pelo gerador (versões 2.00 e 3.00)");

    MontarChave();

    const TRaiz raiz = RaizDoModelo(CTe.ide.modelo);
    const std::string versao = CTe.infCTe.VersaoStr();
    const std::string xmlns = std::string("xmlns=\"") + NAME_SPACE_CTE + "\"";
    const bool processado = Preenchido(CTe.procCTe.nProt);

    if (processado) Gerador.wGrupo(std::string(raiz.Processado) + " " + versao + " " + xmlns);
    Gerador.wGrupo(std::string(raiz.Raiz) + " " + xmlns + (raiz.RaizComVersao ? " " + versao : ""));
    Gerador.wGrupo(std::string(layout::infCte.TAG) + " " + versao + " Id=\"" + CTe.infCTe.Id + "\"");
    GerarInfCTe();
    Fechar(Gerador, layout::infCte);
    GerarInfCTeSupl();
    GerarAssinatura();
    Gerador.wGrupo(std::string("/") + raiz.Raiz);
    if (processado) {
        GerarProtCTe();
        Gerador.wGrupo(std::string("/") + raiz.Processado);
    }

    Gerador.gtAjustarRegistros(CTe.infCTe.Id);
    return Gerador.ListaDeAlertas.Count() == 0;
}

void TCTeW::MontarChave() {
    TIde& ide = CTe.ide;
    FChaveAcesso = MontarChaveAcesso(ide.cUF, ide.dhEmi, CTe.emit.CNPJ, ide.serie, ide.nCT,
                                     DigitoTipoEmissao(ide.tpEmis), ide.cCT, ide.modelo, -1);
    if (DefinirIdDocumento(Gerador, layout::IdCTe, CTe.infCTe.Id, FChaveAcesso, CTe.signature.Lida, ide.cCT)) {
        ide.cDV = DigitoDaChave(CTe.infCTe.Id);
        // Keeping the drawn code makes a second generation of the same model give the same key.
        ide.cCT = CodigoNumericoDaChave(CTe.infCTe.Id);
    }
    if (Preenchido(CTe.procCTe.nProt))
        ConferirChaveDoProtocolo(Gerador, layout::IdCTe, CTe.infCTe.Id, CTe.procCTe.chCTe);
}

void TCTeW::GerarInfCTe() {
    const int32_t modelo = CTe.ide.modelo;
    GerarIde();
    GerarCompl();
    GerarEmit();
    if (modelo == 67) {
        GerarToma();
    } else if (modelo == 64) {
        GerarRem();
        GerarDest();
    } else {
        GerarRem();
        GerarExped();
        GerarReceb();
        GerarDest();
    }
    if (modelo == 64) {
        GerarOrigem();
        GerarDestino();
        GerarDetGTV();
    } else {
        GerarVPrest();
        GerarImp();
        GerarInfCTeNorm();
        GerarInfCteComp();
        GerarInfCteAnu();
    }
    GerarAutXML();
    if (VersaoDF == ve300) GerarInfRespTec();
}

void TCTeW::GerarInfCTeSupl() {
    wSuplementoCData(Gerador, layout::infCTeSupl::Grupo, layout::infCTeSupl::qrCodCTe, CTe.infCTeSupl.qrCodCTe);
}

void TCTeW::GerarProtCTe() {
    namespace L = layout::protCTe;
    const TProcCTe& proc = CTe.procCTe;
    const std::string versao = CTe.infCTe.VersaoStr();
    std::string xml = std::string("<") + L::Grupo.TAG + " " + versao + ">";
    xml +=
        proc.Id.empty() ? Inicio(L::infProt) : std::string("<") + L::infProt.TAG + " Id=\"" + Escapar(proc.Id) + "\">";
    xml += Elemento(L::tpAmb, TipoAmbienteToStr(proc.tpAmb));
    xml += Elemento(L::verAplic, proc.verAplic);
    xml += Elemento(L::chCTe, proc.chCTe);
    xml += ElementoBruto(L::dhRecbto, DataHoraComFuso(L::dhRecbto, proc.dhRecbto));
    xml += Elemento(L::nProt, proc.nProt);
    xml += Elemento(L::digVal, proc.digVal);
    xml += Elemento(L::cStat, std::to_string(proc.cStat));
    xml += Elemento(L::xMotivo, proc.xMotivo);
    xml += Fim(L::infProt);
    if (proc.cMsg > 0 || !proc.xMsg.empty())
        xml += Inicio(L::infFisco) + Elemento(L::cMsg, std::to_string(proc.cMsg)) + Elemento(L::xMsg, proc.xMsg) +
               Fim(L::infFisco);
    xml += Fim(L::Grupo);
    Gerador.wTexto(xml);
}

void TCTeW::GerarAssinatura() {
    AnexarAssinatura(Gerador, CTe.signature, Opcoes.GerarTagAssinatura, "#CTe" + SomenteDigitos(CTe.infCTe.Id));
}

std::string TCTeW::DataHoraComFuso(const TCampoLayout& Campo, TDateTime DataHora) const {
    return DataHoraComFusoUF(DataHora, CodigoUFParaSigla(CTe.ide.cUF), Gerador.Opcoes.FusoHorario, CTe.infCTe.Fusos,
                             Campo.TAG);
}

TMunicipioUF TCTeW::AjustarMunicipioUF(int32_t cMun, const std::string& xMun, const std::string& UF, int32_t cPais) {
    return MunicipioUFDoEndereco(!PaisExterior(cPais), {cMun, xMun, UF}, Opcoes.NormatizarMunicipios,
                                 Opcoes.PathArquivoMunicipios);
}

void TCTeW::wInvalido(const TCampoLayout& Campo) {
    Gerador.wAlerta(Campo.ID, Campo.TAG, Campo.Descricao ? Campo.Descricao : "", MsgInvalido);
}

void TCTeW::wChave(const TCampoLayout& Campo, const std::string& Chave, const char* DescricaoAlerta) {
    if (!SomenteDigitos(Chave).empty() && !ChaveAcessoCorreta(Chave))
        Gerador.wAlerta(Campo.ID, Campo.TAG, DescricaoAlerta, MsgInvalido);
}

}  // namespace cte
