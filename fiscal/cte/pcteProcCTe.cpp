#include "fiscal/cte/pcteProcCTe.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "fiscal/cte/pcteCTeCampos_finais.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

namespace Prot = layout::protCTe;

// Fields of infProt in layout order; a composed protocol writes each of them, empty or not.
constexpr const TCampoLayout* CamposInfProt[] = {&Prot::tpAmb, &Prot::verAplic, &Prot::chCTe, &Prot::dhRecbto,
                                                 &Prot::nProt, &Prot::digVal,   &Prot::cStat, &Prot::xMotivo};
using TConteudosInfProt = std::array<std::string, std::size(CamposInfProt)>;

// The processed root of each model and the document element it wraps. A GTV-e has a root of its own (the one
// the writer uses too); wrapping it as a CT-e OS would find no document and lose it.
struct TLinhaProcessado {
    int Modelo;
    const char* Raiz;
    const char* Documento;
};

constexpr TLinhaProcessado TabProcessado[] = {
    {57, "cteProc", "CTe"},
    {67, "cteOSProc", "CTeOS"},
    {64, "GTVeProc", "GTVe"},
};
constexpr const char* Documentos[] = {"CTe", "CTeOS", "GTVe"};

// The model field of the key as a number; 57 when it is none (an empty key included).
int ModeloNumerico(const std::string& Texto) {
    int Modelo = 0;
    const char* Fim = Texto.data() + Texto.size();
    auto [Ponteiro, Erro] = std::from_chars(Texto.data(), Fim, Modelo);
    return Texto.empty() || Erro != std::errc() || Ponteiro != Fim ? 57 : Modelo;
}

// Every model without a row is taken for a CT-e OS.
const TLinhaProcessado& ProcessadoDoModelo(int Modelo) {
    for (const auto& Linha : TabProcessado)
        if (Linha.Modelo == Modelo) return Linha;
    return TabProcessado[1];
}

std::string Elemento(const std::string& Tag, const std::string& Conteudo) {
    return "<" + Tag + ">" + Conteudo + "</" + Tag + ">";
}

// The content of element Tag in a reply fragment as found there; empty when the fragment lacks it.
std::string ConteudoDaTag(const std::string& Tag, const std::string& Fragmento) {
    return TextoEntreMarcas(Fragmento, "<" + Tag + ">", "</" + Tag + ">");
}

// The element Tag copied from a reply fragment; present, empty, even when the fragment lacks it.
std::string CopiaDaTag(const std::string& Tag, const std::string& Fragmento) {
    return Elemento(Tag, ConteudoDaTag(Tag, Fragmento));
}

// protCTe with infProt (Id attribute only when there is one), its fields and the fiscal message group when
// given, as one text without white space. Every argument is markup ready to be written.
std::string ComporProtocolo(const std::string& Versao, const std::string& Id, const TConteudosInfProt& Conteudos,
                            const std::string& InfFisco) {
    std::string P = "<protCTe versao=\"" + Versao + "\">";
    P += Id.empty() ? "<infProt>" : "<infProt Id=\"" + Id + "\">";
    for (size_t i = 0; i < Conteudos.size(); ++i) P += Elemento(CamposInfProt[i]->TAG, Conteudos[i]);
    P += "</infProt>";
    if (!InfFisco.empty()) P += Elemento("infFisco", InfFisco);
    return P + "</protCTe>";
}

// The key in the Id attribute of infCte ("CTe" followed by the 44 digits).
std::string ChaveDoDocumento(const std::string& Documento) {
    return TextoEntreMarcas(RetirarComentariosXML(Documento), "Id=\"CTe", "\"");
}

bool ArquivoExiste(const std::string& Caminho) {
    std::error_code Erro;
    return !Caminho.empty() && std::filesystem::is_regular_file(Caminho, Erro);
}

// The file as the reader loads it: decoded by its byte-order mark and joined in CR LF lines.
std::string LerTexto(const std::string& Caminho) {
    TLeitor Leitor;
    Leitor.CarregarArquivo(Caminho);
    return Leitor.Arquivo;
}

// The protCTe of the batch-receipt reply that carries the document's key and a protocol number, verbatim.
// Each element examined before it leaves an alert; finding it drops every alert raised so far.
std::string ProtocoloDoRecibo(TProcCTe& Proc) {
    if (!ArquivoExiste(Proc.PathRetConsReciCTe)) {
        Proc.Gerador.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado");
        return "";
    }
    TLeitor Leitor;
    Leitor.CarregarArquivo(Proc.PathRetConsReciCTe);
    Proc.nProt.clear();
    for (int i = 1;; ++i) {
        const std::string Protocolo = Leitor.rExtrai(1, Prot::Grupo, i);
        if (Protocolo.empty()) return "";
        if (Leitor.rCampo(tcStr, Prot::chCTe.TAG).ToString() == Proc.chCTe)
            Proc.nProt = Leitor.rCampo(tcStr, Prot::nProt.TAG).ToString();
        if (Preenchido(Proc.nProt)) {
            Proc.Gerador.ListaDeAlertas.Clear();
            return Protocolo;
        }
        Proc.Gerador.wAlerta("XR01", "PROTOCOLO/CTe", "Numero do protocolo", "Nenhum valor informado");
    }
}

