#include "fiscal/nfe/pcnProcNFe.h"

#include <utility>

#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

std::string Elemento(const std::string& Tag, const std::string& Conteudo) {
    return "<" + Tag + ">" + Conteudo + "</" + Tag + ">";
}

// An optional element: nothing when it has no content.
std::string ElementoOpcional(const std::string& Tag, const std::string& Conteudo) {
    return Conteudo.empty() ? "" : Elemento(Tag, Conteudo);
}

// The content of element Tag in a reply fragment as found there; empty when the fragment lacks it.
std::string ConteudoDaTag(const std::string& Tag, const std::string& Fragmento) {
    return TextoEntreMarcas(Fragmento, "<" + Tag + ">", "</" + Tag + ">");
}

// The values of infProt in layout order, each ready to be written as markup.
struct TValoresInfProt {
    std::string Id;
    std::string tpAmb, verAplic, chNFe, dhRecbto, nProt, digVal, cStat, xMotivo, cMsg, xMsg;
};

// protNFe as one text without white space. The Id and the optional elements the schema admits (nProt, digVal,
// and the pair cMsg and xMsg, which only go together and only with a message) are left out without a value.
std::string ComporProtocolo(const std::string& Versao, const TValoresInfProt& V) {
    std::string P = "<protNFe versao=\"" + EscaparXML(Versao) + "\">";
    P += V.Id.empty() ? "<infProt>" : "<infProt Id=\"" + V.Id + "\">";
    P += Elemento("tpAmb", V.tpAmb) + Elemento("verAplic", V.verAplic) + Elemento("chNFe", V.chNFe) +
         Elemento("dhRecbto", V.dhRecbto) + ElementoOpcional("nProt", V.nProt) + ElementoOpcional("digVal", V.digVal) +
         Elemento("cStat", V.cStat) + Elemento("xMotivo", V.xMotivo);
    if (!V.xMsg.empty()) P += Elemento("cMsg", V.cMsg) + Elemento("xMsg", V.xMsg);
    return P + "</infProt></protNFe>";
}

// The file as the reader loads it: decoded by its byte-order mark and joined in CR LF lines.
std::string LerTexto(const std::string& Caminho) {
    TLeitor Leitor;
    Leitor.CarregarArquivo(Caminho);
    return Leitor.Arquivo;
}

// The protNFe of the receipt-query reply that carries the document's key and a protocol number, verbatim. Every
// group passed over leaves an alert; finding it drops every alert raised so far. A group of another document is
// never taken, whatever nProt held before.
std::string ProtocoloDoRecibo(TProcNFe& Proc) {
    if (!ArquivoExiste(Proc.PathRetConsReciNFe)) {
        Proc.Gerador.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado");
        return "";
    }
    TLeitor Leitor;
    Leitor.CarregarArquivo(Proc.PathRetConsReciNFe);
    for (int i = 1;; ++i) {
        const std::string Protocolo = Leitor.rExtrai(1, "protNFe", "", i);
        if (Protocolo.empty()) return "";
        if (Leitor.rCampo(tcStr, "chNFe").ToString() == Proc.chNFe) {
            Proc.nProt = Leitor.rCampo(tcStr, "nProt").ToString();
            if (!Trim(Proc.nProt).empty()) {
                Proc.Gerador.ListaDeAlertas.Clear();
                return Protocolo;
            }
        }
        Proc.Gerador.wAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", "Nenhum valor informado");
    }
}

// A protNFe built from the protocol-query reply: the reply's own tags with the receipt time and number of its
// protocol (or, for a cancelled document, of its cancellation), every value as the authority wrote it.
std::string ProtocoloDaSituacao(TProcNFe& Proc) {
    if (!ArquivoExiste(Proc.PathRetConsSitNFe)) {
        Proc.Gerador.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");
        return "";
    }
    const std::string R = RetirarComentariosXML(LerTexto(Proc.PathRetConsSitNFe));
    const std::string Status = Trim(ConteudoDaTag("cStat", R));
    const bool Cancelado = Status == "101" || Status == "151" || Status == "155";
    const std::string P =
        Cancelado ? TextoEntreMarcas(R, "<infCanc", "</infCanc>") : TextoEntreMarcas(R, "<infProt", "</infProt>");

    TValoresInfProt V;
    V.nProt = ConteudoDaTag("nProt", P);
    if (!V.nProt.empty()) V.Id = "ID" + V.nProt;
    V.tpAmb = ConteudoDaTag("tpAmb", R);
    V.verAplic = ConteudoDaTag("verAplic", R);
    V.chNFe = ConteudoDaTag("chNFe", R);
    V.dhRecbto = ConteudoDaTag("dhRecbto", P);
    V.digVal = ConteudoDaTag("digVal", R);
    V.cStat = ConteudoDaTag("cStat", R);
    V.xMotivo = ConteudoDaTag("xMotivo", R);
    V.cMsg = ConteudoDaTag("cMsg", R);
    V.xMsg = ConteudoDaTag("xMsg", R);
    return ComporProtocolo(Proc.Versao, V);
}

