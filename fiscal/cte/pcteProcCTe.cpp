#include "fiscal/cte/pcteProcCTe.h"

#include <array>
#include <charconv>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "fiscal/cte/pcteCTeCampos.h"
#include "fiscal/cte/pcteCTeCampos_finais.h"
#include "fiscal/xml/DocumentoProcessado.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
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

constexpr TNomesProcessado Nomes = {"CTe",           "CTe",           "ID/CTe",       "Numero da chave do CTe",
                                    Prot::Grupo.TAG, Prot::chCTe.TAG, "PROTOCOLO/CTe"};

// The element Tag copied from a reply fragment; present, empty, even when the fragment lacks it.
std::string CopiaDaTag(const std::string& Tag, const std::string& Fragmento) {
    return ElementoXml(Tag, ConteudoDaTag(Tag, Fragmento));
}

// protCTe with infProt (Id attribute only when there is one), its fields and the fiscal message group when
// given. Every argument is markup ready to be written.
std::string ProtocoloCTe(const std::string& Versao, const std::string& Id, const TConteudosInfProt& Conteudos,
                         const std::string& InfFisco) {
    std::vector<std::pair<std::string, std::string>> Campos;
    for (size_t i = 0; i < Conteudos.size(); ++i) Campos.emplace_back(CamposInfProt[i]->TAG, Conteudos[i]);
    return ComporProtocolo(Prot::Grupo.TAG, Versao, Id, Campos, InfFisco);
}

// A protCTe built from the status-query reply R's own infProt (or, for a cancelled document, its infCanc), with
// every value copied as the authority wrote it.
std::string ProtocoloDaSituacao(const TProcCTe& Proc, const std::string& R) {
    std::string G;
    if (Trim(TextoEntreMarcas(R, "<cStat>", "</cStat>")) == "101") G = TextoEntreMarcas(R, "<infCanc", "</infCanc>");
    if (G.empty()) G = TextoEntreMarcas(R, "<infProt", "</infProt>");

    const std::string Id = TextoEntreMarcas(G, "Id=\"", "\">");
    TConteudosInfProt Conteudos;
    for (size_t i = 0; i < Conteudos.size(); ++i) Conteudos[i] = ConteudoDaTag(CamposInfProt[i]->TAG, G);
    std::string InfFisco;
    if (!ConteudoDaTag(Prot::cMsg.TAG, G).empty())
        InfFisco = CopiaDaTag(Prot::cMsg.TAG, G) + CopiaDaTag(Prot::xMsg.TAG, G);
    return ProtocoloCTe(EscaparXML(Proc.Versao), Id, Conteudos, InfFisco);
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
            ElementoXml(Prot::cMsg.TAG, std::to_string(Proc.cMsg)) + ElementoXml(Prot::xMsg.TAG, EscaparXML(Proc.xMsg));
    return ProtocoloCTe(EscaparXML(Proc.Versao), EscaparXML(Proc.Id), Conteudos, InfFisco);
}

void CarregarEntradas(TProcCTe& Proc) {
    const TFontesProtocolo Fontes = {[&] { return ProtocoloProprio(Proc); },
                                     [&](const std::string& R) { return ProtocoloDaSituacao(Proc, R); }};
    std::tie(Proc.XML_CTe, Proc.XML_prot) =
        CarregarProcessado(Proc.Gerador, Nomes, {Proc.PathCTe, Proc.PathRetConsReciCTe, Proc.PathRetConsSitCTe},
                           Proc.chCTe, Proc.nProt, Fontes);
}

void MontarProcessado(TProcCTe& Proc) {
    Proc.chCTe = ChaveDoId(Proc.XML_CTe, Nomes.PrefixoId);
    const TLinhaProcessado& Linha = ProcessadoDoModelo(ModeloNumerico(ModeloDaChave(Proc.chCTe)));

    // Cut from the content only: a commented copy of the document is neither wrapped nor kept, and a text with a
    // second document beside the signed one is refused rather than guessed at. Without its document element the
    // key and the text disagree: wrapping nothing would store a broken file.
    const std::string Documento = DocumentoComProtocolo(Proc.Gerador, Proc.XML_CTe, Linha.Documento, Documentos,
                                                        Linha.Documento, Proc.XML_prot, layout::IdCTe);
    if (!Documento.empty())
        EscreverProcessado(Proc.Gerador, Linha.Raiz, Proc.Versao, NAME_SPACE_CTE, Documento, Proc.XML_prot);
}

}  // namespace

bool TProcCTe::GerarXML() {
    Gerador.ListaDeAlertas.Clear();
    if (XML_CTe.empty() && XML_prot.empty()) CarregarEntradas(*this);
    if (Gerador.ListaDeAlertas.Count() == 0 && !XML_CTe.empty() && !XML_prot.empty()) MontarProcessado(*this);
    return Gerador.ListaDeAlertas.Count() == 0;
}

}  // namespace cte