// A protCTe built from the status-query reply's own infProt (or, for a cancelled document, its infCanc), with
// every value copied as the authority wrote it.
std::string ProtocoloDaSituacao(TProcCTe& Proc) {
    if (!ArquivoExiste(Proc.PathRetConsSitCTe)) {
        Proc.Gerador.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");
        return "";
    }
    const std::string R = RetirarComentariosXML(LerTexto(Proc.PathRetConsSitCTe));
    std::string G;
    if (Trim(TextoEntreMarcas(R, "<cStat>", "</cStat>")) == "101") G = TextoEntreMarcas(R, "<infCanc", "</infCanc>");
    if (G.empty()) G = TextoEntreMarcas(R, "<infProt", "</infProt>");

    const std::string Id = TextoEntreMarcas(G, "Id=\"", "\">");
    TConteudosInfProt Conteudos;
    for (size_t i = 0; i < Conteudos.size(); ++i) Conteudos[i] = ConteudoDaTag(CamposInfProt[i]->TAG, G);
    std::string InfFisco;
    if (!ConteudoDaTag(Prot::cMsg.TAG, G).empty())
        InfFisco = CopiaDaTag(Prot::cMsg.TAG, G) + CopiaDaTag(Prot::xMsg.TAG, G);
    return ComporProtocolo(EscaparXML(Proc.Versao), Id, Conteudos, InfFisco);
}

// A protCTe from the object's own fields, each value escaped.
std::string ProtocoloProprio(const TProcCTe& Proc) {
    const TConteudosInfProt Conteudos = {
        TipoAmbienteToStr(Proc.tpAmb),
        EscaparXML(Proc.verAplic),
        EscaparXML(Proc.chCTe),
        FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", Proc.dhRecbto),  // local time as kept, without a zone
        EscaparXML(Proc.nProt),
        EscaparXML(Proc.digVal),
        std::to_string(Proc.cStat),
        EscaparXML(Proc.xMotivo),
    };
    std::string InfFisco;
    if (Proc.cMsg > 0 || !Proc.xMsg.empty())
        InfFisco =
            Elemento(Prot::cMsg.TAG, std::to_string(Proc.cMsg)) + Elemento(Prot::xMsg.TAG, EscaparXML(Proc.xMsg));
    return ComporProtocolo(EscaparXML(Proc.Versao), EscaparXML(Proc.Id), Conteudos, InfFisco);
}

void CarregarEntradas(TProcCTe& Proc) {
    std::string C;
    if (ArquivoExiste(Proc.PathCTe))
        C = LerTexto(Proc.PathCTe);
    else
        Proc.Gerador.wAlerta("XR04", "CTe", "CTe", "Arquivo não encontrado");

    Proc.chCTe = ChaveDoDocumento(C);
    if (!Preenchido(Proc.chCTe))
        Proc.Gerador.wAlerta("XR01", "ID/CTe", "Numero da chave do CTe", "Nenhum valor informado");

    const bool TemRecibo = !Proc.PathRetConsReciCTe.empty();
    const bool TemSituacao = !Proc.PathRetConsSitCTe.empty();
    bool CamposProprios = false;
    if (!TemRecibo && !TemSituacao) {
        if (!Proc.chCTe.empty() || !Proc.nProt.empty())
            CamposProprios = true;
        else
            Proc.Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado");
    }

    std::string P;
    if (TemRecibo && !TemSituacao) P = ProtocoloDoRecibo(Proc);
    if (TemSituacao && !TemRecibo) P = ProtocoloDaSituacao(Proc);
    if (CamposProprios) P = ProtocoloProprio(Proc);

    Proc.XML_CTe = C;
    Proc.XML_prot = P;
}

void MontarProcessado(TProcCTe& Proc) {
    Proc.chCTe = ChaveDoDocumento(Proc.XML_CTe);
    const TLinhaProcessado& Linha = ProcessadoDoModelo(ModeloNumerico(ModeloDaChave(Proc.chCTe)));

    // Cut from the content only: a commented copy of the document is neither wrapped nor kept, and a text with a
    // second document beside the signed one is refused rather than guessed at.
    std::string Erro;
    const std::string Documento = DocumentoAssinado(Proc.XML_CTe, Linha.Documento, Documentos, Erro);
    // Without its document element the key and the text disagree: wrapping nothing would store a broken file.
    if (Documento.empty()) {
        Proc.Gerador.wAlerta("XR01", Linha.Documento, Linha.Documento, Erro.empty() ? "Nenhum valor informado" : Erro);
        return;
    }

    TGerador& G = Proc.Gerador;
    const std::string TagNivel = G.TagNivel;  // the declaration is a group nobody closes
    G.ArquivoFormatoXML.clear();
    G.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
    G.wGrupo(std::string(Linha.Raiz) + " versao=\"" + EscaparXML(Proc.Versao) + "\" xmlns=\"" + NAME_SPACE_CTE + "\"");
    G.wTexto(Documento);
    G.wTexto(Proc.XML_prot);
    G.wGrupo(std::string("/") + Linha.Raiz);
    G.TagNivel = TagNivel;
}

}  // namespace

bool TProcCTe::GerarXML() {
    Gerador.ListaDeAlertas.Clear();
    if (XML_CTe.empty() && XML_prot.empty()) CarregarEntradas(*this);
    if (Gerador.ListaDeAlertas.Count() == 0 && !XML_CTe.empty() && !XML_prot.empty()) MontarProcessado(*this);
    return Gerador.ListaDeAlertas.Count() == 0;
}

}  // namespace cte
