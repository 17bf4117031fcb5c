// The frame of the CT-e writer: access key, root and processed wrapper, group order, QR-code supplement,
// protocol fragment, and the helpers the group files share.
#include "fiscal/cte/pcteCTeW.h"

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/TextUtil.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace cte {

namespace {

const std::string MsgInvalido = "Conteúdo inválido";
const std::string MsgMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

constexpr int32_t CodigoPaisBrasil = 1058;
constexpr int32_t CodigoMunicipioExterior = 9999999;

// Values taken from the authority's reply are outside input: escaped, so they cannot break the document.
std::string Escapar(const std::string& Valor) { return PrepararTextoXML(false, Valor, false, false); }

std::string Elemento(const std::string& TAG, const std::string& Valor) {
    return "<" + TAG + ">" + Escapar(Valor) + "</" + TAG + ">";
}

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

// The emission type's layout code as the key's digit ("1" normal, "5" FS-DA ...); 0 when it has none.
int DigitoTipoEmissao(TpcnTipoEmissao tpEmis) {
    const std::string codigo = TipoEmissaoToStr(tpEmis);
    return codigo.size() == 1 && codigo[0] >= '0' && codigo[0] <= '9' ? codigo[0] - '0' : 0;
}

}  // namespace

bool DeveGerarAssinatura(TpcnTagAssinatura Opcao, const std::string& DigestValue, const std::string& SignatureValue,
                         const std::string& X509Certificate) {
    const bool digest = !Trim(DigestValue).empty();
    const bool assinatura = !Trim(SignatureValue).empty();
    const bool certificado = !Trim(X509Certificate).empty();
    switch (Opcao) {
        case taSempre:
            return true;
        case taNunca:
            return false;
        case taSomenteSeAssinada:
            return digest && assinatura && certificado;
        case taSomenteParaNaoAssinada:
            return !digest && !assinatura && !certificado;
    }
    return false;
}

TCTeW::TCTeW(TCTe& ACTe) : CTe(ACTe) {
    Gerador.IgnorarTagNivel = "|?xml version|CTe xmlns|infCte versao|ObsCont|ObsFisco|";
    Gerador.Opcoes.QuebraLinha = ";";
}

bool TCTeW::GerarXml() {
    Gerador.ListaDeAlertas.Clear();
    Gerador.LayoutArquivoTXT.Clear();
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();
    // A generation cut short by a lookup failure must not shift the next one's indentation or alert paths.
    Gerador.Opcoes.NivelIdentacao = 0;
    Gerador.TagNivel.clear();

    bool ok = false;
    VersaoDF = DblToVersaoCTe(ok, CTe.infCTe.versao);

    MontarChave();

    const TRaiz raiz = RaizDoModelo(CTe.ide.modelo);
    const std::string versao = CTe.infCTe.VersaoStr();
    const std::string xmlns = std::string("xmlns=\"") + NAME_SPACE_CTE + "\"";
    const bool processado = !Trim(CTe.procCTe.nProt).empty();

    if (processado) Gerador.wGrupo(std::string(raiz.Processado) + " " + versao + " " + xmlns);
    Gerador.wGrupo(std::string(raiz.Raiz) + " " + xmlns + (raiz.RaizComVersao ? " " + versao : ""));
    Gerador.wGrupo("infCte " + versao + " Id=\"" + CTe.infCTe.Id + "\"");
    GerarInfCTe();
    Gerador.wGrupo("/infCte");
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
    CTe.infCTe.Id = "CTe" + FChaveAcesso;
    ide.cDV = DigitoDaChave(CTe.infCTe.Id);
    // Keeping the drawn code makes a second generation of the same model give the same key.
    ide.cCT = CodigoNumericoDaChave(CTe.infCTe.Id);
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
    const std::string& qrCode = CTe.infCTeSupl.qrCodCTe;
    if (qrCode.empty()) return;
    const TCampoLayout& campo = layout::infCTeSupl::qrCodCTe;
    Gerador.wGrupo("infCTeSupl");
    // A "]]>" would end the CDATA section early and let the rest of the value out as markup: refused.
    if (qrCode.find("]]>") != std::string::npos) {
        wInvalido(campo);
        Gerador.wCampo(campo, "");
    } else {
        Gerador.wCampo(campo, "<![CDATA[" + qrCode + "]]>", false);
    }
    Gerador.wGrupo("/infCTeSupl");
}

void TCTeW::GerarProtCTe() {
    const TProcCTe& proc = CTe.procCTe;
    const std::string versao = CTe.infCTe.VersaoStr();
    std::string xml = "<protCTe " + versao + ">";
    xml += proc.Id.empty() ? "<infProt>" : "<infProt Id=\"" + Escapar(proc.Id) + "\">";
    xml += Elemento("tpAmb", TipoAmbienteToStr(proc.tpAmb));
    xml += Elemento("verAplic", proc.verAplic);
    xml += Elemento("chCTe", proc.chCTe);
    xml += "<dhRecbto>" + DataHoraComFuso(proc.dhRecbto) + "</dhRecbto>";
    xml += Elemento("nProt", proc.nProt);
    xml += Elemento("digVal", proc.digVal);
    xml += Elemento("cStat", std::to_string(proc.cStat));
    xml += Elemento("xMotivo", proc.xMotivo);
    xml += "</infProt>";
    if (proc.cMsg > 0 || !proc.xMsg.empty())
        xml += "<infFisco>" + Elemento("cMsg", std::to_string(proc.cMsg)) + Elemento("xMsg", proc.xMsg) + "</infFisco>";
    xml += "</protCTe>";
    Gerador.wTexto(xml);
}

void TCTeW::GerarAssinatura() {
    TSignature& assinatura = CTe.signature;
    if (!DeveGerarAssinatura(Opcoes.GerarTagAssinatura, assinatura.DigestValue, assinatura.SignatureValue,
                             assinatura.X509Certificate))
        return;
    assinatura.URI = "#CTe" + SomenteDigitos(CTe.infCTe.Id);
    assinatura.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    assinatura.GerarXML();
    Gerador.wTexto(assinatura.Gerador.ArquivoFormatoXML);
}

std::string TCTeW::DataHoraComFuso(TDateTime DataHora) const {
    return DataHoraISO(DataHora) + FusoHorarioUF(CodigoUFParaSigla(CTe.ide.cUF), DataHora, Gerador.Opcoes.FusoHorario);
}

TCTeW::TMunicipioUF TCTeW::AjustarMunicipioUF(int32_t cMun, const std::string& xMun, const std::string& UF,
                                              int32_t cPais) {
    TMunicipioUF r;
    if (cPais == CodigoPaisBrasil || cPais == 0)
        r = {cMun, xMun, UF};
    else
        r = {CodigoMunicipioExterior, "EXTERIOR", "EX"};
    if (!Opcoes.NormatizarMunicipios) return r;

    if (r.cMun == 0 && r.xMun != "EXTERIOR") {
        r.cMun = CodigoIBGEDoMunicipio(r.xMun, r.UF, Opcoes.PathArquivoMunicipios);
    } else if (r.xMun.empty() && r.cMun != CodigoMunicipioExterior) {
        std::string uf;
        r.xMun = MunicipioDoCodigoIBGE(r.cMun, uf, Opcoes.PathArquivoMunicipios);
        r.UF = uf;
    }
    return r;
}

void TCTeW::wInvalido(const TCampoLayout& Campo) {
    Gerador.wAlerta(Campo.ID, Campo.TAG, Campo.Descricao ? Campo.Descricao : "", MsgInvalido);
}

void TCTeW::wMaximo(const char* ID, const char* TAG, const char* Descricao, int Quantidade, const char* Maximo) {
    if (Quantidade > std::stoi(Maximo)) Gerador.wAlerta(ID, TAG, Descricao, MsgMaximo + Maximo);
}

void TCTeW::wChave(const TCampoLayout& Campo, const std::string& Chave, const char* DescricaoAlerta) {
    if (!SomenteDigitos(Chave).empty() && !ChaveAcessoCorreta(Chave))
        Gerador.wAlerta(Campo.ID, Campo.TAG, DescricaoAlerta, MsgInvalido);
}

}  // namespace cte