// The state whose offset follows dhRecbto: the authority's letters at the start of verAplic, or, for a national
// authority ("SV..."), the state of the key's first two digits.
std::string UFDoProtocolo(const TProcNFe& Proc) {
    const std::string Sigla = Proc.verAplic.substr(0, 2);
    if (Sigla != "SV") return Sigla;
    const std::string Codigo = Proc.chNFe.substr(0, 2);
    return CodigoUFParaSigla(SomenteNumeros(Codigo) ? std::stoi(Codigo) : 0);
}

// A protNFe from the object's own fields, each value escaped.
std::string ProtocoloProprio(const TProcNFe& Proc) {
    TValoresInfProt V;
    if (!Proc.nProt.empty())
        V.Id = EscaparXML(Proc.nProt.find("ID") != std::string::npos ? Proc.nProt : "ID" + Proc.nProt);
    V.tpAmb = TipoAmbienteToStr(Proc.tpAmb);
    V.verAplic = EscaparXML(Proc.verAplic);
    V.chNFe = EscaparXML(Proc.chNFe);
    V.dhRecbto = DataHoraISO(Proc.dhRecbto);
    if (Proc.Versao >= "3.10")
        V.dhRecbto += FusoHorarioUF(UFDoProtocolo(Proc), Proc.dhRecbto, Proc.Gerador.Opcoes.FusoHorario);
    V.nProt = EscaparXML(Proc.nProt);
    V.digVal = EscaparXML(Proc.digVal);
    V.cStat = std::to_string(Proc.cStat);
    V.xMotivo = EscaparXML(Proc.xMotivo);
    V.cMsg = std::to_string(Proc.cMsg);
    V.xMsg = EscaparXML(Proc.xMsg);
    return ComporProtocolo(Proc.Versao, V);
}

void CarregarEntradas(TProcNFe& Proc) {
    std::string N;
    if (ArquivoExiste(Proc.PathNFe))
        N = LerTexto(Proc.PathNFe);
    else
        Proc.Gerador.wAlerta("XR04", "NFE", "NFE", "Arquivo não encontrado");

    Proc.chNFe = TextoEntreMarcas(RetirarComentariosXML(N), "Id=\"NFe", "\"");
    if (Trim(Proc.chNFe).empty())
        Proc.Gerador.wAlerta("XR01", "ID/NFE", "Numero da chave da NFe", "Nenhum valor informado");

    const bool TemRecibo = !Proc.PathRetConsReciNFe.empty();
    const bool TemSituacao = !Proc.PathRetConsSitNFe.empty();
    std::string P;
    if (!TemRecibo && !TemSituacao) {
        if (!Proc.chNFe.empty() || !Proc.nProt.empty())
            P = ProtocoloProprio(Proc);
        else
            Proc.Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado");
    }
    if (TemRecibo && !TemSituacao) P = ProtocoloDoRecibo(Proc);
    if (TemSituacao && !TemRecibo) P = ProtocoloDaSituacao(Proc);

    Proc.XML_NFe = N;
    Proc.XML_prot = P;
}

// The signed NFe element (DocumentoAssinado: the text's only NFe, without comments, as its signature covers it);
// an alert when there is none or it is not the only one, and one when there is no protocol: either alone would
// store a processed file without its document or without its protocol.
bool EntradasCompletas(TProcNFe& Proc, std::string& Documento) {
    static constexpr const char* Documentos[] = {"NFe"};
    std::string Erro;
    Documento = DocumentoAssinado(Proc.XML_NFe, "NFe", Documentos, Erro);
    if (Documento.empty()) Proc.Gerador.wAlerta("XR01", "NFE", "NFE", Erro.empty() ? "Nenhum valor informado" : Erro);
    if (Proc.XML_prot.empty()) Proc.Gerador.wAlerta("XR01", "PROTOCOLO", "PROTOCOLO", "Nenhum valor informado");
    return Proc.Gerador.ListaDeAlertas.Count() == 0;
}

void MontarProcessado(TProcNFe& Proc, const std::string& Documento) {
    TGerador& G = Proc.Gerador;
    const std::string TagNivel = G.TagNivel;  // the declaration is a group nobody closes
    G.ArquivoFormatoXML.clear();
    G.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
    G.wGrupo("nfeProc versao=\"" + EscaparXML(Proc.Versao) + "\" xmlns=\"" + NAME_SPACE_NFE + "\"");
    G.wTexto(Documento);
    G.wTexto(Proc.XML_prot);
    G.wGrupo("/nfeProc");
    G.TagNivel = TagNivel;
}

}  // namespace

void TProcNFe::Assign(const TProcNFe& Source) {
    if (this == &Source) return;
    TGerador Proprio = std::move(Gerador);
    *this = Source;
    Gerador = std::move(Proprio);
}

bool TProcNFe::GerarXML() {
    Gerador.ListaDeAlertas.Clear();
    if (XML_NFe.empty() && XML_prot.empty()) CarregarEntradas(*this);
    std::string Documento;
    if (Gerador.ListaDeAlertas.Count() == 0 && EntradasCompletas(*this, Documento)) MontarProcessado(*this, Documento);
    return Gerador.ListaDeAlertas.Count() == 0;
}

}  // namespace nfe
